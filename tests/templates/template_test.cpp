// The template engine: markers, sections, paths, formats and the quirks
// templates rely on, rendered over one small data tree.

#include <string>

#include <gtest/gtest.h>

#include "markup/xml_node.h"
#include "templates/template.h"
#include "templates/template_errors.h"

using namespace qb;

namespace {

// Every value is a string, so truth and numbers come from the text: "True" and "FALSE" differ in
// case, "big" is 2^32 and needs more than 32 bits, and "sci" is in exponent form. "DATAPACKET"
// holds a "ROWDATA" array; the case "{{#DATAPACKET}}" shows that a section over it runs over those
// rows.
constexpr const char16_t* kData = uR"({
  "title": "Top \"quoted\" & <b>",
  "word": "abc", "field": "title", "multi": "a\nb", "html": "<i>x</i>",
  "yes": "true", "no": "FALSE", "price": "1234.5",
  "when": "2018-05-29T00:00:00Z", "soon": "soon", "big": "4294967296", "sci": "12.5e2",
  "items": [
    {"name": "one", "ok": "true", "tags": ["a", "b"]},
    {"name": "two", "ok": "false", "tags": ["c"]},
    {"name": "three", "ok": "True", "tags": []}
  ],
  "author": {"name": "Ann", "title": "Dr", "city": {"zip": "123"}},
  "empty": [],
  "DATAPACKET": {"ROWDATA": [{"id": "r1"}, {"id": "r2"}]}
})";

class TemplateTest : public testing::Test {
protected:
    // Each test gets a fresh tree. Templates get only the raw pointer through SetVariable, so the
    // tree must outlive every render.
    std::unique_ptr<THtXMLNode> Data = THtXMLNode::CreatefromJSON(kData);

    // The same tree is given both as the root "." and as the variable "D", so cases can reach a
    // value by bare name or through "D".
    std::string Render(const char16_t* Text)
    {
        THtTemplate T(Text);
        T.SetVariable(u".", Data.get());
        T.SetVariable(u"D", Data.get());
        return ToUTF8(T.Render());
    }
};

// Expected is UTF-8 and is compared with the rendered text after conversion.
struct TCase {
    const char16_t* Template;
    const char* Expected;
};

