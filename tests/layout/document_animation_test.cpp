// The document's animation side: key-frame animations and transitions of a
// laid-out page stepped by the animation thread, on a virtual clock and on
// the real thread while the main thread paints.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "layout_test_support.h"

#include "css/element_style.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document_animation.h"

using namespace qb;
using namespace qb::test;

namespace {

const TRect kView{0, 0, 200, 100};

std::unique_ptr<THtDocument> AnimatedPage(UStringView Html)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricRecordingKind());
    doc->LoadHTML(UString(u"<!DOCTYPE html>") + UString(kBaseStyle) + UString(Html));
    doc->Layout(200, 100);
    return doc;
}

TEST(DocumentAnimation, KeyFramesMoveTheLayoutUntilTheyEnd)
{
    auto doc = AnimatedPage(u"<style>@keyframes grow { from { width: 0 } to { width: 100px } }"
                            u"#d { animation: grow 1s linear; height: 10px }</style><div id=d></div>");
    int32_t repaints = 0;
    std::vector<UString> ended;
    doc->OnRepaint = [&](THtDocument&) { ++repaints; };
    doc->OnAnimationEnd = [&](THtDocument& d, const TAbstractAnimation& a) {
        EXPECT_FALSE(d.Painting());
        ended.push_back(a.Element ? a.Element->GetAttribute(u"id") : u"");
    };
    // Nothing steps the page until a thread is there: the process has no
    // main thread to apply updates.
    EXPECT_FALSE(doc->SubscribedtoAnimation());
    EXPECT_FLOAT_EQ(BoxOf(*doc, u"d").Width(), 0);
    {
        TDocumentVirtualTime time(*doc);
        EXPECT_TRUE(doc->SubscribedtoAnimation());
        EXPECT_TRUE(time.Thread().IsRegistered(doc.get()));
        // The segment to the last frame starts on the third tick.
        time.Run(500);
        EXPECT_FLOAT_EQ(BoxOf(*doc, u"d").Width(), 47);
        EXPECT_GT(repaints, 40);
        EXPECT_FALSE(doc->NeedRecalc);
        time.Run(400);
        EXPECT_FLOAT_EQ(BoxOf(*doc, u"d").Width(), 87);
        EXPECT_TRUE(ended.empty());
        time.Run(200);
        // The animation and the transition it ran ended and were reported;
        // with nothing left the thread let the document go.
        EXPECT_TRUE(doc->Animations.Empty());
        EXPECT_EQ(ended, (std::vector<UString>{u"d", u"d"}));
        EXPECT_FALSE(doc->SubscribedtoAnimation());
        EXPECT_FALSE(time.Thread().IsRegistered(doc.get()));
        // The last key frame holds after the one iteration.
        EXPECT_FLOAT_EQ(BoxOf(*doc, u"d").Width(), 100);
    }
    EXPECT_FALSE(doc->SubscribedtoAnimation());
}

TEST(DocumentAnimation, ATransitionStartedByAPaintSubscribesAgain)
{
    auto doc = AnimatedPage(u"<style>#d { background-color: #000000; height: 10px; transition: background-color 1s }"
                            u"#d.on { background-color: #ff0000 }</style><div id=d></div>");
    TDocumentVirtualTime time(*doc);
    EXPECT_FALSE(doc->SubscribedtoAnimation());
    ById(*doc, u"d")->SetStyleClass(u"on");
    doc->StylesChanged = true;
    doc->Draw(nullptr, kView, kView, 0, 0);
    EXPECT_TRUE(doc->SubscribedtoAnimation());
    EXPECT_EQ(doc->Animations.Count(), 1);
    time.Run(500);
    // Colours move linearly: half way red is at 0x80 (or next to it).
    uint32_t c = ById(*doc, u"d")->Style()->BackgroundColor();
    EXPECT_NEAR(double((c >> 16) & 0xFF), 128, 3) << std::hex << c;
    EXPECT_TRUE(doc->NeedRepaint); // no OnRepaint: the host's next paint shows it
    time.Run(600);
    EXPECT_EQ(ById(*doc, u"d")->Style()->BackgroundColor(), 0xFFFF0000u);
    EXPECT_TRUE(doc->Animations.Empty());
}

TEST(DocumentAnimation, AFreedDocumentIsNeverCalled)
{
    // A tick queued an update; the document goes before the main thread
    // runs it.
    TVirtualAnimationRun run;
    TDocumentAnimationThread thread(run.Clock, &run.Queue);
    auto doc = AnimatedPage(u"<style>@keyframes k { from { opacity: 0 } to { opacity: 1 } }"
                            u"#d { animation: k 1s infinite }</style><div id=d></div>");
    doc->SetAnimationThread(&thread);
    for (int i = 0; i < 3; ++i) {
        run.Clock->Advance(10);
        thread.Tick();
    }
    EXPECT_EQ(run.Queue.PendingCount(), 1);
    doc.reset();
    EXPECT_EQ(thread.DocCount(), 0);
    EXPECT_EQ(run.Queue.RunPending(), 1);
    run.Clock->Advance(10);
    thread.Tick();
    EXPECT_EQ(run.Queue.PendingCount(), 0);
}

TEST(DocumentAnimation, TheRealThreadStepsWhileTheMainThreadPaints)
{
    THtCallQueue mainThread;
    TDocumentAnimationThread thread(nullptr, &mainThread);
    thread.Start();
    for (int round = 0; round < 2; ++round) {
        auto doc = AnimatedPage(u"<style>@keyframes k { from { width: 0 } to { width: 100px } }"
                                u"#d { animation: k 150ms linear infinite; height: 10px;"
                                u" transition: background-color 100ms }"
                                u"#d.on { background-color: red }</style><div id=d></div>");
        int32_t repaints = 0;
        doc->OnRepaint = [&](THtDocument&) { ++repaints; };
        doc->SetAnimationThread(&thread);
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
            mainThread.RunPending();
            if (i == 5) {
                ById(*doc, u"d")->SetStyleClass(u"on");
                doc->StylesChanged = true;
            }
            doc->Draw(nullptr, kView, kView, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_GT(repaints, 0);
        // Freed while the thread runs: it leaves the thread first.
    }
    mainThread.RunPending();
    thread.Terminate();
}

} // namespace
