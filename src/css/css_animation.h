#pragma once

// TCSSAnimation: the key-frame animation of one style ("animation: spin 2s").
// The animation thread steps it through the key-frame percentages; each
// time it enters a new segment the element is restyled with that key
// frame's declarations on top of its rules, and the change runs as
// transitions as long as the segment.
//
// The main thread declares and reads it while the animation thread steps
// it, so every member is read and written under the animation's own lock.

#include <cstdint>
#include <mutex>

#include "core/ustring.h"
#include "css/css_enums.h"
#include "css/css_keyframes.h"

namespace qb {

// The longest duration of an animation or a transition, in milliseconds.
constexpr int32_t kMaxAnimationTime = 100000;

class TCSSAnimation {
public:
    TCSSAnimation() = default;
    TCSSAnimation(const TCSSAnimation&) = delete;
    TCSSAnimation& operator=(const TCSSAnimation&) = delete;

    // --- Declared values ---
    UString Name() const;
    // A new name starts the animation over with the key frames of that name.
    void SetName(UStringView AName);
    int32_t Time() const;
    // Milliseconds, limited to 0..kMaxAnimationTime.
    void SetTime(int32_t ATime);
    int32_t Delay() const;
    void SetDelay(int32_t ADelay);
    TCSSTiming Timing() const;
    void SetTiming(TCSSTiming ATiming);
    // Iterations left; -1 for infinite.
    int32_t IterationCount() const;
    void SetIterationCount(int32_t ACount);
    bool HasIterationsLeft() const { return IterationCount() != 0; }
    // A declaration of the current cascade asks for this animation.
    bool Present() const;
    void SetPresent(bool APresent);

    // --- Key frames, loaded once from the document's sheet ---
    bool StepsLoaded() const;
    void SetSteps(TCSSAnimationSteps ASteps);
    TCSSAnimationSteps Steps() const;

    // --- Progress ---
    // Milliseconds into the current iteration; -1 between iterations.
    int32_t TimePassed() const;
    // The length in milliseconds of the segment the last GetFrameIndex entered.
    int32_t TransitionTime() const;
    // Advances by StepTime milliseconds; true when the element must be
    // restyled (a new segment began or an iteration ended).
    bool Step(int32_t StepTime);
    // For the cascade: the key frame whose declarations apply now. Sets
    // TransitionTime to the length of the segment it leads into.
    int32_t GetFrameIndex();

private:
    template<typename T>
    T Read(const T& Field) const
    {
        std::lock_guard lock(FLock);
        return Field;
    }
    template<typename T>
    void Write(T& Field, T Value)
    {
        std::lock_guard lock(FLock);
        Field = std::move(Value);
    }
    bool ValidStep(int32_t Index) const { return Index >= 0 && size_t(Index) < FSteps.size(); }
    // Moves to frame Index once the cascade has taken up the current one.
    void SwitchFrame(int32_t Index);

    mutable std::mutex FLock;
    UString FName;
    int32_t FTime = 0;
    int32_t FDelay = 0;
    TCSSTiming FTiming = tmEase;
    int32_t FIterationCount = 1;
    bool FPresent = false;
    bool FStepsLoaded = false;
    TCSSAnimationSteps FSteps;
    int32_t FTimePassed = 0;
    int32_t FTransitionTime = 0;
    int32_t FFrameIndex = 0;     // the segment whose declarations are applied
    int32_t FCalcFrameIndex = 0; // the segment the elapsed time falls in
    bool FProcessed = false;     // the cascade has taken up FFrameIndex
};

} // namespace qb
