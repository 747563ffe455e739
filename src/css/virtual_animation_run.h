#pragma once

// Animation ticks on a virtual clock: time moves only when Run says so, in
// ticks of the thread's step, and the main-thread updates that ticks queue
// run right after each tick, on the caller's thread. Tests and the command
// line (--time) get exactly reproducible values this way.

#include <memory>

#include "core/main_thread_dispatcher.h"
#include "css/animation_thread.h"

namespace qb {

class TVirtualAnimationRun {
public:
    // Give both to the thread's constructor.
    std::shared_ptr<TVirtualAnimationClock> Clock = std::make_shared<TVirtualAnimationClock>();
    THtCallQueue Queue;

    // Lets Milliseconds pass in ticks of Thread.Step() (a last shorter one
    // for a remainder): each advances the clock, ticks Thread (which must
    // not be started) and runs the updates it queued. Between ticks
    // BetweenTicks, when given, runs (what a host does then: subscribing).
    template<typename F>
    void Run(TBaseAnimationThread& Thread, int32_t Milliseconds, F&& BetweenTicks)
    {
        for (int32_t passed = 0; passed < Milliseconds;) {
            int32_t step = Thread.Step() < Milliseconds - passed ? Thread.Step() : Milliseconds - passed;
            Clock->Advance(step);
            Thread.Tick();
            Queue.RunPending();
            BetweenTicks();
            passed += step;
        }
    }
    void Run(TBaseAnimationThread& Thread, int32_t Milliseconds)
    {
        Run(Thread, Milliseconds, [] {});
    }
};

} // namespace qb
