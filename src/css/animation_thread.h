#pragma once

// TBaseAnimationThread: the one background thread ("HTAnimation") that
// moves styles. Every tick (10 ms apart) it asks each subscribed document to
// advance its running animations by the time that really passed, calls the
// subscribed procedures, and, when a document has changes to show, queues
// one update onto the main thread through the engine's dispatcher. The
// layout engine derives the thread that knows its documents
// (AnimateDocument, UpdateDocument).
//
// Time is injectable: the clock is an interface, and ticks come either from
// the thread's own loop (Start) or from the owner calling Tick, so tests
// advance a virtual clock tick by tick and get exactly reproducible values.
//
// Lifetimes: UnregisterDoc and Unsubscribe take their item out at once and
// return only when no tick is using it, so a document may be freed right
// after. Updates already queued for the main thread skip documents that are
// gone. Call them without holding a lock that AnimateDocument or
// UpdateDocument takes. A derived class calls Terminate in its destructor,
// so that no tick calls it while it is being destroyed.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/main_thread_dispatcher.h"
#include "core/object.h"

namespace qb {

// Where the animation thread reads the time.
class IHtAnimationClock {
public:
    virtual ~IHtAnimationClock() = default;
    // Microseconds on a monotonic clock, from any fixed point.
    virtual int64_t NowMicroseconds() const = 0;
};

// The real time: std::chrono::steady_clock.
class TSteadyAnimationClock : public IHtAnimationClock {
public:
    int64_t NowMicroseconds() const override;
};

// Time that moves only when told to.
class TVirtualAnimationClock : public IHtAnimationClock {
public:
    int64_t NowMicroseconds() const override { return FNow.load(); }
    void Advance(int32_t Milliseconds) { AdvanceMicroseconds(int64_t(Milliseconds) * 1000); }
    void AdvanceMicroseconds(int64_t Microseconds) { FNow += Microseconds; }

private:
    std::atomic<int64_t> FNow{0};
};

// A subscribed procedure: called every tick with the elapsed milliseconds.
using THtAnimationProc = std::function<void(int32_t StepTime)>;
using THtSubscription = uint64_t;

class TBaseAnimationThread {
public:
    // Without a clock the real time is used; without a dispatcher the
    // process's (MainThreadDispatcher) at the moment an update is queued.
    explicit TBaseAnimationThread(std::shared_ptr<IHtAnimationClock> AClock = nullptr,
        IHtMainThreadDispatcher* ADispatcher = nullptr);
    virtual ~TBaseAnimationThread();
    TBaseAnimationThread(const TBaseAnimationThread&) = delete;
    TBaseAnimationThread& operator=(const TBaseAnimationThread&) = delete;

    // Starts the ticking thread (once).
    void Start();
    // Stops the ticking thread and waits for it; no tick runs afterwards.
    // From inside a tick it only asks the loop to stop.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    bool Started() const { return FStarted; }

    // One tick, as the thread runs it Step milliseconds apart: documents
    // advance by the milliseconds since the previous tick (at least 1),
    // procedures by at least Step. Owners of a thread that was not started
    // call it themselves.
    void Tick();

    void RegisterDoc(TObject* Doc);
    // Takes Doc out at once; returns when no tick uses it any more.
    void UnregisterDoc(TObject* Doc);
    bool IsRegistered(const TObject* Doc) const;
    int32_t DocCount() const;

    THtSubscription Subscribe(THtAnimationProc Proc);
    // Takes the procedure out at once; returns when no tick calls it any more.
    void Unsubscribe(THtSubscription Id);
    int32_t ProcCount() const;

    // Milliseconds between ticks (10).
    int32_t Step() const { return FStep; }
    void SetStep(int32_t Milliseconds) { FStep = Milliseconds < 1 ? 1 : Milliseconds; }
    // While disabled, ticks leave documents alone (procedures still run).
    bool Disabled() const { return FDisabled; }
    void SetDisabled(bool ADisabled) { FDisabled = ADisabled; }
    const IHtAnimationClock& Clock() const { return *FClock; }

protected:
    // Advances Doc's animations by StepTime milliseconds and sets
    // NeedUpdate when the main thread has something to apply or repaint.
    // False drops Doc from the thread (it has nothing left to animate).
    virtual bool AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate) = 0;
    // On the main thread: applies Doc's pending styles, layout and repaint.
    virtual void UpdateDocument(TObject* Doc) = 0;
    // On the main thread: updates every registered document that asked for it.
    void UpdateDocuments();

private:
    struct TDocEntry {
        TObject* Doc;
        bool Animated;   // still stepped by ticks
        bool NeedUpdate; // waits for the main thread
    };
    struct TProcEntry {
        THtSubscription Id;
        std::shared_ptr<THtAnimationProc> Proc;
    };

    void Execute();
    void AnimateDocuments(int32_t StepTime, bool& NeedUpdate);
    void CallProcedures(int32_t StepTime);
    void QueueUpdate();
    TDocEntry* FindDoc(const TObject* Doc);

    std::shared_ptr<IHtAnimationClock> FClock;
    IHtMainThreadDispatcher* FDispatcher;
    std::atomic<int32_t> FStep{10};
    std::atomic<bool> FDisabled{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FUpdateQueued{false};

    std::mutex FTickLock; // one tick at a time
    int64_t FLastTick;    // microseconds; only the ticking side touches it

    // Recursive: a document or procedure may (un)register from inside a tick.
    mutable std::recursive_mutex FDocsLock;
    std::vector<TDocEntry> FDocs;
    std::vector<TObject*> FDocSnapshot;
    mutable std::recursive_mutex FProcsLock;
    std::vector<TProcEntry> FProcs;
    THtSubscription FNextId = 1;

    std::mutex FWaitLock;
    std::condition_variable FWake;
    std::thread FThread;
    // Queued updates find the thread through this; cleared when it goes.
    std::shared_ptr<std::atomic<TBaseAnimationThread*>> FSelf;
};

// The process's animation thread: made by Factory and started on the first
// call, the same one afterwards.
using TAnimationThreadFactory = std::function<std::unique_ptr<TBaseAnimationThread>()>;
TBaseAnimationThread& ProcessAnimationThread(const TAnimationThreadFactory& Factory);
// The process's animation thread, or none before the first use.
TBaseAnimationThread* CurrentAnimationThread();
// Stops and frees the process's animation thread. Engine shutdown calls it
// before process-wide tables are destroyed; the next use makes a new one.
void ShutdownAnimationThread();

} // namespace qb
