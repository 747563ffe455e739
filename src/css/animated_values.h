#pragma once

// The running animation objects. Each moves one value over time: a
// transition's colour (TAnimatedColor) or number (TAnimatedFloat), written
// through a pointer into the transition entry, or steps a key-frame
// animation (TAnimatedElement). They belong to a running-animation list
// (running_animations.h), which steps them on the animation thread and
// reads and writes them only under its lock; what they write for the main
// thread is atomic.

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/ustring.h"
#include "css/css_animation.h"
#include "css/css_enums.h"
#include "css/css_transition.h"

namespace qb {

class TBaseElementStyle;
class TStyledHTMLNode;

class TAbstractAnimation {
public:
    virtual ~TAbstractAnimation() = default;
    TAbstractAnimation() = default;
    TAbstractAnimation(const TAbstractAnimation&) = delete;
    TAbstractAnimation& operator=(const TAbstractAnimation&) = delete;

    // False once the animation has ended; the list then frees it.
    virtual bool Active() const = 0;
    // Advances by StepTime milliseconds; true when something changed.
    virtual bool NextStep(int32_t StepTime) = 0;
    virtual UString AsString() const { return {}; }

    TStyledHTMLNode* Element = nullptr;
    // The style whose transition or animation this runs.
    TBaseElementStyle* Style = nullptr;
    // A step needs a new layout / a new cascade of the element.
    std::atomic<bool> NeedRecalc{false};
    std::atomic<bool> ChangeStyle{false};
    TCSSTiming Timing = tmEase;
    TCSSTransition* Transition = nullptr; // the transition it runs for, or none
    // The key-frame animation it belongs to, or none; shared so that a
    // style dropping its animation never leaves this object pointing at it.
    std::shared_ptr<TCSSAnimation> Animation;
};

// A value moved from a start to an end over AllTime milliseconds.
class TAnimatedProperty : public TAbstractAnimation {
public:
    bool Active() const override { return Position != 1; }
    // Writes the value at t milliseconds; true when one was written.
    virtual bool StepValue(int32_t t) = 0;

    int32_t AllTime = 0;    // milliseconds
    int32_t Steps = 0;      // ticks of the standard interval in AllTime
    int32_t Delay = 0;      // milliseconds still to wait
    int32_t StartDelay = 0; // the delay it started with
    float Position = 0;     // 0 to 1

protected:
    void Prepare(int32_t ATime, int32_t ADelay);
    // The common part of NextStep: waits out the delay, then adds StepTime
    // to TimeSum and writes the value at TimeSum.
    bool Advance(int32_t StepTime, int32_t& TimeSum);
};

class TAnimatedColor : public TAnimatedProperty {
public:
    bool NextStep(int32_t StepTime) override;
    // Channels move linearly; the timing function is not used for colours.
    bool StepValue(int32_t t) override;
    void Start(uint32_t AStartValue, uint32_t AEndValue, int32_t ATime, int32_t ADelay, std::atomic<uint32_t>* AValue);
    void SetValue(uint32_t AValue);

    uint32_t StartValue = 0, EndValue = 0;
    std::atomic<uint32_t>* Value = nullptr;
    int32_t TimeSum = 0;
    uint32_t LastValue = 0; // the last value written
};

class TAnimatedFloat : public TAnimatedProperty {
public:
    bool NextStep(int32_t StepTime) override;
    bool StepValue(int32_t t) override;
    UString AsString() const override;
    void Start(float AStartValue, float AEndValue, int32_t ATime, int32_t ADelay, std::atomic<float>* AValue);
    // Writes AValue, or the end value once AValue is within 1/200 of the
    // whole distance from it.
    void SetValue(float AValue);

    float StartValue = 0, EndValue = 0;
    int32_t TimeSum = 0;
    std::atomic<float>* Value = nullptr;
    float LastValue = 0; // the last value written
};

// Steps the key-frame animation of an element.
class TAnimatedElement : public TAbstractAnimation {
public:
    // While the animation is declared and has iterations left.
    bool Active() const override;
    bool NextStep(int32_t StepTime) override;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace qb
