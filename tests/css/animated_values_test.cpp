#include <gtest/gtest.h>

#include <cstdio>

#include "css/animated_values.h"
#include "css/css_timing.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

struct TimingCase {
    TCSSTiming timing;
    float at[5]; // the curve from 0 to 1 at t = 0, 25, 50, 75, 100
};

class TimingTest : public testing::TestWithParam<TimingCase> {};

TEST_P(TimingTest, CurveAtQuarters)
{
    const TimingCase& c = GetParam();
    for (int i = 0; i < 5; ++i) {
        float t = 25.0f * float(i);
        EXPECT_NEAR(TimingValue(c.timing, t, 0, 1), c.at[i], 1e-6) << "t=" << t;
        // The curve scales with the start and the change.
        EXPECT_NEAR(TimingValue(c.timing, t, 3, -2), 3 - 2 * c.at[i], 1e-5) << "t=" << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, TimingTest,
    testing::Values(TimingCase{tmEase, {0, 0.125f, 0.5f, 0.875f, 1}},
        TimingCase{tmEaseIn, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        TimingCase{tmEaseOut, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        TimingCase{tmEaseInOut, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        TimingCase{tmLinear, {0, 0.25f, 0.5f, 0.75f, 1}}),
    [](const testing::TestParamInfo<TimingCase>& info) {
        return std::string(TCSSTimingInfo.Names[info.param.timing]);
    });

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

} // namespace

TEST(AnimatedValues, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(128, 10, 100), 13);
    EXPECT_EQ(MulDiv(-207, 50, 100), -104);
    EXPECT_EQ(MulDiv(-224, 10, 100), -22);
    EXPECT_EQ(MulDiv(7, 3, -2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(AnimatedValues, ColourChannelsMoveLinearly)
{
    std::atomic<uint32_t> value{0};
    TAnimatedColor a;
    a.Timing = tmEaseIn; // not used for colours
    a.Start(0x80102030, 0x00F0A0FF, 100, 0, &value);
    // Starting without delay steps once to 10 ms.
    EXPECT_EQ(Hex(value), "73262D45");
    struct {
        int32_t step;
        const char* value;
        bool active;
    } steps[] = {{10, "73262D45", true}, {40, "40806098", true}, {49, "01EE9FFD", true}, {1, "00F0A0FF", false}};
    for (const auto& s : steps) {
        EXPECT_TRUE(a.NextStep(s.step));
        EXPECT_EQ(Hex(value), s.value) << "after " << a.TimeSum << " ms";
        EXPECT_EQ(a.Active(), s.active);
    }
    EXPECT_FALSE(a.NextStep(10));
    EXPECT_EQ(a.LastValue, 0x00F0A0FFu);

    // Shorter than one step: the end at the first step, delay or not.
    TAnimatedColor quick;
    quick.Start(0xFF000000, 0xFFFFFFFF, 15, 30, &value);
    EXPECT_EQ(Hex(value), "FF000000");
    EXPECT_TRUE(quick.NextStep(20));
    EXPECT_EQ(Hex(value), "FFFFFFFF");
    EXPECT_FALSE(quick.Active());
}

TEST(AnimatedValues, FloatWaitsOutItsDelayAndSnapsToTheEnd)
{
    std::atomic<float> value{-1};
    TAnimatedFloat a;
    a.Timing = tmLinear;
    a.Start(0, 100, 100, 25, &value);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(a.NextStep(10));
    EXPECT_FALSE(a.NextStep(10));
    // The part of the step past the delay counts.
    EXPECT_TRUE(a.NextStep(10));
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(a.NextStep(10));
    EXPECT_FLOAT_EQ(value, 15);
    EXPECT_FLOAT_EQ(a.Position, 0.15f);
    EXPECT_TRUE(a.NextStep(100));
    EXPECT_FLOAT_EQ(value, 100);
    EXPECT_FALSE(a.Active());
    EXPECT_EQ(U8(a.AsString()), "from 0.00 to 100.00, time 100");

    // Within 1/200 of the distance the end value is written.
    TAnimatedFloat b;
    b.Timing = tmLinear;
    b.Start(0, 100, 1000, 0, &value);
    b.NextStep(990);
    EXPECT_FLOAT_EQ(value, 99);
    b.NextStep(6);
    EXPECT_FLOAT_EQ(value, 100);
    EXPECT_TRUE(b.Active());

    // Start and end closer than 0.00001: finished at once.
    TAnimatedFloat c;
    c.Start(1, 1.000001f, 500, 0, &value);
    EXPECT_FALSE(c.Active());
    EXPECT_FLOAT_EQ(value, 1.000001f);
    EXPECT_FALSE(c.NextStep(10));
}

namespace {

// Steps an animation of key frames 0, 50, 100 over 1000 ms in 100 ms steps,
// restyling (GetFrameIndex) after every step that asks for it. Each step
// gives "-" or the key frame the restyle applied, with its segment length.
std::string Trace(TCSSAnimation& a, int32_t count)
{
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        if (!out.empty())
            out += ' ';
        if (!a.Step(100)) {
            out += '-';
            continue;
        }
        int32_t frame = a.GetFrameIndex();
        out += std::to_string(frame);
        if (a.TransitionTime() != 0)
            out += "/" + std::to_string(a.TransitionTime());
    }
    return out;
}

std::shared_ptr<TCSSAnimation> MakeAnimation(int32_t iterations, int32_t delay)
{
    auto a = std::make_shared<TCSSAnimation>();
    a->SetName(u"k");
    a->SetTime(1000);
    a->SetIterationCount(iterations);
    a->SetDelay(delay);
    a->SetSteps({0, 50, 100});
    a->SetPresent(true);
    // The first cascade applies frame 0, leading into the first segment.
    EXPECT_EQ(a->GetFrameIndex(), 0);
    EXPECT_EQ(a->TransitionTime(), 500);
    return a;
}

} // namespace

TEST(CSSAnimation, SegmentsSwitchAtTheirPercentages)
{
    auto once = MakeAnimation(1, 0);
    TAnimatedElement stepper;
    stepper.Animation = once;
    EXPECT_TRUE(stepper.Active());
    EXPECT_EQ(Trace(*once, 11), "- 0 1/500 - - - 2/500 - - - -");
    EXPECT_EQ(once->IterationCount(), 0);
    EXPECT_FALSE(stepper.Active());

    auto forever = MakeAnimation(-1, 0);
    EXPECT_EQ(Trace(*forever, 13), "- 0 1/500 - - - 2/500 - - - 0 0 1/500");
    EXPECT_EQ(forever->IterationCount(), -1);

    auto twice = MakeAnimation(2, 0);
    EXPECT_EQ(Trace(*twice, 22), "- 0 1/500 - - - 2/500 - - - 0 0 1/500 - - - - 2/500 - - - -");
    EXPECT_EQ(twice->IterationCount(), 0);

    // The delay passes first.
    auto late = MakeAnimation(1, 250);
    EXPECT_EQ(Trace(*late, 5), "- - - 0 1/500");

    // Not declared any more: the stepper ends.
    forever->SetPresent(false);
    stepper.Animation = forever;
    EXPECT_FALSE(stepper.Active());
}

TEST(CSSAnimation, WithoutDurationOrKeyFramesNothingMoves)
{
    TCSSAnimation none;
    none.SetTime(1000);
    none.SetSteps({0});
    EXPECT_FALSE(none.Step(100));
    EXPECT_EQ(none.GetFrameIndex(), 0);
    EXPECT_EQ(none.TransitionTime(), 1000);
    TCSSAnimation still;
    still.SetSteps({0, 100});
    EXPECT_FALSE(still.Step(100));
    still.SetTime(250000);
    EXPECT_EQ(still.Time(), kMaxAnimationTime);
    // Another name starts over.
    auto a = MakeAnimation(1, 0);
    Trace(*a, 3);
    a->SetName(u"other");
    EXPECT_FALSE(a->StepsLoaded());
    EXPECT_EQ(a->TimePassed(), 0);
}
