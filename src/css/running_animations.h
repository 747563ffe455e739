#pragma once

// TRunningAnimations: the running animation objects of one document. The
// main thread adds and replaces them while it computes styles; the
// animation thread steps them every tick. Everything happens under the
// list's lock, and the thread never touches an element: it records which
// elements must be restyled, and the main thread takes that record when it
// applies the changes.
//
// A style whose transitions run in a list is linked to it, so that a style
// freed first takes its animations out of the list, and a list freed first
// lets go of the styles.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "css/animated_values.h"

namespace qb {

class TBaseElementStyle;
class TStyledHTMLNode;

// What one step of the list did.
struct TAnimationStepResult {
    bool Changed = false;    // some value moved: repaint
    bool NeedRecalc = false; // a moved value affects layout
    bool Restyle = false;    // an element waits for a new cascade (TakeRestyles)
    int32_t Ended = 0;       // animations that ended and were freed
};

class TRunningAnimations {
public:
    TRunningAnimations() = default;
    ~TRunningAnimations();
    TRunningAnimations(const TRunningAnimations&) = delete;
    TRunningAnimations& operator=(const TRunningAnimations&) = delete;

    // Takes Animation over. A transition it runs for becomes Active.
    void Add(std::unique_ptr<TAbstractAnimation> Animation);
    // Stops the running object of Transition, if one runs, and frees it; the
    // values it wrote stay. True when one was running.
    bool StopTransition(TCSSTransition& Transition);
    // Whether Transition runs as a colour animation heading for EndColor.
    bool TransitionHeadsFor(const TCSSTransition& Transition, uint32_t EndColor) const;
    // Frees every animation of Style (its element is going away).
    void RemoveStyle(const TBaseElementStyle* Style);
    // Frees everything.
    void Clear();
    int32_t Count() const;
    bool Empty() const { return Count() == 0; }

    // The animation thread's step: advances every animation by StepTime
    // milliseconds and frees those that ended.
    TAnimationStepResult Step(int32_t StepTime);
    // For the main thread: the elements that steps asked to restyle since
    // the last call, each once.
    std::vector<TStyledHTMLNode*> TakeRestyles();
    // Whether Step keeps the animations that ended (detached from their
    // transitions) for TakeEnded instead of freeing them: a host that reports
    // them takes them on the main thread.
    void SetKeepEnded(bool Keep);
    std::vector<std::unique_ptr<TAbstractAnimation>> TakeEnded();

private:
    // Ends the link of Animation's transition to it; the caller holds the lock.
    static void Detach(TAbstractAnimation* Animation);
    // Detaches and frees FItems[Index]; the caller holds the lock.
    void Release(size_t Index);

    struct TRestyle {
        TStyledHTMLNode* Element;
        const TBaseElementStyle* Style;
    };

    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TAbstractAnimation>> FItems;
    std::vector<TRestyle> FRestyles;
    bool FKeepEnded = false;
    std::vector<std::unique_ptr<TAbstractAnimation>> FEnded;
    std::vector<TBaseElementStyle*> FStyles; // the styles linked to this list
};

} // namespace qb
