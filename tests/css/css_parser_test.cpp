/*
 * Exercises the CSS parser and style sheet through their observable results. It checks which
 * declarations survive, the prepared slots and measures of each value, and the shorthand expansion
 * into CompiledValues. It also covers recovery from broken rules, @media sets and other at-rules,
 * and what a TCSSStyleSheet collects and edits. The Declarations and Selectors helpers flatten a
 * section into strings, so each table row compares a whole list at once. The last test feeds
 * deeply nested and unterminated text and checks that parsing still ends with what can be read.
 */
#include <gtest/gtest.h>

#include "css/css_style_sheet.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

// The declarations of a section as "name: value[!]", "!" marking !important.
std::vector<std::string> Declarations(const TCSSValues& values)
{
    // Values are listed in stored order, so the tests also check where a repeated property ends
    // up.
    std::vector<std::string> out;
    for (const TCSSValue& v : values)
        out.push_back(U8(v.Name) + ": " + U8(v.ValueText()) + (v.Important ? "!" : ""));
    return out;
}

std::vector<std::string> Selectors(const TCSSSection& s)
{
    std::vector<std::string> out;
    // A selector list such as "a, b > c.d" gives one string per comma-separated selector.
    for (int32_t i = 0; i < s.Selectors.Count(); ++i)
        out.push_back(U8(s.Selectors.Selector(i)->AsString()));
    return out;
}

using Strings = std::vector<std::string>;

// A repeated property keeps only its last value, placed where the later one stood:
// "color:red;margin:0;color:blue" leaves margin first and color: blue after it. A value that
// cannot be read is dropped, while unknown properties and keywords stay.
TEST(CSSParser, DeclarationsKeptAndDropped)
{
    struct Case {
        const char* css;
        Strings values;
    } cases[] = {
        {"a{color:red;color:blue}", {"color: blue"}},
        {"a{color:red;margin:0;color:blue}", {"margin: 0", "color: blue"}},
        {"a{width: 100%!important}", {"width: 100%!"}},
        {"a{color: red !foo}", {"color: red foo"}},
        {"a{color red; margin: 1px}", {"margin: 1px"}},          // no colon
        {"a{color:;margin:1px}", {"margin: 1px"}},               // empty value
        {"a{color: nosuch; background-color: 303030}", {}},     // unreadable colours
        {"a{font-weight: heavy; font-weight: 700}", {"font-weight: 700"}},
        {"a{font-weight: heavy}", {}},
        {"a{display: foo}", {"display: foo"}},                  // kept, marked unknown
        {"a{-webkit-box-sizing: border-box}", {"-webkit-box-sizing: border-box"}},
        {"a{frobnicate: 1}", {"frobnicate: 1"}},                // unknown property kept
        {"a{margin: @x 1px; padding: 2px}", {"padding: 2px"}},  // an at-keyword abandons the value
        {"a{width: fit-content; height: 2px}", {"height: 2px"}},
        {"a{COLOR: Red}", {"color: Red"}},
        {"a{ 10px; color: red }", {"color: red"}},
        {"a{color: red --> x: 1}", {"color: red"}},             // "-->" ends the block
        {"a{ 10px --> ; color: red }", {}},                      // also after a skipped one
        {"a{color: red} b{", {"color: red"}},
    };
    // Only the first section of each sheet is checked, which is why "b{" after a complete rule
    // does not affect the expected list.
    for (const Case& c : cases) {
        auto sections = ParseSections(c.css);
        ASSERT_FALSE(sections.empty()) << c.css;
        EXPECT_EQ(Declarations(sections[0]->Values), c.values) << c.css;
    }
}

