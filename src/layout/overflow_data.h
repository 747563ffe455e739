#pragma once

// TOverflowData: the scrolling state of an element whose overflow is not
// visible: its scroll offsets, the extent and viewport of each direction,
// which bars show, and the bars themselves. Created the first time the
// element needs scrolling; the offsets survive layouts.

#include <cstdint>
#include <memory>

#include "layout/scroll_bars.h"

namespace qb {

class TElement;

struct TScrollAxis {
    int32_t Offset = 0;
    int32_t Maximum = 0;      // the scrolled extent
    int32_t ViewportSize = 0; // the part of it that shows
    bool Visible = false;
    std::unique_ptr<IHtScrollBar> Bar;
    int32_t Range() const { return Maximum > ViewportSize ? Maximum - ViewportSize : 0; }
};

class TOverflowData {
public:
    // Makes the bars through the element's document.
    explicit TOverflowData(TElement* E);
    ~TOverflowData();
    TOverflowData(const TOverflowData&) = delete;
    TOverflowData& operator=(const TOverflowData&) = delete;

    int32_t HOffset() const { return H.Offset; }
    int32_t VOffset() const { return V.Offset; }
    // Clamp to the scroll range, move the bar without feedback and ask for a repaint.
    void SetHOffset(int32_t Value);
    void SetVOffset(int32_t Value);
    // Shows, hides and positions the bars along the element's padding box.
    void Updatepos();
    float BarSize() const { return FBarSize; }

    TElement* const Element;
    TScrollAxis H, V;

private:
    // A bar moved by the user: takes its value and fires the element's scroll event.
    void Change(TScrollAxis& Axis, int32_t Value);
    void SetOffset(TScrollAxis& Axis, int32_t Value);
    float FBarSize = 0;
};

} // namespace qb
