// Mouse input on a laid-out page (fixed metrics: 10px text, five pixels a
// character): hover, clicks, element events and their dispatch, the inert
// script adapter, the cursor, dragging, resizing and the wheel.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "css/element_style.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/overflow_data.h"
#include "layout_test_support.h"
#include "markup/tree_walk.h"

using namespace qb;
using namespace qb::test;

namespace {

// Reads the id attribute as UTF-8. The log and the checks name elements by this value.
std::string IdOf(const TElement& E)
{
    return ToUTF8(E.GetAttribute(u"id"));
}

// Records the host's handlers and the element events dispatched to elements
// with an id, as "kind:id", keeping the kinds asked for.
class TMouseLog {
public:
    // Host handlers are installed for every kind, and Add drops the kinds not asked for, so one
    // class serves every case. Listeners are added only to elements that have an id, once for each
    // kind asked for.
    TMouseLog(THtDocument& Doc, std::set<std::string> Kinds)
        : FKinds(std::move(Kinds))
    {
        // host(Kind) returns a handler that remembers its kind. Kind is always a string literal
        // here, so keeping the pointer is enough.
        auto host = [this](const char* Kind) {
            return [this, Kind](TElement& E) { Add(Kind, E); };
        };
        Doc.OnElementEnter = host("enter");
        Doc.OnElementExit = host("exit");
        Doc.OnURLEnter = host("url-enter");
        Doc.OnURLExit = host("url-exit");
        Doc.OnClick = host("OnClick");
        Doc.OnElementResizeEnd = host("OnElementResizeEnd");
        // A single listener object is shared by all elements and kinds. It holds this log by
        // reference, so the log has to outlive every dispatch it records.
        auto listener = std::make_shared<TListener>(*this);
        WalkTree(&Doc, [&](THtNode* n) {
            auto* e = static_cast<TElement*>(n);
            if (!e->GetAttribute(u"id").empty())
                for (const std::string& k : FKinds)
                    e->AddEventListener(FromUTF8(k), listener);
            return true;
        }, [](THtNode*) {});
    }
    // Host calls and listener calls pass the same filter: the kind must be asked for and the
    // element must have an id. The root and other elements without an id therefore never appear.
    void Add(const std::string& Kind, const TElement& E)
    {
        if (FKinds.count(Kind) && !IdOf(E).empty())
            Entries.push_back(Kind + ":" + IdOf(E));
    }
    std::vector<std::string> Entries;

private:
    struct TListener : IHtEventHandler {
        explicit TListener(TMouseLog& L) : Log(L) {}
        // The dispatched event's name becomes the kind, so a "mouseover" reaching inner is logged
        // as "mouseover:inner".
        void RunFunction(TElement* Element, UStringView Event) override { Log.Add(ToUTF8(Event), *Element); }
        TMouseLog& Log;
    };
    std::set<std::string> FKinds;
};

// One mouse action: a move, a press or a release at a viewport point.
struct TAction {
    enum { Move, Down, Up } Kind;
    float X, Y;
    TShiftState Shift = ssLeft;
};
// A move carries shift state 0, meaning no button is held. A drag or resize in progress would
// therefore end on it.
TAction Move(float X, float Y) { return TAction{TAction::Move, X, Y, 0}; }
// Presses and releases default to the left button. A double click passes ssLeft | ssDouble.
TAction Down(float X, float Y, TShiftState S = ssLeft) { return TAction{TAction::Down, X, Y, S}; }
TAction Up(float X, float Y, TShiftState S = ssLeft) { return TAction{TAction::Up, X, Y, S}; }

// Presses and releases both go through OnMouseDown, whose third argument is true for a press and
// false for a release.
void Perform(THtDocument& Doc, const std::vector<TAction>& Actions)
{
    for (const TAction& a : Actions)
        if (a.Kind == TAction::Move)
            Doc.OnMouseMove(a.X, a.Y, a.Shift);
        else
            Doc.OnMouseDown(a.X, a.Y, a.Kind == TAction::Down, a.Shift);
}

// Kinds filters what is logged, and Log is the expected sequence of "kind:id" entries.
struct TMouseCase {
    std::string Name;
    std::u16string Html;
    std::set<std::string> Kinds;
    std::vector<TAction> Actions;
    std::vector<std::string> Log;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const TMouseCase& c) { return os << c.Name; }

class MouseSequence : public testing::TestWithParam<TMouseCase> {};

// The log is installed after layout but before the first action, so every case starts from nothing
// hovered or pressed.
TEST_P(MouseSequence, RaisesTheEventsInOrder)
{
    const TMouseCase& c = GetParam();
    std::unique_ptr<THtDocument> doc = LayoutPage(c.Html);
    TMouseLog log(*doc, c.Kinds);
    Perform(*doc, c.Actions);
    EXPECT_EQ(log.Entries, c.Log);
}

// inner (0..50 x 0..20) inside outer (0..200 x 0..40), then other (40..60).
constexpr const char16_t* kNested = u"<div id=outer style='height:40px'><div id=inner style='width:50px;height:20px'>"
                                    u"</div></div><div id=other style='height:20px'></div>";
// "go " then the link "link text" from x 15, all on the line 0..10.
constexpr const char16_t* kLink = u"<p id=p style='margin:0'>go <a id=a href='x.html'>link text</a></p>"
                                  u"<div id=below style='height:20px'></div>";

// The set mixes host handlers (enter, exit, url-enter, url-exit) with element events (mouseover,
// mouseout). The expected lists show that, for one move, all host calls come before the element
// events.
const std::set<std::string> kHover = {"enter", "exit", "url-enter", "url-exit", "mouseover", "mouseout"};
// Click kinds: the element events plus the host's OnClick, which the lists show running right
// after each element's click.
const std::set<std::string> kClicks = {"mousedown", "mouseup", "click", "dblclick", "OnClick"};

// Worked examples. In the link cases "go " is three characters of five pixels, so the link starts
// at x 15 and (20,5) is on it. Moving from (10,10) in inner to (10,50) in other exits inner and
// then outer before entering other. A press on inner released on outer sends mouseup to both, but
// click only to outer, the one that holds both points. In the double click, the second release
// gives each element click and then dblclick, each followed by OnClick.
INSTANTIATE_TEST_SUITE_P(Document, MouseSequence,
    testing::Values(
        TMouseCase{"hover enters the element and its ancestors, innermost first", kNested, kHover, {Move(10, 10)},
            {"enter:inner", "enter:outer", "mouseover:inner", "mouseover:outer"}},
        TMouseCase{"moving within the element raises no new enter", kNested, kHover, {Move(10, 10), Move(20, 15)},
            {"enter:inner", "enter:outer", "mouseover:inner", "mouseover:outer"}},
        TMouseCase{"moving to the parent leaves only the child", kNested, kHover, {Move(10, 10), Move(100, 10)},
            {"enter:inner", "enter:outer", "mouseover:inner", "mouseover:outer", "exit:inner", "mouseout:inner"}},
        TMouseCase{"moving to a sibling branch leaves up to the common ancestor", kNested, kHover,
            {Move(10, 10), Move(10, 50)},
            {"enter:inner", "enter:outer", "mouseover:inner", "mouseover:outer", "exit:inner", "exit:outer",
                "enter:other", "mouseout:inner", "mouseout:outer", "mouseover:other"}},
        TMouseCase{"mousemove goes to the element and every ancestor on each move", kNested, {"mousemove"},
            {Move(10, 10), Move(100, 10)}, {"mousemove:inner", "mousemove:outer", "mousemove:outer"}},
        TMouseCase{"a link raises the URL enter and exit", kLink, {"url-enter", "url-exit", "enter"},
            {Move(5, 5), Move(20, 5), Move(5, 15)}, {"enter:p", "url-enter:a", "enter:a", "url-exit:a", "enter:below"}},
        TMouseCase{"press and release on one element click it and its ancestors", kNested, kClicks,
            {Down(10, 10), Up(10, 10)},
            {"mousedown:inner", "mousedown:outer", "mouseup:inner", "click:inner", "OnClick:inner", "mouseup:outer",
                "click:outer", "OnClick:outer"}},
        TMouseCase{"a click on a link's text is the link's alone", kLink, kClicks, {Down(20, 5), Up(22, 5)},
            {"mousedown:a", "mousedown:p", "mouseup:a", "click:a", "OnClick:a"}},
        TMouseCase{"a click beside the link reaches the paragraph", kLink, kClicks, {Down(5, 5), Up(5, 5)},
            {"mousedown:p", "mouseup:p", "click:p", "OnClick:p"}},
        TMouseCase{"a release away from the press clicks only what holds both", kNested, kClicks,
            {Down(10, 10), Up(100, 10)},
            {"mousedown:inner", "mousedown:outer", "mouseup:inner", "mouseup:outer", "click:outer", "OnClick:outer"}},
        TMouseCase{"a press dragged off a link cancels its click", kLink, kClicks, {Down(20, 5), Up(20, 15)},
            {"mousedown:a", "mousedown:p", "mouseup:a", "mouseup:p"}},
        TMouseCase{"the second release of a double click adds dblclick", kNested, {"click", "dblclick", "OnClick"},
            {Down(10, 10), Up(10, 10), Down(10, 10, ssLeft | ssDouble), Up(10, 10, ssLeft | ssDouble)},
            {"click:inner", "OnClick:inner", "click:outer", "OnClick:outer", "click:inner", "OnClick:inner",
                "dblclick:inner", "OnClick:inner", "click:outer", "OnClick:outer", "dblclick:outer",
                "OnClick:outer"}}),
    [](const testing::TestParamInfo<TMouseCase>& i) { return CaseName(i.index, i.param.Name); });

// With DocOffsetY at -5, page Y is client Y 12 plus 5, giving 17, while client coordinates stay as
// passed. The right button arrives as Button 3. Target stays inner while outer's handler runs. The
// early return skips elements without an id.
TEST(DocumentMouse, ButtonAndCoordinatesReachTheHandlers)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kNested);
    doc->DocOffsetY = -5; // scrolled down by 5 px
    std::vector<std::string> seen;
    doc->OnClick = [&](TElement& E) {
        if (IdOf(E).empty())
            return;
        const THtMouseEvent& ev = E.Document->Event;
        seen.push_back(IdOf(E) + " button " + std::to_string(ev.Button) + " page " + std::to_string(ev.PageX) + ","
            + std::to_string(ev.PageY) + " client " + std::to_string(ev.ClientX) + "," + std::to_string(ev.ClientY)
            + " target " + (ev.Target ? IdOf(*ev.Target) : "none"));
    };
    doc->OnMouseDown(10, 12, true, ssRight);
    doc->OnMouseDown(10, 12, false, ssRight);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner button 3 page 10,17 client 10,12 target inner",
                        "outer button 3 page 10,17 client 10,12 target inner"}));
}

