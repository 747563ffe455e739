/*
 * Tests property records and keyword tables: the base each percentage resolves against after the
 * cascade, keyword lookup in both directions, and style extensions registered globally and added
 * to a cascade by class name. The first test sets box sizes after CalcStyles, so measures are
 * turned into pixels only when MeasureToPx is called.
 */
#include <gtest/gtest.h>

#include "css/cascade.h"
#include "css/css_extension.h"
#include "css/css_property.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

TEST(PropertyTable, PercentagesReferToTheirBase)
{
    // What a percentage refers to comes from each property's record: the
    // containing block's width or height, the node's own size or its font size.
    THtmlPage page = ParseStyled(R"(<div id=c><p id=p style="font-size: 20px; width: 50%; height: 50%;
        margin-top: 10%; padding-bottom: 10%; min-height: 10%; line-height: 150%; word-spacing: 50%;
        background-position-x: 50%; background-position-y: 50%">x</p></div>)");
    auto* root = static_cast<TStyledHTMLNode*>(page.Root.get());
    TCSSCascade cascade;
    cascade.CalcStyles(root);
    TStyledHTMLNode* c = FindElement(root, u"div", u"c");
    TStyledHTMLNode* p = FindElement(root, u"p", u"p");
    ASSERT_EQ(p->Container, c);
    // Container 400 by 200, paragraph 100 by 60, font size 20: width 50% gives 200, margin-top 10%
    // gives 40 from the width, line-height 150% gives 30 from the font size, and
    // background-position-y 50% gives 30 from the paragraph's own height.
    c->InnerWidth = 400;
    c->InnerHeight = 200;
    p->InnerWidth = 100;
    p->InnerHeight = 60;
    const TBaseElementStyle& s = *p->Style();
    EXPECT_FLOAT_EQ(MeasureToPx(s.Width()), 200);              // the container's width
    EXPECT_FLOAT_EQ(MeasureToPx(s.Height()), 100);             // the container's height
    EXPECT_FLOAT_EQ(MeasureToPx(s.MarginTop()), 40);           // vertical margins too: the width
    EXPECT_FLOAT_EQ(MeasureToPx(s.PaddingBottom()), 40);
    EXPECT_FLOAT_EQ(MeasureToPx(s.MinHeight()), 20);
    EXPECT_FLOAT_EQ(MeasureToPx(s.LineHeight()), 30);          // the font size
    EXPECT_FLOAT_EQ(MeasureToPx(s.WordSpacing()), 10);
    EXPECT_FLOAT_EQ(MeasureToPx(s.BackgroundPositionX()), 50); // its own box
    EXPECT_FLOAT_EQ(MeasureToPx(s.BackgroundPositionY()), 30);
}

TEST(PropertyTable, KeywordsByPrefix)
{
    // Lookup ignores case and also accepts inlineblock for inline-block; an unknown keyword gives
    // -1.
    EXPECT_EQ(TDisplayStyleInfo.Find(u"inline-block"), dsInlineBlock);
    EXPECT_EQ(TDisplayStyleInfo.Find(u"INLINE-BLOCK"), dsInlineBlock);
    EXPECT_EQ(TDisplayStyleInfo.Find(u"inlineblock"), dsInlineBlock);
    EXPECT_EQ(TDisplayStyleInfo.Find(u"table-footer-group"), -1);
    EXPECT_EQ(TListStyleTypeInfo.Find(u"lower-roman"), lstLowerRoman);
    EXPECT_EQ(TDisplayStyleInfo.Keyword(dsTableRowGroup), "table-row-group");
    EXPECT_EQ(TVAlignInfo.Keyword(vaBaseLine), "baseline");
    EXPECT_EQ(TCSSPseudoClassInfo.Find(u"first-child"), pcFirstChild);
    // Keywords spelt otherwise than their value's name read both ways.
    EXPECT_EQ(TCSSFlexWrapInfo.Find(u"wrap-reverse"), fwReverse);
    EXPECT_EQ(TCSSFlexWrapInfo.Keyword(fwReverse), "wrap-reverse");
    EXPECT_EQ(TBoxSizingInfo.Find(u"Border-Box"), bsBorderbox);
    EXPECT_EQ(TCSSFlexWrapInfo.Find(u"overline"), -1);
}

TEST(CSSExtensions, AppliedToDocumentsUsingTheirClasses)
{
    TCSSExtension::RegisterExtension({u"qb-chart", u"qb-gauge"}, u".qb-chart { color: red }");
    TCSSExtension::RegisterExtension({u"qb-map"}, u".qb-map { color: blue }");
    // Registrations are global, so the destructor removes them when the test's scope ends and
    // later tests do not see them.
    struct TRemove {
        ~TRemove()
        {
            TCSSExtension::UnregisterExtension({u"qb-chart", u"qb-gauge"});
            TCSSExtension::UnregisterExtension({u"qb-map"});
        }
    } remove;
    THtmlPage page = ParseStyled(R"(<div id=c class=qb-chart>x</div><div id=m class=qb-map>y</div>)");
    TCSSCascade cascade;
    // Only the extension whose class is listed, qb-chart, is added to the cascade's styles, so the
    // qb-map div stays 0xFF000000 rather than blue; this must come before CalcStyles.
    TCSSExtension::AddExtensions({u"qb-chart", u"other"}, cascade.Styles);
    auto* root = static_cast<TStyledHTMLNode*>(page.Root.get());
    cascade.CalcStyles(root);
    EXPECT_EQ(FindElement(root, u"div", u"c")->Style()->TextColor(), 0xFFFF0000u);
    EXPECT_EQ(FindElement(root, u"div", u"m")->Style()->TextColor(), 0xFF000000u);
}

} // namespace
