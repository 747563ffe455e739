/*
 * Tests selector matching against a fixed page of elements tagged with ids, then selector weights,
 * the order in which the cascade applies declarations, and the media and pseudo-element indexes of
 * a style sheet. The fixture parses kPage before each test and stores every element's position
 * among its siblings. Matches then turns one selector into a rule, takes its first chain and walks
 * the tree, collecting the ids of the elements MatchSelectorChain accepts. The cost tests build
 * deep pages and very long selectors and match them the same way. Winner gathers one element's
 * weight list from the given sheets and reads the last entry for a property.
 */
#include <gtest/gtest.h>

#include "css/css_style_sheet.h"
#include "css/selector_matching.h"
#include "css_test_helpers.h"
#include "markup/tree_walk.h"

using namespace qb;
using namespace qb::test;

namespace {

// A page whose elements carry ids; the tests ask which ids a selector matches.
constexpr std::string_view kPage = R"(<html><body id=body>
<div id=d1><p id=p1>x</p><span id=s1><p id=p2>y</p></span></div>
<a id=a1><b id=b1><c id=c1></c></b><x id=x1><b id=b2><c id=c2></c></b></x></a>
<h1 id=h1>t</h1> text <p id=p3></p><p id=p4></p>
<ul id=ul><li id=l1></li><li id=l2></li><li id=l3></li><li id=l4></li></ul>
<p id=p5 class="x y"></p><p id=p6 class="X"></p><q id=q1 class=" a  b c "></q>
<i id=i1 lang=en></i><i id=i2 lang=en-US></i><i id=i3 lang=english></i>
<i id=i4 href="http://x/y.pdf" title="big brown fox"></i>
<div id=d2><div id=d3><span id=s2><em id=e1></em></span></div></div>
</body></html>)";

class SelectorMatching : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The page is rebuilt for every test, so pseudo-class state set by one test, such as the
        // hover in DynamicPseudoClasses, does not reach another.
        FPage = ParseStyled(kPage);
        // Positions among siblings, as the cascade keeps them.
        WalkTree(FPage.Root.get(), [](THtNode* n) {
            // This pass must run before any matching, because nth-child and the sibling
            // combinators read these positions. The callback returns true on every node, so every
            // node gets its positions.
            static_cast<TStyledHTMLNode*>(n)->UpdateChildPositions();
            return true;
        }, [](THtNode*) {});
    }

    // The ids of the elements the first selector of css matches, in document order.
    std::string Matches(const char* selector, TCSSPseudo pseudo = 0)
    {
        // The empty block makes the text parse as a rule; the property x is never read.
        std::string css = std::string(selector) + "{x:1}";
        auto sections = ParseSections(css);
        // This marker differs from the empty string, which means the selector parsed but matched
        // nothing.
        if (sections.empty() || sections[0]->Selectors.Count() == 0)
            return "(no selector)";
        // Only the first selector of a comma list is tested.
        const TCSSSelector* chain = sections[0]->Selectors.Selector(0);
        std::string ids;
        WalkTree(FPage.Root.get(), [&](THtNode* n) {
            // Only element nodes are tested, so text nodes such as the " text " after h1 never
            // appear in the result.
            if (n->TagType == htIdent && MatchSelectorChain(static_cast<TStyledHTMLNode*>(n), chain, pseudo)) {
                std::string id = U8(n->GetAttribute(u"id"));
                // Elements without an id are listed by tag name, so a selector matching the html
                // element yields "html".
                ids += (ids.empty() ? "" : " ") + (id.empty() ? U8(n->Tag().View()) : id);
            }
            return true;
        }, [](THtNode*) {});
        return ids;
    }

    // Holds the parsed tree; its Root owns every node the tests match against.
    THtmlPage FPage;
};