// Slot() holds the prepared result, a keyword constant for display and position or the colour
// itself for color and border-color. An unreadable keyword gives kUnknownKeyword and inherit gives
// kInheritValue with the Inherit flag set.
TEST(CSSParser, PreparedValues)
{
    auto sections = ParseSections(
        "a{display: inline-block; position: absolute; display2: x; color: #f00; border-color: red;"
        "line-height: 1.5; font-size: medium; width: calc(100% - 2px); margin-top: inherit; float: sideways}");
    const TCSSSection& s = *sections[0];
    // Returns the first value with the given name. When none matches it records a failure and
    // returns a static default, so the remaining expectations still run instead of touching a
    // missing entry.
    auto find = [&](const char16_t* name) -> const TCSSValue& {
        for (const TCSSValue& v : s.Values)
            if (v.Name == name)
                return v;
        ADD_FAILURE() << U8(name);
        static TCSSValue none;
        return none;
    };
    // display gets its own prepared procedure capDisplay, while position uses capGeneric, and the
    // unknown display2 gets capNone.
    EXPECT_EQ(find(u"display").Slot(), uint32_t(dsInlineBlock));
    EXPECT_EQ(find(u"display").Proc, capDisplay);
    EXPECT_EQ(find(u"position").Proc, capGeneric);
    EXPECT_EQ(find(u"position").Slot(), uint32_t(epAbsolute));
    EXPECT_EQ(find(u"display2").PropID->PropID, cspUnknown);
    EXPECT_EQ(find(u"display2").Proc, capNone);
    EXPECT_EQ(find(u"color").Slot(), 0xFFFF0000u);
    EXPECT_EQ(find(u"border-color").Slot(), 0xFFFF0000u);
    EXPECT_EQ(find(u"line-height").M.FMUnit, muNone);
    EXPECT_FLOAT_EQ(find(u"line-height").M.FValue, 1.5f);
    // The keyword medium is prepared as a size of 18.
    EXPECT_FLOAT_EQ(find(u"font-size").M.FValue, 18);
    EXPECT_NE(find(u"width").M.Calc, nullptr);
    EXPECT_TRUE(find(u"margin-top").Inherit);
    EXPECT_EQ(find(u"margin-top").Slot(), kInheritValue);
    EXPECT_EQ(find(u"float").Slot(), kUnknownKeyword);
}

// CompiledValues holds the longhand form of each shorthand. With three margin values the left one
// repeats the right, so 1px 2px 3px gives margin-left: 2px. For "1px 2px / 3px" each corner pairs
// a horizontal and a vertical radius, and bottom-right reuses the first. !important is carried
// onto every longhand. A font shorthand without style or weight fills both with normal, and a bare
// 303030 in border becomes #303030.
TEST(CSSParser, ShorthandsCompile)
{
    struct Case {
        const char* css;
        Strings compiled;
    } cases[] = {
        {"p{margin: 1px 2px 3px}", {"margin-top: 1px", "margin-right: 2px", "margin-bottom: 3px", "margin-left: 2px"}},
        {"p{padding: 1px}", {"padding-top: 1px", "padding-right: 1px", "padding-bottom: 1px", "padding-left: 1px"}},
        {"p{margin: 0 auto}", {"margin-top: 0", "margin-right: auto", "margin-bottom: 0", "margin-left: auto"}},
        {"p{border-radius: 8px/4px}", {"border-radius: 8px/4px"}},
        {"p{border-radius: 1px 2px / 3px}",
            {"border-top-left-radius: 1px 3px", "border-top-right-radius: 2px 3px", "border-bottom-right-radius: 1px 3px",
                "border-bottom-left-radius: 2px 3px"}},
        {"p{margin: 1px !important}", {"margin-top: 1px!", "margin-right: 1px!", "margin-bottom: 1px!", "margin-left: 1px!"}},
        {"p{overflow: hidden}", {"overflow-x: hidden", "overflow-y: hidden"}},
        {"p{background-position: left 10%}", {"background-position-x: left", "background-position-y: 10%"}},
        {"p{font: italic bold 12px/30px Georgia, serif}",
            {"font-style: italic", "font-weight: bold", "font-size: 12px", "line-height: 30px", "font-family: Georgia, serif"}},
        {"p{font: 12px Arial}", {"font-style: normal", "font-weight: normal", "font-size: 12px", "font-family: Arial"}},
        {"p{font: 700 1em \"Open Sans\"}", {"font-style: normal", "font-weight: 700", "font-size: 1em", "font-family: \"Open Sans\""}},
        {"p{border: 1px solid red}", {"border-color: red", "border-style: solid", "border-width: 1px"}},
        {"p{border: none}", {"border-style: none"}},
        {"p{border: 1px solid 303030}", {"border-color: #303030", "border-style: solid", "border-width: 1px"}},
        {"p{border: 2 dashed 303030}", {"border-color: #303030", "border-style: dashed", "border-width: 2"}},
        {"p{background: #fff url(a.png) no-repeat}",
            {"background-color: #fff", "background: #fff url(\"a.png\") no-repeat", "background-image: url(\"a.png\")",
                "background-repeat: no-repeat"}},
        {"p{text-decoration: underline dotted red}",
            {"text-decoration-line: underline", "text-decoration-color: red", "text-decoration-style: dotted"}},
        {"p{flex: 1 0 20%}", {"flex-grow: 1", "flex-shrink: 0", "flex-basis: 20%"}},
        {"p{margin: inherit}", {"margin-top: inherit", "margin-right: inherit", "margin-bottom: inherit", "margin-left: inherit"}},
        {"p{-moz-margin: 1px; color: red}", {"color: red"}},
    };
    // A background shorthand keeps its own whole text with the url quoted, next to the longhands
    // it yields.
    for (const Case& c : cases) {
        auto sections = ParseSections(c.css);
        ASSERT_FALSE(sections.empty()) << c.css;
        EXPECT_EQ(Declarations(sections[0]->CompiledValues), c.compiled) << c.css;
    }
}

