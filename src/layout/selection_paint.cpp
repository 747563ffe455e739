// The selection's paint beyond text: pictures, table cells and the blended
// overlay of selected pictures.

#include "layout/selection_paint.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/canvas_kind.h"
#include "graphics/matrix.h"
#include "graphics/path.h"
#include "layout/document.h"
#include "layout/line_block.h"
#include "layout/paint.h"
#include "layout/selection_chars.h"
#include "layout/text_element.h"

namespace qb {

namespace {

// The height the two rectangles share, 0 when they are apart; tops 0 and 6 with bottoms 10 and 20
// give 4.
float VerticalOverlap(const TRectF& A, const TRectF& B)
{
    return std::max(0.f, std::min(A.Bottom, B.Bottom) - std::max(A.Top, B.Top));
}

// Rectangles of one row merge into the first: it keeps its left and takes
// the others' extent.
void MergeRows(std::vector<TRectF>& R)
{
    // Only a rectangle and the one right after it merge, and only when the later one does not
    // start further left and they share more than half the taller height; for example 0..10 and
    // 2..12 share 8 > 5 and become 0..12. After an erase the same i is checked again, so one row
    // can take in several rectangles.
    for (size_t i = 0; i < R.size(); ++i)
        while (i + 1 < R.size() && R[i + 1].Left >= R[i].Left
            && VerticalOverlap(R[i], R[i + 1]) > std::max(R[i].Height(), R[i + 1].Height()) / 2) {
            R[i].Right = std::max(R[i].Right, R[i + 1].Right);
            R[i].Top = std::min(R[i].Top, R[i + 1].Top);
            R[i].Bottom = std::max(R[i].Bottom, R[i + 1].Bottom);
            R.erase(R.begin() + std::ptrdiff_t(i) + 1);
        }
}

// One figure round the rows: down their right sides, then up their left
// sides.
void OutlineRows(THtPath& Path, const std::vector<TRectF>& R)
{
    // R must not be empty. The first pass starts along the first row's top and walks down the
    // right sides.
    TRectF p = R.front();
    Path.MoveTo(p.Left, p.Top);
    Path.LineTo(p.Right, p.Top);
    Path.LineTo(p.Right, p.Bottom);
    for (size_t i = 1; i < R.size(); ++i) {
        const TRectF& c = R[i];
        // Where right edges differ the outline steps across: past a vertical gap it first goes
        // down to the next top; a narrower overlapping row cuts in at its right edge, kept no
        // further left than the previous left; a wider one goes round the previous row's left and
        // top before stepping out.
        if (c.Right != p.Right) {
            if (c.Top > p.Bottom)
                Path.LineTo(p.Right, c.Top);
            if (c.Top < p.Bottom) {
                if (c.Right < p.Right) {
                    float x = std::max(c.Right, p.Left);
                    Path.LineTo(x, p.Bottom);
                    Path.LineTo(x, c.Top);
                } else {
                    Path.LineTo(p.Left, p.Bottom);
                    Path.LineTo(p.Left, p.Top);
                    Path.LineTo(p.Right, p.Top);
                    Path.LineTo(p.Right, c.Top);
                }
            }
            Path.LineTo(c.Right, c.Top);
        }
        Path.LineTo(c.Right, c.Bottom);
        p = c;
    }
    // The last row's bottom-left corner, then up its left side, before the second pass.
    Path.LineTo(p.Left, p.Bottom);
    Path.LineTo(p.Left, p.Top);
    // The second pass visits the rows from second-to-last back to the first, mirroring the first
    // pass on the left edges; a row whose bottom lies below the current row's is skipped.
    for (size_t k = R.size() - 1; k-- > 0;) {
        const TRectF& c = R[k];
        if (c.Bottom > p.Bottom)
            continue;
        if (c.Left != p.Left) {
            if (c.Bottom <= p.Top) {
                Path.LineTo(p.Left, c.Bottom);
            } else if (c.Left <= p.Left) {
                float y = std::max(c.Top, p.Top), x = std::min(p.Left, c.Right);
                Path.LineTo(p.Left, y);
                Path.LineTo(x, y);
                Path.LineTo(x, c.Bottom);
            } else {
                Path.LineTo(c.Left, p.Top);
            }
            Path.LineTo(c.Left, c.Bottom);
        }
        Path.LineTo(c.Left, c.Top);
        p = c;
    }
    // Closing returns to the first row's top-left; the winding fill mode set by the caller keeps
    // the loops this path crosses filled.
    Path.CloseFigure();
}

} // namespace

// The highlight's RGB is kept and only the alpha byte is replaced; 0xFF3399FF at 0x30 gives
// 0x303399FF.
TAlphaColor HighlightAt(const THtDocument& Doc, uint8_t A)
{
    return (Doc.HighlightColor & 0x00FFFFFF) | (uint32_t(A) << 24);
}

void PaintReplacedSelection(THtDocument& Doc, THtCanvas& Canvas, const TElement& E, const TRectF& Content)
{
    // Elements outside the selection and content boxes without area paint nothing.
    if (Doc.HideSelection || !Doc.Selection().InSelection(&E) || Content.Width() <= 0 || Content.Height() <= 0)
        return;
    // With the overlay the rectangle is only collected for PaintBlendedSelection, which paints it
    // after the page.
    if (Doc.BlendedSelection)
        Doc.Selection().AddRect(Content);
    else
        Canvas.FillRectangle(Canvas.GetBrush(HighlightAt(Doc, 0x30)), Content);
}

bool SelectionCoversCell(THtDocument& Doc, const TElement& E)
{
    // Only cells displayed as table cells and selected as a whole qualify; partly selected cells
    // keep their own background.
    return !Doc.HideSelection && E.Style() && E.Style()->Display() == dsTableCell && Doc.Selection().FullSelected(&E);
}

void PaintSelectedCell(THtDocument& Doc, THtCanvas& Canvas, const TRectF& R)
{
    Canvas.FillRectangle(Canvas.GetBrush(HighlightAt(Doc, 0x30)), R);
}

void PaintBlendedSelection(THtDocument& Doc, THtCanvas& Canvas)
{
    TDocSelection& s = Doc.Selection();
    if (!Doc.BlendedSelection || Doc.HideSelection || s.Rects().empty())
        return;
    // Merging works on a copy, so the selection's own list keeps every collected rectangle.
    std::vector<TRectF> rows = s.Rects();
    MergeRows(rows);
    std::unique_ptr<THtPath> path = Canvas.Kind().CreatePath();
    path->SetFillModeWinding(true);
    OutlineRows(*path, rows);
    // Smoothing is turned off for the fill and the stroke; the saved state brings it back
    // afterwards.
    Canvas.SaveState();
    Canvas.SetSmoothingMode(false);
    Canvas.FillPath(Canvas.GetBrush(kBlendedFill), *path);
    Canvas.DrawPath(Canvas.GetPen(kBlendedStroke, 1), *path);
    Canvas.RestoreState();
}

namespace {

// The caret box of position Pos in T: its top-left in document coordinates
// and the font size as its height, and the box holding it; false when T has
// no boxes.
bool CaretBox(const TTextElement& T, int32_t Pos, TRectF& C, THtLineBlock*& Box)
{
    // Box is set even when false comes back.
    THtLineBlock* b = Box = CharBlock(T, Pos);
    if (!b || !b->Flow || !T.Font())
        return false;
    const TRectF r = BoxDocumentRect(*b);
    float x = r.Left;
    // A caret at or past the box's end sits on its right edge; inside, it sits after the width of
    // the characters from the box's start to Pos - 1, so a box starting at 5 with Pos 8 measures
    // characters 5 to 7; at the start, or when nothing measures, it stays on the left edge.
    if (Pos >= b->Start + b->Count) {
        x = r.Right;
    } else if (float x0, x1; Pos > b->Start && SelectedPartOfBox(T, *b, b->Start, Pos - 1, x0, x1)) {
        x = r.Left + x1;
    }
    // Points become pixels at 96 per inch, so 12 pt gives 16 px; the caret box is always 10 px
    // wide.
    const float f = T.Font()->Size() * 96 / 72; // the font's size is in points
    C = TRectF{x, r.Top, x + 10, r.Top + f};
    return true;
}

// Each of the three low bytes moves Percent percent of the way to 255 with integer division, and
// alpha is kept; 0x90 at 60 gives 144 + 111 * 60 / 100 = 210.
TAlphaColor Lightened(TAlphaColor C, int32_t Percent)
{
    TAlphaColor out = C & 0xFF000000;
    for (int shift : {0, 8, 16}) {
        uint32_t c = (C >> shift) & 0xFF;
        out |= (c + (255 - c) * uint32_t(Percent) / 100) << shift;
    }
    return out;
}

// The magnifier over a dragged handle's caret box C: a white rounded box
// above the caret, twice as wide and high as the caret's surroundings
// (30 px to either side), in which the caret's line is painted again at
// 1.5 times its size, the caret keeping its x.
void PaintMagnifier(THtDocument& Doc, THtCanvas& Canvas, const TRectF& C, const THtLineBlock& Caret)
{
    // The box spans twice w's width, centred on it because its left sits half a width before
    // w.Left, and twice its height, ending 10 px above the caret's top, with a 3 px margin all
    // round.
    const TRectF w{C.Left - 30, C.Top, C.Right + 30, C.Bottom};
    const float ww = w.Width(), h = w.Height();
    const float left = w.Left - ww / 2, top = w.Top - 2 * h - 10;
    const TRectF box{left - 3, top - 3, left + 2 * ww + 3, top + 2 * h + 3};
    std::unique_ptr<THtPath> outline = Canvas.Kind().CreatePath();
    outline->AddRoundRect(box, 5, 5);
    THtShadowProps shadow;
    shadow.R = box;
    shadow.MaxBorderRadius = 5;
    shadow.OneBorderRadius = true;
    shadow.HOffset = shadow.VOffset = 3;
    shadow.Blur = 4;
    shadow.Color = 0xFF808080;
    shadow.Opacity = 255;
    // The shadow is drawn before the white fill, so only its offset edge shows.
    Canvas.DrawShadow(outline.get(), shadow);
    Canvas.FillRoundRect(Canvas.GetBrush(0xFFFFFFFF), box, 5, 5);
    Canvas.RoundRect(Canvas.GetPen(0xFFAAAAAA, 1), box, 5, 5);
    Canvas.SaveState();
    // Clipping to the rounded outline keeps the enlarged line inside the box.
    Canvas.IntersectClip(*outline);
    // x maps to 1.5x - 0.5 C.Left, so x = C.Left stays put; y = C.Top maps to C.Top - 2h - 5, 5 px
    // below the box's inner top.
    THtMatrixData m{1.5f, 0, 0, 1.5f, -0.5f * C.Left, -0.5f * C.Top - 2 * h - 5};
    UpdateMatrixFlags(m);
    Canvas.MatrixTransform(m, true);
    RepaintLine(Doc, Canvas, Caret);
    Canvas.RestoreState();
}

} // namespace

void PaintSelectionHandles(THtDocument& Doc, THtCanvas& Canvas)
{
    TDocSelection& s = Doc.Selection();
    if (!Doc.TouchEnabled || s.Empty())
        return;
    // The scale is kept at least 0.01 so the square root is never zero; the knob's radius shrinks
    // as the canvas zooms in, 8 at scale 1 and 4 at scale 4.
    const float scale = std::max(0.01f, Doc.CanvasScale);
    const float r = std::round(8 / std::sqrt(scale));
    for (bool start : {true, false}) {
        const TTextElement* t = AsText(start ? s.RealStartElement() : s.RealEndElement());
        TRectF c;
        THtLineBlock* caret = nullptr;
        // An end outside text, or a text element whose caret box cannot be found, gets no handle.
        if (!t || !CaretBox(*t, start ? s.RealStartPos() : s.RealEndPos(), c, caret))
            continue;
        // The magnifier is painted before the knob and stem, which are drawn over it.
        if (s.TouchMarkerTracking == (start ? TDocSelection::tmLeft : TDocSelection::tmRight))
            PaintMagnifier(Doc, Canvas, c, *caret);
        const TPointF knob{c.Left, c.Bottom + 8};
        // With shiOS the knob is a filled circle with a lighter spot up and to the left; otherwise
        // a square with a translucent fill (alpha 0x50) and an outline.
        if (Doc.SelectHandleStyle == THtDocument::shiOS) {
            Canvas.FillEllipse(Canvas.GetBrush(kHandleColour), knob.X - r, knob.Y - r, 2 * r, 2 * r);
            const float h = r / 2 + 1;
            Canvas.FillEllipse(Canvas.GetBrush(Lightened(kHandleColour, 60)), knob.X - 1 - r / 2, knob.Y - 1 - r / 2, h, h);
        } else {
            const TRectF box{knob.X - r, knob.Y - r, knob.X + r, knob.Y + r};
            Canvas.FillRectangle(Canvas.GetBrush((kHandleColour & 0x00FFFFFF) | 0x50000000), box);
            Canvas.DrawRectangle(Canvas.GetPen(kHandleColour, 1), box);
        }
        // The stem runs from the caret's top to the knob's centre; the knob's centre is then
        // stored as LeftPoint or RightPoint, which AtPoint tests presses against.
        Canvas.DrawLine(Canvas.GetPen(kHandleColour, 2), c.Left, c.Top, c.Left, c.Bottom + 8);
        (start ? s.LeftPoint : s.RightPoint) = knob;
    }
}

} // namespace qb
