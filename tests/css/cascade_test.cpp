/*
 * Integration tests for the style cascade. Each test parses a page, collects its style sheets,
 * computes styles and reads the results back, as text through ComputedValueText or through element
 * fields. Later steps change classes, attributes, pseudo-classes or media and call CalcStyles
 * again to check the restyle. The cases cover inheritance, specificity, shorthands and units,
 * presentational attributes, counters, selector queries, linked sheets, opacity, deep trees and
 * the ancestor filter.
 */
#include <gtest/gtest.h>

#include "css/cascade.h"
#include "css/computed_value_text.h"
#include "css_test_helpers.h"
#include "markup/tree_walk.h"

using namespace qb;
using namespace qb::test;

namespace {

// A page with its styles computed; values are read by element id.
class StyledPage {
public:
    // Quirks mode and the filter switch are set before sheets are collected and styles computed.
    // Passing false for ancestorFilter gives the reference result that
    // TheAncestorFilterChangesNoResult compares against.
    explicit StyledPage(std::string_view html, bool quirks = false, bool ancestorFilter = true)
        : FPage(ParseStyled(html))
    {
        Root()->SetQuirksMode(quirks);
        FCascade.UseAncestorFilter = ancestorFilter;
        FCascade.CollectStyleSheets(Root());
        FCascade.CalcStyles(Root());
    }

    TStyledHTMLNode* Root() { return static_cast<TStyledHTMLNode*>(FPage.Root.get()); }
    TStyledHTMLNode* Element(UStringView id) { return ElementById(FPage.Root.get(), id); }
    // Throws rather than returning a null reference when the id is absent or the element has no
    // style, so a bad id fails with its name.
    const TBaseElementStyle& Style(UStringView id)
    {
        TStyledHTMLNode* e = Element(id);
        if (!e || !e->Style())
            throw std::runtime_error("no styled element " + U8(id));
        return *e->Style();
    }
    // Colours come back as rgb(r, g, b) or rgba text and lengths in px, converted to UTF-8 for
    // comparison.
    std::string Value(UStringView id, UStringView property) { return U8(ComputedValueText(Style(id), property)); }
    TCSSCascade& Cascade() { return FCascade; }

private:
    THtmlPage FPage;
    TCSSCascade FCascade;
};

struct ValueCase {
    const char16_t* id;
    const char16_t* property;
    const char* value;
};

// Each failing case reports its id and property, because one call checks many values.
void ExpectValues(StyledPage& page, std::initializer_list<ValueCase> cases)
{
    for (const ValueCase& c : cases)
        EXPECT_EQ(page.Value(c.id, c.property), c.value) << U8(c.id) << " " << U8(c.property);
}

TEST(Cascade, InheritanceAndInitialValues)
{
    StyledPage page(R"(<style>
        #outer { color: red; font-family: Georgia, serif; text-align: center; white-space: pre; margin-top: 5px;
                 background-color: yellow; list-style-type: square; visibility: hidden; border-collapse: collapse }
        #reset { color: inherit; margin-top: inherit; white-space: normal }
        </style>
        <div id=outer><span id=inner>x</span><p id=reset>y</p></div><div id=plain></div>)");
    // #reset inherits margin-top explicitly, so it copies outer's 5px although margins are not
    // inherited by default. plain gets initial and default-sheet values: a 16px font, whose line
    // height 19.2px is 1.2 × 16.
    ExpectValues(page, {
        {u"inner", u"color", "rgb(255, 0, 0)"},
        {u"inner", u"font-family", "Georgia"},
        {u"inner", u"text-align", "center"},
        {u"inner", u"white-space", "pre"},
        {u"inner", u"border-collapse", "collapse"},
        {u"inner", u"list-style-type", "square"},
        {u"inner", u"margin-top", "0px"},                  // not inherited
        {u"inner", u"background-color", "rgba(0, 0, 0, 0)"}, // not inherited
        {u"reset", u"color", "rgb(255, 0, 0)"},
        {u"reset", u"margin-top", "5px"},
        {u"reset", u"white-space", "normal"},
        {u"plain", u"color", "rgb(0, 0, 0)"},
        {u"plain", u"font-family", "Arial"},
        {u"plain", u"font-size", "16px"},
        {u"plain", u"line-height", "19.2px"},
        {u"plain", u"opacity", "1"},
        {u"plain", u"float", "none"},
        {u"plain", u"position", "static"},
        {u"plain", u"overflow-x", "visible"},
        {u"plain", u"vertical-align", "baseline"},
        {u"plain", u"width", "auto"},
        {u"plain", u"list-style-type", "none"},
    });
    EXPECT_EQ(page.Style(u"inner").Visibility(), cvVisible) << "visibility is not inherited eagerly";
    EXPECT_FALSE(page.Element(u"inner")->HasFlag(efVisible)) << "but a child of a hidden element is not shown";
}

