// The document's animation side: subscription to the animation thread, the
// thread's step (any thread) and the main thread's update.

#include "layout/document_animation.h"

#include "core/main_thread_dispatcher.h"
#include "layout/document.h"

namespace qb {

bool TDocumentAnimationThread::AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate)
{
    auto* doc = static_cast<THtDocument*>(Doc);
    NeedUpdate = doc->Animate(StepTime);
    return doc->KeepAnimating();
}

void TDocumentAnimationThread::UpdateDocument(TObject* Doc)
{
    static_cast<THtDocument*>(Doc)->UpdateAnimations();
}

TDocumentVirtualTime::TDocumentVirtualTime(THtDocument& ADoc)
    : FDoc(ADoc)
    , FThread(FRun.Clock, &FRun.Queue)
{
    FDoc.SetAnimationThread(&FThread);
}

TDocumentVirtualTime::~TDocumentVirtualTime()
{
    FDoc.SetAnimationThread(nullptr);
}

void TDocumentVirtualTime::Run(int32_t Milliseconds)
{
    FRun.Run(FThread, Milliseconds);
}

TBaseAnimationThread* THtDocument::AnimationThread()
{
    if (FAnimationThread)
        return FAnimationThread;
    // Without a main thread to apply them, moving values would only race
    // with the host's reads: animations then wait for a host's thread.
    if (!MainThreadDispatcher())
        return nullptr;
    FAnimationThread = &ProcessAnimationThread([] { return std::make_unique<TDocumentAnimationThread>(); });
    return FAnimationThread;
}

void THtDocument::SetAnimationThread(TBaseAnimationThread* AThread)
{
    if (AThread == FAnimationThread)
        return;
    LeaveAnimationThread();
    FAnimationThread = AThread;
    bool pictures;
    {
        std::lock_guard lock(FAnimatedLock);
        pictures = !FAnimatedImages.empty();
    }
    if (!Animations.Empty() || pictures)
        SubscribetoAnimation();
}

void THtDocument::LeaveAnimationThread()
{
    // UnregisterDoc returns when no tick uses the document any more.
    if (FAnimationThread)
        FAnimationThread->UnregisterDoc(this);
    FSubscribed = false;
}

void THtDocument::SubscribetoAnimation()
{
    if (TBaseAnimationThread* thread = AnimationThread()) {
        FSubscribed = true;
        thread->RegisterDoc(this);
    }
}

void THtDocument::AnimationsStarted()
{
    if (!FSubscribed)
        SubscribetoAnimation();
}

bool THtDocument::KeepAnimating()
{
    // Cleared before the list is looked at: an animation added meanwhile is
    // either seen here or sees the flag cleared and subscribes again.
    FSubscribed = false;
    bool pictures;
    {
        std::lock_guard lock(FAnimatedLock);
        pictures = !FAnimatedImages.empty();
    }
    if (Animations.Empty() && !pictures)
        return false;
    FSubscribed = true;
    return true;
}

bool THtDocument::Animate(int32_t Step)
{
    if (Paged)
        return false;
    // Animated pictures change what shows, not the layout.
    if (AnimateImages(Step))
        FAnimationRepaint = true;
    TAnimationStepResult r = Animations.Step(Step);
    if (r.NeedRecalc)
        FAnimationRecalc = true;
    bool changed = r.Changed || r.Restyle || r.Ended > 0;
    if (changed)
        FAnimationRepaint = true;
    return changed || FAnimationRepaint;
}

void THtDocument::UpdateAnimations()
{
    bool restyled = false;
    for (TStyledHTMLNode* e : Animations.TakeRestyles()) {
        e->StyleChanged(true);
        restyled = true;
    }
    if (restyled)
        StylesChanged = true;
    for (std::unique_ptr<TAbstractAnimation>& ended : Animations.TakeEnded())
        if (OnAnimationEnd)
            OnAnimationEnd(*this, *ended);
    if (FAnimationRecalc.exchange(false))
        NeedRecalc = true;
    if (FAnimationRepaint.exchange(false))
        NeedRepaint = true;
    if (FPainting)
        return; // the flags wait for the next paint
    ApplyPendingChanges();
    if (NeedRepaint)
        Repaint();
}

} // namespace qb
