/*
 * Tests TFastStringList in several ways: sorted lookup with and without case folding,
 * pointer-and-length lookup, the duplicate policies, and whether the list frees the objects bound
 * to its strings. CountedObject's counter shows which objects each call deletes.
 */
#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/fast_string_list.h"
#include "counted_object.h"

using namespace qb;

namespace {

TEST(FastStringListTest, CaseInsensitiveSortedLookup)
{
    TFastStringList list;
    // A sorted list orders strings without regard to case by default, so "Alpha" and "Bravo" sort
    // before "charlie" and "delta".
    list.SetSorted(true);
    for (const char16_t* s : {u"delta", u"Alpha", u"charlie", u"Bravo"})
        list.Add(s);
    EXPECT_EQ(list.Strings(0), u"Alpha");
    EXPECT_EQ(list.Strings(3), u"delta");

    int32_t index = -1;
    EXPECT_TRUE(list.Find(u"BRAVO", index));
    EXPECT_EQ(index, 1);
    // A miss returns false and sets index to where the string would be inserted: "bz" falls
    // between "Bravo" and "charlie", at 2.
    EXPECT_FALSE(list.Find(u"bz", index));
    EXPECT_EQ(index, 2);
    // An ignored duplicate returns the existing index.
    EXPECT_EQ(list.Add(u"ALPHA"), 0);
    EXPECT_EQ(list.Count(), 4);
    // ASCII folding only: a non-ASCII letter keeps its case.
    list.Add(u"\u00C9cole");
    EXPECT_EQ(list.IndexOf(u"\u00E9cole"), -1);
}

TEST(FastStringListTest, FindPCharIsOrdinal)
{
    TFastStringList list;
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    for (const char16_t* s : {u"div", u"a", u"span", u"Div"})
        list.Add(s);
    std::u16string text = u"<span>";
    int32_t index = 99;
    // FindPChar matches "span" inside "<span>" by pointer and length. It compares ordinally even
    // when the list itself folds case.
    EXPECT_TRUE(list.FindPChar(text.data() + 1, 4, index));
    EXPECT_EQ(list.Strings(index), u"span");
    index = 99;
    EXPECT_FALSE(list.FindPChar(u"SPAN", 4, index));
    EXPECT_EQ(index, 99); // untouched on a miss
    EXPECT_TRUE(list.FindPChar(u"Div", 3, index));
    EXPECT_EQ(list.Strings(index), u"Div");
}

TEST(FastStringListTest, DuplicateErrorsAndSortedInsert)
{
    TFastStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    list.Add(u"a");
    // Under dupError a duplicate that differs only in case throws. Insert on a sorted list throws
    // too, even for a new string.
    EXPECT_THROW(list.Add(u"A"), EStringListError);
    EXPECT_THROW(list.Insert(0, u"b"), EStringListError);
    list.SetDuplicates(dupAccept);
    list.Add(u"A");
    EXPECT_EQ(list.Count(), 2);
}

TEST(FastStringListTest, OwnershipFreesObjects)
{
    test::CountedObject::Alive = 0;
    {
        // The true argument makes the list own its objects: Delete and destruction free them.
        TFastStringList owning(true);
        owning.AddObject(u"one", new test::CountedObject);
        owning.AddObject(u"two", new test::CountedObject);
        owning.Delete(0);
        EXPECT_EQ(test::CountedObject::Alive, 1);
    }
    EXPECT_EQ(test::CountedObject::Alive, 0);

    TFastStringList borrowing;
    test::CountedObject kept;
    borrowing.AddObject(u"kept", &kept);
    // Clear on a non-owning list drops the entries but leaves the objects alone, so the stack
    // object survives.
    borrowing.Clear();
    EXPECT_EQ(test::CountedObject::Alive, 1);

    borrowing.AddObject(u"freed", new test::CountedObject);
    // FreeListObjects deletes the bound objects and also empties the list.
    borrowing.FreeListObjects();
    EXPECT_EQ(borrowing.Count(), 0);
    EXPECT_EQ(test::CountedObject::Alive, 1);

    // The free function does the same for any list.
    borrowing.AddObject(u"a", new test::CountedObject);
    borrowing.AddObject(u"b", new test::CountedObject);
    FreeListObjects(borrowing);
    EXPECT_EQ(borrowing.Count(), 0);
    EXPECT_EQ(test::CountedObject::Alive, 1);
}

} // namespace