TEST(Cascade, SpecificityOrderAndImportant)
{
    StyledPage page(R"(<style>
        #x { color: blue } div.a.b { color: green }
        .c { color: red } .c { color: purple }
        p { color: red !important } #y { color: blue }
        span { width: 10px !important }
        </style>
        <div id=x class="a b">t</div><div id=c class=c></div><p id=y></p>
        <span id=s style="width: 20px; color: navy" color=teal></span>
        <em id=e style="color: red" color=blue></em>)");
    // Expected winners: #x's id beats div.a.b; of two equal .c rules the later one, purple, wins;
    // p's !important beats #y's id. On em, the style attribute's red beats color=blue.
    ExpectValues(page, {
        {u"x", u"color", "rgb(0, 0, 255)"},
        {u"c", u"color", "rgb(128, 0, 128)"},
        {u"y", u"color", "rgb(255, 0, 0)"},
        {u"s", u"width", "10px"},              // !important in a sheet beats the style attribute
        {u"s", u"color", "rgb(0, 0, 128)"},    // the style attribute beats the presentational attribute
        {u"e", u"color", "rgb(255, 0, 0)"},
    });
}

TEST(Cascade, ShorthandsAndUnits)
{
    StyledPage page(R"(<style>
        #a { margin: 1px 2px 3px; padding: 1em; font: italic bold 20px/30px Georgia, serif }
        #b { font-size: 2em; line-height: 1.5; margin: 10% auto; padding: 2pt 0.5in }
        #c { font-size: medium; border: 2px solid red; line-height: normal }
        #d { font-size: 1rem; border-top: 3px dashed; border-style: none }
        #e { border-width: 0.3px; border-style: solid }
        #f { width: calc(100px - 2em); height: 50% }
        #g { border: 1px solid 303030; width: 1000000000000000000000000000000000000000px }
        </style>
        <div id=a><div id=b>x</div></div><div id=c></div><div id=d></div><div id=e></div><div id=f></div>
        <div id=g></div>)");
    // Worked values: three margin values copy right onto left (2px); padding 1em uses a's own
    // 20px; b's 2em of the inherited 20px is 40px, and line-height 1.5 gives 60px; 2pt is 2 × 96 /
    // 72 = 2.667px and 0.5in is 48px; medium is expected as 18px, with 1.2 × 18 = 21.6px;
    // calc(100px - 2em) is 100 − 32 = 68px. In g, 303030 without # is accepted as a colour and the
    // oversized width falls to 0px.
    ExpectValues(page, {
        {u"a", u"margin-top", "1px"}, {u"a", u"margin-right", "2px"}, {u"a", u"margin-bottom", "3px"},
        {u"a", u"margin-left", "2px"}, {u"a", u"padding-left", "20px"}, {u"a", u"font-style", "italic"},
        {u"a", u"font-weight", "700"}, {u"a", u"font-size", "20px"}, {u"a", u"line-height", "30px"},
        {u"a", u"font-family", "Georgia"},
        {u"b", u"font-size", "40px"}, {u"b", u"line-height", "60px"}, {u"b", u"margin-top", "10%"},
        {u"b", u"margin-right", "auto"}, {u"b", u"padding-top", "2.667px"}, {u"b", u"padding-right", "48px"},
        {u"b", u"font-style", "italic"}, // inherited from a
        {u"c", u"font-size", "18px"}, {u"c", u"line-height", "21.6px"}, {u"c", u"border-top-width", "2px"},
        {u"c", u"border-left-style", "solid"}, {u"c", u"border-right-color", "rgb(255, 0, 0)"},
        {u"d", u"font-size", "16px"}, {u"d", u"border-top-width", "0px"},
        {u"e", u"border-bottom-width", "0.3px"},
        {u"f", u"width", "68px"}, {u"f", u"height", "50%"},
        {u"g", u"border-left-width", "1px"}, {u"g", u"border-right-width", "1px"},
        {u"g", u"border-top-color", "rgb(48, 48, 48)"}, {u"g", u"width", "0px"},
    });
    TStyledHTMLNode* e = page.Element(u"e");
    EXPECT_EQ(e->BorderTop, 1) << "a border up to half a pixel is drawn one pixel wide";
    TStyledHTMLNode* c = page.Element(u"c");
    EXPECT_EQ(c->BorderLeft, 2);
    // PaddingTop holds whole pixels: 1em of a's 20px font.
    EXPECT_EQ(page.Element(u"a")->PaddingTop, 20);
    EXPECT_EQ(page.Element(u"b")->MarginLeft, 0) << "percentage margins wait for layout";
}

