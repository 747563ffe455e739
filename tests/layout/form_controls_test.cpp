// Form controls on the fixed-metric canvas: boxes, painted faces and values.

#include <gtest/gtest.h>

#include "layout_test_support.h"

#include "layout/form_elements.h"

using namespace qb;
using namespace qb::test;

TEST(FormControls, InputIsAnInputElement)
{
    auto doc = LayoutPage(u"<input id=a>");
    EXPECT_NE(dynamic_cast<TInputElement*>(ById(*doc, u"a")), nullptr);
    std::cout << PaintedRecords(u"<input id=a value=hello><input type=checkbox checked><input type=submit>");
}
