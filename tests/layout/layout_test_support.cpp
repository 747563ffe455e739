/*
 * Loads pages with the base style on the fixed-metric canvas kind and lays them out, finds
 * elements by id and measures their border boxes relative to the document, and paints pages to
 * recorded text. It also builds, checks and names table cases. A TBoxCase keeps width and height
 * in the Right and Bottom of its rect: Case stores them there, and CheckBox and the printer read
 * them back that way.
 */
#include "layout/layout_test_support.h"

#include <cstdio>
#include <stdexcept>

#include <gtest/gtest.h>

#include "case_name.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/paint.h"
#include "layout/border_box.h"
#include "layout/flow.h"
#include "markup/tree_walk.h"

namespace qb::test {

std::unique_ptr<THtDocument> LayoutPage(UStringView Html, float Width, float Height)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    doc->LoadHTML(UString(u"<!DOCTYPE html>") + UString(kBaseStyle) + UString(Html));
    doc->Layout(Width, Height);
    return doc;
}

std::string PaintedRecords(UStringView Html, float Width, const std::function<void(THtDocument&)>& Prepare)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(Html, Width);
    // Prepare runs after the first layout and before painting, so it may change settings and lay
    // the page out again.
    if (Prepare)
        Prepare(*doc);
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    // The cast relies on the recording kind's canvas being a meta canvas.
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.BeginScene(THtCanvasScene{});
    PaintDocument(*doc, meta, TRectF{0, 0, Width, 600});
    return ToUTF8(meta.Meta()->AsText());
}

TElement* ById(THtDocument& Doc, UStringView Id)
{
    TElement* found = nullptr;
    WalkTree(&Doc, [&](THtNode* n) {
        if (!found && n->GetAttribute(u"id") == Id)
            found = static_cast<TElement*>(n);
        // Returning false once a match is found stops the walk, so with a repeated id the first
        // element in tree order wins; when nothing matches, the function throws instead of
        // returning null.
        return !found;
    }, [](THtNode*) {});
    if (!found)
        throw std::runtime_error("no element with id " + ToUTF8(Id));
    return found;
}

TRectF BoxOf(THtDocument& Doc, UStringView Id)
{
    return DocumentBorderBox(ById(Doc, Id));
}

std::string PrintRect(const TRectF& R)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f %.2f %.2f %.2f)", double(R.Left), double(R.Top), double(R.Width()),
        double(R.Height()));
    return buffer;
}

TBoxCase Case(std::string Name, std::u16string Html, std::u16string Id, float X, float Y, float W, float H)
{
    return TBoxCase{std::move(Name), std::move(Html), std::move(Id), TRectF{X, Y, W, H}};
}

void CheckBox(const TBoxCase& c, float Width)
{
    auto doc = LayoutPage(c.Html, Width);
    TRectF r = BoxOf(*doc, c.Id);
    EXPECT_NEAR(r.Left, c.Box.Left, 0.01) << PrintRect(r);
    EXPECT_NEAR(r.Top, c.Box.Top, 0.01) << PrintRect(r);
    EXPECT_NEAR(r.Width(), c.Box.Right, 0.01) << PrintRect(r);
    EXPECT_NEAR(r.Height(), c.Box.Bottom, 0.01) << PrintRect(r);
}

std::string BoxCaseName(size_t Index, const TBoxCase& c)
{
    return CaseName(Index, c.Name);
}

std::ostream& operator<<(std::ostream& os, const TBoxCase& c)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " expects x %.2f y %.2f w %.2f h %.2f", double(c.Box.Left), double(c.Box.Top),
        double(c.Box.Right), double(c.Box.Bottom));
    return os << c.Name << " #" << ToUTF8(c.Id) << buffer;
}

} // namespace qb::test
