/*
 * Implements the document's list of running animations. Add takes ownership of an animation, links
 * its element style to the list and marks its transition active. Step, run by the animation thread
 * on each tick, advances every item, gathers restyle requests and removes ended items, either
 * freeing them or keeping them for TakeEnded. The main thread drains the restyles with
 * TakeRestyles. Every public method takes FLock, while Detach and Release assume it is already
 * held.
 */
#include "css/running_animations.h"

#include <algorithm>

#include "css/element_style.h"

namespace qb {

TRunningAnimations::~TRunningAnimations()
{
    // Unlinks every linked style first, so a style freed later no longer points at this list.
    std::lock_guard lock(FLock);
    for (TBaseElementStyle* style : FStyles)
        style->FRunningList = nullptr;
    // Releases from the back, so each transition is detached before its animation is freed.
    while (!FItems.empty())
        Release(FItems.size() - 1);
}

void TRunningAnimations::Add(std::unique_ptr<TAbstractAnimation> Animation)
{
    if (!Animation)
        return;
    TBaseElementStyle* style = Animation->Style;
    // An element moved from another document leaves that document's list.
    if (style && style->FRunningList && style->FRunningList != this)
        style->FRunningList->RemoveStyle(style);
    // RemoveStyle on the other list has already run under that list's own lock, so the two locks
    // are never held together.
    std::lock_guard lock(FLock);
    // Checked again under the lock, so a style already linked here is not pushed into FStyles
    // twice.
    if (style && style->FRunningList != this) {
        style->FRunningList = this;
        FStyles.push_back(style);
    }
    if (TCSSTransition* t = Animation->Transition) {
        // This back pointer is how StopTransition and TransitionHeadsFor find the running object.
        // It is set before ownership moves into FItems.
        t->Animation = Animation.get();
        t->SetActive(true);
    }
    FItems.push_back(std::move(Animation));
}

void TRunningAnimations::Detach(TAbstractAnimation* Animation)
{
    // If the transition has since been given another animation, that link is left alone.
    if (TCSSTransition* t = Animation->Transition; t && t->Animation == Animation) {
        t->Animation = nullptr;
        t->SetActive(false);
    }
}

void TRunningAnimations::Release(size_t Index)
{
    Detach(FItems[Index].get());
    // The erase shifts every later item down by one.
    FItems.erase(FItems.begin() + ptrdiff_t(Index));
}

bool TRunningAnimations::StopTransition(TCSSTransition& Transition)
{
    std::lock_guard lock(FLock);
    if (!Transition.Animation)
        return false;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Transition.Animation) {
            Release(i);
            return true;
        }
    return false;
}

bool TRunningAnimations::TransitionHeadsFor(const TCSSTransition& Transition, uint32_t EndColor) const
{
    std::lock_guard lock(FLock);
    // The cast yields null both when no animation runs and when a non-colour one runs, so both
    // cases answer false.
    auto* color = dynamic_cast<const TAnimatedColor*>(Transition.Animation);
    return color && color->Active() && color->EndValue == EndColor;
}

void TRunningAnimations::RemoveStyle(const TBaseElementStyle* Style)
{
    std::lock_guard lock(FLock);
    // Walks backwards, so Release's erase never shifts an item that has not been visited yet.
    for (size_t i = FItems.size(); i-- > 0;)
        if (FItems[i]->Style == Style)
            Release(i);
    // Pending restyles and kept ended animations of the style go too, so neither TakeRestyles nor
    // TakeEnded refers to it any more.
    std::erase_if(FRestyles, [Style](const TRestyle& r) { return r.Style == Style; });
    std::erase_if(FEnded, [Style](const std::unique_ptr<TAbstractAnimation>& a) { return a->Style == Style; });
    // The link is cut only when the style was listed here.
    if (std::erase(FStyles, Style) > 0)
        const_cast<TBaseElementStyle*>(Style)->FRunningList = nullptr;
}

void TRunningAnimations::Clear()
{
    std::lock_guard lock(FLock);
    while (!FItems.empty())
        Release(FItems.size() - 1);
    // FStyles is left as is, so linked styles stay linked to this list.
    FRestyles.clear();
    FEnded.clear();
}

int32_t TRunningAnimations::Count() const
{
    std::lock_guard lock(FLock);
    return int32_t(FItems.size());
}

TAnimationStepResult TRunningAnimations::Step(int32_t StepTime)
{
    TAnimationStepResult result;
    std::lock_guard lock(FLock);
    // Compacts in place. Example: items A, B, C with B ended gives A at 0, C moved to 1, then
    // resize(2).
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        TAbstractAnimation* a = FItems[i].get();
        if (a->NextStep(StepTime)) {
            result.Changed = true;
            if (a->NeedRecalc.load(std::memory_order_relaxed))
                result.NeedRecalc = true;
            if (a->ChangeStyle.load(std::memory_order_relaxed) && a->Element) {
                result.Restyle = true;
                // Each element is queued once until TakeRestyles empties the queue.
                bool listed = std::any_of(FRestyles.begin(), FRestyles.end(),
                    [a](const TRestyle& r) { return r.Element == a->Element; });
                if (!listed)
                    FRestyles.push_back({a->Element, a->Style});
            }
        }
        // An animation that ended in this step still has its last change counted above.
        if (!a->Active()) {
            Detach(a);
            if (FKeepEnded)
                FEnded.push_back(std::move(FItems[i]));
            else
                FItems[i].reset();
            ++result.Ended;
            continue;
        }
        if (kept != i)
            FItems[kept] = std::move(FItems[i]);
        ++kept;
    }
    FItems.resize(kept);
    return result;
}

std::vector<TStyledHTMLNode*> TRunningAnimations::TakeRestyles()
{
    std::lock_guard lock(FLock);
    std::vector<TStyledHTMLNode*> elements;
    elements.reserve(FRestyles.size());
    for (const TRestyle& r : FRestyles)
        elements.push_back(r.Element);
    FRestyles.clear();
    return elements;
}

void TRunningAnimations::SetKeepEnded(bool Keep)
{
    std::lock_guard lock(FLock);
    FKeepEnded = Keep;
    // Turning keeping off also frees the animations already kept.
    if (!Keep)
        FEnded.clear();
}

std::vector<std::unique_ptr<TAbstractAnimation>> TRunningAnimations::TakeEnded()
{
    std::lock_guard lock(FLock);
    return std::move(FEnded);
}

} // namespace qb