TEST(Cascade, NumericFontWeights)
{
    // Numbers round to the weights a font offers; a fraction changes nothing,
    // so the weight inherited from the bold parent stays.
    StyledPage page(R"(<div style="font-weight: bold">
        <p id=w100 style="font-weight: 100">a</p><p id=w300 style="font-weight: 300">a</p>
        <p id=w400 style="font-weight: 400">a</p><p id=w600 style="font-weight: 600">a</p>
        <p id=w650 style="font-weight: 650">a</p><p id=frac style="font-weight: 450.5">a</p>
        <p id=f300 style="font: 300 12px Arial">a</p><p id=f700 style="font: italic 700 12px Arial">a</p></div>
        <p id=w900 style="font-weight: 900">a</p>)");
    // The test expects 100 → 200, 600 → 400, 650 → 700 and 900 → 700. The value 450.5 is ignored,
    // so frac keeps the 700 inherited from the bold div.
    ExpectValues(page, {
        {u"w100", u"font-weight", "200"}, {u"w300", u"font-weight", "300"}, {u"w400", u"font-weight", "400"},
        {u"w600", u"font-weight", "400"}, {u"w650", u"font-weight", "700"}, {u"frac", u"font-weight", "700"},
        {u"f300", u"font-weight", "300"}, {u"f700", u"font-weight", "700"}, {u"w900", u"font-weight", "700"},
    });
}

TEST(Cascade, RemOnTheRootElement)
{
    // The root's own rem is 13 px; the other elements' rem is the root's size,
    // applied once however often the style is bound.
    struct Case {
        const char* rootSize;
        const char* root;
        const char* child;
    } cases[] = {
        {"1rem", "13px", "13px"},
        {"2rem", "26px", "26px"},
        {"20px", "20px", "20px"},
    };
    // Each case builds a fresh page. The second CalcStyles checks that the root's rem is not
    // compounded: 2rem stays 26px rather than growing to 52px.
    for (const Case& c : cases) {
        StyledPage page(std::string("<html id=h style=\"font-size: ") + c.rootSize
            + "\"><body><div><p id=c style=\"font-size: 1rem\">x</p></div></body></html>");
        EXPECT_EQ(page.Value(u"h", u"font-size"), c.root) << c.rootSize;
        EXPECT_EQ(page.Value(u"c", u"font-size"), c.child) << c.rootSize;
        page.Cascade().CalcStyles(page.Root());
        EXPECT_EQ(page.Value(u"h", u"font-size"), c.root) << c.rootSize << ", styled again";
    }
}

TEST(Cascade, BorderStyleTokensBySide)
{
    StyledPage page(R"(<div id=a style="border-style: solid dashed dotted; border-width: 1px"></div>
        <div id=b style="border: none"></div><table><tr><td id=c style="border-width: 2px">x</td></tr></table>)");
    const TBaseElementStyle& a = page.Style(u"a");
    // With three values the order is top, left-and-right, bottom, so the left side copies the
    // right's dashed.
    EXPECT_EQ(a.BorderSideStyle(bsdTop), lsSolid);
    EXPECT_EQ(a.BorderSideStyle(bsdRight), lsDashed);
    EXPECT_EQ(a.BorderSideStyle(bsdBottom), lsDotted);
    EXPECT_EQ(a.BorderSideStyle(bsdLeft), lsDashed);
    for (TBoxSide side : {bsdTop, bsdRight, bsdBottom, bsdLeft})
        EXPECT_EQ(page.Style(u"b").BorderWidthPx(side), 0);
}

TEST(Cascade, PresentationalAttributes)
{
    StyledPage page(R"(<body leftmargin=0 text=red><font id=f1 size="+1">a</font><font id=f7 size=7>b</font>
        <font id=f0 size=0>c</font><font id=f12 size=12>d</font><font id=fpt size=14pt>e</font>
        <table id=t align=left><tr><td id=td align=center valign=top bgcolor="#00ff00" nowrap>x</td></tr></table>
        <div id=d leftmargin=5 width=120 height="50%" dir=RTL>q</div><p id=p face=Verdana>r</p></body>)");
    // Expected font sizes: +1 gives 18px, 7 gives 48px, 0 gives 10px, and 12 and 14pt come out as
    // 12px and 14px. A cell's align=center shows as the keyword xcenter, not center.
    ExpectValues(page, {
        {u"f1", u"font-size", "18px"}, {u"f7", u"font-size", "48px"}, {u"f0", u"font-size", "10px"},
        {u"f12", u"font-size", "12px"}, {u"fpt", u"font-size", "14px"},
        {u"td", u"text-align", "xcenter"}, {u"td", u"vertical-align", "top"},
        {u"td", u"background-color", "rgb(0, 255, 0)"}, {u"td", u"white-space", "nowrap"},
        {u"t", u"text-align", "left"}, {u"t", u"float", "left"},
        {u"d", u"margin-left", "0px"}, {u"d", u"width", "120px"}, {u"d", u"height", "50%"},
        {u"d", u"direction", "rtl"}, {u"p", u"font-family", "Verdana"},
        {u"f1", u"color", "rgb(255, 0, 0)"},
    });
    TStyledHTMLNode* body = page.Root()->FindNode(u"body") ? static_cast<TStyledHTMLNode*>(page.Root()->FindNode(u"body")) : nullptr;
    ASSERT_NE(body, nullptr);
    // body has no id, so it is found by tag and its style is read directly.
    EXPECT_EQ(U8(ComputedValueText(*body->Style(), u"margin-left")), "0px");
}

