// The element tree: classes by tag, document-order keys and tree editing,
// deep pages.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/layout_test_support.h"
#include "layout/text_element.h"
#include "markup/tree_walk.h"

namespace qb::test {
namespace {

// An element subclass that only reports its own node class, so typeid shows whether the parser
// built it from a registered tag.
class TMarkedElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return &NewNodeOf<TMarkedElement>; }
};

// Collects the nodes in the order the walk enters them. The enter callback returns true so that
// every subtree is entered, and the leave callback does nothing. Each node is cast to TElement.
std::vector<TElement*> InOrder(THtDocument& Doc)
{
    std::vector<TElement*> all;
    WalkTree(&Doc, [&](THtNode* n) {
        all.push_back(static_cast<TElement*>(n));
        return true;
    }, [](THtNode*) {});
    return all;
}

// Stops at the first neighbouring pair in document order whose Index keys do not strictly
// increase, and names the later node's position.
void ExpectKeysIncrease(THtDocument& Doc)
{
    std::vector<TElement*> all = InOrder(Doc);
    for (size_t i = 1; i < all.size(); ++i)
        ASSERT_LT(all[i - 1]->Index, all[i]->Index) << "at node " << i;
}

// The tags are registered only while the page is parsed and are unregistered before the checks.
// Lookups then return the plain element class again. SECTION in capitals still gets the registered
// class. Text and br become text elements, and an empty tag looks up the text element class.
TEST(ElementClasses, TheParserMakesTheRegisteredClasses)
{
    RegisterLayoutElementClass(u"x-marked", &NewNodeOf<TMarkedElement>);
    RegisterLayoutElementClass(u"section", &NewNodeOf<TMarkedElement>);
    auto doc = LayoutPage(u"<p id=p>a<br id=br>b</p><x-marked id=m></x-marked><SECTION id=s></SECTION>");
    UnregisterLayoutElementClass(u"x-marked");
    UnregisterLayoutElementClass(u"section");
    TElement* p = ById(*doc, u"p");
    EXPECT_EQ(typeid(*p), typeid(TElement));
    EXPECT_NE(dynamic_cast<TTextElement*>(p->Child(0)), nullptr);
    EXPECT_NE(dynamic_cast<TTextElement*>(ById(*doc, u"br")), nullptr);
    EXPECT_TRUE(ById(*doc, u"br")->IsLineBreak());
    EXPECT_EQ(typeid(*ById(*doc, u"m")), typeid(TMarkedElement));
    EXPECT_EQ(typeid(*ById(*doc, u"s")), typeid(TMarkedElement));
    EXPECT_EQ(GetLayoutElementClass(u"section"), TElement::Class());
    EXPECT_EQ(GetLayoutElementClass(u"x-marked"), TElement::Class());
    EXPECT_EQ(GetLayoutElementClass(u""), TTextElement::Class());
}

TEST(DocumentOrder, KeysFollowTheParsedOrder)
{
    auto doc = LayoutPage(u"<div><p>a<b>b</b></p><p>c</p></div><div>d</div>");
    ExpectKeysIncrease(*doc);
}

TEST(DocumentOrder, ManyInsertionsAtOnePlaceRenumber)
{
    // Halving the gap between two keys runs out after about 13 insertions;
    // the keys are renumbered instead of shared.
    auto doc = LayoutPage(u"<div id=d><p id=a>a</p><p id=z>z</p></div>");
    TElement* d = ById(*doc, u"d");
    TElement* a = ById(*doc, u"a");
    // Every span goes right after a, between a and the span inserted before it, so the gap at that
    // place keeps shrinking. The keys are checked after each insertion.
    for (int i = 0; i < 40; ++i) {
        // Calling the class makes a new element with no parent, which InsertAfter then takes into
        // d.
        auto* e = static_cast<TElement*>(TElement::Class()());
        e->SetTag(u"span");
        d->InsertAfter(a, e);
        ExpectKeysIncrease(*doc);
    }
    // After the crowding, an element put before the first child and one appended at the end must
    // still get keys below and above all the others.
    auto* before = static_cast<TElement*>(TElement::Class()());
    before->SetTag(u"i");
    d->InsertBefore(a, before);
    auto* last = static_cast<TElement*>(TElement::Class()());
    last->SetTag(u"em");
    d->Add(last);
    ExpectKeysIncrease(*doc);
    EXPECT_EQ(d->Child(0), before);
    EXPECT_EQ(d->Child(d->Count() - 1), last);
    EXPECT_LT(TElement::CompareOrder(before, last), 0);
}