TEST(DocumentMouse, PressAndReleaseSetAndClearActive)
{
    // #b is 20 px tall normally and 30 px while :active, so its height shows when the pressed
    // state applies.
    std::unique_ptr<THtDocument> doc =
        LayoutPage(u"<style>#b{height:20px} #b:active{height:30px}</style><div id=b></div>");
    auto active = [&] { return (ById(*doc, u"b")->Style()->CurrentPC() & PseudoBit(pcActive)) != 0; };
    // The press sets :active and lays the page out again at the new height. The release clears it
    // and the height goes back to 20.
    doc->OnMouseDown(5, 5, true, ssLeft);
    EXPECT_TRUE(active());
    EXPECT_EQ(BoxOf(*doc, u"b").Height(), 30);
    doc->OnMouseDown(5, 5, false, ssLeft);
    EXPECT_FALSE(active());
    EXPECT_EQ(BoxOf(*doc, u"b").Height(), 20);
}

// InputLayouts counts layouts caused by input. Hovering c changes only its color, so no layout
// runs but NeedRepaint is set.
TEST(DocumentMouse, HoverRestylesAndLaysOutOnlyWhenASizeChanges)
{
    std::unique_ptr<THtDocument> doc =
        LayoutPage(u"<style>#c{color:blue} #c:hover{color:red} #w{width:50px} #w:hover{width:100px}</style>"
                   u"<div id=c style='height:10px'></div><div id=w style='height:10px'></div>");
    doc->OnMouseMove(5, 5, 0);
    EXPECT_EQ(ById(*doc, u"c")->Style()->TextColor(), 0xFFFF0000u);
    EXPECT_EQ(doc->InputLayouts, 0);
    EXPECT_TRUE(doc->NeedRepaint);

    // Moving to (5,15), inside w, removes the hover from c and widens w, which costs one layout.
    // Moving away from both narrows w again and costs a second layout.
    doc->OnMouseMove(5, 15, 0);
    EXPECT_EQ(ById(*doc, u"c")->Style()->TextColor(), 0xFF0000FFu);
    EXPECT_EQ(BoxOf(*doc, u"w").Width(), 100);
    EXPECT_EQ(doc->InputLayouts, 1);

    doc->OnMouseMove(150, 50, 0);
    EXPECT_EQ(BoxOf(*doc, u"w").Width(), 50);
    EXPECT_EQ(doc->InputLayouts, 2);
}

