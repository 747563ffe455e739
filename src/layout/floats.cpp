// The float map of a block formatting context.

#include "layout/floats.h"

#include <algorithm>
#include <cmath>

#include "layout/element.h"
#include "layout/pixels.h"

namespace qb {

namespace {

// Bounds the row-by-row scan in TBlockFloats::Y when floats still intrude on both sides; a box
// that fits at no row in this span is placed at StartY plus this value.
constexpr int32_t kBothSidesSearch = 3000; // pixels searched below the start

} // namespace

// Merges [ATop, ABottom) with intrusion ARight into A, keeping A sorted by Top and
// non-overlapping, and the larger offset wins where ranges overlap. Example: A holding [0,10)
// offset 5, after adding [5,20) offset 8, becomes [0,5) 5, [5,10) 8, [10,20) 8. Adjacent ranges
// with equal offsets are not merged.
void TBlockSide::AddBlock(int32_t ATop, int32_t ABottom, int32_t ARight)
{
    // Nothing above the content box top is kept; a range lying wholly above it becomes empty and
    // the next test drops it.
    ATop = std::max(ATop, 0);
    if (ARight <= 0 || ABottom <= ATop)
        return;
    MaxTop = std::max(MaxTop, ATop);
    // Rebuild the ranges: the parts of old ranges outside [ATop, ABottom)
    // stay, the covered parts take the larger offset.
    std::vector<TBlockSideRec> out;
    out.reserve(A.size() + 3);
    int32_t y = ATop; // the part of the new range not yet emitted starts here
    for (const TBlockSideRec& r : A) {
        if (r.Bottom <= ATop || r.Top >= ABottom) {
            // A range starting at or below ABottom comes after the new one, so the still-pending
            // part of the new range is emitted before it.
            if (r.Top >= ABottom && y < ABottom) {
                out.push_back({y, ABottom, ARight});
                y = ABottom;
            }
            out.push_back(r);
            continue;
        }
        // The part of an old range above ATop keeps its own offset.
        if (r.Top < ATop)
            out.push_back({r.Top, ATop, r.Offset});
        int32_t top = std::max(r.Top, ATop);
        // A gap between old ranges inside the new range gets the new offset alone.
        if (y < top)
            out.push_back({y, top, ARight});
        int32_t bottom = std::min(r.Bottom, ABottom);
        out.push_back({top, bottom, std::max(r.Offset, ARight)});
        y = bottom;
        // The part of an old range below ABottom keeps its own offset.
        if (r.Bottom > ABottom)
            out.push_back({ABottom, r.Bottom, r.Offset});
    }
    // Whatever is left of the new range below the last overlapping range.
    if (y < ABottom)
        out.push_back({y, ABottom, ARight});
    // MaxOffset stops at the first range below its window and ClearTop reads the last range, so
    // both depend on this order.
    std::sort(out.begin(), out.end(), [](const TBlockSideRec& a, const TBlockSideRec& b) { return a.Top < b.Top; });
    A = std::move(out);
}

// Returns the largest offset among ranges meeting the half-open [ATop, ABottom), or 0 if none; a
// range that only touches a boundary does not count. Example: with [0,10) 50 and [10,20) 30,
// MaxOffset(5,10) is 50 and MaxOffset(10,15) is 30.
int32_t TBlockSide::MaxOffset(int32_t ATop, int32_t ABottom) const
{
    int32_t m = 0;
    for (const TBlockSideRec& r : A) {
        if (r.Top >= ABottom)
            break;
        if (r.Bottom > ATop)
            m = std::max(m, r.Offset);
    }
    return m;
}

int32_t TBlockSide::Y(int32_t AWidth, int32_t StartY, int32_t Height, int32_t BlockWidth, int32_t& NewOffset) const
{
    NewOffset = 0;
    // With no floats, or all of them ending at or above StartY, the box fits at once with no
    // intrusion.
    if (A.empty() || StartY >= ClearTop())
        return StartY;
    // No positive intrusion leaves room for a box this wide, so it goes below every float on this
    // side.
    if (AWidth >= BlockWidth)
        return std::max(StartY, ClearTop());
    for (const TBlockSideRec& r : A) {
        if (r.Bottom <= StartY)
            continue;
        // The box ends before this range starts, so it fits with intrusion 0; a zero-height box
        // touching r.Top counts as overlapping.
        if (StartY + Height < r.Top || (StartY + Height == r.Top && Height > 0))
            return StartY;
        // The box covers the whole range and the range's intrusion still leaves room.
        if (StartY <= r.Top && StartY + Height >= r.Bottom && BlockWidth - AWidth >= r.Offset) {
            NewOffset = r.Offset;
            return StartY;
        }
        // Otherwise the widest intrusion over the box's span, at least one pixel, decides.
        // Example: BlockWidth 100, AWidth 60, ranges [0,20) 50 and [20,40) 30, StartY 0, Height
        // 10: 40 is less than 50, so StartY moves to 20, where MaxOffset(20,30) is 30 and the box
        // fits with NewOffset 30.
        int32_t o = MaxOffset(StartY, StartY + std::max(Height, 1));
        if (BlockWidth - AWidth >= o) {
            NewOffset = o;
            return StartY;
        }
        // No fit here: retry just below this range.
        StartY = r.Bottom;
    }
    // Past every range, StartY lies at or below ClearTop, with no intrusion.
    return StartY;
}

void TBlockFloats::RefreshWidth()
{
    // Re-read at the start of each public query and update, so offsets measured from BlockWidth
    // follow the container's current InnerWidth.
    BlockWidth = RoundPx(Container->InnerWidth);
}

void TBlockFloats::Clear()
{
    LeftSide.Clear();
    RightSide.Clear();
    // A cleared map starts again from the container's current width.
    RefreshWidth();
}

void TBlockFloats::AddToSides(int32_t Y1, int32_t Y2, int32_t LeftOffset, int32_t RightOffset)
{
    LeftSide.AddBlock(Y1, Y2, LeftOffset);
    RightSide.AddBlock(Y1, Y2, RightOffset);
}

void TBlockFloats::AddRange(int32_t Y1, int32_t Y2, int32_t LeftOffset, int32_t RightOffset)
{
    // Every context up to the one that owns the floats gets the range, in its
    // own content coordinates.
    TElement* e = Container;
    TBlockFloats* map = this;
    for (;;) {
        // Each map on the way re-reads its width before taking the range.
        map->RefreshWidth();
        map->AddToSides(Y1, Y2, LeftOffset, RightOffset);
        // The element that starts its own float context is the last to receive the range.
        if (e->StartsFloatContext())
            return;
        TElement* c = e->LayoutContainer();
        // No distinct container above means there is nowhere further to pass the range.
        if (!c || c == e)
            return;
        // Into the container's content box: shift by this element's content origin.
        float dx = e->OuterRect.Left + e->MarginLeft + e->BorderLeft + e->PaddingLeft;
        float dy = e->OuterRect.Top + e->MarginTop + e->BorderTop + e->PaddingTop;
        Y1 += RoundPx(dy);
        Y2 += RoundPx(dy);
        // A zero offset stays zero, so the side without the float keeps rejecting the range in
        // AddBlock.
        if (LeftOffset > 0)
            LeftOffset += RoundPx(dx);
        // Right offsets grow by the gap between this content box's right edge and the container's
        // inner right edge. Example: container InnerWidth 500, dx 20, InnerWidth 400 leaves a gap
        // of 80, so offset 30 becomes 110.
        if (RightOffset > 0)
            RightOffset += RoundPx(c->InnerWidth - (dx + e->InnerWidth));
        e = c;
        // The walk continues with the container's map, which EnsureFloatMap provides.
        map = &c->EnsureFloatMap();
    }
}

void TBlockFloats::AddBlock(TElement* E)
{
    const TRectF& r = E->OuterRect;
    // A float with no width or no height intrudes nowhere.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    RefreshWidth();
    int32_t top = RoundPx(r.Top), bottom = RoundPx(r.Bottom);
    const TBaseElementStyle* s = E->Style();
    // A right float intrudes from BlockWidth back to its left edge (BlockWidth 600, left edge 450
    // gives 150); a left float intrudes up to its right edge, converted by truncation.
    if (s && s->Float() == fRight)
        AddRange(top, bottom, 0, BlockWidth - RoundPx(r.Left));
    else
        AddRange(top, bottom, int32_t(r.Right), 0);
}

void TBlockFloats::AddContainerFloats()
{
    TElement* c = Container->LayoutContainer();
    // Nothing is copied without a distinct container that has a float map.
    if (!c || c == Container || !c->FloatMap())
        return;
    RefreshWidth();
    const TElement* e = Container;
    float dx = e->OuterRect.Left + e->MarginLeft + e->BorderLeft + e->PaddingLeft;
    float dy = e->OuterRect.Top + e->MarginTop + e->BorderTop + e->PaddingTop;
    // dx and dy place this element's content box in the container's content coordinates; rightGap
    // is the space from its right edge to the container's inner right edge.
    float rightGap = c->InnerWidth - (dx + e->InnerWidth);
    auto copy = [&](const TBlockSide& from, TBlockSide& to, float dOffset) {
        for (const TBlockSideRec& rec : from.A) {
            // Ranges move up by dy and offsets shrink by dx or rightGap; ranges wholly above this
            // box or no longer reaching into it are skipped, and tops above it are clamped to 0.
            // Example: container left range [100,150) offset 80 with dx 30 and dy 60 becomes
            // [40,90) offset 50.
            int32_t top = rec.Top - RoundPx(dy), bottom = rec.Bottom - RoundPx(dy);
            int32_t offset = rec.Offset - RoundPx(dOffset);
            if (offset <= 0 || bottom <= 0)
                continue;
            to.AddBlock(std::max(top, 0), bottom, offset);
        }
    };
    copy(c->FloatMap()->LeftSide, LeftSide, dx);
    copy(c->FloatMap()->RightSide, RightSide, rightGap);
}

int32_t TBlockFloats::Y(int32_t AWidth, int32_t StartY, int32_t Height, int32_t& OffsetLeft, int32_t& OffsetRight,
    bool ClearLeft, bool ClearRight)
{
    OffsetLeft = OffsetRight = 0;
    RefreshWidth();
    if (LeftSide.Empty() && RightSide.Empty())
        return StartY;
    int32_t top = StartY;
    // A box wider than the whole block cannot sit beside any float, so it clears both sides.
    bool tooWide = AWidth > BlockWidth;
    if (ClearLeft || tooWide)
        top = std::max(top, LeftSide.ClearTop());
    if (ClearRight || tooWide)
        top = std::max(top, RightSide.ClearTop());
    // Both sides cleared, or top already below every float: the box goes at top with zero offsets.
    if (tooWide || (ClearLeft && ClearRight) || (top >= LeftSide.ClearTop() && top >= RightSide.ClearTop()))
        return top;
    // A side is done when it is empty, cleared or wholly above top; if either is done, the other
    // side's search decides alone.
    bool leftDone = LeftSide.Empty() || ClearLeft || top >= LeftSide.ClearTop();
    bool rightDone = RightSide.Empty() || ClearRight || top >= RightSide.ClearTop();
    if (leftDone)
        return RightSide.Y(AWidth, top, Height, BlockWidth, OffsetRight);
    if (rightDone)
        return LeftSide.Y(AWidth, top, Height, BlockWidth, OffsetLeft);
    // Both sides still intrude, so each row is tested for the combined intrusion over the box's
    // height. Example: BlockWidth 500, left 100, right 150 and AWidth 250 fit exactly.
    int32_t h = std::max(Height, 1);
    for (int32_t y = top; y < StartY + kBothSidesSearch; ++y) {
        int32_t l = LeftSide.MaxOffset(y, y + h), r = RightSide.MaxOffset(y, y + h);
        if (BlockWidth >= l + r + AWidth) {
            OffsetLeft = l;
            OffsetRight = r;
            return y;
        }
    }
    // No row in the searched span fits; offsets stay 0.
    return StartY + kBothSidesSearch;
}

int32_t TBlockFloats::MaxWidth(int32_t StartY, int32_t Height, int32_t& OffsetLeft, int32_t& OffsetRight)
{
    RefreshWidth();
    // Offsets are taken over [StartY, StartY + Height) with at least one pixel; the width left
    // between them is never negative. Example: BlockWidth 600 with intrusions 100 and 50 leaves
    // 450.
    int32_t h = std::max(Height, 1);
    OffsetLeft = LeftSide.MaxOffset(StartY, StartY + h);
    OffsetRight = RightSide.MaxOffset(StartY, StartY + h);
    if (OffsetLeft == 0 && OffsetRight == 0)
        return BlockWidth;
    return std::max(0, BlockWidth - OffsetLeft - OffsetRight);
}

} // namespace qb
