#pragma once

// A stand-in for the document side of animations, for the style tests: a
// page whose styles run transitions and key-frame animations in its own
// running-animation list, and an animation thread that steps such pages.

#include <atomic>
#include <string_view>

#include "core/main_thread_dispatcher.h"
#include "css/animation_thread.h"
#include "css/owner_animation_thread.h"
#include "css/cascade.h"
#include "css_test_helpers.h"

namespace qb::test {

class TAnimatedTestPage : public TObject {
public:
    explicit TAnimatedTestPage(std::string_view html)
        : FPage(ParseStyled(html))
    {
        Cascade.Animations = &Running;
        Cascade.CollectStyleSheets(Root());
        Cascade.CalcStyles(Root());
    }

    TStyledHTMLNode* Root() { return static_cast<TStyledHTMLNode*>(FPage.Root.get()); }
    TStyledHTMLNode* Element(UStringView id)
    {
        TStyledHTMLNode* found = ElementById(FPage.Root.get(), id);
        if (!found)
            throw std::runtime_error("no element " + U8(id));
        return found;
    }
    TBaseElementStyle& Style(UStringView id) { return *Element(id)->EnsureStyle(); }
    // Changes the classes of an element and recomputes the styles.
    void SetClass(UStringView id, UStringView classes)
    {
        Element(id)->SetStyleClass(classes);
        Cascade.CalcStyles(Root());
    }
    // What the main thread does with a page's update: restyles the elements
    // that animations changed.
    void Update()
    {
        for (TStyledHTMLNode* e : Running.TakeRestyles())
            e->StyleChanged(true);
        Cascade.CalcStyles(Root());
        ++Updates;
    }

    TRunningAnimations Running;
    TCSSCascade Cascade;
    std::atomic<int32_t> Updates{0};

private:
    THtmlPage FPage;
};

// Steps TAnimatedTestPage documents.
using TTestAnimationThread = TOwnerAnimationThread<TAnimatedTestPage>;

// A page on a virtual clock: time moves only when the test says so, in
// ticks of 10 ms, and updates reach the page as the main thread would run
// them after each tick.
class TClockedPage : public TAnimatedTestPage {
public:
    explicit TClockedPage(std::string_view html)
        : TAnimatedTestPage(html)
        , FClock(std::make_shared<TVirtualAnimationClock>())
        , FThread(FClock, &FQueue)
    {
    }
    ~TClockedPage() override { FThread.UnregisterDoc(this); }

    // Lets Milliseconds pass in ticks of 10 ms.
    void Run(int32_t Milliseconds)
    {
        if (!Running.Empty())
            FThread.RegisterDoc(this);
        for (int32_t t = 0; t < Milliseconds; t += 10) {
            FClock->Advance(10);
            FThread.Tick();
            FQueue.RunPending();
            if (!Running.Empty())
                FThread.RegisterDoc(this); // what subscribing on a new animation does
        }
    }
    void SetClass(UStringView id, UStringView classes)
    {
        TAnimatedTestPage::SetClass(id, classes);
        if (!Running.Empty())
            FThread.RegisterDoc(this);
    }

private:
    std::shared_ptr<TVirtualAnimationClock> FClock;
    THtCallQueue FQueue;
    TTestAnimationThread FThread;
};

} // namespace qb::test
