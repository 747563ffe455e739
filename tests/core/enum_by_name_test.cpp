/*
 * Tests EnumByName, which maps a keyword to an enumerator by matching it against a name table
 * after a prefix. A miss returns false and leaves the target untouched. Given an int32_t target,
 * the function yields the table index instead.
 */
#include <gtest/gtest.h>

#include "core/enum_by_name.h"

using namespace qb;

namespace {

// One list expands both into the enum values and into their name strings, so position i in
// kTestDisplayNames matches enumerator i.
#define QB_TEST_DISPLAY(X) X(dsNone) X(dsBlock) X(dsInlineBlock) X(dsListItem) X(dsInline)
enum TTestDisplay { QB_TEST_DISPLAY(QB_ENUM_VALUE) };
constexpr std::string_view kTestDisplayNames[] = {QB_TEST_DISPLAY(QB_ENUM_NAME)};

TEST(EnumByNameTest, MapsKeywordsByPrefixIgnoringHyphensAndCase)
{
    TTestDisplay d = dsNone;
    // The prefix is matched without regard to case, and the keyword is compared with hyphens
    // removed and case ignored, so "inline-block" selects dsInlineBlock.
    EXPECT_TRUE(EnumByName("ds", u"inline-block", kTestDisplayNames, d));
    EXPECT_EQ(d, dsInlineBlock);
    EXPECT_TRUE(EnumByName("ds", u"INLINE", kTestDisplayNames, d));
    EXPECT_EQ(d, dsInline);
    EXPECT_TRUE(EnumByName("DS", u"List-Item", kTestDisplayNames, d));
    EXPECT_EQ(d, dsListItem);
    EXPECT_TRUE(EnumByName("ds", u"none", kTestDisplayNames, d));
    EXPECT_EQ(d, dsNone);
    // Hyphens are removed wherever they stand.
    EXPECT_TRUE(EnumByName("ds", u"-in-lineblock-", kTestDisplayNames, d));
    EXPECT_EQ(d, dsInlineBlock);
}

TEST(EnumByNameTest, LeavesTheValueAloneWhenNotFound)
{
    TTestDisplay d = dsBlock;
    // Each of these fails: a partial match, a longer word, empty input, a wrong prefix and a
    // non-ASCII letter.
    EXPECT_FALSE(EnumByName("ds", u"inline-flex", kTestDisplayNames, d));
    EXPECT_FALSE(EnumByName("ds", u"blocks", kTestDisplayNames, d));
    EXPECT_FALSE(EnumByName("ds", u"", kTestDisplayNames, d));
    EXPECT_FALSE(EnumByName("xx", u"block", kTestDisplayNames, d));
    EXPECT_FALSE(EnumByName("ds", u"bl\u00F6ck", kTestDisplayNames, d));
    EXPECT_EQ(d, dsBlock);

    int32_t index = -1;
    // With an int32_t target the result is the table index, 1 for dsBlock.
    EXPECT_TRUE(EnumByName("ds", u"block", kTestDisplayNames, index));
    EXPECT_EQ(index, 1);
}

} // namespace