// Each case is one behaviour that a faulty engine gets wrong.
const TCase kCases[] = {
    // Values and escaping.
    {u"no markers at all: {single} braces", "no markers at all: {single} braces"},
    {u"{{title}}", "Top &quot;quoted&quot; &amp; &lt;b&gt;"},
    {u"{{multi}}", "a&#xA;b"},
    {u"{{{html}}}|{{&html}}|{{& html }}", "<i>x</i>|<i>x</i>|<i>x</i>"},
    {u"{{%title}}", "{{title}}"},
    {u"[{{ word }}][{{word }}][{{{ word }}}]", "[][][]"},
    {u"[{{}}][{{! comment }}][{{&lt;word}}]", "[][][]"},
    {u"{{@field}}", "Top &quot;quoted&quot; &amp; &lt;b&gt;"},
    {u"{{author.name}} {{author.city.zip}} [{{author.}}] [{{author.nothing.zip}}]", "Ann 123 [] []"},
    {u"{{author.@field}}", "Dr"},
    {u"{{D.word}} {{-index}}", "abc 1"},
    {u"{{.D.word}} {{.author.name}}", "abc Ann"}, // the leading "." is no step: D is found among the variables
    // Formats.
    {u"{{when(dd.mm.yy hh:nn:ss)}}", "29.05.18 00:00:00"},
    {u"{{soon(dd.mm.yy)}}", "soon"},
    {u"[{{missing(dd.mm.yy)}}]", "[]"},
    {u"{{price(#,##0.00)}} {{word(0.00)}}", "1,234.50 0.00"},
    {u"{{D.big(#,##0)}} {{sci(#,##0)}}", "4,294,967,296 1,250"},
    // Raw blocks keep their markers; the test is case-sensitive.
    {u"<script>{{word}}</script>{{word}}", "<script>{{word}}</script>abc"},
    {u"<template-row a=\"{{word}}\">{{word}}</template-row>!", "<template-row a=\"{{word}}\">{{word}}</template-row>!"},
    {u"<SCRIPT>{{word}}</SCRIPT>", "<SCRIPT>abc</SCRIPT>"},
    {u"<script>{{word}}", "<script>{{word}}"},
    // Sections over lists, positions and the enclosing context.
    {u"{{#items}}{{-index}}{{name}};{{/items}}", "1one;2two;3three;"},
    {u"{{#items}}{{#-first}}[{{/-first}}{{^-first}},{{/-first}}{{name}}{{#-last}}]{{/-last}}{{/items}}",
        "[one,two,three]"},
    {u"{{#items}}{{name}}-{{..word}} {{/items}}", "one-abc two-abc three-abc "},
    {u"{{#items}}{{#tags}}{{.}}{{..name}}{{....word}};{{/tags}}{{/items}}", "aoneabc;boneabc;ctwoabc;threeabc;"},
    {u"{{#  items }}{{name}}{{/items}}", "onetwothree"},
    {u"{{#D.items}}{{name}}{{/D.items}}", "onetwothree"},
    {u"{{#DATAPACKET}}{{id}}{{/DATAPACKET}}", "r1r2"},
    {u"{{#items}}{{#?object}}o{{/?object}}{{#?array}}a{{/?array}}{{/items}}", "ooo"},
    // "true" and "false": once without a context of its own, or skipped.
    {u"{{#yes}}T{{/yes}}{{^yes}}F{{/yes}}|{{#no}}T{{/no}}{{^no}}F{{/no}}", "T|F"},
    {u"{{#items}}{{#ok}}{{-index}}{{name}}{{/ok}}{{/items}}", "1one3three"},
    {u"{{^nothing}}none{{/nothing}}{{#nothing}}some{{/nothing}}", "none"},
    // A node without children is a list of itself, also an empty array.
    {u"{{#author.city}}{{zip}}{{/author.city}}", "123"},
    {u"{{#empty}}E{{/empty}}{{^empty}}none{{/empty}}", "E"},
    // Node paths: one that selects nothing renders once in place.
    {u"{{#./items/object}}{{name}}{{/./items/object}}", "onetwothree"},
    {u"{{#items/nothing}}[{{word}}]{{/items/nothing}}{{^items/nothing}}never{{/items/nothing}}", "[abc]"},
    {u"{{#D/items/object[1]}}{{name}}{{/D/items/object[1]}}", "two"},
    // Only the whole name after "/" closes a section; an unclosed one runs to the end.
    {u"{{#author.city}}{{zip}}{{/author}}!{{/author.city}}.", "123!."},
    {u"{{#items}}{{name}}{{/items/object}}|", "one|two|three|"},
    {u"{{#items}}{{name}}{{/ items}},", "one,two,three,"},
    // Section functions see the rendered body.
    {u"{{#upper}}{{word}} {{#items}}{{name}}{{/items}}{{/upper}}", "ABC ONETWOTHREE"},
    {u"{{#UPPER}}x{{/UPPER}}{{^upper}}y{{/upper}}", "Xy"},
};

TEST_F(TemplateTest, RendersEachCase)
{
    // A failing case prints its template next to the two texts.
    for (const TCase& c : kCases)
        EXPECT_EQ(Render(c.Template), c.Expected) << ToUTF8(c.Template);
}

TEST_F(TemplateTest, NodesOfDifferentShapesInOneListEachFindTheirOwnValues)
{
    // The items differ in shape, and each one resolves "b" in itself. The first gives 2, the
    // second 3, the third 4 despite its extra keys, and the fourth has no "b" and gives nothing.
    // In the fifth "b" is an object: "{{b}}" is empty there while "{{b.x}}" gives 6.
    auto list = THtXMLNode::CreatefromJSON(
        uR"({"l": [{"a": "1", "b": "2"}, {"b": "3"}, {"c": "x", "b": "4", "d": "y"}, {"a": "5"}, {"b": {"x": "6"}}]})");
    THtTemplate T(u"{{#l}}[{{b}}{{b.x}}]{{/l}}");
    T.SetVariable(u".", list.get());
    EXPECT_EQ(T.Render(), u"[2][3][4][][6]");
}