TEST(DocumentMouse, CursorIsTheInnermostCssCursor)
{
    std::unique_ptr<THtDocument> doc =
        LayoutPage(u"<div style='cursor:help;height:10px'>aa<span style='cursor:crosshair'>bb</span>"
                   u"<a href='x'>cc</a><span style='cursor:default'>dd</span></div><div style='height:10px'></div>");
    std::vector<THtCursor> changes;
    doc->OnCursorChange = [&](THtCursor C) { changes.push_back(C); };
    struct {
        float X, Y;
        THtCursor Cursor;
    } cases[] = {
        {2, 5, THtCursor::Help},       // in the div
        {12, 5, THtCursor::CrossHair}, // the span's own
        {22, 5, THtCursor::HandPoint}, // a link
        {32, 5, THtCursor::Arrow},     // cursor: default
        {150, 5, THtCursor::Help},     // the div past its text
        {5, 15, THtCursor::Default},   // no cursor of its own
        {-1, 15, THtCursor::Arrow},    // outside the view
    };
    // Each of the seven points gives a cursor different from the one before, so each move reports
    // one change.
    for (auto& c : cases) {
        doc->OnMouseMove(c.X, c.Y, 0);
        EXPECT_EQ(int(doc->Cursor), int(c.Cursor)) << c.X << "," << c.Y;
    }
    // The last move keeps Arrow, so OnCursorChange is not called and the count stays at seven.
    doc->OnMouseMove(-2, 15, 0); // the same cursor: no change reported
    EXPECT_EQ(changes.size(), 7u);
}

