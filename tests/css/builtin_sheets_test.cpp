/*
 * Checks the two built-in style sheets through their parsed form: rule counts, the printed text of
 * chosen rules, selector weights and creation numbering, and how certain values were kept or
 * dropped. Both sheets come from accessors that return const references, so the tests only read
 * them.
 */
#include <gtest/gtest.h>

#include "css/builtin_sheets.h"
#include "css/css_style_sheet.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

TEST(BuiltinSheets, DefaultSheetRules)
{
    const TCSSStyleSheet& sheet = DefaultStyleSheet();
    // One rule a line of the table; "_body" is a rule of its own.
    ASSERT_EQ(sheet.SectionCount(), 82);
    EXPECT_EQ(U8(sheet.Sections(0)->AsString()), ":link { color: blue; text-decoration: underline; cursor: pointer; }");
    EXPECT_EQ(U8(sheet.Sections(81)->AsString()),
        "abbr[title], acronym[title] { text-decoration: underline; text-decoration-style: dotted; }");
    // Every chain has the fixed weight 0 and numbers from 1 in source order.
    int32_t last = 0;
    // CreationIndex must rise by exactly one per selector across all sections, and SelectorCounter
    // must end at the last index given out.
    for (int32_t i = 0; i < sheet.SectionCount(); ++i) {
        const TCSSSection* s = sheet.Sections(i);
        for (int32_t k = 0; k < s->Selectors.Count(); ++k) {
            EXPECT_EQ(s->Selectors.Selector(k)->Weight, 0u);
            EXPECT_EQ(s->Selectors.Selector(k)->CreationIndex, last + 1);
            last = s->Selectors.Selector(k)->CreationIndex;
        }
    }
    EXPECT_EQ(sheet.SelectorCounter, last);
}

TEST(BuiltinSheets, DroppedAndUnitlessValues)
{
    const TCSSStyleSheet& sheet = DefaultStyleSheet();
    const TCSSSection* hover = nullptr;
    const TCSSSection* inputs = nullptr;
    for (int32_t i = 0; i < sheet.SectionCount(); ++i) {
        // Sections are found by their first selector's text rather than by position, so adding
        // rules before them does not break the test.
        std::string text = U8(sheet.Sections(i)->Selectors.Selector(0)->AsString());
        if (text == "button:hover")
            hover = sheet.Sections(i);
        if (text == "textarea")
            inputs = sheet.Sections(i);
    }
    ASSERT_NE(hover, nullptr);
    EXPECT_TRUE(hover->ValuebyName(u"color").empty()) << "color: 303030 is dropped";
    ASSERT_NE(inputs, nullptr);
    const TCSSTokens& right = inputs->CompiledValuebyName(u"padding-right");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].CType, ctNumber) << "unitless lengths stay numbers, read as pixels";
}

TEST(BuiltinSheets, CompatibilitySheet)
{
    const TCSSStyleSheet& sheet = CompatibilityStyleSheet();
    ASSERT_EQ(sheet.SectionCount(), 4);
    EXPECT_EQ(U8(sheet.Sections(0)->AsString()), "td > p:first-child, th > p:first-child { margin-top: 0px; }");
    // This sheet's chains are numbered from 101, apart from the default sheet's count, which
    // starts at 1.
    EXPECT_EQ(sheet.Sections(0)->Selectors.Selector(0)->CreationIndex, 101);
    // AsInlineString prints the declarations alone, without the selector and braces that AsString
    // adds.
    EXPECT_EQ(U8(sheet.Sections(2)->AsInlineString()),
        "padding: 0 !important; text-align: start; line-height: normal; font-size: 16px; font-weight: normal;");
}

} // namespace
