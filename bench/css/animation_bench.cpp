// One tick of the animation thread over 10,000 running transitions, half of
// them numbers (each timing function in turn) and half colours: the time a
// page full of transitions takes out of every 10 ms tick.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/main_thread_dispatcher.h"
#include "css/animation_thread.h"
#include "css/running_animations.h"

namespace {

using namespace qb;

constexpr int32_t kTransitions = 10000;
constexpr int32_t kLongTime = 100000; // milliseconds: they keep running

// Transition entries and the running objects that write into them.
class TRunningPage : public TObject {
public:
    TRunningPage()
    {
        for (int32_t i = 0; i < kTransitions; ++i)
            FTransitions.push_back(std::make_unique<TCSSTransition>());
        Restart();
    }

    void Restart()
    {
        Running.Clear();
        for (int32_t i = 0; i < kTransitions; ++i) {
            TCSSTransition* t = FTransitions[size_t(i)].get();
            if (i % 2) {
                auto a = std::make_unique<TAnimatedFloat>();
                a->Transition = t;
                a->Timing = TCSSTiming(i % 5);
                a->Start(0, 100, kLongTime, 0, &t->Float);
                Running.Add(std::move(a));
            } else {
                auto a = std::make_unique<TAnimatedColor>();
                a->Transition = t;
                a->Start(0xFF000000, 0xFFFFFFFF, kLongTime, 0, &t->Color);
                Running.Add(std::move(a));
            }
        }
        Elapsed = 0;
    }

    TRunningAnimations Running;
    int32_t Elapsed = 0;

private:
    std::vector<std::unique_ptr<TCSSTransition>> FTransitions;
};

// Restarts the transitions (outside the timing) before they would end.
void KeepRunning(benchmark::State& state, TRunningPage& page)
{
    page.Elapsed += 10;
    if (page.Elapsed < kLongTime - 1000)
        return;
    state.PauseTiming();
    page.Restart();
    state.ResumeTiming();
}

void BM_StepTenThousandTransitions(benchmark::State& state)
{
    TRunningPage page;
    for (auto _ : state) {
        TAnimationStepResult r = page.Running.Step(10);
        benchmark::DoNotOptimize(r);
        KeepRunning(state, page);
    }
    state.SetItemsProcessed(state.iterations() * kTransitions);
}
BENCHMARK(BM_StepTenThousandTransitions)->Unit(benchmark::kMicrosecond);

class TBenchThread : public TBaseAnimationThread {
public:
    using TBaseAnimationThread::TBaseAnimationThread;
    ~TBenchThread() override { Terminate(); }

protected:
    bool AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate) override
    {
        NeedUpdate = static_cast<TRunningPage*>(Doc)->Running.Step(StepTime).Changed;
        return true;
    }
    void UpdateDocument(TObject*) override {}
};

// The whole tick: clock, document list, stepping and the queued update.
void BM_TickTenThousandTransitions(benchmark::State& state)
{
    auto clock = std::make_shared<TVirtualAnimationClock>();
    THtCallQueue queue;
    TBenchThread thread(clock, &queue);
    TRunningPage page;
    thread.RegisterDoc(&page);
    for (auto _ : state) {
        clock->Advance(10);
        thread.Tick();
        queue.RunPending();
        KeepRunning(state, page);
    }
    thread.UnregisterDoc(&page);
    state.SetItemsProcessed(state.iterations() * kTransitions);
}
BENCHMARK(BM_TickTenThousandTransitions)->Unit(benchmark::kMicrosecond);

} // namespace