TEST(Cascade, ClassesAndCounters)
{
    THtmlPage page = ParseStyled(R"(<p id=p class="A  b">x</p><p id=q class=xy>y</p><p id=r class="y x">z</p>)");
    auto* p = FindElement(page.Root.get(), u"p", u"p");
    // "A  b" splits on whitespace into the lower-cased classes a and b, so a lookup with the
    // upper-case name misses.
    ASSERT_EQ(p->ClassHashes().size(), 2u);
    EXPECT_EQ(U8(p->ClassHashes()[0].s), "a");
    EXPECT_EQ(U8(p->ClassHashes()[1].s), "b");
    EXPECT_FALSE(p->HasClass(u"A"));
    EXPECT_TRUE(p->HasClass(u"a"));
    auto* q = FindElement(page.Root.get(), u"p", u"q");
    // xy is a different class, so x is appended to the attribute text.
    q->AddClass(u"x");
    EXPECT_EQ(U8(q->GetAttribute(u"class")), "xy x");
    EXPECT_TRUE(q->HasClass(u"x"));
    auto* r = FindElement(page.Root.get(), u"p", u"r");
    // r already has x, so AddClass leaves the attribute as it was.
    r->AddClass(u"x");
    EXPECT_EQ(U8(r->GetAttribute(u"class")), "y x");
    r->RemoveClass(u"y");
    EXPECT_EQ(U8(r->GetAttribute(u"class")), "x");
    // Removing a class that is absent changes nothing.
    r->RemoveClass(u"none");
    EXPECT_EQ(U8(r->GetAttribute(u"class")), "x");

    // 1994 is M + CM + XC + IV. Zero has no Roman form and gives an empty string.
    EXPECT_EQ(U8(TStyledHTMLNode::FormatCounter(lstUpperRoman, 1994)), "MCMXCIV");
    EXPECT_EQ(U8(TStyledHTMLNode::FormatCounter(lstLowerRoman, 4)), "iv");
    EXPECT_EQ(U8(TStyledHTMLNode::FormatCounter(lstLowerAlpha, 3)), "c");
    EXPECT_EQ(U8(TStyledHTMLNode::FormatCounter(lstUpperLatin, 2)), "B");
    EXPECT_EQ(U8(TStyledHTMLNode::FormatCounter(lstDecimal, 12)), "12");
    EXPECT_EQ(U8(TStyledHTMLNode::FormatCounter(lstUpperRoman, 0)), "");

    StyledPage counted(R"(<style>ol { counter-reset: item 5 } li { counter-increment: item }
        li.x { counter-increment: item } em { counter-increment: orphan }</style>
        <ol id=o><li>a</li><li class=x>b</li><li>c</li></ol><em id=e>x</em>)");
    // counter-reset sets item to 5 on the ol, and three items bring it to 8. orphan was never
    // reset, so FindCounter finds no counter for it.
    int32_t value = 0;
    ASSERT_TRUE(counted.Element(u"o")->FindCounter(u"item", value));
    EXPECT_EQ(value, 8) << "each item counts once, whatever number of rules increments it";
    EXPECT_FALSE(counted.Element(u"e")->FindCounter(u"orphan", value));
}

TEST(Cascade, HoverRestylesWhatItAffects)
{
    StyledPage page(R"(<style>a:hover { color: red } a:hover + b { color: green } a:hover i { text-decoration: underline }
        a:active { display: block }</style>
        <p><a id=a href=x>l<i id=i>k</i></a><b id=b>n</b></p><p id=other>o</p>)");
    EXPECT_EQ(page.Value(u"a", u"color"), "rgb(0, 0, 255)") << ":link from the default sheet";
    // SetPseudoClass returns whether the state changed: true the first time, false when hover is
    // already on.
    EXPECT_TRUE(page.Cascade().SetPseudoClass(page.Element(u"a"), pcHover, true));
    EXPECT_FALSE(page.Cascade().SetPseudoClass(page.Element(u"a"), pcHover, true));
    bool recalc = false;
    EXPECT_TRUE(page.Cascade().CalcStyles(page.Root(), &recalc));
    EXPECT_FALSE(recalc) << "a colour change needs a repaint only";
    EXPECT_EQ(page.Value(u"a", u"color"), "rgb(255, 0, 0)");
    EXPECT_EQ(page.Value(u"b", u"color"), "rgb(0, 128, 0)");
    EXPECT_EQ(page.Value(u"i", u"text-decoration-line"), "underline");
    page.Cascade().SetPseudoClass(page.Element(u"a"), pcHover, false);
    page.Cascade().CalcStyles(page.Root(), &recalc);
    EXPECT_FALSE(recalc);
    EXPECT_EQ(page.Value(u"a", u"color"), "rgb(0, 0, 255)");
    EXPECT_EQ(page.Value(u"b", u"color"), "rgb(0, 0, 0)");
    EXPECT_EQ(page.Value(u"i", u"text-decoration-line"), "underline") << "from the link around it";
    page.Cascade().SetPseudoClass(page.Element(u"a"), pcActive, true);
    page.Cascade().CalcStyles(page.Root(), &recalc);
    EXPECT_TRUE(recalc) << "a change of display needs a new layout";
    EXPECT_EQ(page.Value(u"a", u"display"), "block");
}

