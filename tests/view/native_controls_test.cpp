// Native form controls in the panel, on the offscreen platform with QTest
// input: typing into a text field changes the element's value (and its
// attribute, except a password's), a select's choice fires its change,
// controls move with scrolling and go with their page.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "layout/form_elements.h"
#include "markup/tree_walk.h"
#include "view/html_panel.h"
#include "view/native_controls.h"
#include "view_test_support.h"

namespace qb::test {
namespace {

// Returns the first input element whose id matches; a matching node that is not an input leaves
// found null, so the walk goes on looking.
TBaseInputElement* Field(THtPanel& Panel, UStringView Id)
{
    TBaseInputElement* found = nullptr;
    WalkTree(Panel.Doc(), [&](THtNode* n) {
        if (!found && n->GetAttribute(u"id") == Id)
            found = dynamic_cast<TBaseInputElement*>(n);
        // Once a match is made the callback returns false.
        return !found;
    }, [](THtNode*) {});
    return found;
}

// Gives null when no input has that id or when its native widget is not of type W.
template<typename W>
W* WidgetOf(THtPanel& Panel, UStringView Id)
{
    TBaseInputElement* e = Field(Panel, Id);
    return e ? qobject_cast<W*>(NativeControlWidget(e->Control())) : nullptr;
}

// Records the element's value at each event; the cast assumes it is attached to input elements
// only.
struct TChanges : IHtEventHandler {
    std::vector<UString> Values;
    void RunFunction(TElement* E, UStringView) override
    {
        Values.push_back(static_cast<TBaseInputElement*>(E)->GetValue());
    }
};

// One field of each kind: a text field, a password, a date, a single-line select, a three-row list
// select and a two-row textarea.
constexpr const char16_t* kForm = u"<body style='margin:0'>"
                                  u"<input id=t value=start><input id=p type=password><br>"
                                  u"<input id=d type=date value=2024-02-03>"
                                  u"<select id=s><option value=1>one<option value=2>two</select>"
                                  u"<select id=l size=3><option>a<option>b<option>c</select>"
                                  u"<textarea id=m rows=2>memo</textarea></body>";

TEST(NativeControls, EachKindIsItsWidgetShownOverItsElement)
{
    auto panel = ShownPanel(kForm, 600, 300);
    QLineEdit* text = WidgetOf<QLineEdit>(*panel, u"t");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    // Control widgets are children of the panel's control parent, not of the panel itself.
    EXPECT_EQ(text->parentWidget(), panel->ControlParent());
    EXPECT_EQ(text->text(), QStringLiteral("start"));
    ASSERT_NE(WidgetOf<QLineEdit>(*panel, u"p"), nullptr);
    EXPECT_EQ(WidgetOf<QLineEdit>(*panel, u"p")->echoMode(), QLineEdit::Password);
    ASSERT_NE(WidgetOf<QDateEdit>(*panel, u"d"), nullptr);
    EXPECT_EQ(WidgetOf<QDateEdit>(*panel, u"d")->date(), QDate(2024, 2, 3));
    ASSERT_NE(WidgetOf<QComboBox>(*panel, u"s"), nullptr);
    EXPECT_EQ(WidgetOf<QComboBox>(*panel, u"s")->count(), 2);
    ASSERT_NE(WidgetOf<QListWidget>(*panel, u"l"), nullptr);
    EXPECT_EQ(WidgetOf<QListWidget>(*panel, u"l")->count(), 3);
    ASSERT_NE(WidgetOf<QPlainTextEdit>(*panel, u"m"), nullptr);
    EXPECT_EQ(WidgetOf<QPlainTextEdit>(*panel, u"m")->toPlainText(), QStringLiteral("memo"));
    // The text field covers its element's content box.
    TRectF box = Field(*panel, u"t")->AbsoluteBorderRect();
    // The widget's left edge sits 2 pixels in from the element's border box and its top matches,
    // each within 1 pixel.
    EXPECT_NEAR(text->geometry().left(), box.Left + 2, 1);
    EXPECT_NEAR(text->geometry().top(), box.Top, 1);
}

TEST(NativeControls, TypingChangesTheValueAndTheAttributeExceptAPasswords)
{
    auto panel = ShownPanel(kForm, 600, 300);
    QLineEdit* text = WidgetOf<QLineEdit>(*panel, u"t");
    QLineEdit* password = WidgetOf<QLineEdit>(*panel, u"p");
    ASSERT_TRUE(text && password);
    auto changes = std::make_shared<TChanges>();
    Field(*panel, u"t")->AddEventListener(u"change", changes);
    text->setFocus();
    // Selecting all first makes the typed text replace "start" rather than extend it.
    text->selectAll();
    QTest::keyClicks(text, "typed");
    EXPECT_EQ(Field(*panel, u"t")->GetValue(), u"typed");
    EXPECT_EQ(Field(*panel, u"t")->GetAttribute(u"value"), u"typed");
    // Change may fire once per key, so only the last recorded value is checked.
    EXPECT_EQ(changes->Values.back(), u"typed");
    password->setFocus();
    QTest::keyClicks(password, "s3cret");
    EXPECT_EQ(Field(*panel, u"p")->GetValue(), u"s3cret");
    // A password's value is kept off its attribute, so it also never appears in the serialized
    // document.
    EXPECT_FALSE(Field(*panel, u"p")->HasAttribute(u"value"));
    EXPECT_EQ(panel->Doc()->OuterHTML().find(u"s3cret"), UString::npos);
    QPlainTextEdit* memo = WidgetOf<QPlainTextEdit>(*panel, u"m");
    memo->setFocus();
    // Moving to the end makes the typed "!" follow "memo".
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "!");
    EXPECT_EQ(Field(*panel, u"m")->GetValue(), u"memo!");
}

TEST(NativeControls, ASelectsChoiceFiresItsChange)
{
    auto panel = ShownPanel(kForm, 600, 300);
    auto changes = std::make_shared<TChanges>();
    Field(*panel, u"s")->AddEventListener(u"change", changes);
    Field(*panel, u"l")->AddEventListener(u"change", changes);
    QComboBox* combo = WidgetOf<QComboBox>(*panel, u"s");
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // Down moves the combo box from the first option to the second, whose value is "2".
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(Field(*panel, u"s")->GetValue(), u"2");
    QListWidget* list = WidgetOf<QListWidget>(*panel, u"l");
    ASSERT_NE(list, nullptr);
    QRect item = list->visualItemRect(list->item(2));
    // Clicking the centre of the third row picks "c".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(Field(*panel, u"l")->GetValue(), u"c");
    // Exactly one change per control, in the order the choices were made.
    EXPECT_EQ(changes->Values, (std::vector<UString>{u"2", u"c"}));
}

TEST(NativeControls, ABadDateLeavesTheDateFieldEmpty)
{
    auto panel = ShownPanel(u"<input id=d type=date value=2024-13-45>", 300, 100);
    QDateEdit* date = WidgetOf<QDateEdit>(*panel, u"d");
    ASSERT_NE(date, nullptr);
    // Month 13 and day 45 form no valid date, so the element's value is empty.
    EXPECT_EQ(Field(*panel, u"d")->GetValue(), u"");
    date->setFocus();
    date->setDate(QDate(2025, 6, 7));
    // A date set on the widget is written back as yyyy-MM-dd to both the value and the attribute.
    EXPECT_EQ(Field(*panel, u"d")->GetValue(), u"2025-06-07");
    EXPECT_EQ(Field(*panel, u"d")->GetAttribute(u"value"), u"2025-06-07");
}

TEST(NativeControls, MoveWithScrollingAndGoWithTheirPage)
{
    // The field starts 400 pixels down in a 200-pixel-high view, below what is visible.
    auto panel = ShownPanel(u"<body style='margin:0'><div style='height:400px'></div><input id=t>"
                            u"<div style='height:1000px'></div></body>",
        300, 200);
    // Below the view: not shown until scrolled to.
    QLineEdit* text = WidgetOf<QLineEdit>(*panel, u"t");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isVisible());
    // Events are run and the viewport repainted before the widget is checked.
    panel->Scroll(0, 300);
    ProcessEvents();
    panel->viewport()->repaint();
    EXPECT_TRUE(text->isVisible());
    // At offset 300 the field at 400 sits 400 - 300 = 100 from the view's top.
    EXPECT_EQ(text->geometry().top(), 100);
    panel->Scroll(0, 50);
    ProcessEvents();
    panel->viewport()->repaint();
    // The offset is now 350, so the field is at 400 - 350 = 50.
    EXPECT_EQ(text->geometry().top(), 50);
    // A new page frees the old page's controls.
    QPointer<QLineEdit> old = text;
    panel->SetHTML(u"<p>no form</p>");
    ProcessEvents();
    // Deferred deletions are run so that a widget released with deleteLater is gone before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

} // namespace
} // namespace qb::test
