#pragma once

// Paged output of a laid-out document: the page is cut into sheets of the
// printable height, each painted into its own page of a paged canvas, and a
// recording of those pages becomes a PDF through the registered exporter.
//
// A cut never runs through a line of text: when a line straddles the
// printable bottom, the page ends above it and the line starts the next
// one (a line taller than a whole page is cut where it must be). Pictures
// and elements with page-break-inside: avoid move to the next page whole
// in the same way when they fit on one. An element
// with page-break-before (or -after) other than auto and avoid starts a new
// page at its border box's top (or after its bottom), unless nothing would
// be drawn on the page it ends.

#include <vector>

#include "core/bytes.h"
#include "core/geometry.h"
#include "core/ustring.h"

namespace qb {

class THtCanvas;
class THtDocument;

struct TPrintSetup {
    // A4 portrait by default.
    float PageWidthMM = 210, PageHeightMM = 297;
    float MarginLeftMM = 4, MarginTopMM = 4, MarginRightMM = 4, MarginBottomMM = 4;
    // The layout width in CSS pixels; 0 lays out at the printable width.
    // A page laid out wider than the printable width is scaled down to fit.
    float LayoutWidth = 0;
};

// Where each page starts, in document pixels (ascending, the first 0), when
// the document's content is cut into pages PageHeight document pixels high.
// At most kMaxPrintPages pages.
std::vector<float> PageTops(THtDocument& Doc, float PageHeight);
constexpr size_t kMaxPrintPages = 1000;

// The bottom of the document's content: the lowest border box edge or line
// of text, positioned content included.
float PrintContentBottom(THtDocument& Doc);

// Lays Doc out for the setup and paints its pages into Canvas (a canvas with
// pages, such as the recording canvas): page i shows document pixels from
// PageTops[i] to PageTops[i + 1], clipped to the margins.
void GeneratePagesForPrint(THtDocument& Doc, THtCanvas& Canvas, const TPrintSetup& Setup = {});

// The PDF of an HTML text (with extra style text when not empty), laid out
// and paged on the process default canvas kind's print kind. Raises
// EHtException without a default kind or without a registered PDF exporter.
TBytes HTMLtoPDF(UStringView AHTML, UStringView AStyles = {}, const TPrintSetup& Setup = {});
// The same written to a file (atomically).
void HTMLtoPDFFile(UStringView AHTML, UStringView FileName, UStringView AStyles = {}, const TPrintSetup& Setup = {});

} // namespace qb
