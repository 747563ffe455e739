#pragma once

// The layout engine's animation thread: it steps the running animations of
// subscribed documents on its own thread (THtDocument::Animate, which
// touches only the animation list and atomic flags) and hands the rest to
// the main thread (THtDocument::UpdateAnimations: styles, layout, repaint).
// It never paints.

#include "css/animation_thread.h"
#include "css/virtual_animation_run.h"

namespace qb {

class THtDocument;

class TDocumentAnimationThread : public TBaseAnimationThread {
public:
    using TBaseAnimationThread::TBaseAnimationThread;
    ~TDocumentAnimationThread() override { Terminate(); }

protected:
    bool AnimateDocument(TObject* Doc, int32_t StepTime, bool& NeedUpdate) override;
    void UpdateDocument(TObject* Doc) override;
};

// A document's animations on a virtual clock, for the command line
// (--time) and tests: the document is stepped only by Run. Made after the
// document and freed before it.
class TDocumentVirtualTime {
public:
    explicit TDocumentVirtualTime(THtDocument& ADoc);
    ~TDocumentVirtualTime();
    TDocumentVirtualTime(const TDocumentVirtualTime&) = delete;
    TDocumentVirtualTime& operator=(const TDocumentVirtualTime&) = delete;

    // Lets Milliseconds pass from now in ticks of 10 ms; after each tick the
    // document's update runs as the main thread would run it.
    void Run(int32_t Milliseconds);
    TDocumentAnimationThread& Thread() { return FThread; }

private:
    THtDocument& FDoc;
    TVirtualAnimationRun FRun;
    TDocumentAnimationThread FThread;
};

} // namespace qb