TEST(Cascade, ClassAndAttributeChangesRestyle)
{
    StyledPage page(R"(<style>.x + p { color: red } .x { margin-top: 4px } [data-on] { color: blue }</style>
        <div id=d>a</div><p id=p>b</p><i id=i>c</i><b id=b>d</b>)");
    EXPECT_EQ(page.Value(u"p", u"color"), "rgb(0, 0, 0)");
    // Three kinds of change go into one CalcStyles: a class that a sibling rule (.x + p) depends
    // on, a new attribute matched by [data-on], and a style attribute. No element is marked for
    // restyle by hand.
    page.Element(u"d")->AddClass(u"x");
    page.Element(u"b")->SetAttribute(u"data-on", u"1");
    page.Element(u"i")->SetAttribute(u"style", u"margin-left: 3px");
    page.Cascade().CalcStyles(page.Root());
    EXPECT_EQ(page.Value(u"d", u"margin-top"), "4px");
    EXPECT_EQ(page.Value(u"p", u"color"), "rgb(255, 0, 0)");
    EXPECT_EQ(page.Value(u"b", u"color"), "rgb(0, 0, 255)");
    EXPECT_EQ(page.Value(u"i", u"margin-left"), "3px");
    // Removing the class must also restyle the sibling p, not only d.
    page.Element(u"d")->RemoveClass(u"x");
    page.Cascade().CalcStyles(page.Root());
    EXPECT_EQ(page.Value(u"p", u"color"), "rgb(0, 0, 0)");
}

