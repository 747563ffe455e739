#pragma once

// Painting the selection beyond the highlight of text (paint.cpp fills
// that): selected pictures, fully selected table cells, and the blended
// overlay. With BlendedSelection, selected pictures add their rectangles to
// the selection's list (TDocSelection::AddRect) instead of being filled one
// by one; after the page, the rectangles are merged row by row and their
// outline is filled and stroked as one figure. Nothing of this is painted
// under HideSelection.

#include "core/geometry.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtCanvas;
class THtDocument;
class TElement;

constexpr TAlphaColor kBlendedFill = 0x40536DA5;
constexpr TAlphaColor kBlendedStroke = 0xFF536DA5;

// The highlight colour at alpha A.
TAlphaColor HighlightAt(const THtDocument& Doc, uint8_t A);
// A selected picture (or other replaced element) with content box Content:
// its rectangle goes to the overlay, or is filled with the highlight at
// alpha 0x30.
void PaintReplacedSelection(THtDocument& Doc, THtCanvas& Canvas, const TElement& E, const TRectF& Content);
// Whether the selection paints the cell E in place of its background (a
// fully selected table cell), and the paint: the highlight at alpha 0x30.
bool SelectionCoversCell(THtDocument& Doc, const TElement& E);
void PaintSelectedCell(THtDocument& Doc, THtCanvas& Canvas, const TRectF& R);
// After the page: the overlay of the collected rectangles.
void PaintBlendedSelection(THtDocument& Doc, THtCanvas& Canvas);
// After the overlay, with TouchEnabled: a handle under each end that lies
// in text (a knob 8 px below the caret's line and a 2 px stem up to the
// caret), whose place is kept in LeftPoint and RightPoint. The handle
// being dragged (TouchMarkerTracking) gets the magnifier first: its caret's
// line painted again, enlarged, in a rounded box above it.
void PaintSelectionHandles(THtDocument& Doc, THtCanvas& Canvas);
constexpr TAlphaColor kHandleColour = 0xA09090FE;

} // namespace qb
