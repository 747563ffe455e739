// The animation thread: ticks on a virtual clock, and the real thread
// running while documents come and go. This program also runs under
// ThreadSanitizer (scripts/test.sh).

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "animation_test_support.h"
#include "core/debug_log.h"

using namespace qb;
using namespace qb::test;
using namespace std::chrono_literals;

namespace {

// A document that records what the thread asks of it.
class TFakeDoc : public TObject {
public:
    // Each StepTime the thread passed, in order. Tests read the last entry to check how a tick's
    // elapsed time was turned into a step.
    std::vector<int32_t> Steps;
    bool Changes = true; // asks for an update every step
    bool Keep = true;    // stays subscribed
    // When set, AnimateDocument throws before it records the step, so a failing document's Steps
    // stay empty.
    bool Throw = false;
    // Counted by UpdateDocument, which runs only when the test drains the call queue.
    int32_t Updates = 0;
};

// A thread whose work per document is driven by the TFakeDoc flags. It records each step, reports
// NeedUpdate from Changes, and keeps the document subscribed only while Keep is true.
class TFakeThread : public TBaseAnimationThread {
public:
    using TBaseAnimationThread::TBaseAnimationThread;
    // Terminate in the destructor stops ticking before DuringStep and the documents it captures go
    // away.
    ~TFakeThread() override { Terminate(); }
    // Called mid-step with the document being stepped, for tests that change registrations from
    // inside a tick.
    std::function<void(TFakeDoc*)> DuringStep;

protected:
    // The throw comes before Steps is touched, and the exception test relies on that.
    bool AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate) override
    {
        auto* doc = static_cast<TFakeDoc*>(Doc);
        if (doc->Throw)
            throw std::runtime_error("boom");
        doc->Steps.push_back(StepTime);
        if (DuringStep)
            DuringStep(doc);
        NeedUpdate = doc->Changes;
        return doc->Keep;
    }
    void UpdateDocument(TObject* Doc) override { ++static_cast<TFakeDoc*>(Doc)->Updates; }
};

// Captures the debug log for one test and switches it off again.
class DebugLogCapture {
public:
    // The sink appends each line under FLock, because logging may come from a thread other than
    // the one that calls Lines.
    DebugLogCapture()
    {
        SetDebugLogSink([this](std::string_view line) {
            std::lock_guard lock(FLock);
            FLines.emplace_back(line);
        });
    }
    // Clearing the sink on destruction leaves the log off for later tests, which the exception
    // test checks at its start.
    ~DebugLogCapture() { SetDebugLogSink(nullptr); }
    // Returns a copy taken under the lock, so a caller never reads the vector while it grows.
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(FLock);
        return FLines;
    }

private:
    std::mutex FLock;
    std::vector<std::string> FLines;
};

// A thread driven by hand: time moves only through Clock, the test calls Tick directly, and
// updates wait in Queue until RunPending. Thread is built from Clock and Queue, so those two must
// be declared before it.
struct VirtualThread {
    std::shared_ptr<TVirtualAnimationClock> Clock = std::make_shared<TVirtualAnimationClock>();
    THtCallQueue Queue;
    TFakeThread Thread{Clock, &Queue};
};

} // namespace

TEST(AnimationThread, TicksAdvanceByTheTimeThatPassed)
{
    VirtualThread v;
    TFakeDoc doc;
    std::vector<int32_t> procSteps;
    v.Thread.RegisterDoc(&doc);
    v.Thread.RegisterDoc(&doc); // once only
    EXPECT_EQ(v.Thread.DocCount(), 1);
    THtSubscription proc = v.Thread.Subscribe([&](int32_t step) { procSteps.push_back(step); });
    // Each row advances the clock and ticks once. Documents get the elapsed milliseconds and carry
    // the remainder: 2500 µs gives 2, and the next 2500 µs gives 3 (0.5 + 2.5). A 0 µs tick still
    // gives 1. Procedures get at least 10, and 35 only when 35 ms pass.
    struct {
        int64_t micros;
        int32_t docStep, procStep;
    } ticks[] = {{10000, 10, 10}, {3000, 3, 10}, {0, 1, 10}, {2500, 2, 10}, {2500, 3, 10}, {35000, 35, 35}};
    for (const auto& t : ticks) {
        v.Clock->AdvanceMicroseconds(t.micros);
        v.Thread.Tick();
        EXPECT_EQ(doc.Steps.back(), t.docStep) << t.micros;
        EXPECT_EQ(procSteps.back(), t.procStep) << t.micros;
    }
    // One update waits for the main thread, however many ticks asked.
    EXPECT_EQ(v.Queue.PendingCount(), 1);
    // RunPending returns how many calls it ran, here the single update left by six ticks that each
    // asked for one.
    EXPECT_EQ(v.Queue.RunPending(), 1);
    EXPECT_EQ(doc.Updates, 1);

    // Disabled: documents rest, procedures still run.
    v.Thread.SetDisabled(true);
    v.Clock->Advance(10);
    v.Thread.Tick();
    // Still six document steps, while the procedure saw a seventh during the disabled tick.
    EXPECT_EQ(doc.Steps.size(), 6u);
    EXPECT_EQ(procSteps.size(), 7u);
    v.Thread.SetDisabled(false);
    v.Thread.Unsubscribe(proc);
    v.Clock->Advance(10);
    v.Thread.Tick();
    // After Unsubscribe the procedure count stays at seven, and the re-enabled document gets the
    // full 10 ms of this tick.
    EXPECT_EQ(procSteps.size(), 7u);
    EXPECT_EQ(doc.Steps.back(), 10);
}