TEST_F(SelectorMatching, Combinators)
{
    // p3 to p6 are children of body, so only the p inside d1 and the p inside its span qualify.
    EXPECT_EQ(Matches("div p"), "p1 p2");
    EXPECT_EQ(Matches("div > p"), "p1");
    EXPECT_EQ(Matches("a > b > c"), "c1");
    // c2 qualifies because its parent b2 has a1 as an ancestor, even though x1 sits between them.
    EXPECT_EQ(Matches("a b > c"), "c1 c2");
    EXPECT_EQ(Matches("h1 + p"), "p3"); // text between them does not count
    // p3 and p4 follow h1 directly among body's children, and p5 and p6 follow later; p1 and p2
    // are not siblings of h1.
    EXPECT_EQ(Matches("h1 ~ p"), "p3 p4 p5 p6");
    EXPECT_EQ(Matches("body > div div > span em"), "e1"); // backtracking past d3 to d2
    EXPECT_EQ(Matches("html body #d2 > div em"), "e1");
    EXPECT_EQ(Matches("#d2 > span"), "");
    // l3 has l2 and then l1 before it, and l4 has l3 and l2; l1 and l2 lack two li predecessors.
    EXPECT_EQ(Matches("li + li + li"), "l3 l4");
    // The nearest candidate of a search fails on what is pinned to it, a farther one works.
    EXPECT_EQ(Matches("body > div em"), "e1");
    // #h1 + p picks p3, and the later siblings of p3 with class x are p5 and p6.
    EXPECT_EQ(Matches("#h1 + p ~ .X"), "p5 p6");
    EXPECT_EQ(Matches("h1 + p ~ p"), "p4 p5 p6");
    EXPECT_EQ(Matches("h1 ~ p + p ~ .y"), "p5");
    // The only b after x1 among a1's children would have to follow x1, but b2 is inside x1 and b1
    // comes before it.
    EXPECT_EQ(Matches("a > x ~ b c"), "");
    // c2's parent b2 lies inside x1, whose earlier sibling b1 is a child of a1.
    EXPECT_EQ(Matches("a > b ~ x b > c"), "c2");
    EXPECT_EQ(Matches("a b ~ x > b c"), "c2");
    EXPECT_EQ(Matches("html div ~ div em"), "e1") << "d3 has no previous sibling, d2 has d1";
    // No span is a child of body, so neither d2 nor d3 has a span among its earlier siblings.
    EXPECT_EQ(Matches("html span ~ div em"), "");
    EXPECT_EQ(Matches("div ~ * div em"), "e1") << "d1 before d2, under body";
    // The same answers with the failures of long parts recorded, as the
    // cascade matches (a record lasts one pass: the chain is new each time).
    auto remembered = [&](const char* selector) {
        TSelectorMatchMemo memo;
        return Matches(selector);
    };
    EXPECT_EQ(remembered("a b ~ x > b c"), "c2");
    EXPECT_EQ(remembered("a > b ~ x b > c"), "c2");
    EXPECT_EQ(remembered("html > body > div > div span em"), "e1");
    EXPECT_EQ(remembered("html > body > div > span em"), "");
    // ul follows p4, which follows p3, which follows h1 directly, so every li below ul matches.
    EXPECT_EQ(remembered("body > h1 + p + p ~ ul li"), "l1 l2 l3 l4");
}

TEST_F(SelectorMatching, SimpleSelectors)
{
    EXPECT_EQ(Matches("#p1"), "p1");
    EXPECT_EQ(Matches("p.x"), "p5 p6"); // class names are kept in lower case
    EXPECT_EQ(Matches(".x.y"), "p5");
    EXPECT_EQ(Matches(".X"), "p5 p6"); // classes compare in lower case
    EXPECT_EQ(Matches("q.a.b.c"), "q1");
    EXPECT_EQ(Matches(".a.d"), "");
    // p6 is excluded too: its class X is kept as x.
    EXPECT_EQ(Matches("p:not(.x)"), "p1 p2 p3 p4");
    // odd picks positions 1 and 3 among the ul's children, even picks 2 and 4.
    EXPECT_EQ(Matches("li:nth-child(odd)"), "l1 l3");
    EXPECT_EQ(Matches("li:nth-child(even)"), "l2 l4");
    EXPECT_EQ(Matches("li:nth-child(2)"), "l2");
    EXPECT_EQ(Matches("li:nth-of-type(2)"), "");
    // An unknown pseudo-class matches no element; it does not make the condition disappear.
    EXPECT_EQ(Matches("a:foo"), "");
    // With no pseudo-element requested, a ::before rule matches nothing.
    EXPECT_EQ(Matches("p::before"), "");
    EXPECT_EQ(Matches("#p1::before", PseudoBit(pcBefore)), "p1");
    EXPECT_EQ(Matches("#p1", PseudoBit(pcBefore)), "") << "a ::before request needs a ::before rule";
}