// --- Element events and the script adapter ---

TEST(DocumentEvents, FormHandlersRunOnlyRegisteredHostFunctions)
{
    // Six 10 px divs are stacked, so y 5, 15, 25 and so on hit a to f. The prefix matches without
    // regard to case or surrounding spaces (b runs). The function name must match exactly (c does
    // not run), d names no function, and e has no "form." prefix. f's handler runs on hover.
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=a style='height:10px' onclick='form.Pressed'></div>"
        u"<div id=b style='height:10px' onclick=' FORM.Pressed '></div>"
        u"<div id=c style='height:10px' onclick='form.pressed'></div>"
        u"<div id=d style='height:10px' onclick='form.Unknown'></div>"
        u"<div id=e style='height:10px' onclick='Pressed'></div>"
        u"<div id=f style='height:10px' onmouseover='form.Pressed'></div>");
    std::vector<std::string> calls;
    auto click = [&](float Y) {
        doc->OnMouseDown(5, Y, true, ssLeft);
        doc->OnMouseDown(5, Y, false, ssLeft);
    };
    // Nothing is allowed by default.
    click(5);
    EXPECT_TRUE(calls.empty());

    doc->RegisterHostFunction(u"Pressed", [&](TElement& E) { calls.push_back(IdOf(E)); });
    for (float y : {5, 15, 25, 35, 45})
        click(y);
    doc->OnMouseMove(5, 55, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "f"}));

    // RunHostFunction returns false for a name that was never registered.
    EXPECT_FALSE(doc->RunHostFunction(u"Unknown", *ById(*doc, u"a")));
    // Registering nullptr removes the function, so the next click on a adds no call.
    doc->RegisterHostFunction(u"Pressed", nullptr);
    click(5);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(DocumentEvents, PageScriptsAreNeitherFetchedNorRun)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    std::vector<std::string> asked;
    doc->OnGetUrl = [&](THtDocument&, UStringView URL, TElement*) {
        asked.push_back(ToUTF8(URL));
        return UString();
    };
    doc->LoadHTML(UString(kBaseStyle) + u"<link rel=stylesheet href='page.css'><script src='evil.js'></script>"
                                        u"<script>form.Pressed</script>"
                                        u"<div id=a style='height:10px' onclick='form.Pressed()'></div>");
    // Mouse input hit-tests the laid-out boxes, so Layout must run before the clicks.
    doc->Layout(200, 600);
    std::vector<std::string> calls;
    doc->RegisterHostFunction(u"Pressed", [&](TElement& E) { calls.push_back(IdOf(E)); });
    doc->OnMouseDown(5, 5, true, ssLeft);
    doc->OnMouseDown(5, 5, false, ssLeft);
    // The style sheet is asked for (so the hook is live); the script is not.
    EXPECT_EQ(asked, std::vector<std::string>{"page.css"});
    // "form.Pressed()" names no registered function: only exact names run.
    EXPECT_TRUE(calls.empty());
}

