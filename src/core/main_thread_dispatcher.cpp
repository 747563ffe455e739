/*
 * Keeps the process's dispatcher in an atomic pointer, and implements THtCallQueue as a
 * mutex-guarded deque that any thread fills and the owner drains with RunPending.
 */
#include "core/main_thread_dispatcher.h"

#include <atomic>

namespace qb {

namespace {

std::atomic<IHtMainThreadDispatcher*> gDispatcher{nullptr};

} // namespace

void SetMainThreadDispatcher(IHtMainThreadDispatcher* Dispatcher)
{
    gDispatcher = Dispatcher;
}

IHtMainThreadDispatcher* MainThreadDispatcher()
{
    return gDispatcher;
}

void THtCallQueue::Queue(std::function<void()> Call)
{
    std::lock_guard lock(FLock);
    FCalls.push_back(std::move(Call));
}

int32_t THtCallQueue::RunPending()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(FLock);
        // The swapped-out calls run after the lock is released, so a call can queue further calls
        // without deadlock.
        calls.swap(FCalls);
    }
    for (auto& call : calls)
        call();
    return int32_t(calls.size());
}

int32_t THtCallQueue::PendingCount() const
{
    std::lock_guard lock(FLock);
    return int32_t(FCalls.size());
}

} // namespace qb
