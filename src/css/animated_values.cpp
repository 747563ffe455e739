/*
 * Moves one transition value from a start to an end over time. Start records both ends and calls
 * Prepare, which clamps time and delay to zero or more; each NextStep then goes through Advance,
 * which waits out the delay and adds the step to TimeSum, and StepValue turns the elapsed time
 * into a value written through the atomic pointer. Reaching AllTime writes the end value and sets
 * Position to 1, which makes Active false.
 */
#include "css/animated_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "css/css_timing.h"

namespace qb {

namespace {

constexpr int32_t kStandardStep = 10; // milliseconds between ticks

} // namespace

void TCSSTransition::Assign(const TCSSTransition& Source)
{
    Time = Source.Time;
    Delay = Source.Delay;
    Timing = Source.Timing;
    Prop = Source.Prop;
}

// Rounds by comparing twice the remainder with the divisor: 3*5/2 gives q 7, r 1, and 2 >= 2, so
// 8; -3*5/2 gives q -7, r -1, signs differ, so -8. The product is taken in 64 bits, so it cannot
// overflow before the division.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t n = int64_t(a) * b;
    int64_t q = n / c, r = n % c;
    if (2 * std::llabs(r) >= std::llabs(int64_t(c)))
        q += (n < 0) == (c < 0) ? 1 : -1;
    return int32_t(q);
}

void TAnimatedProperty::Prepare(int32_t ATime, int32_t ADelay)
{
    AllTime = ATime < 0 ? 0 : ATime;
    Steps = AllTime / kStandardStep;
    Delay = StartDelay = ADelay < 0 ? 0 : ADelay;
    Position = 0;
}

bool TAnimatedProperty::Advance(int32_t StepTime, int32_t& TimeSum)
{
    // Example: Delay 5 and a 10 ms step leave Delay at -5, so TimeSum starts at 5, not 10.
    if (Delay > 0) {
        Delay -= StepTime;
        if (Delay > 0)
            return false;
        // The part of the step past the delay counts as elapsed.
        TimeSum = -Delay;
        Delay = 0;
    } else {
        TimeSum += StepTime;
    }
    return StepValue(TimeSum);
}

bool TAnimatedColor::NextStep(int32_t StepTime)
{
    if (!Active())
        return false;
    if (StepTime < 1)
        StepTime = 1;
    // StepTime is at least 1 here, so the division is defined; an AllTime from 0 up to StepTime-1
    // lands in this branch.
    if (AllTime / StepTime == 0) {
        // Shorter than one step: straight to the end.
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    return Advance(StepTime, TimeSum);
}

bool TAnimatedColor::StepValue(int32_t t)
{
    if (t >= AllTime) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    Position = std::min(float(t) / float(AllTime), 1.0f);
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t from = int32_t((StartValue >> shift) & 0xFF);
        int32_t to = int32_t((EndValue >> shift) & 0xFF);
        // Example: a channel from 0x00 to 0xFF over 100 ms at t 50 gives MulDiv(-255, 50, 100),
        // which rounds -127.5 to -128, so the channel is 128. It stays between from and to, so the
        // mask drops nothing.
        int32_t channel = from - MulDiv(from - to, t, AllTime);
        value |= uint32_t(channel & 0xFF) << shift;
    }
    SetValue(value);
    return true;
}

void TAnimatedColor::Start(uint32_t AStartValue, uint32_t AEndValue, int32_t ATime, int32_t ADelay,
    std::atomic<uint32_t>* AValue)
{
    StartValue = AStartValue;
    EndValue = AEndValue;
    Value = AValue;
    TimeSum = 0;
    Prepare(ATime, ADelay);
    SetValue(StartValue);
    // The first value shown is already one standard step in.
    if (Delay == 0)
        StepValue(kStandardStep);
}

void TAnimatedColor::SetValue(uint32_t AValue)
{
    LastValue = AValue;
    if (Value)
        Value->store(AValue, std::memory_order_relaxed);
}

bool TAnimatedFloat::NextStep(int32_t StepTime)
{
    if (!Active())
        return false;
    return Advance(StepTime < 1 ? 1 : StepTime, TimeSum);
}

bool TAnimatedFloat::StepValue(int32_t t)
{
    if (t >= AllTime) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    float x = std::min(float(t) / float(AllTime), 1.0f);
    Position = x;
    SetValue(TimingValue(Timing, 100 * x, StartValue, EndValue - StartValue));
    return true;
}

UString TAnimatedFloat::AsString() const
{
    char text[96];
    std::snprintf(text, sizeof text, "from %.2f to %.2f, time %d", double(StartValue), double(EndValue), AllTime);
    return FromUTF8(text);
}

void TAnimatedFloat::Start(float AStartValue, float AEndValue, int32_t ATime, int32_t ADelay, std::atomic<float>* AValue)
{
    StartValue = AStartValue;
    EndValue = AEndValue;
    Value = AValue;
    TimeSum = 0;
    Prepare(ATime, ADelay);
    // Nearly equal ends finish at once with Position 1, so Active is false before any step.
    if (std::fabs(AEndValue - AStartValue) < 0.00001f) {
        SetValue(EndValue);
        Position = 1;
        return;
    }
    SetValue(StartValue);
    if (Delay == 0)
        StepValue(0);
}

void TAnimatedFloat::SetValue(float AValue)
{
    // Example: from 0 to 100 the margin is 0.5, so 99.6 becomes 100. When start equals end the
    // margin is 0 and nothing snaps.
    if (std::fabs(EndValue - AValue) < std::fabs(EndValue - StartValue) / 200)
        AValue = EndValue;
    LastValue = AValue;
    if (Value)
        Value->store(AValue, std::memory_order_relaxed);
}

bool TAnimatedElement::Active() const
{
    // A null Animation makes the element inactive, and NextStep then returns false.
    return Animation && Animation->Present() && Animation->HasIterationsLeft();
}

bool TAnimatedElement::NextStep(int32_t StepTime)
{
    return Animation && Animation->Step(StepTime);
}

} // namespace qb