TEST(DocumentEvents, EventsQueuedDuringDispatchWaitForTheNext)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kNested);
    TMouseLog log(*doc, {"click", "custom"});
    TElement* inner = ById(*doc, u"inner");
    // The host queues "custom" on inner while the release is still being dispatched.
    doc->OnClick = [&](TElement& E) {
        if (&E == inner)
            doc->QueueEvent(E, u"custom", 0);
    };
    doc->OnMouseDown(10, 10, true, ssLeft);
    doc->OnMouseDown(10, 10, false, ssLeft);
    // The queued event is not sent during the dispatch that queued it.
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"click:inner", "click:outer"}));
    doc->OnMouseMove(12, 10, 0);
    // The next input, even a plain move, sends it out.
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"click:inner", "click:outer", "custom:inner"}));
}

TEST(DocumentEvents, StopPropagationEndsTheDispatch)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kNested);
    TMouseLog log(*doc, {"mouseup", "click"});
    // OnClick runs after inner's click listener, so stopping there ends the release's dispatch.
    // Outer gets neither mouseup nor click.
    doc->OnClick = [&](TElement& E) { E.Document->Event.StopPropagation(); };
    doc->OnMouseDown(10, 10, true, ssLeft);
    doc->OnMouseDown(10, 10, false, ssLeft);
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"mouseup:inner", "click:inner"}));
}

TEST(DocumentEvents, AnElementRemovedByAHandlerGetsNoMoreEvents)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kNested);
    TMouseLog log(*doc, {"mouseup", "click"});
    // Remove empties the parent, so inner's own onmouseup handler deletes inner during dispatch.
    doc->RegisterHostFunction(u"Remove", [&](TElement& E) { E.ElementParent()->SetInnerHTML(u""); });
    ById(*doc, u"inner")->SetAttribute(u"onmouseup", u"form.Remove");
    doc->OnMouseDown(10, 10, true, ssLeft);
    doc->OnMouseDown(10, 10, false, ssLeft);
    // inner's listener runs for nothing after its own handler removed it;
    // the events queued for outer still go.
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"mouseup:outer", "click:outer"}));
    // With inner gone, hover falls back to outer, which still holds the point.
    EXPECT_EQ(IdOf(*doc->HoverElement()), "outer");
}

// A host's leave handler that removes the element being left (and so the
// chain the hover walks) ends that walk; the next move hovers afresh.
TEST(DocumentEvents, ALeaveHandlerRemovingTheHoveredChain)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kNested);
    doc->OnMouseMove(10, 10, 0);
    ASSERT_EQ(IdOf(*doc->HoverElement()), "inner");
    doc->OnElementExit = [](TElement& E) {
        if (E.GetAttribute(u"id") == u"inner")
            E.ElementParent()->SetInnerHTML(u"");
    };
    // Exiting inner removes it from inside the exit handler, which ends this move's walk.
    doc->OnMouseMove(10, 50, 0);
    // The following move hovers other afresh.
    doc->OnMouseMove(10, 52, 0);
    EXPECT_EQ(IdOf(*doc->HoverElement()), "other");
    EXPECT_EQ(doc->FindNodebyAttr(u"", u"id", u"inner"), nullptr);
    // An enter handler that removes the element entered (the hit itself).
    doc->OnMouseMove(10, 10, 0);
    doc->OnElementEnter = [](TElement& E) {
        if (E.GetAttribute(u"id") == u"other")
            E.ElementParent()->SetInnerHTML(u"");
    };
    // This time the enter handler removes other itself. Hover then stays on some remaining
    // element, never null.
    doc->OnMouseMove(10, 50, 0);
    EXPECT_EQ(doc->FindNodebyAttr(u"", u"id", u"other"), nullptr);
    EXPECT_NE(doc->HoverElement(), nullptr);
}