TEST(AnimationThread, QueuedUpdatesSkipDocumentsThatAreGone)
{
    VirtualThread v;
    auto gone = std::make_unique<TFakeDoc>();
    TFakeDoc stays;
    v.Thread.RegisterDoc(gone.get());
    v.Thread.RegisterDoc(&stays);
    v.Clock->Advance(10);
    v.Thread.Tick();
    v.Thread.UnregisterDoc(gone.get());
    gone.reset(); // freed while its update waits in the queue
    // The one queued call must skip the freed document, which was unregistered before the queue
    // ran, and still update stays.
    EXPECT_EQ(v.Queue.RunPending(), 1);
    EXPECT_EQ(stays.Updates, 1);

    // A document with nothing left to animate leaves after its last update.
    stays.Keep = false;
    v.Clock->Advance(10);
    v.Thread.Tick();
    // With Keep false the document stays registered while its update is pending. The next tick
    // does not step it, and it leaves only once RunPending has delivered that second update.
    EXPECT_TRUE(v.Thread.IsRegistered(&stays));
    v.Clock->Advance(10);
    v.Thread.Tick();
    EXPECT_EQ(stays.Steps.size(), 2u); // not stepped again
    v.Queue.RunPending();
    EXPECT_EQ(stays.Updates, 2);
    EXPECT_FALSE(v.Thread.IsRegistered(&stays));
    // Without changes it leaves at once.
    TFakeDoc quiet;
    // The document neither changes nor stays, so the tick drops it at once and queues no update
    // for it.
    quiet.Keep = quiet.Changes = false;
    v.Thread.RegisterDoc(&quiet);
    v.Clock->Advance(10);
    v.Thread.Tick();
    EXPECT_FALSE(v.Thread.IsRegistered(&quiet));
    EXPECT_EQ(v.Queue.PendingCount(), 0);
}

TEST(AnimationThread, DocumentsAndProceduresMayLeaveFromInsideATick)
{
    VirtualThread v;
    TFakeDoc first, second;
    v.Thread.RegisterDoc(&first);
    v.Thread.RegisterDoc(&second);
    // The first document's step takes the second one out.
    v.Thread.DuringStep = [&](TFakeDoc* doc) {
        // This runs inside first's step, so the thread must cope with its document list shrinking
        // mid-tick. second is never stepped in either tick.
        if (doc == &first)
            v.Thread.UnregisterDoc(&second);
    };
    int32_t calls = 0;
    THtSubscription id = 0;
    // The procedure unsubscribes itself on its first call. id is captured by reference because it
    // is assigned only after Subscribe returns.
    id = v.Thread.Subscribe([&](int32_t) {
        ++calls;
        v.Thread.Unsubscribe(id);
    });
    v.Clock->Advance(10);
    v.Thread.Tick();
    v.Clock->Advance(10);
    v.Thread.Tick();
    EXPECT_EQ(first.Steps.size(), 2u);
    EXPECT_TRUE(second.Steps.empty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(v.Thread.ProcCount(), 0);
}

TEST(AnimationThread, ExceptionsGoToTheDebugLog)
{
    EXPECT_FALSE(DebugLogEnabled()); // off unless a host asks for it
    DebugLogCapture log;
    VirtualThread v;
    TFakeDoc bad, good;
    bad.Throw = true;
    v.Thread.RegisterDoc(&bad);
    v.Thread.RegisterDoc(&good);
    int32_t failing = 0;
    v.Thread.Subscribe([&](int32_t) {
        ++failing;
        throw std::logic_error("proc failed");
    });
    for (int i = 0; i < 2; ++i) {
        v.Clock->Advance(10);
        v.Thread.Tick();
    }
    EXPECT_EQ(good.Steps.size(), 2u);
    EXPECT_TRUE(v.Thread.IsRegistered(&bad)); // a failing document stays
    EXPECT_EQ(failing, 1);                      // a failing procedure is dropped
    // The order shows that documents are stepped before procedures within a tick, and that the
    // dropped procedure logs only once while the failing document logs on every tick.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"HtAnimationThread: boom", "HtAnimationThread: proc failed",
                               "HtAnimationThread: boom"}));
}

