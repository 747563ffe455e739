#include <gtest/gtest.h>

#include "css/cascade.h"
#include "css/css_extension.h"
#include "css/css_property.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

TEST(PropertyTable, Records)
{
    struct Case {
        const char16_t* name;
        TCSSProperty id;
        TCSSPropertyType type;
        TCSSPropertyParentType parent;
        bool inherit;
        bool recalc;
    } cases[] = {
        {u"display", cspDisplay, cptEnum, cpptWidth, false, true},
        {u"color", cspColor, cptColor, cpptWidth, true, false},
        {u"line-height", cspLineHeight, cptLength, cpptFontSize, true, true},
        {u"width", cspWidth, cptLength, cpptContainerWidth, false, true},
        {u"height", cspHeight, cptLength, cpptContainerHeight, false, true},
        {u"margin-top", cspMarginTop, cptLength, cpptContainerWidth, false, true},
        {u"background-position-y", cspbackgroundPositionY, cptLength, cpptHeight, false, false},
        {u"font-size", cspFontSize, cptLength, cpptFontSize, true, true},
        {u"text-align", cspTextAlign, cptEnum, cpptWidth, true, true},
        {u"visibility", cspVisibility, cptEnum, cpptWidth, false, false},
        {u"cursor", cspCursor, cptEnum, cpptWidth, true, false},
        {u"border-left", cspBorderLeft, cptComplex, cpptWidth, false, true},
        {u"word-spacing", cspWordSpacing, cptLength, cpptFontSize, false, true},
        {u"fill-opacity", cspFillOpacity, cptNumber, cpptWidth, true, false},
        {u"no-such-thing", cspUnknown, cptNumber, cpptWidth, false, false},
    };
    for (const Case& c : cases) {
        const TCSSPropRec* rec = CSSPropertyByName(c.name);
        EXPECT_EQ(rec->PropID, c.id) << U8(c.name);
        EXPECT_EQ(rec->PropType, c.type) << U8(c.name);
        EXPECT_EQ(rec->ParentType, c.parent) << U8(c.name);
        EXPECT_EQ(rec->Inherit, c.inherit) << U8(c.name);
        EXPECT_EQ(rec->Recalc, c.recalc) << U8(c.name);
        EXPECT_EQ(CSSProperty(rec->PropID), rec);
    }
    EXPECT_FLOAT_EQ(CSSPropertyByName(u"opacity")->DefaultNumber, 1);
    EXPECT_FLOAT_EQ(CSSPropertyByName(u"zoom")->DefaultNumber, 1);
    EXPECT_EQ(CSSPropertyByName(u"display")->EnumTypeInfo, &TDisplayStyleInfo);
    EXPECT_EQ(CSSPropertyByName(u"font-weight")->EnumPrefix, "fw");
    EXPECT_EQ(CSSPropertyIdName(cspBorderTopLeftradius), "cspBorderTopLeftradius");

    auto children = [](const char16_t* name) {
        std::vector<std::string> out;
        for (const TCSSPropRec* child : CSSPropertyByName(name)->ChildProps)
            out.push_back(U8(child->Name));
        return out;
    };
    using Strings = std::vector<std::string>;
    EXPECT_EQ(children(u"margin"), (Strings{"margin-top", "margin-right", "margin-bottom", "margin-left"}));
    EXPECT_EQ(children(u"border-radius"), (Strings{"border-top-left-radius", "border-top-right-radius",
                                               "border-bottom-right-radius", "border-bottom-left-radius"}));
    EXPECT_EQ(children(u"font"), (Strings{"font-style", "font-weight", "font-size", "font-family"}));
    EXPECT_EQ(children(u"border"), (Strings{"border-color", "border-style", "border-width"}));
    EXPECT_EQ(children(u"flex"), (Strings{"flex-grow", "flex-shrink", "flex-basis"}));
    EXPECT_TRUE(children(u"background").empty());
}

TEST(PropertyTable, KeywordsByPrefix)
{
    EXPECT_EQ(TDisplayStyleInfo.Find(u"inline-block"), dsInlineBlock);
    EXPECT_EQ(TDisplayStyleInfo.Find(u"INLINE-BLOCK"), dsInlineBlock);
    EXPECT_EQ(TDisplayStyleInfo.Find(u"inlineblock"), dsInlineBlock);
    EXPECT_EQ(TDisplayStyleInfo.Find(u"table-footer-group"), -1);
    EXPECT_EQ(TListStyleTypeInfo.Find(u"lower-roman"), lstLowerRoman);
    EXPECT_EQ(TDisplayStyleInfo.Keyword(dsTableRowGroup), "table-row-group");
    EXPECT_EQ(TVAlignInfo.Keyword(vaBaseLine), "baseline");
    EXPECT_EQ(TCSSPseudoClassInfo.Find(u"first-child"), pcFirstChild);
}

TEST(CSSExtensions, AppliedToDocumentsUsingTheirClasses)
{
    TCSSExtension::RegisterExtension({u"qb-chart", u"qb-gauge"}, u".qb-chart { color: red }");
    TCSSExtension::RegisterExtension({u"qb-map"}, u".qb-map { color: blue }");
    THtmlPage page = ParseStyled(R"(<div id=c class=qb-chart>x</div><div id=m class=qb-map>y</div>)");
    TCSSCascade cascade;
    TCSSExtension::AddExtensions({u"qb-chart", u"other"}, cascade.Styles);
    auto* root = static_cast<TStyledHTMLNode*>(page.Root.get());
    cascade.CalcStyles(root);
    EXPECT_EQ(FindElement(root, u"div", u"c")->Style()->TextColor(), 0xFFFF0000u);
    EXPECT_EQ(FindElement(root, u"div", u"m")->Style()->TextColor(), 0xFF000000u);
}

} // namespace
