/*
 * Tests of THtAttributes, a name and value list kept sorted by name. By default names are lowered
 * when stored and looked up without regard to case, while a list built with true keeps case. The
 * tests also check the three written forms and that an index out of range throws ERangeError.
 */
#include <gtest/gtest.h>

#include "markup/attributes.h"
#include "markup/markup_errors.h"

using namespace qb;

TEST(AttributesTest, KeptSortedAndFoundIgnoringCase)
{
    THtAttributes a;
    a.SetAttribute(u"title", u"t");
    a.SetAttribute(u"Class", u"x");
    a.SetAttribute(u"alt", u"a");
    a.SetAttribute(u"id", u"i");
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a.GetName(0), u"alt");
    EXPECT_EQ(a.GetName(1), u"class"); // stored in lower case
    EXPECT_EQ(a.GetName(2), u"id");
    EXPECT_EQ(a.GetName(3), u"title");
    EXPECT_EQ(a.GetAttribute(u"CLASS"), u"x");
    EXPECT_EQ(a.GetAttribute(u"missing"), u"");
    int32_t index;
    EXPECT_FALSE(a.Find(u"href", index));
    // Find returns false for a missing name but still sets index to where the name would go:
    // "href" sorts after "class" and before "id", so 2.
    EXPECT_EQ(index, 2); // where it belongs
    EXPECT_EQ(a.Indexof(u"ID"), 2);
    EXPECT_EQ(a.Indexof(u"none"), -1);
}

TEST(AttributesTest, SetAttributeReportsChangesAndAddAllowsDuplicates)
{
    THtAttributes a;
    EXPECT_TRUE(a.SetAttribute(u"x", u"1"));
    // Setting the same value under a name that differs only in case reports no change.
    EXPECT_FALSE(a.SetAttribute(u"X", u"1"));
    EXPECT_TRUE(a.SetAttribute(u"x", u"2"));
    // Add appends without merging, so the count goes from 1 to 2, and ClearAttr then removes just
    // one of the two.
    a.Add(u"x", u"3");
    EXPECT_EQ(a.Count(), 2);
    a.ClearAttr(u"x");
    EXPECT_EQ(a.Count(), 1);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
}

TEST(AttributesTest, CaseSensitiveListKeepsCase)
{
    THtAttributes a(true);
    a.SetAttribute(u"Name", u"1");
    a.SetAttribute(u"name", u"2");
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.GetAttribute(u"Name"), u"1");
    EXPECT_EQ(a.GetAttribute(u"NAME"), u"");
}

TEST(AttributesTest, Writing)
{
    THtAttributes a;
    a.SetAttribute(u"checked", u"checked");
    a.SetAttribute(u"title", u"a \"b\"\n");
    EXPECT_EQ(a.AsString(), u"checked=\"checked\" title=\"a &quot;b&quot;&#xA;\"");
    TFastString fs;
    a.FastAsString(fs);
    // FastAsString puts a space before each attribute and writes an attribute bare when its value
    // equals its name, unlike AsString.
    EXPECT_EQ(fs.AsString(), u" checked title=\"a &quot;b&quot;&#xA;\"");
    TFastRawString raw;
    a.SetAttribute(u"alt", u"\u00E9");
    a.FastAsUTF8String(raw);
    // Names come out sorted, so "alt" is first, and the non-ASCII value is written as UTF-8 bytes
    // rather than as a reference.
    EXPECT_EQ(raw.ToUTF8String(), " alt=\"\xC3\xA9\" checked=\"checked\" title=\"a &quot;b&quot;&#xA;\"");
}

TEST(AttributesTest, IndexOutsideRaisesRangeError)
{
    THtAttributes a;
    a.SetAttribute(u"x", u"1");
    EXPECT_THROW(a.GetName(1), ERangeError);
    EXPECT_THROW(a.GetValue(-1), ERangeError);
    EXPECT_THROW(a.SetValue(5, u"v"), ERangeError);
    EXPECT_THROW(a.GetItem(1), ERangeError);
    a.SetValue(0, u"2");
    EXPECT_EQ(a.GetItem(0)->Value, u"2");
}
