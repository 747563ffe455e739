#pragma once

// Scroll bars of elements whose overflow is not visible, created through an
// interface that the document holds: the view supplies bars of its widget
// kit, headless layout the ones here, which only report their thickness.
// Layout reserves the thickness inside the element's border.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/geometry.h"

namespace qb {

class IHtScrollBar {
public:
    virtual ~IHtScrollBar() = default;
    // The scrolled extent and the part of it that shows: the value runs
    // over [0, Maximum - ViewportSize].
    virtual void SetRange(int32_t Maximum, int32_t ViewportSize) = 0;
    // Moves the bar without calling OnChange.
    virtual void SetValue(int32_t Value) = 0;
    virtual void SetVisible(bool Visible) = 0;
    // Where the bar sits, in CSS pixels relative to the document's top-left.
    virtual void SetBounds(const TRectF& Bounds) = 0;
    // Called with the new value when the user moves the bar.
    std::function<void(int32_t)> OnChange;
};

class IHtScrollBarFactory {
public:
    virtual ~IHtScrollBarFactory() = default;
    // The thickness of a bar in CSS pixels: the room layout reserves.
    virtual float Thickness() const = 0;
    // A new bar, hidden until shown; freeing it destroys the bar.
    virtual std::unique_ptr<IHtScrollBar> CreateScrollBar(bool Vertical) = 0;
};

// Headless layout: bars of a given thickness that show nothing.
class THeadlessScrollBars : public IHtScrollBarFactory {
public:
    explicit THeadlessScrollBars(float AThickness = 16) : FThickness(AThickness) {}
    float Thickness() const override { return FThickness; }
    std::unique_ptr<IHtScrollBar> CreateScrollBar(bool Vertical) override;

private:
    float FThickness;
};

} // namespace qb
