#pragma once

// Pages laid out on the fixed-metric canvas kind: every character is half
// the font size wide, a line of text is as high as the font size (with
// line-height set to it), the baseline 0.8 of it below the line's top.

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
// The border box relative to the document; an inline element's is the
// union of its boxes.
TRectF BoxOf(THtDocument& Doc, UStringView Id);

// One case of a table: a page, an element id and its expected border box.
struct TBoxCase {
    std::string Name;
    std::u16string Html;
    std::u16string Id;
    TRectF Box;
};
std::ostream& operator<<(std::ostream& os, const TBoxCase& c);
// Lays the case's page out Width wide and checks its element's border box.
void ExpectBox(const TBoxCase& c, float Width = 200);
std::string PrintRect(const TRectF& R);

} // namespace qb::test