TEST(DocumentEvents, NewContentLeavesNoStaleHoverOrPress)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kNested);
    doc->OnMouseMove(10, 10, 0);
    doc->OnMouseDown(10, 10, true, ssLeft);
    doc->LoadHTML(UString(kBaseStyle) + u"<div id=fresh style='height:20px'></div>");
    doc->Layout(200, 600);
    // Loading new content moves hover back to the document itself.
    EXPECT_EQ(doc->HoverElement(), doc.get());
    TMouseLog log(*doc, {"enter", "mouseup", "click"});
    // The press made before the reload leaves nothing behind: the release logs neither mouseup nor
    // click.
    doc->OnMouseDown(10, 10, false, ssLeft); // the pressed element is gone: only the root stays pressed
    doc->OnMouseMove(10, 12, 0);
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"enter:fresh"}));
}

// --- Dragging, resizing, the wheel ---

TEST(DocumentDrag, ADraggedElementFollowsThePointerAndDropsWithoutAClick)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=s style='width:20px;height:20px'></div>"
        u"<div id=p style='position:absolute;left:30px;top:10px;margin:2px;width:20px;height:20px'></div>");
    TMouseLog log(*doc, {"click", "mouseup"});
    std::vector<std::string> moves;
    doc->OnElementDragMoved = [&](TElement& E, TPoint P) {
        moves.push_back("moved " + IdOf(E) + " " + std::to_string(P.X) + "," + std::to_string(P.Y));
    };
    doc->OnElementDragEnd = [&](TElement& E, TPoint P) {
        moves.push_back("end " + IdOf(E) + " " + std::to_string(P.X) + "," + std::to_string(P.Y));
    };
    // The element is grabbed at (5,5). Moving to (15,25) shifts s by (10,20), from 0..20 to 10..30
    // in x and 20..40 in y.
    doc->OnMouseDown(5, 5, true, ssLeft);
    doc->BeginDrag(*ById(*doc, u"s"), TPointF{5, 5});
    doc->OnMouseMove(15, 25, ssLeft);
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"s")), PrintRect(TRectF{10, 20, 30, 40}));
    // Releasing ends the drag with OnElementDragEnd at the release point. Only a mouseup is
    // logged, with no click, and the efDrag flag is cleared.
    doc->OnMouseDown(15, 25, false, ssLeft);
    EXPECT_EQ(moves, (std::vector<std::string>{"moved s 15,25", "end s 15,25"}));
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"mouseup:s"}));
    EXPECT_EQ(doc->DragElement, nullptr);
    EXPECT_FALSE(ById(*doc, u"s")->HasFlag(efDrag));

    // An absolutely positioned element moves from where it is.
    doc->OnMouseDown(40, 20, true, ssLeft);
    doc->BeginDrag(*ById(*doc, u"p"), TPointF{40, 20});
    doc->OnMouseMove(50, 25, ssLeft);
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"p")), PrintRect(TRectF{42, 17, 62, 37}));
    // Without the left button the drag ends where it is.
    doc->OnMouseMove(60, 25, 0);
    EXPECT_EQ(doc->DragElement, nullptr);
    EXPECT_EQ(moves.back(), "end p 60,25");
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"p")), PrintRect(TRectF{42, 17, 62, 37}));
}

