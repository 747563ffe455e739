// Items of a list shown as HTML: each as high as its content, painted in
// its rectangle.

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "view/html_list_item_delegate.h"
#include "view_test_support.h"

namespace qb::test {
namespace {

TEST(HtListBoxItem, ItemsAreAsHighAsTheirContentAndPaintTheirPage)
{
    QListWidget list;
    list.setFrameShape(QFrame::NoFrame);
    list.setItemDelegate(new THtListBoxItemDelegate(&list));
    list.addItem("<body style='margin:0'><div style='height:37px;background:#ff0000'></div></body>");
    list.addItem("<body style='margin:0'><div style='height:21px;background:#00ff00'></div></body>");
    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ProcessEvents();
    const QRect first = list.visualItemRect(list.item(0));
    const QRect second = list.visualItemRect(list.item(1));
    EXPECT_EQ(first.height(), 37);
    EXPECT_EQ(second.height(), 21);
    EXPECT_EQ(second.top(), first.bottom() + 1);
    list.clearSelection();
    list.setCurrentRow(-1);
    QImage image = list.viewport()->grab().toImage();
    EXPECT_EQ(image.pixel(100, first.top() + 18) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(100, second.top() + 10) & 0xFFFFFF, 0x00FF00u);
    // A new text is laid out anew.
    list.item(1)->setText("<body style='margin:0'><div style='height:50px'></div></body>");
    ProcessEvents();
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 50);
}

} // namespace
} // namespace qb::test
