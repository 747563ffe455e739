/*
 * Runs the animation loop and the process-wide animation thread. Execute calls Tick, then waits
 * Step milliseconds or until Terminate wakes it; Tick measures the clock, steps the registered
 * documents under FDocsLock and the subscribed procedures under FProcsLock, and queues at most one
 * main-thread update. UpdateDocuments, on the main thread, clears the update flags and drops
 * documents that have finished. A document leaves FDocs only when it has stopped animating and its
 * last update has been handed over.
 */
#include "css/animation_thread.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "core/debug_log.h"
#include "core/exception.h"

namespace qb {

namespace {

void LogTickError(std::string_view Message)
{
    DebugLog(std::string("HtAnimationThread: ").append(Message));
}

// Runs Call, sending an exception to the debug log; false when one came.
template<typename F>
bool Guarded(F&& Call)
{
    // Catching here keeps one failing document or procedure from ending the tick; an exception
    // leaving the thread's function would call std::terminate.
    try {
        Call();
        return true;
    } catch (const std::exception& e) {
        LogTickError(e.what());
    } catch (...) {
        LogTickError("unknown exception");
    }
    return false;
}

} // namespace

int64_t TSteadyAnimationClock::NowMicroseconds() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// FClock is declared before FLastTick, so it is already set when FLastTick reads it; FSelf starts
// out pointing at this object.
TBaseAnimationThread::TBaseAnimationThread(std::shared_ptr<IHtAnimationClock> AClock,
    IHtMainThreadDispatcher* ADispatcher)
    : FClock(AClock ? std::move(AClock) : std::make_shared<TSteadyAnimationClock>())
    , FDispatcher(ADispatcher)
    , FLastTick(FClock->NowMicroseconds())
    , FSelf(std::make_shared<std::atomic<TBaseAnimationThread*>>(this))
{
}

TBaseAnimationThread::~TBaseAnimationThread()
{
    // Cleared first, so a main-thread callback queued earlier and run later finds null and does
    // nothing.
    FSelf->store(nullptr);
    Terminate();
}

void TBaseAnimationThread::Start()
{
    std::lock_guard lock(FWaitLock);
    if (FStarted || FTerminated)
        return;
    FStarted = true;
    {
        // The time before the start does not count.
        std::lock_guard tick(FTickLock);
        // Under FTickLock because an owner may be calling Tick on its own thread.
        FLastTick = FClock->NowMicroseconds();
    }
    FThread = std::thread([this] { Execute(); });
}

void TBaseAnimationThread::Terminate()
{
    {
        std::lock_guard lock(FWaitLock);
        // Set under FWaitLock, so the loop cannot check the flag and then miss this notification
        // before it starts waiting.
        FTerminated = true;
    }
    FWake.notify_all();
    // Joining from the thread itself would fail; that thread leaves the loop at its next check
    // instead.
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

void TBaseAnimationThread::Execute()
{
    pthread_setname_np(pthread_self(), "HTAnimation");
    std::unique_lock lock(FWaitLock);
    while (!FTerminated) {
        // The wait lock is released during the tick, so Terminate and Start are not blocked while
        // one runs.
        lock.unlock();
        Guarded([this] { Tick(); });
        lock.lock();
        // FStep is read each round, so SetStep applies from the next wait; the gap between ticks
        // is the tick's own time plus the step, which Tick measures.
        FWake.wait_for(lock, std::chrono::milliseconds(FStep.load()), [this] { return FTerminated.load(); });
    }
}

void TBaseAnimationThread::Tick()
{
    std::lock_guard tick(FTickLock);
    // The time that really passed; what is left below a millisecond counts
    // at the next tick.
    int64_t elapsed = (FClock->NowMicroseconds() - FLastTick) / 1000;
    // A clock that went back gives a step of 0 instead of a negative one.
    if (elapsed < 0)
        elapsed = 0;
    FLastTick += elapsed * 1000;
    int32_t ms = int32_t(std::min<int64_t>(elapsed, INT32_MAX));
    bool needUpdate = false;
    if (!FDisabled)
        AnimateDocuments(std::max(ms, 1), needUpdate);
    CallProcedures(std::max(ms, FStep.load()));
    if (needUpdate)
        QueueUpdate();
}

TBaseAnimationThread::TDocEntry* TBaseAnimationThread::FindDoc(const TObject* Doc)
{
    for (TDocEntry& e : FDocs)
        if (e.Doc == Doc)
            return &e;
    return nullptr;
}

void TBaseAnimationThread::AnimateDocuments(int32_t StepTime, bool& NeedUpdate)
{
    // The lock is held through every document's step, so that UnregisterDoc
    // on another thread waits until no step uses its document.
    std::lock_guard lock(FDocsLock);
    // FDocs may change while a document steps, so the loop walks a copy of the pointers, kept in a
    // member reused from tick to tick.
    FDocSnapshot.clear();
    for (const TDocEntry& e : FDocs)
        if (e.Animated)
            FDocSnapshot.push_back(e.Doc);
    for (TObject* doc : FDocSnapshot) {
        // A step before may have unregistered it (from this thread).
        TDocEntry* entry = FindDoc(doc);
        if (!entry || !entry->Animated || FTerminated)
            continue;
        bool keep = true, update = false;
        // When the step throws, keep stays true and update false, so the document stays
        // registered.
        Guarded([&] { keep = AnimateDocument(doc, StepTime, update); });
        // Looked up again: registering or unregistering during the step may move or remove the
        // entry.
        entry = FindDoc(doc);
        if (!entry)
            continue;
        if (update) {
            entry->NeedUpdate = true;
            NeedUpdate = true;
        }
        if (!keep) {
            // Its last changes still reach the main thread.
            if (entry->NeedUpdate)
                entry->Animated = false;
            else
                std::erase_if(FDocs, [doc](const TDocEntry& e) { return e.Doc == doc; });
        }
    }
}

void TBaseAnimationThread::CallProcedures(int32_t StepTime)
{
    std::lock_guard lock(FProcsLock);
    if (FProcs.empty())
        return;
    // Copies keep each procedure alive while it runs, even if it
    // unsubscribes itself.
    std::vector<TProcEntry> procs = FProcs;
    for (const TProcEntry& p : procs) {
        auto subscribed = [&] {
            return std::any_of(FProcs.begin(), FProcs.end(), [&](const TProcEntry& e) { return e.Id == p.Id; });
        };
        // A procedure unsubscribed by an earlier one in this tick is skipped; one that throws is
        // unsubscribed below.
        if (FTerminated || !subscribed())
            continue;
        if (!Guarded([&] { (*p.Proc)(StepTime); }))
            std::erase_if(FProcs, [&](const TProcEntry& e) { return e.Id == p.Id; });
    }
}

void TBaseAnimationThread::QueueUpdate()
{
    if (FUpdateQueued.exchange(true))
        return; // one update waits already and will see this tick's changes
    IHtMainThreadDispatcher* dispatcher = FDispatcher ? FDispatcher : MainThreadDispatcher();
    if (!dispatcher) {
        // No main thread to ask: the documents keep their flags for their host.
        FUpdateQueued = false;
        return;
    }
    // The callback holds a copy of FSelf, not this, so it can run after the thread object is
    // destroyed and then finds null.
    dispatcher->Queue([self = FSelf] {
        if (TBaseAnimationThread* thread = self->load())
            thread->UpdateDocuments();
    });
}

void TBaseAnimationThread::UpdateDocuments()
{
    // Cleared before the documents are updated, so a tick during the update queues another one.
    FUpdateQueued = false;
    std::lock_guard lock(FDocsLock);
    std::vector<TObject*> docs;
    for (const TDocEntry& e : FDocs)
        if (e.NeedUpdate)
            docs.push_back(e.Doc);
    for (TObject* doc : docs) {
        if (FTerminated)
            break;
        TDocEntry* entry = FindDoc(doc);
        if (!entry || !entry->NeedUpdate)
            continue; // unregistered since: the document may be gone
        entry->NeedUpdate = false;
        // A document that stopped animating leaves the list once its last update is handed over;
        // doc is still used after the erase, entry is not.
        if (!entry->Animated)
            std::erase_if(FDocs, [doc](const TDocEntry& e) { return e.Doc == doc; });
        Guarded([&] { UpdateDocument(doc); });
    }
}

void TBaseAnimationThread::RegisterDoc(TObject* Doc)
{
    // Null is ignored; registering again turns stepping back on without adding a second entry.
    if (!Doc)
        return;
    std::lock_guard lock(FDocsLock);
    if (TDocEntry* entry = FindDoc(Doc))
        entry->Animated = true;
    else
        FDocs.push_back({Doc, true, false});
}

void TBaseAnimationThread::UnregisterDoc(TObject* Doc)
{
    std::lock_guard lock(FDocsLock);
    std::erase_if(FDocs, [Doc](const TDocEntry& e) { return e.Doc == Doc; });
}

bool TBaseAnimationThread::IsRegistered(const TObject* Doc) const
{
    std::lock_guard lock(FDocsLock);
    return std::any_of(FDocs.begin(), FDocs.end(), [Doc](const TDocEntry& e) { return e.Doc == Doc; });
}

int32_t TBaseAnimationThread::DocCount() const
{
    std::lock_guard lock(FDocsLock);
    return int32_t(FDocs.size());
}

THtSubscription TBaseAnimationThread::Subscribe(THtAnimationProc Proc)
{
    std::lock_guard lock(FProcsLock);
    // Ids start at 1 and only grow, so an old id never names a newer procedure.
    THtSubscription id = FNextId++;
    FProcs.push_back({id, std::make_shared<THtAnimationProc>(std::move(Proc))});
    return id;
}

void TBaseAnimationThread::Unsubscribe(THtSubscription Id)
{
    std::lock_guard lock(FProcsLock);
    std::erase_if(FProcs, [Id](const TProcEntry& e) { return e.Id == Id; });
}

int32_t TBaseAnimationThread::ProcCount() const
{
    std::lock_guard lock(FProcsLock);
    return int32_t(FProcs.size());
}

namespace {

struct TProcessAnimationThread {
    std::mutex Lock;
    std::unique_ptr<TBaseAnimationThread> Thread;

    // The holder is a function-local static, so its destructor stops the thread during static
    // destruction.
    ~TProcessAnimationThread() { ShutdownAnimationThread(); }
};

TProcessAnimationThread& ProcessThread()
{
    static TProcessAnimationThread holder;
    return holder;
}

} // namespace

TBaseAnimationThread& ProcessAnimationThread(const TAnimationThreadFactory& Factory)
{
    TProcessAnimationThread& holder = ProcessThread();
    std::lock_guard lock(holder.Lock);
    if (!holder.Thread) {
        // The factory runs once, under the lock, so concurrent first calls get the same thread.
        holder.Thread = Factory();
        if (!holder.Thread)
            throw EAssertionFailed("The animation thread factory made no thread");
        holder.Thread->Start();
    }
    return *holder.Thread;
}

TBaseAnimationThread* CurrentAnimationThread()
{
    TProcessAnimationThread& holder = ProcessThread();
    std::lock_guard lock(holder.Lock);
    return holder.Thread.get();
}

void ShutdownAnimationThread()
{
    TProcessAnimationThread& holder = ProcessThread();
    std::unique_ptr<TBaseAnimationThread> thread;
    {
        std::lock_guard lock(holder.Lock);
        // Moved out under the lock and stopped outside it, so the join does not hold the lock; the
        // thread object is freed when the function returns.
        thread = std::move(holder.Thread);
    }
    if (thread)
        thread->Terminate();
}

} // namespace qb