TEST(DocumentDrag, AResizableElementTakesTheDraggedSize)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=r style='resize:both;overflow:hidden;width:50px;height:40px;padding:2px;border:1px solid'></div>"
        u"<div id=h style='resize:horizontal;overflow:hidden;box-sizing:border-box;width:50px;height:20px'></div>"
        u"<div id=v style='resize:both;width:50px;height:20px'></div>");
    TMouseLog log(*doc, {"resize", "resizeend", "click", "OnElementResizeEnd"});
    // r's border box is 0..56 x 0..46: its grip is the last 12 px of both.
    doc->OnMouseMove(50, 40, 0);
    EXPECT_EQ(int(doc->Cursor), int(THtCursor::SizeNWSE));
    doc->OnMouseDown(50, 40, true, ssLeft);
    EXPECT_EQ(doc->SizingElement, ById(*doc, u"r"));
    // Dragging by (20,10) grows the border box to 76 x 56. The new size is written into the
    // element's style as content sizes, 50+20 and 40+10.
    doc->OnMouseMove(70, 50, ssLeft);
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"r")), PrintRect(TRectF{0, 0, 76, 56}));
    EXPECT_EQ(int(doc->Cursor), int(THtCursor::SizeNWSE));
    doc->OnMouseDown(70, 50, false, ssLeft);
    EXPECT_EQ(doc->SizingElement, nullptr);
    // The host's OnElementResizeEnd runs between the resize and resizeend events, and no click
    // follows the release.
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"resize:r", "OnElementResizeEnd:r", "resizeend:r"}));
    EXPECT_EQ(ToUTF8(ById(*doc, u"r")->SelfStyle()).find("width:70px;height:50px;") != std::string::npos, true)
        << ToUTF8(ById(*doc, u"r")->SelfStyle());

    // Only the width of a horizontal one; border-box sizes are the box's.
    log.Entries.clear();
    // h now starts at y 56, below the grown r. Its 50 px border-box grip covers x 38..50, so
    // (45,70) is on it.
    doc->OnMouseMove(45, 70, 0);
    EXPECT_EQ(int(doc->Cursor), int(THtCursor::SizeWE));
    doc->OnMouseDown(45, 70, true, ssLeft);
    doc->OnMouseMove(35, 90, ssLeft);
    doc->OnMouseDown(35, 90, false, ssLeft);
    // Moving left by 10 px makes the box 40 wide. The height is unchanged because h resizes only
    // horizontally.
    EXPECT_EQ(PrintRect(BoxOf(*doc, u"h")), PrintRect(TRectF{0, 56, 40, 76}));

    // Without an overflow other than visible there is no grip.
    doc->OnMouseDown(45, 90, true, ssLeft);
    EXPECT_EQ(doc->SizingElement, nullptr);
    doc->OnMouseMove(60, 100, ssLeft);
    doc->OnMouseDown(60, 100, false, ssLeft);
    EXPECT_EQ(BoxOf(*doc, u"v").Width(), 50);

    // With resizing off there is none either.
    doc->EnableResize = false;
    // (70,50) is the new bottom-right corner of r, inside its grip, yet with EnableResize false no
    // sizing starts.
    doc->OnMouseDown(70, 50, true, ssLeft);
    EXPECT_EQ(doc->SizingElement, nullptr);
    doc->OnMouseDown(70, 50, false, ssLeft);
}

TEST(DocumentMouse, TheWheelScrollsTheInnermostScrollableElement)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=s style='height:20px;overflow:auto'><div style='height:100px'></div></div>"
        u"<div style='height:20px'></div>");
    TElement* s = ById(*doc, u"s");
    // A delta of -120 is one notch down. The return value says whether anything scrolled.
    EXPECT_TRUE(doc->OnMouseWheel(0, -120, TPointF{5, 5}));
    EXPECT_EQ(s->ScrollTop(), 48); // three lines of 16 px a notch
    // +40 is a third of a notch up: 48 / 3 = 16 px, so ScrollTop goes from 48 to 32.
    EXPECT_TRUE(doc->OnMouseWheel(0, 40, TPointF{5, 5}));
    EXPECT_EQ(s->ScrollTop(), 32);
    // Two notches down would give 32 + 96 = 128, which is more than the overflow range, so
    // ScrollTop stops at the range.
    EXPECT_TRUE(doc->OnMouseWheel(0, -240, TPointF{5, 5}));
    EXPECT_EQ(s->ScrollTop(), s->OverflowData->V.Range()); // clamped to the range
    EXPECT_FALSE(doc->OnMouseWheel(0, -120, TPointF{5, 5})) << "at the end: nothing moves";
    EXPECT_FALSE(doc->OnMouseWheel(0, -120, TPointF{5, 25})) << "nothing scrollable there";
}

TEST(DocumentEvents, ScrollingRunsTheScrollHandler)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(
        u"<div id=s style='height:20px;overflow:auto' onscroll='form.Scrolled'><div style='height:100px'></div></div>");
    std::vector<int32_t> seen;
    doc->RegisterHostFunction(u"Scrolled", [&](TElement& E) { seen.push_back(E.ScrollTop()); });
    // The onscroll host function runs after the scroll, so it sees ScrollTop already at 48.
    doc->OnMouseWheel(0, -120, TPointF{5, 5});
    EXPECT_EQ(seen, std::vector<int32_t>{48});
}

