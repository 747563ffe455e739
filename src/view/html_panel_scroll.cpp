// The panel's scrolling: Scroll and its clamping, pages, bringing elements
// and rectangles into view, the scroll bars, and coordinates.

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "view/html_panel.h"

namespace qb {

void THtPanel::SetOffsets(int32_t X, int32_t Y)
{
    // The change test is made before assigning. Document offsets are updated on every call, but
    // the repaint and ViewChanged happen only on a real move.
    bool moved = X != FOffsetX || Y != FOffsetY;
    FOffsetX = X;
    FOffsetY = Y;
    UpdateDocOffsets();
    // Setting the bar values makes Qt call scrollContentsBy, which returns at once while
    // FSyncingBars is set, so the two calls cannot loop.
    if (!FSyncingBars) {
        FSyncingBars = true;
        horizontalScrollBar()->setValue(X);
        verticalScrollBar()->setValue(Y);
        FSyncingBars = false;
    }
    if (moved) {
        viewport()->update();
        ViewChanged();
    }
}

void THtPanel::Scroll(int32_t DX, int32_t DY, bool AUpdateScrollBars)
{
    if (!FDoc)
        return;
    UpdateLayout();
    // Each direction counts only where the content overflows the view (and
    // the view may scroll that way).
    const bool horizontal = (FScrollingDirections & hsdHorizontal) && InnerWidth() < ScaledContentWidth();
    const bool vertical = (FScrollingDirections & hsdVertical)
        && ScaledContentHeight() > InnerHeight() - FVirtualKeyboardOffset;
    if (!horizontal && !vertical)
        return;
    // The sum is formed in 64 bits so that offset plus delta cannot overflow before clamping. For
    // example, at offset 0 with DY = -100, y stays 0.
    int64_t x = FOffsetX, y = FOffsetY;
    if (horizontal)
        x = std::clamp<int64_t>(x + DX, 0, MaxOffsetX());
    if (vertical)
        y = std::clamp<int64_t>(y + DY, 0, MaxOffsetY());
    bool sync = FSyncingBars;
    // When AUpdateScrollBars is false, the flag is raised for this call so SetOffsets leaves the
    // bars alone; the caller's own value is restored afterwards.
    FSyncingBars = !AUpdateScrollBars || sync;
    SetOffsets(int32_t(x), int32_t(y));
    FSyncingBars = sync;
}

void THtPanel::PageUp()
{
    // Moves by the whole widget height, not the inner height, clamped by Scroll.
    Scroll(0, -height());
}

void THtPanel::PageDown()
{
    Scroll(0, height());
}

void THtPanel::ScrollIntoView(TElement& E)
{
    // An element with no line blocks has no laid-out box, so it is ignored.
    if (!FDoc || E.LineBlocks.Count() == 0)
        return;
    UpdateLayout();
    TRectF r = E.AbsoluteBorderRect();
    float top = r.Top * FContentScale, bottom = r.Bottom * FContentScale;
    float viewHeight = float(InnerHeight() - FVirtualKeyboardOffset);
    // The scroll is minimal. With offset 100, view height 300 and the element at 350..450, bottom
    // exceeds 400, so it scrolls ceil(450-300)-100 = 50.
    if (top < float(FOffsetY))
        Scroll(0, int32_t(std::floor(top)) - FOffsetY);
    else if (bottom > float(FOffsetY) + viewHeight)
        Scroll(0, int32_t(std::ceil(bottom - viewHeight)) - FOffsetY);
}

void THtPanel::ScrollIntoTop(TElement& E)
{
    if (!FDoc || E.LineBlocks.Count() == 0)
        return;
    UpdateLayout();
    TRectF r = E.AbsoluteBorderRect();
    // The element's top is aligned with the top of the view; Scroll clamps this near the end of
    // the page.
    Scroll(0, int32_t(std::floor(r.Top * FContentScale)) - FOffsetY);
}

void THtPanel::ScrollRectIntoView(const TRectF& R)
{
    if (!FDoc)
        return;
    UpdateLayout();
    float left = R.Left * FContentScale, right = R.Right * FContentScale;
    float top = R.Top * FContentScale, bottom = R.Bottom * FContentScale;
    float viewWidth = float(InnerWidth());
    float viewHeight = float(InnerHeight() - FVirtualKeyboardOffset);
    int32_t dx = 0, dy = 0;
    if (left < float(FOffsetX))
        dx = int32_t(std::floor(left)) - FOffsetX;
    else if (right > float(FOffsetX) + viewWidth)
        dx = int32_t(std::ceil(right - viewWidth)) - FOffsetX;
    if (top < float(FOffsetY))
        dy = int32_t(std::floor(top)) - FOffsetY;
    else if (bottom > float(FOffsetY) + viewHeight)
        dy = int32_t(std::ceil(bottom - viewHeight)) - FOffsetY;
    // Both axes are combined into one Scroll call, so there is a single repaint and a single
    // ViewChanged.
    if (dx || dy)
        Scroll(dx, dy);
}

TPoint THtPanel::Screen2Doc(int32_t X, int32_t Y) const
{
    // This is the inverse of Doc2Screen, rounded down: with scale 2 and offset 10, screen X 5
    // gives floor(15/2) = 7.
    return TPoint{int32_t(std::floor((float(X) + float(FOffsetX)) / FContentScale)),
        int32_t(std::floor((float(Y) + float(FOffsetY)) / FContentScale))};
}

QPointF THtPanel::Doc2Screen(TPointF P) const
{
    return QPointF(double(P.X * FContentScale - float(FOffsetX)), double(P.Y * FContentScale - float(FOffsetY)));
}

void THtPanel::scrollContentsBy(int, int)
{
    // Our own moves keep the bars in line; this is the user's drag of a bar.
    if (FSyncingBars || FScrollLocked)
        return;
    try {
        // Only the directions the view may scroll take the bar's value; the others keep the
        // current offset.
        int32_t x = FScrollingDirections & hsdHorizontal ? horizontalScrollBar()->value() : FOffsetX;
        int32_t y = FScrollingDirections & hsdVertical ? verticalScrollBar()->value() : FOffsetY;
        // The flag is raised while the offsets are applied so SetOffsets does not set the bars
        // back.
        FSyncingBars = true;
        SetOffsets(x, y);
        FSyncingBars = false;
        if (FDoc) {
            // The scroll event is queued on the document and dispatched at once, so page handlers
            // see the new offsets.
            FDoc->QueueEvent(*FDoc, u"scroll", 0);
            FDoc->DispatchEvents();
        }
    } catch (...) {
        // The flag is reset on failure; otherwise every later drag of the bars would be ignored.
        FSyncingBars = false;
    }
}

} // namespace qb