TEST(Cascade, StructuralPseudoClassesAndMedia)
{
    StyledPage page(R"(<style>li:first-child { color: red } li:last-child { color: blue } p:empty { color: green }
        span:only-child { color: teal } @media (max-width: 600px) { #m { color: red } }</style>
        <ul><li id=l1>a</li><li id=l2>b</li><li id=l3>c</li></ul><p id=p></p><div><span id=s>x</span></div>
        <div id=m>m</div>)");
    ExpectValues(page, {
        {u"l1", u"color", "rgb(255, 0, 0)"}, {u"l2", u"color", "rgb(0, 0, 0)"}, {u"l3", u"color", "rgb(0, 0, 255)"},
        {u"p", u"color", "rgb(0, 128, 0)"}, {u"s", u"color", "rgb(0, 128, 128)"}, {u"m", u"color", "rgb(0, 0, 0)"},
    });
    // SetMedia returns true here, and at width 600 the max-width: 600px block matches. The colour
    // changes only after the next CalcStyles.
    EXPECT_TRUE(page.Cascade().SetMedia(page.Root(), cmScreen, 600));
    page.Cascade().CalcStyles(page.Root());
    EXPECT_EQ(page.Value(u"m", u"color"), "rgb(255, 0, 0)");
}

TEST(Cascade, UnknownKeywordsKeepThePreviousValue)
{
    StyledPage page(R"(<style>#a { display: block } #a { display: sideways } #b { float: left; float: upwards }</style>
        <span id=a>x</span><span id=b>y</span>)");
    // Across rules, the unknown display keyword leaves the earlier rule's block in place. Within
    // one rule the later float declaration replaces the earlier one, so float ends at its initial
    // none.
    EXPECT_EQ(page.Value(u"a", u"display"), "block");
    EXPECT_EQ(page.Value(u"b", u"float"), "none") << "the later declaration of a rule replaces the earlier one";
}

TEST(Cascade, OwnSheetsAreSharedAndEditable)
{
    StyledPage page(R"(<p id=a style="color: red">x</p><p id=b style="color: red">y</p>)");
    TStyledHTMLNode* a = page.Element(u"a");
    TStyledHTMLNode* b = page.Element(u"b");
    ASSERT_NE(a->SelfStyleSheet(), nullptr);
    // Elements with the same style attribute text share one sheet object. AddCSS then gives a a
    // sheet of its own and leaves b's untouched.
    EXPECT_EQ(a->SelfStyleSheet(), b->SelfStyleSheet());
    a->AddCSS(u"color: blue; margin-top: 3px", true);
    EXPECT_NE(a->SelfStyleSheet(), b->SelfStyleSheet());
    EXPECT_EQ(U8(a->GetAttribute(u"style")), "color: blue; margin-top: 3px;");
    page.Cascade().CalcStyles(page.Root());
    EXPECT_EQ(page.Value(u"a", u"color"), "rgb(0, 0, 255)");
    EXPECT_EQ(page.Value(u"b", u"color"), "rgb(255, 0, 0)");
    // ClearCSS drops only color. The margin-top added earlier stays, and the colour falls back to
    // the default black.
    a->ClearCSS(u"color", true);
    page.Cascade().CalcStyles(page.Root());
    EXPECT_EQ(page.Value(u"a", u"color"), "rgb(0, 0, 0)");
    EXPECT_EQ(page.Value(u"a", u"margin-top"), "3px");
}

TEST(Cascade, QueriesBySelector)
{
    StyledPage page(R"(<div id=top><p id=p1 class=x>a</p><section><p id=p2>b</p></section></div>)");
    // With true, only the first match in document order is returned: p1.
    std::unique_ptr<THtNodeList> first(page.Root()->GetJQueryList(u"p", true));
    ASSERT_EQ(first->Count(), 1);
    EXPECT_EQ(U8(first->GetNode(0)->GetAttribute(u"id")), "p1");
    // p1 matches both div p and .x, and p2 matches div p, yet the count is 2 because each node
    // appears once.
    std::unique_ptr<THtNodeList> all(page.Root()->GetJQueryList(u"div p, .x", false));
    EXPECT_EQ(all->Count(), 2);
    // A selector that cannot be parsed yields an empty list rather than throwing.
    std::unique_ptr<THtNodeList> none(page.Root()->GetJQueryList(u"}{", false));
    EXPECT_EQ(none->Count(), 0);
    int visited = 0;
    // Setting more to false after the first node stops the walk.
    page.Root()->JQuery(u"p", [&](TStyledHTMLNode*, bool& more) {
        ++visited;
        more = false;
    });
    EXPECT_EQ(visited, 1);
}

TEST(Cascade, LinkedSheetsImportsAndQuirks)
{
    THtmlPage page = ParseStyled(R"(<link rel=stylesheet href="css/a.css"><link rel="alternate stylesheet" href=x.css>
        <link rel=stylesheet media=print href=p.css><table><tr><td><p id=p>x</p></td></tr></table>)");
    std::vector<std::string> asked;
    TCSSCascade cascade;
    cascade.BaseURL = u"http://example.com/index.html";
    // The callback receives URLs already resolved against BaseURL: the relative b.css inside
    // css/a.css is asked for as /css/b.css. Returning false means the sheet was not found.
    cascade.OnGetURL = [&](UStringView url, UString& text) {
        asked.push_back(U8(url));
        if (url == u"http://example.com/css/a.css")
            text = u"@import url(b.css); p { color: red }";
        else if (url == u"http://example.com/css/b.css")
            text = u"@import url(b.css); p { padding-top: 2px }"; // imports itself: fetched a bounded number of times
        else
            return false;
        return true;
    };
    auto* root = static_cast<TStyledHTMLNode*>(page.Root.get());
    cascade.CollectStyleSheets(root);
    cascade.CalcStyles(root);
    // b.css imports itself, so only an upper bound of 20 fetches is checked, not an exact count.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], "http://example.com/css/a.css");
    EXPECT_EQ(asked[1], "http://example.com/css/b.css");
    EXPECT_LE(asked.size(), 20u);
    for (const std::string& url : asked) {
        EXPECT_EQ(url.find("x.css"), std::string::npos) << "an alternate sheet is not loaded";
        EXPECT_EQ(url.find("p.css"), std::string::npos) << "a print sheet is not loaded on screen";
    }
    const TBaseElementStyle& p = *FindElement(root, u"p", u"p")->Style();
    // Opaque red from a.css, with the alpha in the top byte.
    EXPECT_EQ(p.TextColor(), 0xFFFF0000u);
    EXPECT_EQ(U8(ComputedValueText(p, u"padding-top")), "2px");
    // The page has no document type, so it is in quirks mode and the compatibility sheet applies.
    EXPECT_EQ(U8(ComputedValueText(p, u"margin-top")), "0px") << "the compatibility sheet in quirks mode";
}

TEST(Cascade, EffectiveOpacityMultipliesDownTheTree)
{
    StyledPage page(R"(<div id=d style="opacity: .5"><p id=p style="opacity: .5">x</p><i id=i>y</i></div>)");
    // p is 0.5 × 0.5 = 0.25, while i has no opacity of its own and gets 1 × 0.5.
    EXPECT_FLOAT_EQ(page.Style(u"d").CalculatedOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(page.Style(u"p").CalculatedOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(page.Style(u"i").CalculatedOpacity(), 0.5f);
    // A style that is reset, as every cascade does first, stays opaque
    // until its opacity is computed: a new style and a reset one agree.
    TBaseElementStyle style;
    EXPECT_FLOAT_EQ(style.CalculatedOpacity(), 1);
    style.Reset();
    EXPECT_FLOAT_EQ(style.CalculatedOpacity(), 1);
}

TEST(Cascade, TheDocumentTypeDecidesQuirksMode)
{
    struct Case {
        const char* declaration;
        bool quirks;
    } cases[] = {
        {"<!DOCTYPE html>", false},
        {"<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false},
        {"", true},
        {"<!ELEMENT p ANY>", true}, // a declaration that is no document type
    };
    for (const Case& c : cases) {
        // The same table is parsed under each declaration, so only the declaration decides the
        // mode.
        THtmlPage page = ParseStyled(std::string(c.declaration) + "<table><tr><td><p id=p>x</p></td></tr></table>");
        auto* root = static_cast<TStyledHTMLNode*>(page.Root.get());
        TStyledHTMLNode* p = FindElement(root, u"p", u"p");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(page.QuirksMode(), c.quirks) << c.declaration;
        EXPECT_EQ(p->QuirksMode(), c.quirks) << c.declaration << ": every node reads the root's mode";
        TCSSCascade cascade;
        cascade.CollectStyleSheets(root);
        cascade.CalcStyles(root);
        // Only the compatibility sheet of quirks mode takes the margin off a
        // paragraph that starts a table cell.
        EXPECT_EQ(U8(ComputedValueText(*p->Style(), u"margin-top")) == "0px", c.quirks) << c.declaration;
    }
}

TEST(Cascade, InnerTextFollowsTheStyle)
{
    StyledPage page(R"(<div id=d>a<span style="display:none">hidden</span>b<ol start=3><li>x</li><li>y</li></ol>)"
                    R"(<ul><li>z</li></ul><ol style="list-style-type: upper-roman"><li>w</li></ol></div>)");
    // Expected text: display:none content is left out, the text on either side joins as "ab", and
    // list items follow their style on new \r\n lines: start=3 counts from 3, ul items get "*" and
    // upper-roman gives "I.".
    UString text = page.Element(u"d")->InnerText();
    EXPECT_EQ(U8(text).find("hidden"), std::string::npos) << U8(text);
    EXPECT_NE(U8(text).find("ab"), std::string::npos) << U8(text);
    EXPECT_NE(U8(text).find("\r\n3. x\r\n4. y"), std::string::npos) << U8(text);
    EXPECT_NE(U8(text).find("\r\n* z"), std::string::npos) << U8(text);
    EXPECT_NE(U8(text).find("\r\nI. w"), std::string::npos) << U8(text);
}

TEST(Cascade, SavedValuesAndTheChangeTest)
{
    StyledPage page(R"(<p id=p style="color: #123457; width: 10px; z-index: 2">x</p>)");
    TBaseElementStyle& style = *page.Element(u"p")->Style();
    // The snapshot that StyleChanged and the GetLast calls compare against.
    style.SaveLastProps();
    EXPECT_EQ(style.GetLastColorProp(cspColor, false), 0xFF123457u) << "colours are saved exactly";
    float z = 0;
    ASSERT_TRUE(style.GetLastNumberProp(cspZIndex, z, false));
    EXPECT_EQ(z, 2);
    // The out flags separate repaint, for a paint-only difference such as colour, from recalc, for
    // a difference that needs layout such as width.
    bool recalc = false, repaint = false;
    EXPECT_FALSE(style.StyleChanged(recalc, repaint));
    EXPECT_FALSE(recalc || repaint);
    // Overwrites the saved value, so a change is faked without touching the element.
    style.SetLastPropValue(u"color", 5);
    EXPECT_TRUE(style.StyleChanged(recalc, repaint));
    EXPECT_TRUE(repaint);
    EXPECT_FALSE(recalc);
    style.SetLastPropValue(u"width", 11);
    EXPECT_TRUE(style.StyleChanged(recalc, repaint));
    EXPECT_TRUE(recalc) << "width needs a new layout";
    // Nothing is saved after DropLastProps, so GetLastColorProp falls back to the default text
    // colour.
    style.DropLastProps();
    EXPECT_EQ(style.GetLastColorProp(cspColor, false), 0xFF000000u) << "nothing saved: the default text colour";
}

TEST(Cascade, DeepTreesDoNotExhaustTheStack)
{
    std::string html;
    // The 20000 divs are never closed, so they nest, and both rules must reach through that many
    // ancestors. The style sheet comes after the tree.
    for (int i = 0; i < 20000; ++i)
        html += "<div class=d>";
    html += "<p id=deep>x</p>";
    StyledPage page(html + "<style>.d p { color: red } .d .d .d > p { margin: 1px }</style>");
    EXPECT_EQ(page.Value(u"deep", u"color"), "rgb(255, 0, 0)");
}

// Every element's colour and margin, as "id:color/margin" lines.
std::string AllValues(StyledPage& page)
{
    std::string out;
    // Only the first callback collects, so the lines come out in tree order. The second callback
    // does nothing.
    WalkTree(page.Root(), [&](THtNode* n) {
        auto* e = static_cast<TStyledHTMLNode*>(n);
        if (e->IsElement() && e->Style())
            out += U8(e->GetAttribute(u"id")) + ":" + page.Value(e->GetAttribute(u"id"), u"color") + "/"
                + U8(ComputedValueText(*e->Style(), u"margin-top")) + "\n";
        return true;
    }, [](THtNode*) {});
    return out;
}

TEST(Cascade, TheAncestorFilterChangesNoResult)
{
    // Rules whose ancestors are there and rules whose ancestors are not, by
    // tag, id and class, behind every combinator; siblings of ancestors are
    // no ancestors.
    std::string sheet = R"(<style>
        .a .b p { color: red } #top .b > p { margin-top: 1px } div.a span { color: blue }
        .missing p { color: green } #nobody .b p { margin-top: 9px } section p { color: gray }
        .s + div p { color: olive } .s ~ div span { margin-top: 2px } .a > .s + .b em { color: navy }
        .B p { color: purple } ul li > p { margin-top: 3px } #top > .b > p ~ p { color: teal }
        .x.y p { color: maroon } .a p:first-child { margin-top: 4px } p .a { color: lime }
        </style>)";
    // Enough rules with ancestors for the cascade to keep the filter.
    sheet += "<style>";
    // kMinFilteredChains pad rules bring the count up to where the cascade keeps the filter. With
    // fewer, the filtered page might not filter at all and the comparison would prove nothing.
    for (int i = 0; i < TCSSCascade::kMinFilteredChains; ++i)
        sheet += ".pad" + std::to_string(i) + " p { color: red }";
    sheet += "</style>";
    std::string html = R"(<div id=top class=a><p id=s0 class=s>s</p><div id=b1 class="b x y"><p id=p1>1</p>
        <p id=p2><span id=sp1>x</span><em id=em1>e</em></p></div></div>
        <ul><li id=li><p id=p3>3</p></li></ul><div class=b><p id=p4>4</p></div>)";
    // The same markup is styled with the filter on and off. Any rule that the filter wrongly drops
    // or keeps changes a line of AllValues.
    StyledPage filtered(sheet + html);
    StyledPage plain(sheet + html, false, false);
    std::string values = AllValues(filtered);
    EXPECT_EQ(values, AllValues(plain));
    // Expected results: p1 gets maroon from .x.y p, which ties .a .b p on specificity and comes
    // later, plus 1px from #top .b > p. p2 gets teal from #top > .b > p ~ p. p3 gets only 3px from
    // ul li > p. p4 gets purple because .B matches class b.
    EXPECT_NE(values.find("p1:rgb(128, 0, 0)/1px"), std::string::npos) << values;
    EXPECT_NE(values.find("em1:rgb(0, 0, 128)/"), std::string::npos) << values;
    EXPECT_NE(values.find("p3:rgb(0, 0, 0)/3px"), std::string::npos) << values;
    EXPECT_NE(values.find("p2:rgb(0, 128, 128)/1px"), std::string::npos) << values;
    EXPECT_NE(values.find("p4:rgb(128, 0, 128)/"), std::string::npos) << values;
}

TEST(Cascade, ManyRulesNamingAbsentAncestors)
{
    // 30,000 rules ".cN p" over 1,000 paragraphs under 100 divs once took
    // seconds; the filter drops them without walking up.
    std::string css = "<style>";
    // The divs are never closed, so all 1000 paragraphs sit inside div 50 with class c77. Every
    // one gets red, and .c77 p gives each margin-top 7px.
    for (int i = 0; i < 30000; ++i)
        css += ".c" + std::to_string(i) + " p { color: red }";
    css += ".c77 p { margin-top: 7px }</style>";
    std::string html;
    for (int i = 0; i < 100; ++i)
        html += i == 50 ? "<div class=c77>" : "<div>";
    for (int i = 0; i < 1000; ++i)
        html += "<p id=p" + std::to_string(i) + ">x</p>";
    StyledPage page(css + html);
    EXPECT_EQ(page.Value(u"p999", u"color"), "rgb(255, 0, 0)");
    EXPECT_EQ(page.Value(u"p0", u"margin-top"), "7px");
}

} // namespace

namespace {

TEST(StyledNode, GeneratedContentBelongsToItsElement)
{
    auto element = std::make_unique<TStyledHTMLNode>();
    element->SetBefore(std::make_unique<TStyledHTMLNode>());
    element->SetAfter(std::make_unique<TStyledHTMLNode>());
    EXPECT_EQ(element->Before()->Parent(), element.get());
    EXPECT_EQ(element->Count(), 0); // not among the children
    // Flags set downwards reach the pseudo-elements.
    element->SetFlag(efDrawn, true, nullptr, true, false);
    EXPECT_TRUE(element->Before()->HasFlag(efDrawn));
    EXPECT_TRUE(element->After()->HasFlag(efDrawn));
    // A replaced pseudo-element and the last ones are freed by the element
    // (the leak checker of the test build sees any that is not).
    element->SetBefore(std::make_unique<TStyledHTMLNode>());
    EXPECT_FALSE(element->Before()->HasFlag(efDrawn));
    element->SetAfter(nullptr);
    EXPECT_EQ(element->After(), nullptr);
}

} // namespace
