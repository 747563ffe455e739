/*
 * Holds one CSS animation's settings and progress behind FLock, so the animation thread can
 * advance it with Step while the cascade reads the frame to apply with GetFrameIndex. Key-frame
 * steps are offsets in percent of FTime. Step finds the segment the elapsed time falls in and
 * moves FFrameIndex there, but only after GetFrameIndex has marked the current frame processed.
 * SetName resets progress and clears the steps, so they are looked up again.
 */
#include "css/css_animation.h"

#include <algorithm>

namespace qb {

UString TCSSAnimation::Name() const
{
    return Read(FName);
}

// Setting the same name keeps the progress; a new name starts from frame 0 with no steps loaded.
void TCSSAnimation::SetName(UStringView AName)
{
    std::lock_guard lock(FLock);
    if (FName == AName)
        return;
    FName.assign(AName);
    FStepsLoaded = false;
    FSteps.clear();
    FTimePassed = 0;
    FTransitionTime = 0;
    FFrameIndex = FCalcFrameIndex = 0;
    FProcessed = false;
}

int32_t TCSSAnimation::Time() const
{
    return Read(FTime);
}

void TCSSAnimation::SetTime(int32_t ATime)
{
    std::lock_guard lock(FLock);
    // Durations outside 0 to kMaxAnimationTime are pulled to the nearer bound.
    FTime = std::clamp(ATime, 0, kMaxAnimationTime);
}

int32_t TCSSAnimation::Delay() const
{
    return Read(FDelay);
}

void TCSSAnimation::SetDelay(int32_t ADelay)
{
    Write(FDelay, ADelay);
}

TCSSTiming TCSSAnimation::Timing() const
{
    return Read(FTiming);
}

void TCSSAnimation::SetTiming(TCSSTiming ATiming)
{
    Write(FTiming, ATiming);
}

int32_t TCSSAnimation::IterationCount() const
{
    return Read(FIterationCount);
}

void TCSSAnimation::SetIterationCount(int32_t ACount)
{
    Write(FIterationCount, ACount);
}

bool TCSSAnimation::Present() const
{
    return Read(FPresent);
}

void TCSSAnimation::SetPresent(bool APresent)
{
    Write(FPresent, APresent);
}

bool TCSSAnimation::StepsLoaded() const
{
    return Read(FStepsLoaded);
}

void TCSSAnimation::SetSteps(TCSSAnimationSteps ASteps)
{
    std::lock_guard lock(FLock);
    FSteps = std::move(ASteps);
    FStepsLoaded = true;
}

TCSSAnimationSteps TCSSAnimation::Steps() const
{
    return Read(FSteps);
}

int32_t TCSSAnimation::TimePassed() const
{
    return Read(FTimePassed);
}

int32_t TCSSAnimation::TransitionTime() const
{
    return Read(FTransitionTime);
}

// Runs under the caller's lock. An unprocessed frame is held, so the cascade applies each frame
// before the next one replaces it.
void TCSSAnimation::SwitchFrame(int32_t Index)
{
    if (FProcessed && Index != FFrameIndex) {
        FFrameIndex = Index;
        FProcessed = false;
    }
}

// Returns whether the element needs restyling. The delay counts down first, and nothing moves
// until it is used up. Example: with FTime 1000, steps {0, 50, 100} and 600 ms passed, p is 60,
// which passes 50 but not 100, so the segment index is 2. Past FTime, a positive iteration count
// drops by one and time goes to -1, so the next step reports a change from frame 0. A negative
// count never reaches 0, so the animation keeps repeating.
bool TCSSAnimation::Step(int32_t StepTime)
{
    std::lock_guard lock(FLock);
    if (FTime <= 0 || FSteps.size() < 2)
        return false;
    if (FDelay > 0) {
        FDelay -= StepTime;
        if (FDelay > 0)
            return false;
    }
    // The segment the elapsed time falls in.
    if (FTimePassed > 0) {
        double p = double(FTimePassed) * 100 / FTime;
        FCalcFrameIndex = 1;
        while (ValidStep(FCalcFrameIndex) && p > FSteps[size_t(FCalcFrameIndex)])
            ++FCalcFrameIndex;
    }
    bool result = (ValidStep(FCalcFrameIndex) && FCalcFrameIndex != FFrameIndex) || FTimePassed < 0;
    if (ValidStep(FCalcFrameIndex))
        SwitchFrame(FCalcFrameIndex);
    FTimePassed += std::max(StepTime, 1);
    if (FTimePassed > FTime) {
        // The iteration ended: back to the first frame.
        if (FIterationCount > 0)
            --FIterationCount;
        FTimePassed = -1;
        FCalcFrameIndex = 0;
        result = FIterationCount != 0;
        SwitchFrame(0);
    }
    if (FFrameIndex != FCalcFrameIndex)
        result = result || FIterationCount != 0;
    return result;
}

// At time 0 this returns frame 0, with the first segment's length as the transition time.
// Otherwise it marks the frame processed and uses the current segment's length: steps {0, 50, 100}
// over 1000 ms give 500 for frame 2, and frame 0 gives 0.
int32_t TCSSAnimation::GetFrameIndex()
{
    std::lock_guard lock(FLock);
    auto segment = [this](int32_t i) { return (FSteps[size_t(i)] - FSteps[size_t(i - 1)]) * FTime / 100; };
    if (FTimePassed == 0) {
        FTransitionTime = FSteps.size() >= 2 ? segment(1) : FTime;
        return 0;
    }
    FProcessed = true;
    FTransitionTime = FFrameIndex > 0 && ValidStep(FFrameIndex) ? segment(FFrameIndex) : 0;
    return FFrameIndex;
}

} // namespace qb