TEST_F(TemplateTest, RenderingAgainRereadsTheRootAndGivesTheSameText)
{
    THtTemplate T(u"{{#items}}{{name}}{{/items}}{{word}}");
    T.SetVariable(u".", Data.get());
    // Rendering leaves no state behind: a second render gives the same text.
    EXPECT_EQ(T.Render(), u"onetwothreeabc");
    EXPECT_EQ(T.Render(), u"onetwothreeabc");
    auto other = THtXMLNode::CreatefromJSON(u"{\"word\": \"xyz\", \"items\": [{\"name\": \"n\"}]}");
    // Replacing "." between renders is picked up, because each render starts again from the root.
    T.SetVariable(u".", other.get());
    EXPECT_EQ(T.Render(), u"nxyz");
    // The variable named "context" reports the root that was set last.
    EXPECT_EQ(T.Variable(u"context"), other.get());
}

TEST_F(TemplateTest, WithoutARootNamesFindOnlyVariables)
{
    // With only "D" set, a bare name finds nothing and renders empty, while paths through "D"
    // still work.
    THtTemplate T(u"[{{word}}][{{D.word}}]{{#D.items}}{{name}}{{/D.items}}");
    T.SetVariable(u"D", Data.get());
    EXPECT_EQ(T.Render(), u"[][abc]onetwothree");
}

TEST(TemplateNestedTest, ALiteralNamedByAVariableOutlivesItsPath)
{
    // "{{@ref}}" reads the name in ref and looks it up; a name starting with
    // "%" is a literal, given from the path compiled for it, which once was
    // freed before the value was written.
    std::unique_ptr<THtXMLNode> data = THtXMLNode::CreatefromJSON(uR"({"ref": "%a literal longer than a short string"})");
    THtTemplate T(u"[{{@ref}}]");
    T.SetVariable(u".", data.get());
    // As with "{{%title}}" in the case table, the literal is written inside double braces.
    EXPECT_EQ(ToUTF8(T.Render()), "[{{a literal longer than a short string}}]");
}

TEST_F(TemplateTest, IgnoringLogicalSectionsRendersThemAll)
{
    // Four sections that would each be skipped: "no" is false, "nothing" is missing, "yes" is true
    // under "^", and the root is not an array.
    THtTemplate T(u"{{#no}}a{{/no}}{{#nothing}}b{{/nothing}}{{^yes}}c{{/yes}}{{#?array}}d{{/?array}}");
    T.SetVariable(u".", Data.get());
    // With this flag set, every body is rendered once whatever its condition, giving "abcd".
    T.IgnoreLogicalSections = true;
    EXPECT_EQ(T.Render(), u"abcd");
}

TEST_F(TemplateTest, TheGetVarEventAnswersFirst)
{
    THtTemplate T(u"{{word}} {{other}} {{#items}}{{name}}{{/items}}");
    T.SetVariable(u".", Data.get());
    // The handler is asked before the data tree, and returning false falls back to the tree, so
    // "word" still comes from the data. What it returns is escaped like any value, and it also
    // answers inside sections, once per item.
    T.fOnGetVar = [](THtTemplate&, UStringView Name, UString& Res) {
        if (Name != u"other" && Name != u"name")
            return false;
        Res = u"<" + UString(Name) + u">";
        return true;
    };
    EXPECT_EQ(T.Render(), u"abc &lt;other&gt; &lt;name&gt;&lt;name&gt;&lt;name&gt;");
}

TEST_F(TemplateTest, SectionsWithAParenthesisAskForTheirDataFirst)
{
    THtTemplate T(u"{{#rows(2018)}}{{id}}{{/rows(2018)}}");
    std::vector<UString> asked;
    // Called once, with the full section name including the parenthesis. The handler sets "rows",
    // and the section then runs over that variable, so the name before "(" is the one that is
    // looked up.
    T.fOnUpdateSection = [&](THtTemplate& Sender, UStringView Name) {
        asked.emplace_back(Name);
        Sender.SetVariable(u"rows", Data->NodebyName(u"DATAPACKET"));
    };
    EXPECT_EQ(T.Render(), u"r1r2");
    EXPECT_EQ(asked, std::vector<UString>{u"rows(2018)"});
}

