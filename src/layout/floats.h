#pragma once

// The float map of a block formatting context: for each side, the vertical
// ranges [Top, Bottom) over which floats reach into the content box and how
// far (Offset: for the left side the float's right edge, for the right side
// the inner width minus the float's left edge). Lines and blocks ask it where
// they fit.

#include <cstdint>
#include <vector>

namespace qb {

class TElement;

struct TBlockSideRec {
    int32_t Top = 0, Bottom = 0, Offset = 0;
};

class TBlockSide {
public:
    void AddBlock(int32_t ATop, int32_t ABottom, int32_t ARight);
    int32_t MaxOffset(int32_t ATop, int32_t ABottom) const;
    int32_t ClearTop() const { return A.empty() ? 0 : A.back().Bottom; }
    void Clear()
    {
        A.clear();
        MaxTop = 0;
    }
    bool Empty() const { return A.empty(); }
    // The first y from StartY where a box AWidth wide and Height high fits
    // beside this side's floats in BlockWidth; NewOffset gets the intrusion there.
    int32_t Y(int32_t AWidth, int32_t StartY, int32_t Height, int32_t BlockWidth, int32_t& NewOffset) const;

    std::vector<TBlockSideRec> A; // sorted by Top, not overlapping
    int32_t MaxTop = 0;
};

class TBlockFloats {
public:
    explicit TBlockFloats(TElement* AContainer)
        : Container(AContainer)
    {
    }
    void Clear();
    // Adds a placed left or right float (its OuterRect in the context's
    // content coordinates), and to the containers that share the floats.
    void AddBlock(TElement* E);
    void AddRange(int32_t Y1, int32_t Y2, int32_t LeftOffset, int32_t RightOffset);
    // Copies the container's floats, translated into this element's content box.
    void AddContainerFloats();
    int32_t Y(int32_t AWidth, int32_t StartY, int32_t Height, int32_t& OffsetLeft, int32_t& OffsetRight,
        bool ClearLeft, bool ClearRight);
    int32_t MaxWidth(int32_t StartY, int32_t Height, int32_t& OffsetLeft, int32_t& OffsetRight);
    bool Empty() const { return LeftSide.Empty() && RightSide.Empty(); }

    TBlockSide LeftSide, RightSide;
    int32_t BlockWidth = 0;
    TElement* Container;

private:
    void RefreshWidth();
    void AddToSides(int32_t Y1, int32_t Y2, int32_t LeftOffset, int32_t RightOffset);
};

} // namespace qb