// p#b moves with its text and its i child from the second div into the first. The moved subtree
// needs fresh keys that fit its new place, and the test expects b to be d's first child
// afterwards.
TEST(DocumentOrder, SubtreesMovedIntoPlaceGetKeysInOrder)
{
    auto doc = LayoutPage(u"<div id=d><p id=a>a</p></div><div id=e><p id=b>b <i>c</i></p></div>");
    TElement* d = ById(*doc, u"d");
    d->AppendChild(ById(*doc, u"b"));
    EXPECT_EQ(d->Child(0), ById(*doc, u"b"));
    ExpectKeysIncrease(*doc);
}

// p is not a child of d, so using it as the reference for InsertAfter or InsertBefore throws
// EHtException. The unique_ptr owns e because e never enters the tree.
TEST(DocumentOrder, InsertingAfterAStrangerFails)
{
    auto doc = LayoutPage(u"<div id=d></div><p id=p></p>");
    auto* e = static_cast<TElement*>(TElement::Class()());
    std::unique_ptr<TElement> owned(e);
    try {
        ById(*doc, u"d")->InsertAfter(ById(*doc, u"p"), e);
        FAIL() << "no exception";
    } catch (const EHtException& ex) {
        EXPECT_STREQ(ex.what(), "Element not found");
    }
    EXPECT_THROW(ById(*doc, u"d")->InsertBefore(ById(*doc, u"p"), e), EHtException);
}

// The text in d is replaced by two inline elements, and the keys must still rise. The next div
// sits 10 px down, below the single line the new content makes.
TEST(DocumentOrder, SetInnerHtmlKeepsOrder)
{
    auto doc = LayoutPage(u"<div id=d>x</div><div id=p>after</div>");
    ById(*doc, u"d")->SetInnerHTML(u"<b>1</b><i>2</i>");
    ExpectKeysIncrease(*doc);
    doc->Layout(200, 600);
    EXPECT_NEAR(BoxOf(*doc, u"p").Top, 10, 0.01);
}

// Counts its calls and keeps the name of the last event it ran for.
struct TRecorder : IHtEventHandler {
    int Calls = 0;
    UString Last;
    void RunFunction(TElement*, UStringView Event) override
    {
        ++Calls;
        Last = UString(Event);
    }
};

// Two listeners are added for one event. RunImmediateEvent returns false for an event with no
// listener, and for click it runs only the first listener and returns true.
TEST(ElementEvents, TheFirstHandlerOfTheEventRuns)
{
    auto doc = LayoutPage(u"<div id=d></div>");
    TElement* d = ById(*doc, u"d");
    auto first = std::make_shared<TRecorder>();
    auto second = std::make_shared<TRecorder>();
    d->AddEventListener(u"click", first);
    d->AddEventListener(u"click", second);
    EXPECT_FALSE(d->RunImmediateEvent(u"scroll"));
    EXPECT_TRUE(d->RunImmediateEvent(u"click"));
    EXPECT_EQ(first->Calls, 1);
    EXPECT_EQ(second->Calls, 0);
}

