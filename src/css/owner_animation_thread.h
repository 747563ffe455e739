#pragma once

// An animation thread for owners that keep their animations in a running
// list of their own (`Running`, a TRunningAnimations) and apply what a
// tick moved in `Update()` on the main thread: a styled tree that is not
// laid out (TCascadeAnimations), test pages.

#include <cstdint>

#include "css/animation_thread.h"
#include "css/running_animations.h"

namespace qb {

template<typename TOwner>
class TOwnerAnimationThread : public TBaseAnimationThread {
public:
    using TBaseAnimationThread::TBaseAnimationThread;
    ~TOwnerAnimationThread() override { Terminate(); }

protected:
    bool AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate) override
    {
        auto* owner = static_cast<TOwner*>(Doc);
        TAnimationStepResult r = owner->Running.Step(StepTime);
        NeedUpdate = r.Changed || r.Restyle || r.Ended > 0;
        return !owner->Running.Empty();
    }
    void UpdateDocument(TObject* Doc) override { static_cast<TOwner*>(Doc)->Update(); }
};

} // namespace qb
