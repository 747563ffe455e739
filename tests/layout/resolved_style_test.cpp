// Values layout resolves from styles once per pass (the text's font, line
// height and spacings) and text runs measured once per font and scale: a
// cascade between two layouts must be seen, and a layout at another width
// must not measure the text again.

#include <gtest/gtest.h>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/font.h"
#include "layout/layout_test_support.h"
#include "layout/text_element.h"

namespace qb::test {
namespace {

TEST(ResolvedStyle, ACascadeBetweenLayoutsIsSeen)
{
    auto doc = LayoutPage(u"<style>.big{font-size:20px;line-height:30px;letter-spacing:1px}</style>"
                          u"<div id=d>ab<span id=s>cd</span></div>");
    TElement* d = ById(*doc, u"d");
    // Before, after the class is set and after it is taken away again.
    struct TStep {
        const char16_t* Class;
        float SpanWidth, DivHeight;
    };
    for (TStep step : {TStep{u"big", 22, 30}, TStep{u"", 10, 10}, TStep{u"big", 22, 30}}) {
        d->SetStyleClass(step.Class);
        doc->Layout(200, 600);
        EXPECT_NEAR(BoxOf(*doc, u"s").Width(), step.SpanWidth, 0.01) << "class '" << ToUTF8(step.Class) << "'";
        EXPECT_NEAR(BoxOf(*doc, u"d").Height(), step.DivHeight, 0.01) << "class '" << ToUTF8(step.Class) << "'";
    }
}

// Fixed metrics, but fonts that do not say so: every run is measured
// through MeasureString, which counts.
class TCountingKind : public THtFixedMetricCanvasKind {
public:
    std::unique_ptr<THtFont> CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
        THtFontStyles AStyle) const override
    {
        auto font = THtFixedMetricCanvasKind::CreateFont(AOwner, AFamily, AHeight, AStyle);
        font->Fixed = false;
        return font;
    }
    float MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
        int32_t AFirstChar, int32_t ALength) const override
    {
        ++Calls;
        return THtFixedMetricCanvasKind::MeasureString(s, Font, TextStyle, Scale, AFirstChar, ALength);
    }
    mutable int Calls = 0;
};

TEST(ResolvedStyle, RunsAreMeasuredOncePerFontAndScale)
{
    TCountingKind kind;
    THtDocument doc(&kind);
    doc.LoadHTML(UString(u"<!DOCTYPE html>") + kBaseStyle
        + u"<style>.big{font-size:20px}</style><p id=p>one two three four five six seven</p>");
    doc.Layout(200, 600);
    int first = kind.Calls;
    EXPECT_GE(first, 7); // one per word at least
    // Narrower: other lines, the same runs.
    doc.Layout(60, 600);
    EXPECT_EQ(kind.Calls, first);
    EXPECT_GT(BoxOf(doc, u"p").Height(), 10);
    // Another scale, another font: measured again, once.
    doc.CanvasScale = 2;
    doc.Layout(60, 600);
    int scaled = kind.Calls;
    EXPECT_GT(scaled, first);
    doc.Layout(200, 600);
    EXPECT_EQ(kind.Calls, scaled);
    ById(doc, u"p")->SetStyleClass(u"big");
    doc.Layout(200, 600);
    EXPECT_GT(kind.Calls, scaled);
    EXPECT_NEAR(BoxOf(doc, u"p").Height(), 40, 0.01); // 33 characters 10 px wide: two lines 20 px high
}

} // namespace
} // namespace qb::test