// The float becomes a block and so does the tbody outside a table. The td outside a table becomes
// inline-block but still carries the table-cell flag.
TEST(DisplayFixups, FloatsAndOrphanTableParts)
{
    auto doc = LayoutPage(u"<span id=s style='float:left'>x</span><td id=td>y</td><tbody id=tb></tbody>");
    EXPECT_EQ(ById(*doc, u"s")->Style()->Display(), dsBlock);
    EXPECT_EQ(ById(*doc, u"tb")->Style()->Display(), dsBlock);
    EXPECT_EQ(ById(*doc, u"td")->Style()->Display(), dsInlineBlock);
    EXPECT_TRUE(ById(*doc, u"td")->HasFlag(efTableCell));
}

// An opacity below 1 makes the outer div a stacking context. The positioned child with z-index 3
// is entered in that context's ZIndexList, which the test expects to be {0, 6}.
TEST(DisplayFixups, ZIndexGoesToTheStackingContext)
{
    auto doc = LayoutPage(u"<div id=c style='opacity:0.5'><div id=z style='position:relative;z-index:3'></div></div>");
    TElement* c = ById(*doc, u"c");
    EXPECT_TRUE(c->HasFlag(efStackingContext));
    EXPECT_EQ(c->ZIndexList, (std::vector<int32_t>{0, 6}));
}

TEST(ElementStyle, TransitionsStartWhenTheDocumentRunsAnimations)
{
    // The first layout starts nothing. Switching the class from 10px to 50px wide under a
    // one-second width transition adds one animation only when EnableAnimations is on.
    for (bool enabled : {true, false}) {
        auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
        doc->EnableAnimations = enabled;
        doc->LoadHTML(u"<!DOCTYPE html><style>.a{width:10px} .b{width:50px}</style>"
                      u"<div id=d class=a style='transition: width 1s'></div>");
        doc->Layout(200, 100);
        EXPECT_EQ(doc->Animations.Count(), 0);
        ById(*doc, u"d")->SetStyleClass(u"b");
        doc->Layout(200, 100);
        EXPECT_EQ(doc->Animations.Count(), enabled ? 1 : 0) << "animations enabled: " << enabled;
    }
}

TEST(DeepPages, TheDeepestTreeTheParserBuildsLaysOut)
{
    // Past the parser's nesting limit further elements become siblings; the
    // styles, boxes and layout of the deepest tree must not exhaust the stack.
    std::u16string html;
    // There are 1100 nested divs, more than the parser nests, and each has 1 px of top padding.
    for (int i = 0; i < 1100; ++i)
        html += u"<div style='padding-top:1px'>";
    html += u"<span id=s></span>x";
    auto doc = LayoutPage(html);
    // Each open level adds its pixel of padding above the span.
    EXPECT_GE(BoxOf(*doc, u"s").Top, 1000);
}

TEST(DeepPages, EveryKindOfBoxNestsAsDeepAsTheParserAllows)
{
    // Inline boxes, atomic inlines, floats, list items, positioned boxes and
    // clipped overflow, each nested as deep as the parser nests.
    for (const char16_t* open : {u"<span style='padding:1px'>", u"<span style='display:inline-block'>",
             u"<div style='float:left'>", u"<ul><li>", u"<div style='position:relative;overflow:hidden'>",
             u"<b><i>", u"<div style='display:inline-flex;flex-direction:column'>"}) {
        // Up to the limit (html and body are open too), so the span is the deepest element.
        std::u16string html;
        // Counts the elements one opening string opens: two when it holds "><" and one otherwise.
        // 1020 / tags repetitions then open about 1020 elements for every kind.
        int tags = int(std::u16string_view(open).find(u"><") == std::u16string_view::npos ? 1 : 2);
        for (int i = 0; i < 1020 / tags; ++i)
            html += open;
        html += u"<span id=s>x</span>";
        auto doc = LayoutPage(html);
        // The span holds one 5 px character, so a width of 5 shows it was laid out normally at the
        // bottom of the nest.
        EXPECT_NEAR(BoxOf(*doc, u"s").Width(), 5, 0.01) << ToUTF8(open);
    }
}

} // namespace
} // namespace qb::test
