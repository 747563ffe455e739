/*
 * Tests CSS transitions and animations on pages whose clock the test moves. A TClockedPage parses
 * a styled page; SetClass changes an element's class, and the restyle starts or retargets
 * transitions. Run advances time by the given number of milliseconds, and Style reads the
 * element's current computed values. TAnimatedTestPage is used only to read the parsed transition
 * and animation entries. A parameterized suite checks each timing keyword against sampled values
 * of a one-second opacity rise.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "animation_test_support.h"
#include "css/css_animation.h"
#include "css/css_transition.h"

using namespace qb;
using namespace qb::test;

namespace {

// Prints eight uppercase, zero-padded hex digits of a colour, with alpha first, as the expected
// strings show; the 16-byte buffer holds the eight digits and the terminator.
std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

struct CurveCase {
    const char* timing;
    float at[3]; // the opacity at 250, 500 and 750 ms of a 1 s rise from 0 to 1
};

// The fixture adds nothing: each case's timing string and samples come from GetParam.
class TransitionCurveTest : public testing::TestWithParam<CurveCase> {};

TEST_P(TransitionCurveTest, OpacityFollowsTheCurve)
{
    const CurveCase& c = GetParam();
    // The rule with class on sets opacity 1, so adding the class starts a rise from 0 over one
    // second.
    TClockedPage page("<style>#a { opacity: 0; transition: opacity 1s " + std::string(c.timing)
        + "} #a.on { opacity: 1 }</style><div id=a></div>");
    page.SetClass(u"a", u"on");
    // Nothing moves until the clock runs.
    EXPECT_FLOAT_EQ(page.Style(u"a").Opacity(), 0);
    // Three 250 ms steps are compared with at[0], at[1] and at[2]; the fourth step below ends the
    // second.
    for (float expected : c.at) {
        page.Run(250);
        EXPECT_NEAR(page.Style(u"a").Opacity(), expected, 1e-5);
    }
    page.Run(250);
    EXPECT_FLOAT_EQ(page.Style(u"a").Opacity(), 1);
    // A finished transition leaves the running list and becomes inactive, but its entry stays on
    // the style.
    EXPECT_TRUE(page.Running.Empty());
    EXPECT_FALSE(page.Style(u"a").FindTransition(u"opacity")->Active());
}

// For ease-in the samples equal t squared, as 0.0625, 0.25 and 0.5625 show; for ease-out they are
// 1 − (1 − t)², and for linear they are t itself.
INSTANTIATE_TEST_SUITE_P(Timings, TransitionCurveTest,
    testing::Values(CurveCase{"ease", {0.125f, 0.5f, 0.875f}}, CurveCase{"ease-in", {0.0625f, 0.25f, 0.5625f}},
        CurveCase{"ease-out", {0.4375f, 0.75f, 0.9375f}}, CurveCase{"ease-in-out", {0.0625f, 0.5f, 0.9375f}},
        CurveCase{"linear", {0.25f, 0.5f, 0.75f}}),
    [](const testing::TestParamInfo<CurveCase>& info) {
        // Test names take the timing keyword with hyphens turned into underscores, because gtest
        // accepts only letters, digits and underscores in names.
        std::string name = info.param.timing;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace

TEST(Transitions, OpacityFadesOutOverHalfASecond)
{
    // The default timing is ease, which the curve table above puts at 0.5 at the midpoint, so
    // opacity goes 1, 0.5, 0.
    TClockedPage page("<style>#a { transition: opacity 0.5s } #a.off { opacity: 0 }</style><div id=a></div>");
    page.SetClass(u"a", u"off");
    TBaseElementStyle& style = page.Style(u"a");
    EXPECT_FLOAT_EQ(style.Opacity(), 1);
    page.Run(250);
    EXPECT_FLOAT_EQ(style.Opacity(), 0.5f);
    page.Run(250);
    EXPECT_FLOAT_EQ(style.Opacity(), 0);
    EXPECT_TRUE(page.Running.Empty());
}

// a takes its 0.5 s delay from the shorthand, and b's later transition-delay of 200 ms replaces
// it. The !important lets .on beat the ids' opacity 0.
TEST(Transitions, DelayFromTheShorthandOrFromTransitionDelay)
{
    TClockedPage page("<style>#a { opacity: 0; transition: opacity 1s linear 0.5s }"
                      "#b { opacity: 0; transition: opacity 1s linear 0.5s; transition-delay: 200ms }"
                      ".on { opacity: 1 !important }</style><div id=a></div><div id=b></div>");
    page.SetClass(u"a", u"on");
    page.SetClass(u"b", u"on");
    page.Run(400);
    EXPECT_FLOAT_EQ(page.Style(u"a").Opacity(), 0);
    // b is 200 ms into its one-second linear rise, so 0.2.
    EXPECT_FLOAT_EQ(page.Style(u"b").Opacity(), 0.2f);
    page.Run(350);
    // a is 250 ms past its 500 ms delay, so 0.25.
    EXPECT_FLOAT_EQ(page.Style(u"a").Opacity(), 0.25f);
}

TEST(Transitions, RetargetedMidwayStartsFromTheCurrentValue)
{
    TClockedPage page("<style>#a { opacity: 1; color: rgb(0, 0, 0); transition: opacity 1s linear, color 1s }"
                      "#a.off { opacity: 0; color: rgb(200, 100, 0) }</style><div id=a></div>");
    TBaseElementStyle& style = page.Style(u"a");
    page.SetClass(u"a", u"off");
    page.Run(400);
    // 400 ms into a linear fall from 1 to 0 leaves 0.6.
    EXPECT_FLOAT_EQ(style.Opacity(), 0.6f);
    EXPECT_EQ(Hex(style.TextColor()), "FF502800");
    page.SetClass(u"a", u"");
    // Removing the class retargets the fall, and the restyle itself does not change the value.
    EXPECT_FLOAT_EQ(style.Opacity(), 0.6f);
    EXPECT_EQ(page.Running.Count(), 2); // replaced, not duplicated
    page.Run(500);
    // The new transition runs from 0.6 to 1 over a full second, so halfway is 0.8.
    EXPECT_FLOAT_EQ(style.Opacity(), 0.8f);
    // Colour channels move linearly from the colour last written.
    EXPECT_EQ(Hex(style.TextColor()), "FF281400");
    page.Run(500);
    EXPECT_FLOAT_EQ(style.Opacity(), 1);
    EXPECT_EQ(Hex(style.TextColor()), "FF000000");
}

TEST(Transitions, ColourFromNoColourStartsTransparent)
{
    TClockedPage page("<style>#a { transition: background-color 1s } #a.on { background-color: rgb(0, 0, 255) }"
                      "</style><div id=a></div>");
    TBaseElementStyle& style = page.Style(u"a");
    // With no background colour before, the start is transparent, so alpha rises along with the
    // colour.
    page.SetClass(u"a", u"on");
    page.Run(500);
    EXPECT_EQ(Hex(style.BackgroundColor()), "807F7FFF");
    page.Run(500);
    EXPECT_EQ(Hex(style.BackgroundColor()), "FF0000FF");
}

TEST(Transitions, DeclarationsFileTheirEntries)
{
    TAnimatedTestPage page("<style>"
                           "#bg { transition: background 1s ease-in 2s }"
                           "#cap { transition: color 200000ms }"
                           "#dup { transition: color 1s, color 3s, opacity 2s }"
                           "#dur { transition: color 1s, opacity 2s; transition-duration: 0.5s }"
                           "#odd { transition: 2s opacity linear, cubic-bezier(0.1, 0.2, 0.3, 0.4) 1s top, none }"
                           "#bad { transition: opacity }"
                           "</style><p id=bg><p id=cap><p id=dup><p id=dur><p id=odd><p id=bad>");
    // Formats each entry as name, duration in ms, timing name and delay in ms; a delay of -1 means
    // none was given.
    auto entries = [&](UStringView id) {
        std::string out;
        const TFastStringList* list = page.Style(id).Transitions();
        for (int32_t i = 0; list && i < list->Count(); ++i) {
            auto* t = static_cast<const TCSSTransition*>(list->Objects(i));
            char text[128];
            std::snprintf(text, sizeof text, "%s%s %d %s %d", out.empty() ? "" : ", ", U8(list->Strings(i)).c_str(),
                t->Time, std::string(TCSSTimingInfo.Names[t->Timing]).c_str(), t->Delay);
            out += text;
            // Prop can be null; when it is set, its name must equal the key of the entry.
            if (t->Prop) {
                EXPECT_EQ(U8(t->Prop->Name), U8(list->Strings(i)));
            }
        }
        return out;
    };
    // The background shorthand becomes one entry per longhand: background-color and
    // background-image.
    EXPECT_EQ(entries(u"bg"), "background-color 1000 tmEaseIn 2000, background-image 1000 tmEaseIn 2000");
    // A duration of 200000 ms is cut to 100000.
    EXPECT_EQ(entries(u"cap"), "color 100000 tmEase -1");
    // When a property repeats, the first duration given for it is kept.
    EXPECT_EQ(entries(u"dup"), "color 1000 tmEase -1, opacity 2000 tmEase -1");
    // A later transition-duration replaces the duration of every entry.
    EXPECT_EQ(entries(u"dur"), "color 500 tmEase -1, opacity 500 tmEase -1");
    // Parts in any order; a function in place of a timing keyword is skipped.
    EXPECT_EQ(entries(u"odd"), "opacity 2000 tmLinear -1, top 1000 tmEase -1");
    // Without a duration the part yields no entry.
    EXPECT_EQ(entries(u"bad"), "");
}

TEST(Transitions, AllAndShorthandsMakeEntriesForTheLonghands)
{
    // all makes entries for each property the class changes; padding on b expands only to the
    // padding longhands.
    TClockedPage page("<style>#a { transition: all 1s linear } #b { transition: padding 1s linear }"
                      ".big { margin: 10px; padding: 8px 4px; opacity: 0.5 }</style><div id=a></div><div id=b></div>");
    page.SetClass(u"a", u"big");
    page.SetClass(u"b", u"big");
    page.Run(500);
    TBaseElementStyle& a = page.Style(u"a");
    for (UStringView name : {u"margin-top", u"margin-right", u"margin-bottom", u"margin-left", u"padding-top",
             u"padding-left", u"opacity"}) {
        const TCSSTransition* t = a.FindTransition(name);
        ASSERT_NE(t, nullptr) << U8(name);
        EXPECT_EQ(t->Time, 1000);
        // Entries made from all or from a shorthand are not marked Declared.
        EXPECT_FALSE(t->Declared);
        EXPECT_EQ(U8(t->Prop->Name), U8(name));
    }
    // Halfway through a linear rise: margin 0 to 10 gives 5, padding-left 0 to 4 gives 2 and
    // opacity 1 to 0.5 gives 0.75.
    EXPECT_FLOAT_EQ(a.MarginPx(bsdTop), 5);
    EXPECT_FLOAT_EQ(a.PaddingPx(bsdLeft), 2);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.75f);
    TBaseElementStyle& b = page.Style(u"b");
    EXPECT_FLOAT_EQ(b.PaddingPx(bsdTop), 4);
    EXPECT_FLOAT_EQ(b.PaddingPx(bsdRight), 2);
    EXPECT_EQ(b.FindTransition(u"opacity"), nullptr);
    // b's opacity and margin have no entries, so they jump straight to their new values.
    EXPECT_FLOAT_EQ(b.Opacity(), 0.5f); // not transitioned
    EXPECT_FLOAT_EQ(b.MarginPx(bsdTop), 10);
    page.Run(500);
    EXPECT_FLOAT_EQ(a.MarginPx(bsdLeft), 10);
    EXPECT_FLOAT_EQ(b.PaddingPx(bsdBottom), 8);
}

TEST(Transitions, TransformComponentsMove)
{
    // From scale(2) to translateX(100px) rotate(90deg), each component interpolates linearly.
    TClockedPage page("<style>#a { transform: scale(2); transition: transform 1s linear }"
                      "#a.moved { transform: translateX(100px) rotate(90deg) }</style><div id=a></div>");
    TBaseElementStyle& style = page.Style(u"a");
    page.SetClass(u"a", u"moved");
    page.Run(500);
    TTransform t;
    style.GetTransform(t, true);
    ASSERT_EQ(t.Items.size(), 4u);
    EXPECT_EQ(t.Items[0].TransformType, ttTranslateX);
    // Halfway: translateX 100 gives 50 and rotate 90 gives 45.
    EXPECT_FLOAT_EQ(t.Items[0].Values[0].FValue, 50);
    EXPECT_EQ(t.Items[1].TransformType, ttRotate);
    EXPECT_FLOAT_EQ(t.Items[1].Values[0].FValue, 45);
    // The scale shrinks back to 1 through added items.
    EXPECT_EQ(t.Items[2].TransformType, ttScaleX);
    // Scale 2 heading for 1 is at 1.5 halfway, on x and y alike.
    EXPECT_FLOAT_EQ(t.Items[2].Values[0].FValue, 1.5f);
    EXPECT_EQ(t.Items[3].TransformType, ttScaleY);
    EXPECT_FLOAT_EQ(t.Items[3].Values[0].FValue, 1.5f);
    page.Run(500);
    style.GetTransform(t, true);
    // At the end the added scale items go, leaving the two target components.
    EXPECT_EQ(t.Items.size(), 2u);
    page.SetClass(u"a", u"");
    // Removing the class starts the way back, so the element keeps a transform while it runs.
    EXPECT_TRUE(style.HasTransform());
    page.Run(1000);
    style.GetTransform(t, true);
    ASSERT_EQ(t.Items.size(), 1u);
    // After a full second only scale(2) is left, with value 2.
    EXPECT_FLOAT_EQ(t.Items[0].Values[0].FValue, 2);
}

TEST(Animations, ShorthandDeclaresTheAnimation)
{
    // Shorthand parts may come in any order. infinite gives an iteration count of -1; when
    // unstated, the timing is ease, the count 1 and the delay 0.
    TAnimatedTestPage page("<style>#a { animation: spin 2s linear infinite } #b { animation: fade 2s 1s infinite }"
                           "#c { animation: 3 ease-out slide 500ms } #d { animation: none }"
                           "#e { animation-name: x; animation-duration: 300ms; animation-timing-function: ease-in }"
                           "</style><p id=a><p id=b><p id=c><p id=d><p id=e>");
    auto text = [&](UStringView id) {
        TCSSAnimation* a = page.Style(id).Animation();
        if (!a)
            return std::string("none");
        return U8(a->Name()) + " " + std::to_string(a->Time()) + " " + std::string(TCSSTimingInfo.Names[a->Timing()])
            + " " + std::to_string(a->IterationCount()) + " " + std::to_string(a->Delay());
    };
    EXPECT_EQ(text(u"a"), "spin 2000 tmLinear -1 0");
    EXPECT_EQ(text(u"b"), "fade 2000 tmEase -1 1000");
    EXPECT_EQ(text(u"c"), "slide 500 tmEaseOut 3 0");
    // animation: none leaves the style without an animation object.
    EXPECT_EQ(text(u"d"), "none");
    EXPECT_EQ(text(u"e"), "x 300 tmEaseIn 1 0");
}

TEST(Animations, KeyFramesRunAsTransitionsOverTheirSegments)
{
    TClockedPage page("<style>@keyframes fade { from { opacity: 0 } to { opacity: 1 } }"
                      "@keyframes grow { from { width: 0 } 50% { width: 100px } to { width: 0 } }"
                      "#a { animation: fade 1s linear infinite } #b { animation: grow 1s linear }"
                      "#c { animation: missing 1s linear }</style><div id=a></div><div id=b></div><div id=c></div>");
    TBaseElementStyle& a = page.Style(u"a");
    TBaseElementStyle& b = page.Style(u"b");
    EXPECT_FLOAT_EQ(a.Opacity(), 0);
    EXPECT_EQ(page.Running.Count(), 2); // c has no key frames and never runs
    // The rise to the second frame begins three ticks in and lasts the
    // length of the segment.
    page.Run(280);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.25f);
    // The 0 to 100 px half of grow lasts 500 ms; 280 ms in, the width is 50.
    EXPECT_FLOAT_EQ(MeasureToPx(b.Width()), 50);
    page.Run(250);
    // a is halfway through its one-second rise.
    EXPECT_FLOAT_EQ(a.Opacity(), 0.5f);
    // b turned back at 51 % from where it was (98 px) and has nearly arrived.
    page.Run(480);
    EXPECT_FLOAT_EQ(a.Opacity(), 0); // the next iteration starts over
    EXPECT_NEAR(MeasureToPx(b.Width()), 1.96f, 1e-4);
    page.Run(520);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.5f);
    // b ran its one iteration; a runs on.
    EXPECT_EQ(b.Animation()->IterationCount(), 0);
    // Once b's one iteration is done, it rests at its last key frame, width 0.
    EXPECT_FLOAT_EQ(MeasureToPx(b.Width()), 0);
    // Not declared any more: the animation goes, and what it started ends.
    page.Cascade.Styles.Parse(u"#a.x { animation: none }");
    page.SetClass(u"a", u"x");
    EXPECT_EQ(a.Animation(), nullptr);
    page.Run(600);
    // The transition the animation started runs to its target before the running list empties.
    EXPECT_FLOAT_EQ(a.Opacity(), 1);
    EXPECT_TRUE(page.Running.Empty());
}
