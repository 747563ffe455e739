#pragma once

// The animations of a styled tree that is not laid out (quillboard style
// --time): the cascade starts transitions and key-frame animations in a
// running list of its own, a thread on a virtual clock steps them, and the
// update after each tick restyles what moved.

#include <cstdint>

#include "css/cascade.h"
#include "css/owner_animation_thread.h"
#include "css/running_animations.h"
#include "css/virtual_animation_run.h"

namespace qb {

class TCascadeAnimations : public TObject {
public:
    // Animations start in the cascade's CalcStyles from now on; Root is
    // the tree it computes. Both outlive this object.
    TCascadeAnimations(TStyledHTMLNode* ARoot, TCSSCascade& ACascade);
    ~TCascadeAnimations() override;

    // Lets Milliseconds pass in ticks of 10 ms, restyling after each.
    void Run(int32_t Milliseconds);

    TRunningAnimations Running;
    // Main thread, after a tick: restyles what moved.
    void Update();

private:
    using TThread = TOwnerAnimationThread<TCascadeAnimations>;

    TStyledHTMLNode* FRoot;
    TCSSCascade& FCascade;
    TVirtualAnimationRun FRun;
    std::unique_ptr<TThread> FThread;
};

} // namespace qb