// --- Finding text ---

struct TFindCase {
    std::string Name;
    std::string Text;
    // The search starts in the paragraph's first child, its text node.
    std::string Start; // id of the paragraph whose text starts; "" for none
    // Positions are 1-based: "abc" at the start of p1 is at 1, and the second one is at 5.
    int32_t Pos;
    bool Down, CaseSensitive;
    std::string Found; // id of the paragraph found in, "" for nothing
    // On success Pos is set to the found position, and on failure it is set to 0.
    int32_t FoundPos;
};

std::ostream& operator<<(std::ostream& os, const TFindCase& c) { return os << c.Name; }

class FindText : public testing::TestWithParam<TFindCase> {};

TEST_P(FindText, FindsTheOccurrence)
{
    const TFindCase& c = GetParam();
    // p1 holds "abc abc" (matches at 1 and 5), p2 holds "xABCx abc" (ABC at 2, abc at 7), and p3
    // has only a line break and no text.
    std::unique_ptr<THtDocument> doc = LayoutPage(u"<p id=p1>abc abc</p><p id=p2>xABCx abc</p><p id=p3><br></p>");
    // nullptr means the search starts from the first text going forward, or from the last text
    // going backward.
    TElement* start = c.Start.empty() ? nullptr : ById(*doc, FromUTF8(c.Start))->Child(0);
    int32_t pos = c.Pos;
    TElement* found = doc->FindText(FromUTF8(c.Text), pos, start, c.Down, c.CaseSensitive);
    // A match is reported as a text node, so its parent's id names the paragraph found in.
    EXPECT_EQ(found ? IdOf(*found->ElementParent()) : "", c.Found);
    if (found) {
        EXPECT_TRUE(found->IsText());
    }
    EXPECT_EQ(pos, c.FoundPos);
}

// Worked backward case: from 7 in p1, the second "abc" takes 5..7 and ends at the position, so it
// does not count and the one at 1 is found. From 8 it does count.
INSTANTIATE_TEST_SUITE_P(Document, FindText,
    testing::Values(TFindCase{"forward from the start", "abc", "p1", 1, true, false, "p1", 1},
        TFindCase{"forward past the first", "abc", "p1", 2, true, false, "p1", 5},
        TFindCase{"forward into the next element ignoring case", "abc", "p1", 6, true, false, "p2", 2},
        TFindCase{"forward into the next element with case", "abc", "p1", 6, true, true, "p2", 7},
        TFindCase{"upper-case needle without case", "ABC", "p2", 1, true, false, "p2", 2},
        TFindCase{"forward from past the end goes on", "abc", "p1", 50, true, true, "p2", 7},
        TFindCase{"no start element: from the first", "abc", "", 0, true, true, "p1", 1},
        TFindCase{"backward over the whole text", "abc", "p2", 0, false, false, "p2", 7},
        TFindCase{"backward ends before the position", "abc", "p2", 7, false, false, "p2", 2},
        TFindCase{"backward with case skips to the preceding", "abc", "p2", 7, false, true, "p1", 5},
        TFindCase{"backward: an occurrence ending at the position is not before it", "abc", "p1", 7, false, true,
            "p1", 1},
        TFindCase{"backward: one ending just before it is", "abc", "p1", 8, false, true, "p1", 5},
        TFindCase{"backward from position 1 finds the last in the preceding", "abc", "p2", 1, false, true, "p1", 5},
        TFindCase{"backward from position 1 of the first finds nothing", "abc", "p1", 1, false, true, "", 0},
        TFindCase{"a longer needle backward", "bc a", "p1", 0, false, true, "p1", 2},
        TFindCase{"no start element backward: from the last", "abc", "", 0, false, true, "p2", 7},
        TFindCase{"not there", "zzz", "p1", 1, true, false, "", 0},
        TFindCase{"an empty needle finds nothing", "", "p1", 1, true, false, "", 0},
        TFindCase{"the text of a style element is not searched", "margin", "", 0, true, false, "", 0}),
    [](const testing::TestParamInfo<TFindCase>& i) { return CaseName(i.index, i.param.Name); });

} // namespace
