#pragma once

// Pages laid out on the fixed-metric canvas kind: every character is half
// the font size wide, a line of text is as high as the font size (with
// line-height set to it), the baseline 0.8 of it below the line's top.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/geometry.h"
#include "layout/document.h"

namespace qb::test {

// The style every case starts from: no body margin, 10px text in 10px lines.
constexpr const char16_t* kBaseStyle = u"<style>body{margin:0;font-size:10px;line-height:10px;font-family:Arial}</style>";

std::unique_ptr<THtDocument> LayoutPage(UStringView Html, float Width = 200, float Height = 600);
// The element with that id (raises when there is none).
TElement* ById(THtDocument& Doc, UStringView Id);
// The border box relative to the document, as quillboard boxes prints it
// (DocumentBorderBox).
TRectF BoxOf(THtDocument& Doc, UStringView Id);

// The records PaintDocument draws for the page laid out Width wide, on the
// recording canvas of the fixed-metric kind, as text; the page area is
// Width x 600. Prepare may change the document before it is painted.
std::string PaintedRecords(UStringView Html, float Width = 200,
    const std::function<void(THtDocument&)>& Prepare = nullptr);

// One case of a table: a page, an element id and its expected border box.
struct TBoxCase {
    std::string Name;
    std::u16string Html;
    std::u16string Id;
    TRectF Box;
};
std::ostream& operator<<(std::ostream& os, const TBoxCase& c);
std::string PrintRect(const TRectF& R);
// A case whose box is written x, y, width, height.
TBoxCase Case(std::string Name, std::u16string Html, std::u16string Id, float X, float Y, float W, float H);
// Lays the case's page out Width wide (600 high) and checks the box.
void CheckBox(const TBoxCase& c, float Width = 200);
// The test name of a case in a table.
std::string BoxCaseName(size_t Index, const TBoxCase& c);

} // namespace qb::test