TEST(AnimationThread, CallQueueRunsWhatWasQueuedBeforeTheRun)
{
    THtCallQueue queue;
    std::vector<int> order;
    queue.Queue([&] {
        order.push_back(1);
        // Queued from inside a running call. RunPending runs only what was queued when it started,
        // so 3 waits for the next run, which returns 1.
        queue.Queue([&] { order.push_back(3); });
    });
    queue.Queue([&] { order.push_back(2); });
    EXPECT_EQ(queue.RunPending(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.RunPending(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(AnimationThread, RealThreadWhileDocumentsComeAndGo)
{
    THtCallQueue queue;
    TTestAnimationThread thread(nullptr, &queue);
    std::atomic<int32_t> ticks{0};
    std::string name;
    std::mutex nameLock;
    // Runs on the animation thread. name is written under nameLock because the test thread reads
    // it at the end.
    thread.Subscribe([&](int32_t) {
        char buffer[32] = {};
        // Reads the calling thread's own name, so the test can check that the started thread is
        // named HTAnimation.
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        std::lock_guard lock(nameLock);
        name = buffer;
        ++ticks;
    });
    thread.Start();
    constexpr char kPage[] = "<style>p { opacity: 1; color: black; transition: opacity 1s, color 1s }"
                             "p.off { opacity: 0; color: red }</style><p id=a><p id=b>";
    int32_t updates = 0;
    for (int round = 0; round < 12; ++round) {
        auto page = std::make_unique<TAnimatedTestPage>(kPage);
        page->SetClass(u"a", u"off");
        page->SetClass(u"b", u"off");
        // Two elements with opacity and color transitions each give four running animations before
        // the page is registered.
        ASSERT_EQ(page->Running.Count(), 4);
        thread.RegisterDoc(page.get());
        // The main thread applies updates while ticks run, then the page goes
        // away in the middle of its transitions.
        auto until = std::chrono::steady_clock::now() + 25ms;
        while (std::chrono::steady_clock::now() < until) {
            // This thread drains updates and reads a style while the animation thread steps the
            // same page, so concurrent access is exercised on every round.
            queue.RunPending();
            (void)page->Style(u"a").Opacity();
            std::this_thread::sleep_for(2ms);
        }
        updates += page->Updates;
        // The page is unregistered before it is freed, and the updates drained right after must
        // then find nothing to touch.
        thread.UnregisterDoc(page.get());
        page.reset();
        queue.RunPending(); // updates queued for the freed page find nothing
    }
    thread.Terminate();
    int32_t after = ticks;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ticks.load(), after); // no tick after Terminate
    EXPECT_GT(after, 0);
    EXPECT_GT(updates, 0);
    std::lock_guard lock(nameLock);
    EXPECT_EQ(name, "HTAnimation");
}

TEST(AnimationThread, UnsubscribeWaitsForARunningCall)
{
    TTestAnimationThread thread;
    std::atomic<int32_t> calls{0};
    std::atomic<bool> inside{false};
    THtSubscription id = thread.Subscribe([&](int32_t) {
        inside = true;
        std::this_thread::sleep_for(5ms);
        ++calls;
        inside = false;
    });
    thread.Start();
    // Waits for at least one finished call, so Unsubscribe lands while the procedure may be
    // running again.
    while (calls == 0)
        std::this_thread::sleep_for(1ms);
    thread.Unsubscribe(id);
    // inside is false as soon as Unsubscribe returns, so Unsubscribe waited out any call in
    // progress, each of which sleeps 5 ms.
    EXPECT_FALSE(inside.load());
    int32_t after = calls;
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(calls.load(), after);
}

TEST(AnimationThread, OneProcessThreadStartedOnFirstUse)
{
    // The process-wide thread must start from none, so no earlier test may leave one running.
    EXPECT_EQ(CurrentAnimationThread(), nullptr);
    int32_t made = 0;
    auto factory = [&] {
        ++made;
        return std::make_unique<TTestAnimationThread>();
    };
    // The factory runs only when no thread exists. The second call returns the same object and
    // made stays 1.
    TBaseAnimationThread& first = ProcessAnimationThread(factory);
    EXPECT_TRUE(first.Started());
    EXPECT_EQ(&ProcessAnimationThread(factory), &first);
    EXPECT_EQ(CurrentAnimationThread(), &first);
    EXPECT_EQ(made, 1);
    ShutdownAnimationThread();
    EXPECT_EQ(CurrentAnimationThread(), nullptr);
    // A second shutdown with nothing running must be harmless, and the next ProcessAnimationThread
    // builds and starts a fresh thread through the factory.
    ShutdownAnimationThread(); // nothing left to stop
    TBaseAnimationThread& again = ProcessAnimationThread(factory);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(again.Started());
    // Shut down again so the process thread does not outlive the test.
    ShutdownAnimationThread();
}
