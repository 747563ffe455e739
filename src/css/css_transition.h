#pragma once

// TCSSTransition: one entry of a style's transition list ("transition:
// opacity 0.5s ease"), under its property's name. While it is Active a
// running animation object writes the moving value into Color or Float,
// which the style's readers return in place of the declared value.

#include <atomic>
#include <cstdint>

#include "core/object.h"
#include "css/css_enums.h"
#include "css/css_property.h"

namespace qb {

class TAbstractAnimation;

class TCSSTransition : public TObject {
public:
    // Copies the declared values: time, delay, timing and property.
    void Assign(const TCSSTransition& Source);
    bool Active() const { return FActive.load(std::memory_order_acquire); }
    void SetActive(bool AActive) { FActive.store(AActive, std::memory_order_release); }

    int32_t Time = 0;   // milliseconds
    int32_t Delay = -1; // milliseconds; -1 when the declaration gives none
    TCSSTiming Timing = tmEase;
    const TCSSPropRec* Prop = nullptr; // none for "all" and unknown names
    // A transition declaration named this entry (the others are made for
    // the longhands of "all" or of a shorthand when they start).
    bool Declared = false;
    // The current value of a running colour or numeric transition: written
    // by the animation thread, read by the style's readers without a lock.
    std::atomic<uint32_t> Color{0};
    std::atomic<float> Float{0};
    // The running object, owned by the running-animation list and read and
    // written only under that list's lock.
    TAbstractAnimation* Animation = nullptr;

private:
    std::atomic<bool> FActive{false};
};

} // namespace qb