// Each expected string lists one rule's selectors joined by "|". A stray ";" between rules
// swallows the following rule up to its "}", so b is lost while c is kept. A :not with a list is
// split into one :not per item, and a block nested inside a rule is skipped with the rest of that
// rule.
TEST(CSSParser, RecoversFromMalformedRules)
{
    struct Case {
        const char* css;
        Strings selectors; // of every rule read, "|" between rules
    } cases[] = {
        {"a{x:1} ;b{x:1} c{x:1}", {"a", "c"}},        // ";" abandons the rule up to "}"
        {"a, b > c.d{x:1}", {"a|b > c.d"}},
        {"{x:1} a{x:1}", {"a"}},                      // a block without selector
        {"<!-- a{x:1} -->", {"a"}},
        {"@unknown foo { b{x:1} c{x:1} } d{x:1}", {"d"}},
        {"@namespace svg url(x); a{x:1}", {"a"}},
        {"a{x:1}} b{x:1}", {"a", "b"}},
        {"p:not(.x), q{x:1}", {"p:not(.x)|q"}},        // the comma after a function ends the selector
        {"li:nth-child(2), em{x:1}", {"li:nth-child(2)|em"}},
        {"a:not(b, c), d{x:1}", {"a:not(b):not(c)|d"}},
        {"a:not(:nth-child(2)) b, c{x:1}", {"a:not(:nth-child(2)) b|c"}},
        {"a { b { c: 1 } x: 2 } d{x:1}", {"a", "d"}},
    };
    for (const Case& c : cases) {
        Strings got;
        // Every section the parser yields becomes one line, so a rule that is lost shows up as a
        // missing entry.
        for (auto& s : ParseSections(c.css)) {
            std::string line;
            for (const std::string& sel : Selectors(*s))
                line += (line.empty() ? "" : "|") + sel;
            got.push_back(line);
        }
        EXPECT_EQ(got, c.selectors) << c.css;
    }
}