TEST_F(TemplateTest, ResolveSectionTellsNothingFromAnEmptySelection)
{
    THtTemplate T(u"{{x}}");
    T.SetVariable(u".", Data.get());
    T.Render();
    // Only after Render does the context hold the root that the lookups below rely on.
    ASSERT_EQ(T.Context().Context, Data.get()); // names are looked up in "." after rendering
    // A name that resolves to nothing gives no list at all, but a node path that selects nothing
    // gives a valid list of zero items; callers can tell the two apart.
    EXPECT_FALSE(T.ResolveSection(u"nothing"));
    IHtNodeList empty = T.ResolveSection(u"items/nothing");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.GetCount(), 0);
    IHtNodeList items = T.ResolveSection(u"items");
    ASSERT_TRUE(items);
    EXPECT_EQ(items.GetCount(), 3);
    // ValueOf resolves dotted paths outside rendering too.
    EXPECT_EQ(T.ValueOf(u"author.name"), u"Ann");
}

TEST_F(TemplateTest, AnErrorInsideSectionsLeavesTheContextAsItWas)
{
    THtTemplate T(u"{{#items}}{{#tags}}{{boom}}{{/tags}}{{/items}}");
    T.SetVariable(u".", Data.get());
    // The handler throws from two sections deep, with two contexts pushed.
    T.fOnGetVar = [](THtTemplate&, UStringView Name, UString&) -> bool {
        if (Name == u"boom")
            throw EHtTemplate("boom");
        return false;
    };
    EXPECT_THROW(T.Render(), EHtTemplate);
    // The error unwinds every pushed context: the stack is empty and the root and its index are as
    // they were before Render.
    EXPECT_EQ(T.Stack().Count(), 0);
    EXPECT_EQ(T.Context().Context, Data.get());
    EXPECT_EQ(T.Context().IndexVar, 0);
}

TEST(TemplateStackTest, PopFromAnEmptyStackIsAnError)
{
    THtContextStack stack;
    THtContext context;
    try {
        // Pop fills the given context. On an empty stack it must throw, not read past the end.
        stack.Pop(context);
        FAIL() << "no error";
    } catch (const EHtTemplate& error) {
        EXPECT_EQ(error.Message(), u"Pop from empty stack");
    }
}

TEST(TemplateLimitsTest, SectionsNestOnlySoDeep)
{
    // Builds depth section openings with no closing markers; an unclosed section runs to the end
    // of the text.
    auto nested = [](int depth) {
        UString text;
        for (int i = 0; i < depth; ++i)
            text += u"{{#a}}";
        return text + u"x";
    };
    THtTemplate deepest(nested(100));
    // At depth 100 the outermost "a" is missing and its body is skipped, so nothing is written.
    EXPECT_EQ(deepest.Render(), u"");
    // One level more is refused while the constructor parses. 100000 levels are refused in the
    // same way, without recursing that deep.
    EXPECT_THROW(THtTemplate(nested(101)), EHtTemplate);
    EXPECT_THROW(THtTemplate(nested(100000)), EHtTemplate);
}

TEST(TemplateLimitsTest, RunawayOutputAndWorkAreStopped)
{
    // The ten numbers are given as the variable "l" and serve as the list for every level.
    auto list = THtXMLNode::CreatefromJSON(u"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]");
    // Ten levels over a list of ten: ten billion bodies.
    UString text;
    for (int i = 0; i < 10; ++i)
        text += u"{{#l}}";
    THtTemplate output(text + u"some text");
    output.SetVariable(u"l", list.get());
    // The body writes text, so the output limit is reached long before the ten billion bodies are
    // done.
    output.MaxOutputLength = 100000;
    EXPECT_THROW(output.Render(), EHtTemplate);

    // This body writes nothing, so only the step limit can stop the render.
    THtTemplate work(text + u"{{! nothing }}");
    work.SetVariable(u"l", list.get());
    work.MaxRenderSteps = 100000;
    EXPECT_THROW(work.Render(), EHtTemplate);
}

} // namespace
