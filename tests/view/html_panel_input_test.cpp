// The panel under QTest input: wheel, keys and drags scroll within the
// content, Ctrl + wheel zooms down to 0.2, clicks reach the host through
// the click list, a drag selects and Ctrl+C copies, a page set while a
// release is handled is built after it, hover ends on leaving, and the
// page's popup-menu items run only registered host functions.

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "layout/text_element.h"
#include "view/html_panel.h"
#include "view_test_support.h"

namespace qb::test {
namespace {

// 2000 px of content, so the vertical scroll range is 2000 minus the panel's inner height.
constexpr const char16_t* kTallPage =
    u"<body style='margin:0'><div style='width:200px;height:2000px;background:#0000ff'></div></body>";
// Fits inside the panel, so no input can scroll it.
constexpr const char16_t* kShortPage = u"<body style='margin:0'><div style='height:50px'>short</div></body>";

// Sends one wheel notch of Delta (120 per notch) straight to the viewport and returns once it is
// handled.
void Wheel(THtPanel& Panel, int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, QPoint At = {20, 20})
{
    QWheelEvent event(QPointF(At), QPointF(Panel.viewport()->mapToGlobal(At)), QPoint(), QPoint(0, Delta),
        Qt::NoButton, Modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Panel.viewport(), &event);
}

// Button is the button that changed; Buttons is the set held after the event.
void Mouse(THtPanel& Panel, QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Buttons)
{
    QMouseEvent event(Type, QPointF(At), QPointF(Panel.viewport()->mapToGlobal(At)), Button, Buttons,
        Qt::NoModifier);
    QApplication::sendEvent(Panel.viewport(), &event);
}

// A left-button drag from A to B in a few steps.
void Drag(THtPanel& Panel, QPoint A, QPoint B)
{
    Mouse(Panel, QEvent::MouseButtonPress, A, Qt::LeftButton, Qt::LeftButton);
    // Four moves at quarters of the way; the last one reaches B before the release.
    for (int i = 1; i <= 4; ++i)
        Mouse(Panel, QEvent::MouseMove, A + (B - A) * i / 4, Qt::NoButton, Qt::LeftButton);
    Mouse(Panel, QEvent::MouseButtonRelease, B, Qt::LeftButton, Qt::NoButton);
}

TEST(HtPanelInput, WheelScrollsAThirdOfItsDeltaWithinTheContent)
{
    auto panel = ShownPanel(kTallPage);
    const int maxY = 2000 - panel->InnerHeight();
    // One notch down scrolls a third of 120, 40 px.
    Wheel(*panel, -120);
    EXPECT_EQ(panel->OffsetY(), 40);
    Wheel(*panel, 120);
    EXPECT_EQ(panel->OffsetY(), 0);
    // A notch up at the top stays at 0.
    Wheel(*panel, 120);
    EXPECT_EQ(panel->OffsetY(), 0);
    // A hundred notches down would be 4000 px, so the offset stops at maxY.
    for (int i = 0; i < 100; ++i)
        Wheel(*panel, -120);
    EXPECT_EQ(panel->OffsetY(), maxY);

    auto small = ShownPanel(kShortPage);
    Wheel(*small, -120);
    // The short page has no scroll range, so down and up both leave 0.
    Wheel(*small, 120);
    EXPECT_EQ(small->OffsetY(), 0);
}

TEST(HtPanelInput, KeysScrollWithinTheContent)
{
    auto panel = ShownPanel(kTallPage);
    const int maxY = 2000 - panel->InnerHeight();
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Offset;
    };
    // Up at the top stays at 0, each Down scrolls 10 px, Page keys move by the panel's height, and
    // Ctrl+End and Ctrl+Home go to the ends. Down and PageDown at maxY stay there.
    const TKey keys[] = {
        {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_Down, Qt::NoModifier, 10},
        {Qt::Key_Down, Qt::NoModifier, 20},
        {Qt::Key_PageDown, Qt::NoModifier, 20 + panel->height()},
        {Qt::Key_PageUp, Qt::NoModifier, 20},
        {Qt::Key_PageUp, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, maxY},
        {Qt::Key_Down, Qt::NoModifier, maxY},
        {Qt::Key_PageDown, Qt::NoModifier, maxY},
        {Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const TKey& k : keys) {
        QTest::keyClick(panel.get(), k.Key, k.Modifiers);
        EXPECT_EQ(panel->OffsetY(), k.Offset) << QTest::toString(k.Key);
    }
    auto small = ShownPanel(kShortPage);
    // Neither axis of the short page can move, whatever the key.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Right})
        QTest::keyClick(small.get(), key);
    QTest::keyClick(small.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(small->OffsetX(), 0);
    EXPECT_EQ(small->OffsetY(), 0);
}

TEST(HtPanelInput, DraggingMovesThePageLikeAFinger)
{
    auto panel = ShownPanel(kTallPage);
    // Dragging up 100 px scrolls down 100 px, the way a finger moves the page. Dragging down 180
    // px from there would give -80, which stops at 0.
    Drag(*panel, QPoint(50, 150), QPoint(50, 50));
    EXPECT_EQ(panel->OffsetY(), 100);
    Drag(*panel, QPoint(50, 10), QPoint(50, 190));
    EXPECT_EQ(panel->OffsetY(), 0);
}

TEST(HtPanelInput, CtrlWheelZoomsByATwentiethAndStopsAtTheSmallest)
{
    auto panel = ShownPanel(kTallPage);
    // One notch up with Ctrl adds a twentieth: 1 becomes 1.05. A notch down takes a twentieth of
    // the current scale: 1.05 - 0.0525 = 0.9975.
    Wheel(*panel, 120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(panel->ContentScale(), 1.05f);
    Wheel(*panel, -120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(panel->ContentScale(), 1.05f - 1.05f / 20);
    // Sixty notches down go past 0.2, and the scale stops there; another notch leaves it
    // unchanged.
    for (int i = 0; i < 60; ++i)
        Wheel(*panel, -120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(panel->ContentScale(), 0.2f);
    Wheel(*panel, -120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(panel->ContentScale(), 0.2f);
    // At 0.2 the 2000 px page is 400 px tall.
    EXPECT_EQ(panel->ScaledContentHeight(), 400);
    // Without AllowScaling, Ctrl + wheel scrolls.
    panel->SetContentScale(1);
    panel->SetAllowScaling(false);
    Wheel(*panel, -120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(panel->ContentScale(), 1);
    EXPECT_EQ(panel->OffsetY(), 40);
}

// The link is a 40 px block at the top of a 100 px box: y=10 hits the link, y=70 only the box.
constexpr const char16_t* kLinkPage =
    u"<body style='margin:0'><div id=box style='height:100px'>"
    u"<a id=link href='next.html' style='display:block;height:40px'>next</a></div></body>";

TEST(HtPanelInput, AClickOnALinkRaisesOnUrlClickWithTheLink)
{
    auto panel = ShownPanel(kLinkPage);
    THtDocument* doc = panel->Doc();
    std::vector<std::u16string> urls, clicked, clickedEx;
    panel->OnUrlClick = [&](THtPanel& Sender, TElement& Link) {
        EXPECT_EQ(&Sender, panel.get());
        EXPECT_EQ(Link.TagId(), THtTagId::A);
        urls.push_back(Link.GetAttribute(u"href"));
    };
    panel->OnElementClick = [&](THtPanel&, TElement& E) { clicked.push_back(E.GetAttribute(u"id")); };
    panel->OnElementClickEx = [&](THtPanel&, TElement& E, int32_t Button, TShiftState) {
        // Button is written as a digit; the left button is 1.
        clickedEx.push_back(E.GetAttribute(u"id") + u":" + char16_t(u'0' + Button));
    };
    // A left click inside the link.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(urls, std::vector<std::u16string>{u"next.html"});
    // A link's click is its own: its ancestors get none.
    EXPECT_EQ(clicked, std::vector<std::u16string>{u"link"});
    EXPECT_EQ(clickedEx, std::vector<std::u16string>{u"link:1"});
    // The panel follows nothing itself.
    EXPECT_EQ(panel->Doc(), doc);
    EXPECT_EQ(panel->HTML(), kLinkPage);

    // Outside the link the click reaches the element and its ancestors.
    urls.clear();
    clicked.clear();
    // A click below the link reaches the box first, then its ancestors.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(10, 70));
    EXPECT_TRUE(urls.empty());
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(clicked.front(), u"box");

    // A right click is no link click and no element click.
    urls.clear();
    clicked.clear();
    clickedEx.clear();
    // A right click on the link.
    QTest::mouseClick(panel->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(clicked.empty());
}

TEST(HtPanelInput, APageSetWhileAReleaseIsHandledIsBuiltAfterIt)
{
    auto panel = ShownPanel(kLinkPage);
    THtDocument* before = panel->Doc();
    int calls = 0;
    panel->OnUrlClick = [&](THtPanel& Sender, TElement& Link) {
        ++calls;
        // The new page is not built inside the handler: the old document and the Link element stay
        // valid until the release has been handled.
        Sender.SetHTML(u"<body><p id=new>new page</p></body>");
        // Still the old document: the link is alive.
        EXPECT_EQ(Sender.Doc(), before);
        EXPECT_EQ(Link.GetAttribute(u"href"), u"next.html");
    };
    int elementClicks = 0;
    panel->OnElementClick = [&](THtPanel& Sender, TElement&) {
        ++elementClicks;
        EXPECT_EQ(Sender.Doc(), before);
    };
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(elementClicks, 1);
    // Once the release is done, the page set in the handler is built, with no selection carried
    // over.
    EXPECT_NE(panel->Doc(), before);
    EXPECT_EQ(panel->Doc()->GetSelectedText(), u"");
    EXPECT_NE(panel->Doc()->Body()->InnerText().find(u"new page"), std::u16string::npos);

    // Hover handlers run inside a move: a page they set waits for its end.
    panel->SetHTML(kLinkPage);
    before = panel->Doc();
    panel->OnURLEnter = [&](THtPanel& Sender, TElement&) {
        Sender.SetHTML(u"<p>entered</p>");
        EXPECT_EQ(Sender.Doc(), before);
    };
    // A move onto the link runs OnURLEnter. The page it sets is built only after the move has been
    // handled.
    Mouse(*panel, QEvent::MouseMove, QPoint(12, 12), Qt::NoButton, Qt::NoButton);
    EXPECT_NE(panel->Doc(), before);
    EXPECT_EQ(panel->HTML(), u"<p>entered</p>");
}

// Text on one line at the top, with a 400 px block below it so the page can scroll.
constexpr const char16_t* kTextPage =
    u"<body style='margin:0;font-size:20px'><p id=p style='margin:0'>Alpha <b>beta</b> gamma delta</p>"
    u"<div style='height:400px'></div></body>";

TEST(HtPanelInput, ADragSelectsAndCtrlCCopiesTextAndHTML)
{
    auto panel = ShownPanel(kTextPage);
    panel->SetEnableSelection(true);
    // With selection on, TouchScroll is false, so the drag below selects instead of scrolling and
    // OffsetY stays 0.
    EXPECT_FALSE(panel->TouchScroll());
    QGuiApplication::clipboard()->clear();
    Drag(*panel, QPoint(1, 10), QPoint(290, 10));
    ASSERT_FALSE(panel->Doc()->Selection().Empty());
    EXPECT_EQ(panel->OffsetY(), 0);
    // Ctrl+C writes plain text, HTML that keeps the <b> tag, and the Windows HTML envelope.
    QTest::keyClick(panel.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().startsWith("Alpha beta gamma")) << data->text().toStdString();
    ASSERT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains("<b>beta</b>")) << data->html().toStdString();
    // The Windows "HTML Format" as Qt names it in mime data; it must hold the fragment too.
    QByteArray envelope = data->data("application/x-qt-windows-mime;value=\"HTML Format\"");
    EXPECT_TRUE(envelope.contains("<b>beta</b>"));

    // Ctrl+Insert copies too.
    QGuiApplication::clipboard()->clear();
    // Copied through Ctrl+Insert instead of Ctrl+C.
    QTest::keyClick(panel.get(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Alpha"));
}

TEST(HtPanelInput, ADoubleClickSelectsAWordAndAThirdPressItsParagraph)
{
    auto panel = ShownPanel(u"<body style='margin:0;font:20px Liberation Sans'><p style='margin:0'>Alpha beta gamma</p>"
                            u"<p>Second para</p></body>");
    panel->SetEnableSelection(true);
    // x=80 falls on "beta": the double click selects that word and no other.
    QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    UString word = panel->Doc()->GetSelectedText();
    EXPECT_NE(word.find(u"beta"), UString::npos) << ToUTF8(word);
    EXPECT_EQ(word.find(u"Alpha"), UString::npos) << ToUTF8(word);
    // A third press right after selects the whole first paragraph, but not the second.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    UString para = panel->Doc()->GetSelectedText();
    EXPECT_NE(para.find(u"Alpha beta gamma"), UString::npos) << ToUTF8(para);
    EXPECT_EQ(para.find(u"Second"), UString::npos) << ToUTF8(para);
    // Later presses start afresh.
    QTest::qWait(550);
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_TRUE(panel->Doc()->Selection().Empty());
}

TEST(HtPanelInput, CopyingAnEmptySelectionLeavesTheClipboardAlone)
{
    auto panel = ShownPanel(kTextPage);
    panel->SetEnableSelection(true);
    QGuiApplication::clipboard()->setText("kept");
    // A plain click leaves the selection empty.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(panel->Doc()->Selection().Empty());
    QTest::keyClick(panel.get(), Qt::Key_C, Qt::ControlModifier);
    // Neither the key nor the direct call may touch the clipboard while nothing is selected.
    panel->CopySelectiontoClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), "kept");
    EXPECT_FALSE(data->hasHtml());
}

TEST(HtPanelInput, LeavingTheControlEndsHover)
{
    auto panel = ShownPanel(kLinkPage);
    std::vector<std::u16string> entered, exited;
    panel->OnElementEnter = [&](THtPanel&, TElement& E) { entered.push_back(E.GetAttribute(u"id")); };
    panel->OnElementExit = [&](THtPanel&, TElement& E) { exited.push_back(E.GetAttribute(u"id")); };
    int urlEnter = 0, urlExit = 0;
    panel->OnURLEnter = [&](THtPanel&, TElement&) { ++urlEnter; };
    panel->OnURLExit = [&](THtPanel&, TElement&) { ++urlExit; };
    // The move enters the link, which starts both element hover and link hover.
    Mouse(*panel, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.front(), u"link");
    EXPECT_EQ(urlEnter, 1);
    // Leave goes to the panel itself, not to its viewport. It must end the link hover, clear the
    // hovered element and exit each element entered.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.get(), &leave);
    EXPECT_EQ(urlExit, 1);
    EXPECT_EQ(panel->Doc()->HoverElement(), nullptr);
    EXPECT_EQ(exited.size(), entered.size());
}

TEST(HtPanelInput, PopupMenuItemsRunOnlyRegisteredHostFunctions)
{
    // The menu belongs to the owner div. Of its two items, only the first names a registered host
    // function, through "form.".
    auto panel = ShownPanel(
        u"<body style='margin:0'><div id=owner style='height:100px'>text"
        u"<popup-menu style='display:none'><item caption='Do it' name='doit' onclick='form.DoIt'></item>"
        u"<item caption='Other' name='other' onclick='alert(1)'></item></popup-menu></div></body>");
    std::vector<std::u16string> ran;
    // The function gets the element that owns the menu.
    panel->Doc()->RegisterHostFunction(u"DoIt", [&](TElement& E) { ran.push_back(E.GetAttribute(u"id")); });
    QMenu menu;
    menu.addAction("Host item");
    // Returns the number of page items added. A separator goes between the host's action and them.
    EXPECT_EQ(panel->AddPageMenuItems(menu, QPoint(10, 10)), 2);
    ASSERT_EQ(menu.actions().size(), 4); // the host's, a separator, two of the page's
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_EQ(menu.actions()[2]->text(), "Do it");
    EXPECT_EQ(menu.actions()[2]->objectName(), "doit");
    menu.actions()[2]->trigger();
    // Only the registered function runs; the "alert(1)" item does nothing.
    menu.actions()[3]->trigger();
    EXPECT_EQ(ran, std::vector<std::u16string>{u"owner"});
    // Opened again, the page's items are replaced, not added twice.
    EXPECT_EQ(panel->AddPageMenuItems(menu, QPoint(10, 10)), 2);
    // Events are processed before counting, and the page's items from the first opening are gone.
    ProcessEvents();
    EXPECT_EQ(menu.actions().size(), 4);
    // Outside the owner there are none.
    EXPECT_EQ(panel->AddPageMenuItems(menu, QPoint(10, 150)), 0);
    ProcessEvents();
    EXPECT_EQ(menu.actions().size(), 1);
}

TEST(HtPanelGestures, ALongTapSelectsAWordAMouseHeldStillDoesNot)
{
    auto panel = ShownPanel(u"<body style='margin:0;font:20px Liberation Sans'><p style='margin:0'>Alpha beta gamma</p>"
                            u"<div style='height:1000px'></div></body>");
    panel->SetEnableSelection(true);
    std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touch = device.get();
    QTest::touchEvent(panel->viewport(), touch).press(0, QPoint(80, 10));
    // A finger held still for a second is a long tap, and it selects the word under it.
    QTest::qWait(1000);
    QTest::touchEvent(panel->viewport(), touch).release(0, QPoint(80, 10));
    ProcessEvents();
    UString word = panel->Doc()->GetSelectedText();
    EXPECT_NE(word.find(u"beta"), UString::npos) << ToUTF8(word);
    EXPECT_EQ(word.find(u"Alpha"), UString::npos) << ToUTF8(word);

    // A mouse button held just as long selects nothing.
    QTest::mousePress(panel->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    QTest::qWait(1000);
    QTest::mouseRelease(panel->viewport(), Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_TRUE(panel->Doc()->Selection().Empty());
}

// Two 20 px lines at the top, then enough height to scroll.
constexpr const char16_t* kTwoLines = u"<body style='margin:0;font:20px Liberation Sans'><p style='margin:0'>Alpha beta gamma</p>"
                                       u"<p style='margin:0'>Second line here</p><div style='height:1000px'></div></body>";

TEST(HtPanelGestures, AFingerOnTheSelectionMovesItsEndFromAboveTheFinger)
{
    auto panel = ShownPanel(kTwoLines);
    panel->SetEnableSelection(true);
    // Touch is off in the document, yet the finger events below still work on the selection.
    panel->SetTouchEnabled(false);
    // "beta" selected as a double click would.
    TElement* e = nullptr;
    int32_t pos = 0;
    // Finds the text element and the character position under x=80 on the first line, as a double
    // click would.
    ASSERT_TRUE(panel->Doc()->GetNearestElement(TPointF{80, 10}, e, pos) && e && e->IsText());
    panel->Doc()->Selection().SelectWordAt(static_cast<TTextElement&>(*e), pos);
    ASSERT_EQ(ToUTF8(panel->Doc()->GetSelectedText()), "beta");
    // Apart in time and place from earlier taps: no double tap.
    QTest::qWait(600);
    std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    // The finger starts on "beta", inside the selection, so the move drags its end.
    QTest::touchEvent(panel->viewport(), device.get()).press(0, QPoint(92, 12));
    // The finger is on the second line; the end goes 30 px above it, to the
    // end of the first.
    QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(150, 25));
    // At y=40 the end goes to y=10, the end of "gamma" on the first line.
    QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(290, 40));
    QTest::touchEvent(panel->viewport(), device.get()).release(0, QPoint(290, 40));
    ProcessEvents();
    EXPECT_EQ(ToUTF8(panel->Doc()->GetSelectedText()), "beta gamma");
    // Moving the end does not scroll the page.
    EXPECT_EQ(panel->OffsetY(), 0);
    // Released, the mode is over: a finger put down off the selection
    // moves no end.
    QTest::touchEvent(panel->viewport(), device.get()).press(0, QPoint(20, 35));
    QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(60, 35));
    QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(100, 35));
    QTest::touchEvent(panel->viewport(), device.get()).release(0, QPoint(100, 35));
    ProcessEvents();
    EXPECT_EQ(ToUTF8(panel->Doc()->GetSelectedText()), "beta gamma");
}

TEST(HtPanelGestures, ALongTapDragsTheWordsRightHandle)
{
    auto panel = ShownPanel(kTwoLines);
    panel->SetEnableSelection(true);
    panel->SetTouchEnabled(true);
    // These settings go to the current document, as the checks after them show.
    panel->SetSelectHandleStyle(THtDocument::shiOS);
    EXPECT_TRUE(panel->Doc()->TouchEnabled);
    EXPECT_EQ(panel->Doc()->SelectHandleStyle, THtDocument::shiOS);
    std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QTest::touchEvent(panel->viewport(), device.get()).press(0, QPoint(80, 10));
    QTest::qWait(1000);
    ProcessEvents();
    ASSERT_EQ(ToUTF8(panel->Doc()->GetSelectedText()), "beta");
    // After the long tap the right handle follows the finger, so the moves to x=290 extend the
    // selection to "beta gamma"; the release ends the tracking.
    EXPECT_EQ(panel->Doc()->Selection().TouchMarkerTracking, TDocSelection::tmRight);
    QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(200, 10));
    QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(290, 10));
    QTest::touchEvent(panel->viewport(), device.get()).release(0, QPoint(290, 10));
    ProcessEvents();
    EXPECT_EQ(ToUTF8(panel->Doc()->GetSelectedText()), "beta gamma");
    EXPECT_EQ(panel->Doc()->Selection().TouchMarkerTracking, TDocSelection::tmNone);
    // A new page keeps the settings.
    panel->SetHTML(u"<p>x</p>");
    ProcessEvents();
    EXPECT_EQ(panel->Doc()->SelectHandleStyle, THtDocument::shiOS);
    EXPECT_TRUE(panel->Doc()->TouchEnabled);
}

TEST(HtPanelGestures, OneFingerScrollsAndTapsLikeTheLeftButton)
{
    auto panel = ShownPanel(kTallPage);
    std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    // The finger moves up 100 px in 20 px steps and the page scrolls down 100 px, as with a mouse
    // drag.
    QTest::touchEvent(panel->viewport(), device.get()).press(0, QPoint(50, 150));
    for (int y = 130; y >= 50; y -= 20)
        QTest::touchEvent(panel->viewport(), device.get()).move(0, QPoint(50, y));
    QTest::touchEvent(panel->viewport(), device.get()).release(0, QPoint(50, 50));
    EXPECT_EQ(panel->OffsetY(), 100);

    panel->SetHTML(kLinkPage);
    int urls = 0;
    panel->OnUrlClick = [&](THtPanel&, TElement&) { ++urls; };
    // A tap on the link is a left click and raises OnUrlClick once.
    QTest::touchEvent(panel->viewport(), device.get()).press(0, QPoint(10, 10));
    QTest::touchEvent(panel->viewport(), device.get()).release(0, QPoint(10, 10));
    EXPECT_EQ(urls, 1);
}

TEST(HtPanelInput, TitlesShowAsHints)
{
    auto panel = ShownPanel(u"<body style='margin:0'><div title='Outer' style='height:100px'>"
                            u"<span title='Inner'>inner</span></div></body>");
    // With hints on, the title of the innermost element under the pointer is shown: the span's at
    // y=5, the div's at y=80.
    panel->SetShowHint(true);
    Mouse(*panel, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(QToolTip::text(), "Inner");
    Mouse(*panel, QEvent::MouseMove, QPoint(5, 80), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(QToolTip::text(), "Outer");
}

} // namespace
} // namespace qb::test