TEST_F(SelectorMatching, AttributeConditions)
{
    // |= accepts the exact value or the value followed by a hyphen, so en and en-US pass and
    // english does not.
    EXPECT_EQ(Matches("[lang|=en]"), "i1 i2");
    EXPECT_EQ(Matches("[lang=en]"), "i1");
    EXPECT_EQ(Matches("[lang]"), "i1 i2 i3");
    EXPECT_EQ(Matches("[class~=b]"), "q1");
    EXPECT_EQ(Matches("[href^=http]"), "i4");
    EXPECT_EQ(Matches("[href$=\".pdf\"]"), "i4");
    EXPECT_EQ(Matches("[title*=brown]"), "i4");
    // ~= compares whole words separated by spaces, which is why fo fails on "big brown fox".
    EXPECT_EQ(Matches("[title~=fox]"), "i4");
    EXPECT_EQ(Matches("[title~=fo]"), "");
    EXPECT_EQ(Matches("[lang=EN]"), "") << "values compare case-sensitively";
    // Attribute conditions combine with AND, and no i element has both lang and title.
    EXPECT_EQ(Matches("i[lang][title]"), "");
}

TEST_F(SelectorMatching, DynamicPseudoClasses)
{
    TStyledHTMLNode* a = FindElement(FPage.Root.get(), u"a", u"a1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Matches("a:hover b"), "");
    // Only a1 gets the hover state, and both b1 and b2 lie below it.
    a->EnsureStyle()->ApplyPseudoClass(pcHover, true);
    EXPECT_EQ(Matches("a:hover b"), "b1 b2");
    // Setting hover leaves other dynamic states unset, so a1 is not active.
    EXPECT_EQ(Matches("a:hover:active"), "");
}

// Hostile shapes: each took seconds to minutes when matching backtracked or
// reading a list rescanned it; now each is linear and runs in a moment.
std::string Repeat(std::string_view s, size_t n, std::string_view separator = "")
{
    // Builds n copies of s with separator between them, for example Repeat("a", 3, ",") gives
    // "a,a,a"; n of zero gives an empty string.
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out.append(i ? separator : "").append(s);
    return out;
}

TEST(SelectorMatchingCost, LongDescendantChainOnDeepNesting)
{
    constexpr size_t kDepth = 1000;
    THtmlPage page = ParseStyled("<html><body>" + Repeat("<div>", kDepth) + Repeat("</div>", kDepth));
    // html, body and the divs: the innermost element has kDepth + 1 ancestors.
    for (size_t steps : {kDepth + 2, kDepth + 3}) {
        auto sections = ParseSections(Repeat("*", steps, " ") + "{x:1}");
        ASSERT_EQ(sections.size(), 1u);
        const TCSSSelector* chain = sections[0]->Selectors.Selector(0);
        size_t matched = 0;
        WalkTree(page.Root.get(), [&](THtNode* n) {
            matched += n->TagType == htIdent && MatchSelectorChain(static_cast<TStyledHTMLNode*>(n), chain, 0);
            return true;
        }, [](THtNode*) {});
        // Exactly one element, the innermost div, matches the shorter chain.
        EXPECT_EQ(matched, steps == kDepth + 2 ? 1u : 0u) << steps << " steps";
    }
}

TEST(SelectorMatchingCost, LongPinnedPartOnDeepNesting)
{
    // Every element tests the part on the left of the blank at each of its
    // ancestors; unrecorded, that cost depth times the part's length for
    // each element, seconds for this 6 KB page.
    constexpr size_t kDepth = 1000, kPins = 500;
    THtmlPage page = ParseStyled("<html><body><div class=x>" + Repeat("<div>", kDepth));
    // The selector reads .x>*>*…>* *: five hundred child steps below .x name one div, and the
    // final * takes any element below it.
    auto sections = ParseSections(".x" + Repeat(">*", kPins) + " *{x:1}");
    ASSERT_EQ(sections.size(), 1u);
    const TCSSSelector* chain = sections[0]->Selectors.Selector(0);
    // The memo lives across the whole walk, so recorded failures of the long pinned part serve
    // every element.
    TSelectorMatchMemo memo;
    size_t matched = 0;
    WalkTree(page.Root.get(), [&](THtNode* n) {
        matched += n->TagType == htIdent && MatchSelectorChain(static_cast<TStyledHTMLNode*>(n), chain, 0);
        return true;
    }, [](THtNode*) {});
    // The divs below the one kPins levels under .x.
    EXPECT_EQ(matched, kDepth - kPins);
}

TEST(SelectorMatchingCost, LongNotList)
{
    THtmlPage page = ParseStyled("<p id=p>x</p><p id=q class=z>y</p>");
    // 300000 copies of a, then .z, give a list of 300001 selectors.
    auto sections = ParseSections("p:not(" + Repeat("a", 300000, ",") + ",.z){x:1}");
    ASSERT_EQ(sections.size(), 1u);
    const TCSSSelector* chain = sections[0]->Selectors.Selector(0);
    EXPECT_EQ(chain->SNot.size(), 300001u);
    // p has no class z and is not an a element, so the negation holds for it; q fails on .z.
    EXPECT_TRUE(MatchSelectorChain(ElementById(page.Root.get(), u"p"), chain, 0));
    EXPECT_FALSE(MatchSelectorChain(ElementById(page.Root.get(), u"q"), chain, 0));
}

TEST(SelectorSpecificity, Weights)
{
    struct Case {
        const char* selector;
        uint32_t weight;
    } cases[] = {
        {"*", 0}, {"p", 1}, {"div p", 2}, {".a", 16}, {"div.a.b", 33}, {"#x", 256}, {"a:hover", 17},
        {"a[href][title]", 17}, {"ul li.x:first-child", 34}, {"#a #b", 512}, {"p::before", 17},
    };
    for (const Case& c : cases) {
        auto sections = ParseSections(std::string(c.selector) + "{x:1}");
        ASSERT_FALSE(sections.empty()) << c.selector;
        EXPECT_EQ(sections[0]->Selectors.Selector(0)->CalcWeight(), c.weight) << c.selector;
    }
}

// Collects the declarations of the sheets for element id and applies them
// the way the style does: per property, the last entry of the weight list wins.
std::string Winner(const THtmlPage& page, std::initializer_list<const TCSSStyleSheet*> sheets, UStringView id,
    UStringView property)
{
    // The first element in document order whose id attribute equals id is used.
    TStyledHTMLNode* e = nullptr;
    WalkTree(page.Root.get(), [&](THtNode* n) {
        if (!e && n->GetAttribute(u"id") == id)
            e = static_cast<TStyledHTMLNode*>(n);
        return true;
    }, [](THtNode*) {});
    if (!e)
        return "(no element)";
    TCSSWeightList wl;
    // Sheets add to one shared list in the order given.
    for (const TCSSStyleSheet* sheet : sheets)
        sheet->GetElementSelectors(e, wl, sheet->Main);
    std::string winner = "(none)";
    // Each matching entry overwrites the last one, so the answer is the entry for the property
    // nearest the list's end.
    for (int32_t i = 0; i < wl.Count(); ++i)
        if (wl.GetValue(i)->Name == property)
            winner = U8(wl.GetValue(i)->ValueText());
    return winner;
}

TEST(StyleSheetCascadeOrder, WeightsAndOrder)
{
    THtmlPage page = ParseStyled(R"(<div id=x class="a b">t</div><p id=y class=a></p><span id=z></span>)");
    TCSSStyleSheet sheet;
    sheet.Parse(u"#x { color: blue } div.a.b { color: green } .a { margin: 1px } .a { margin: 2px }"
                u"span { color: red !important } #z { color: blue } p { width: 5px } p.a { width: 6px }");
    // #x weighs 256 and div.a.b weighs 33, so the id's blue wins over green.
    EXPECT_EQ(Winner(page, {&sheet}, u"x", u"color"), "blue");
    EXPECT_EQ(Winner(page, {&sheet}, u"x", u"margin-top"), "2px") << "the later of equal weights";
    EXPECT_EQ(Winner(page, {&sheet}, u"z", u"color"), "red") << "!important beats an id";
    // p.a weighs 17 and p weighs 1, so 6px wins.
    EXPECT_EQ(Winner(page, {&sheet}, u"y", u"width"), "6px");

    TCSSStyleSheet defaults;
    defaults.Parse(u"span { color: red !important }", 0);
    TCSSStyleSheet document;
    document.Parse(u"#z { color: blue }");
    EXPECT_EQ(Winner(page, {&defaults, &document}, u"z", u"color"), "red")
        << "!important in the default sheet beats #x";
}

TEST(StyleSheetCascadeOrder, WeightListOrder)
{
    TCSSValue a, b, c;
    TCSSWeightList wl;
    // Entries sort by weight and, at equal weight, by the second argument: (1,9,b), (16,1,c),
    // (16,3,a), (important|1,2,b).
    wl.AddValue(16, 3, &a);
    wl.AddValue(1, 9, &b);
    wl.AddValue(16, 1, &c);
    wl.AddValue(kImportantWeight | 1, 2, &b);
    wl.AddValue(16, 3, &a); // the same declaration at the same weight: once
    ASSERT_EQ(wl.Count(), 4);
    EXPECT_EQ(wl.GetValue(0), &b);
    EXPECT_EQ(wl.GetValue(1), &c);
    EXPECT_EQ(wl.GetValue(2), &a);
    EXPECT_EQ(wl.GetValue(3), &b);
    EXPECT_EQ(wl.GetWeight(3), kImportantWeight | 1);
}

TEST(StyleSheetIndexes, MediaAndMerging)
{
    THtmlPage page = ParseStyled(R"(<p id=p>x</p>)");
    TCSSStyleSheet sheet;
    sheet.Parse(u"p { color: red } @media (max-width: 600px) { p { color: blue } }");
    EXPECT_TRUE(sheet.HasMediaSizeQueries);
    // At a width of 600 the query max-width: 600px holds, so the blue rule applies.
    sheet.TestMediaSets(cmScreen, 600, 0);
    EXPECT_EQ(Winner(page, {&sheet}, u"p", u"color"), "blue");
    // It returns true at 601, where the query stops holding, and false at 700, where the result is
    // the same as at 601.
    EXPECT_TRUE(sheet.TestMediaSets(cmScreen, 601, 0));
    EXPECT_EQ(Winner(page, {&sheet}, u"p", u"color"), "red");
    EXPECT_FALSE(sheet.TestMediaSets(cmScreen, 700, 0));

    TCSSStyleSheet own;
    // The second rule's color replaces the first one's in place of a new section, and margin-top
    // keeps its place ahead of it.
    own.Parse(u"*{color: red; margin-top: 1px}", 0xFF000000);
    own.Parse(u"*{color: blue}", 0xFF000000);
    EXPECT_EQ(own.SectionCount(), 1) << "rules * of one weight become one";
    EXPECT_EQ(U8(own.Sections(0)->AsInlineString()), "margin-top: 1px; color: blue;");
    EXPECT_EQ(Winner(page, {&own}, u"p", u"color"), "blue");
}

TEST(StyleSheetIndexes, PseudoElementsAndAssign)
{
    THtmlPage page = ParseStyled(R"(<p id=p class=note>x</p><p id=q>y</p>)");
    TCSSStyleSheet source;
    source.Parse(u".note::before { content: 'a' } p:after { content: 'b' } .note { color: red }");
    TCSSStyleSheet sheet;
    // The lookups below go through the sheet copied by Assign, not through source.
    sheet.Assign(source);
    TStyledHTMLNode* p = FindElement(page.Root.get(), u"p", u"p");
    TStyledHTMLNode* q = FindElement(page.Root.get(), u"p", u"q");
    TCSSPseudo pseudo = 0;
    // The bits are ORed in: p matches .note::before and p:after, while q matches only p:after.
    sheet.GetElementPseudoClasses(p, pseudo);
    EXPECT_EQ(pseudo, PseudoBit(pcBefore) | PseudoBit(pcAfter));
    pseudo = 0;
    sheet.GetElementPseudoClasses(q, pseudo);
    EXPECT_EQ(pseudo, PseudoBit(pcAfter));
    TCSSWeightList before;
    // Reading the Before index with the ::before bit gives only the content declaration of
    // .note::before, with its quotes written as double quotes.
    sheet.GetElementSelectors(p, before, sheet.Before, PseudoBit(pcBefore));
    ASSERT_EQ(before.Count(), 1);
    EXPECT_EQ(U8(before.GetValue(0)->ValueText()), "\"a\"");
    EXPECT_EQ(Winner(page, {&sheet}, u"p", u"color"), "red");
    EXPECT_EQ(sheet.GetAllClasses(), (std::vector<UString>{u"note"}));
}

} // namespace