// NextSection hands out one section at a time through parser.Section. Sections inside a @media
// block point at that block's media set, and those outside share DefaultMediaSet().
TEST(CSSParser, MediaBlocks)
{
    TCSSParser parser(u"@media print { p { color: red } } q{x:1} @media (max-width: 600px) { r{x:1} }"
                      u"@media screen and (min-width: 100px) and (max-device-width: 900px) { s{x:1} }"
                      u"@media tv, projection { t{x:1} } @media speech { u{x:1} }",
        true);
    std::vector<std::pair<std::string, TCSSMediaSet*>> rules;
    while (parser.NextSection())
        rules.push_back({U8(parser.Section->Selectors.Selector(0)->AsString()), parser.Section->MediaSet});
    ASSERT_EQ(rules.size(), 6u);
    EXPECT_EQ(rules[0].second->Medias, MediaBit(cmPrint));
    EXPECT_EQ(rules[1].second, DefaultMediaSet());
    // A block with only a size condition applies to all media.
    EXPECT_EQ(rules[2].second->Medias, MediaBit(cmAll)); // no medium: all, at the end of the block
    EXPECT_EQ(rules[2].second->MaxWidth, 600);
    EXPECT_TRUE(rules[2].second->HasSizes);
    EXPECT_EQ(rules[3].second->Medias, MediaBit(cmScreen));
    EXPECT_EQ(rules[3].second->MinWidth, 100);
    EXPECT_EQ(rules[3].second->MaxDeviceWidth, 900);
    EXPECT_EQ(rules[4].second->Medias, MediaBit(cmTV) | MediaBit(cmProjection));
    // A medium name the parser does not know gives cmUnknown rather than being dropped.
    EXPECT_EQ(rules[5].second->Medias, MediaBit(cmUnknown));
    EXPECT_EQ(parser.AtSelectors.size(), 6u);

    TCSSMediaSet* max600 = rules[2].second;
    // The max-width bound is inclusive: 600 passes and 601 fails.
    EXPECT_TRUE(max600->CheckMedia(cmScreen, 600, 0));
    EXPECT_FALSE(max600->CheckMedia(cmScreen, 601, 0));
    EXPECT_FALSE(rules[0].second->CheckMedia(cmScreen, 800, 0));
    EXPECT_TRUE(rules[0].second->CheckMedia(cmPrint, 800, 0));
    // The third argument is checked against max-device-width 900: 1000 fails while 0 passes.
    EXPECT_FALSE(rules[3].second->CheckMedia(cmScreen, 800, 1000));
    EXPECT_TRUE(rules[3].second->CheckMedia(cmScreen, 800, 0));
}

// Each rule of a @keyframes block comes back as its own section while KeyFrameName holds the
// animation name. @font-face and @page come back as sections whose tag is the at-rule, with
// FontFace set only for the former. @charset and @import land in Charset and Imports, not in
// sections.
TEST(CSSParser, OtherAtRules)
{
    TCSSParser parser(u"@charset \"utf-8\"; @import url(a.css) screen; @import \"b.css\";"
                      u"@keyframes spin { from { left: 0 } 50% { left: 5px } to { left: 10px } }"
                      u"@font-face { font-family: Foo; src: url(foo.woff) } @page { margin: 1in } p{x:1}",
        true);
    std::vector<std::string> rules;
    std::vector<std::string> frames;
    while (parser.NextSection()) {
        // Only the tag of the first selector is taken, which for key frames is from, 50% or to.
        std::string sel = U8(parser.Section->Selectors.Selector(0)->Tag.View());
        if (!parser.KeyFrameName.empty())
            frames.push_back(U8(parser.KeyFrameName) + ":" + sel);
        else
            rules.push_back(sel + (parser.Section->FontFace ? "(font)" : ""));
    }
    EXPECT_EQ(frames, (Strings{"spin:from", "spin:50%", "spin:to"}));
    EXPECT_EQ(rules, (Strings{"@font-face(font)", "@page", "p"}));
    EXPECT_EQ(U8(parser.Charset), "utf-8");
    ASSERT_EQ(parser.Imports.size(), 2u);
    EXPECT_EQ(U8(parser.Imports[0].URL.Name), "a.css");
    // The first import keeps its media list, here the single entry screen.
    ASSERT_EQ(parser.Imports[0].Media.size(), 1u);
    EXPECT_EQ(U8(parser.Imports[1].URL.Name), "b.css");
}

TEST(CSSParser, SheetCollectsFontsImportsAndKeyFrames)
{
    TCSSStyleSheet sheet;
    sheet.URL = u"http://example.com/css/main.css";
    sheet.Parse(u"@import url(other.css); @font-face { font-family: Foo; src: url(foo.woff) }"
                u"@keyframes k { from { left: 0 } to { left: 1px } } a{} b{color:red}");
    ASSERT_EQ(sheet.Imports().size(), 1u);
    EXPECT_EQ(U8(sheet.Imports()[0]), "http://example.com/css/other.css");
    ASSERT_NE(sheet.CustomFonts.Get(u"Foo"), nullptr);
    EXPECT_EQ(U8(static_cast<TCSSCustomFont*>(sheet.CustomFonts.Get(u"Foo"))->URL), "foo.woff");
    ASSERT_NE(sheet.KeyFrames.GetKeyFrameList(u"k"), nullptr);
    // Both frames of k are stored in the key frame list rather than counted as sections.
    EXPECT_EQ(sheet.KeyFrames.GetKeyFrameList(u"k")->Count(), 2);
    // The empty rule is dropped and b stays; the key frames live in their list.
    EXPECT_EQ(sheet.SectionCount(), 1);
}

