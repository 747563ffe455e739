#pragma once

// Queueing a call onto the main thread. Engine threads (the animation
// thread) never touch documents, styles or layout themselves: they ask the
// main thread to do it through this interface. The view implements it with
// a queued Qt call; hosts without an event loop, and tests, use THtCallQueue
// and run the queued calls when they choose.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace qb {

class IHtMainThreadDispatcher {
public:
    virtual ~IHtMainThreadDispatcher() = default;
    // Runs Call later on the main thread. Safe to call from any thread.
    virtual void Queue(std::function<void()> Call) = 0;
};

// The process's dispatcher, set by the host; none until then. The host keeps
// it alive until the engine's threads are stopped.
void SetMainThreadDispatcher(IHtMainThreadDispatcher* Dispatcher);
IHtMainThreadDispatcher* MainThreadDispatcher();

// Calls wait in a queue until the owner runs them on its own thread.
class THtCallQueue : public IHtMainThreadDispatcher {
public:
    void Queue(std::function<void()> Call) override;
    // Runs the calls queued before this call, in order, on the calling
    // thread; calls they queue wait for the next run. Returns how many ran.
    int32_t RunPending();
    int32_t PendingCount() const;

private:
    mutable std::mutex FLock;
    std::deque<std::function<void()>> FCalls;
};

} // namespace qb