// AddInlineValue adds to the first section with the property name in lower case. An unknown
// property is not added, as the inline string shows. ClearSection removes every rule with the
// given selector, both b.x rules here.
TEST(CSSParser, SheetEditing)
{
    TCSSStyleSheet sheet;
    sheet.Parse(u"a { color: red } b.x { margin: 0 } b.x { padding: 1px }");
    EXPECT_EQ(U8(TokensToText(sheet.ValuebyName(u"color"))), "red");
    sheet.AddInlineValue(u"Margin-Top", u"3px");
    sheet.AddInlineValue(u"no-such-property", u"1");
    EXPECT_EQ(U8(sheet.Sections(0)->AsInlineString()), "color: red; margin-top: 3px;");
    EXPECT_EQ(U8(TokensToText(sheet.Sections(0)->CompiledValuebyName(u"margin-top"))), "3px");
    sheet.ClearSection(u"b.x");
    EXPECT_EQ(sheet.SectionCount(), 1);
    // Matching a real b.x element afterwards finds nothing, so the removed rules were also taken
    // out of the lookup indexes.
    THtmlPage page = ParseStyled("<b class=x>t</b>");
    TCSSWeightList wl;
    sheet.GetElementSelectors(FindElement(page.Root.get(), u"b"), wl, sheet.Main);
    EXPECT_EQ(wl.Count(), 0) << "the cleared rules left the indexes too";
}

// AsString rebuilds the rule with normalised spacing and " !important". Minify drops the spaces
// after commas and colons, the one before "!important", and the final semicolon.
TEST(CSSParser, InlineTextForms)
{
    auto sections = ParseSections("p.a > b, i{ color : red ; margin:0 auto!important }");
    EXPECT_EQ(U8(sections[0]->AsString()), "p.a > b, i { color: red; margin: 0 auto !important; }");
    EXPECT_EQ(U8(sections[0]->AsInlineString()), "color: red; margin: 0 auto !important;");
    EXPECT_EQ(U8(sections[0]->Minify()), "p.a > b,i{color:red;margin:0 auto!important}");
}

// Builds a descendant chain of 100000 "a " parts and a selector with 10000 unclosed ":not(" calls.
// Each case gives the number of sections expected and the declarations of the last one.
TEST(CSSParser, SurvivesHostileInput)
{
    // Deep nesting, long chains and unterminated constructs end without
    // exhausting the stack, and what can be read of them is read.
    std::string chain;
    for (int i = 0; i < 100000; ++i)
        chain += "a ";
    chain += "{x:1}";
    std::string nots = "a";
    for (int i = 0; i < 10000; ++i)
        nots += ":not(";
    struct Case {
        std::string css;
        size_t sections;
        Strings declarations; // of the last section
    } cases[] = {
        {std::string(200000, '{') + "}b{y:2}", 0, {}}, // the unclosed blocks take the rest
        {chain, 1, {"x: 1"}},
        {nots + "{x:1} b{y:2}", 2, {"y: 2"}}, // the selector is cut short, the next rule is read
        {"a{b:c", 1, {"b: c"}}, // the end of the text closes the rule
        {"@media (", 0, {}},
    };
    for (const Case& c : cases) {
        auto sections = ParseSections(c.css);
        // Only the first 40 characters of an input go into a failure message, since some inputs
        // are hundreds of thousands of characters long.
        ASSERT_EQ(sections.size(), c.sections) << c.css.substr(0, 40);
        if (!sections.empty()) {
            EXPECT_EQ(Declarations(sections.back()->Values), c.declarations) << c.css.substr(0, 40);
        }
    }
}

} // namespace
