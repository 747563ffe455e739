/*
 * Exercises TIDList, a list of int32 keys, each paired with an optional object pointer, which
 * keeps its keys sorted by default. The helpers Keys and ErrorOf turn the contents into a vector
 * and a thrown EStringListError into its message, so tests can compare whole states and error
 * texts. The cases cover where a sorted Add places equal keys, what Find reports on a miss, the
 * unsigned order of Sort, duplicate policies, which calls a sorted list refuses, capacity growth
 * and FreeObjects.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/id_list.h"
#include "counted_object.h"

using namespace qb;

namespace {

// Collects Ids(i) for every index below Count, in list order.
std::vector<int32_t> Keys(const TIDList& list)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < list.Count(); ++i)
        keys.push_back(list.Ids(i));
    return keys;
}

// Returns the message of an EStringListError thrown by f, or "no error" when f returns normally;
// other exceptions propagate.
template<typename F>
std::string ErrorOf(F f)
{
    try {
        f();
    } catch (const EStringListError& e) {
        return e.what();
    }
    return "no error";
}

TEST(IDListTest, SortedAddPutsEqualKeysAfterTheirPeers)
{
    TIDList list;
    int first = 1, second = 2;
    list.AddObject(5, &first);
    list.Add(3);
    // The second key 5 lands after the existing one, at index 2, so equal keys keep the order in
    // which they were added.
    int32_t index = list.AddObject(5, &second);
    EXPECT_EQ(Keys(list), (std::vector<int32_t>{3, 5, 5}));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.Objects(1), &first);
    EXPECT_EQ(list.Objects(2), &second);

    list.Add(4);
    list.Add(-10);
    list.Add(100);
    EXPECT_EQ(Keys(list), (std::vector<int32_t>{-10, 3, 4, 5, 5, 100}));
    // Keys added with Add carry no object, so index 2, holding key 4, gives nullptr.
    EXPECT_EQ(list.Objects(2), nullptr);
}

TEST(IDListTest, FindGivesFirstEqualOrInsertionPoint)
{
    TIDList list;
    for (int32_t id : {1, 3, 3, 3, 7})
        list.Add(id);
    int32_t index = -1;
    // Find returns true with the index of the first of the three 3s.
    EXPECT_TRUE(list.Find(3, index));
    EXPECT_EQ(index, 1);
    // On a miss Find still sets index, to the insertion point: 5 belongs before 7 at index 4, and
    // 9 after everything at index 5.
    EXPECT_FALSE(list.Find(5, index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.Find(9, index));
    EXPECT_EQ(index, 5);
    // IndexOf gives -1 rather than an insertion point when the key is absent.
    EXPECT_EQ(list.IndexOf(7), 4);
    EXPECT_EQ(list.IndexOf(2), -1);
}

TEST(IDListTest, SortCompareKeysAsUnsigned)
{
    TIDList list;
    list.SetSorted(false);
    for (int32_t id : {-1, 2, 0, 7, 2, -5})
        list.Add(id);
    EXPECT_EQ(Keys(list), (std::vector<int32_t>{-1, 2, 0, 7, 2, -5}));
    // Sort compares keys as uint32_t, so negative keys go last: -5 is 0xFFFFFFFB and -1 is
    // 0xFFFFFFFF.
    list.Sort();
    EXPECT_EQ(Keys(list), (std::vector<int32_t>{0, 2, 2, 7, -5, -1}));
    int32_t index = -1;
    // FindCardinal searches with an unsigned key; on a miss, 3 belongs between 2 and 7, at index
    // 3.
    EXPECT_TRUE(list.FindCardinal(uint32_t(-5), index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.FindCardinal(3, index));
    EXPECT_EQ(index, 3);
}

TEST(IDListTest, DuplicateModes)
{
    TIDList accept;
    accept.SetDuplicates(dupAccept);
    accept.Add(1);
    accept.Add(1);
    EXPECT_EQ(accept.Count(), 2);

    TIDList refuse;
    refuse.SetDuplicates(dupError);
    refuse.Add(1);
    refuse.Add(2);
    // With dupError a repeated key throws SDuplicateString, and the list keeps its two items.
    EXPECT_EQ(ErrorOf([&] { refuse.Add(1); }), "SDuplicateString");
    EXPECT_EQ(refuse.Count(), 2);
}

TEST(IDListTest, ErrorMessages)
{
    TIDList sorted;
    sorted.Add(1);
    sorted.Add(2);
    // A sorted list refuses every call that places or swaps keys by index.
    EXPECT_EQ(ErrorOf([&] { sorted.Insert(0, 5); }), "SSortedListError");
    EXPECT_EQ(ErrorOf([&] { sorted.Put(0, 5); }), "SSortedListError");
    EXPECT_EQ(ErrorOf([&] { sorted.Exchange(0, 1); }), "SSortedListError");
    // Valid indexes run from 0 to Count-1, so 2 and -1 are out of range, and PutObject at 5 is
    // too.
    EXPECT_EQ(ErrorOf([&] { sorted.Delete(2); }), "SListIndexError");
    EXPECT_EQ(ErrorOf([&] { sorted.Get(-1); }), "SListIndexError");
    EXPECT_EQ(ErrorOf([&] { sorted.GetObject(2); }), "SListIndexError");
    EXPECT_EQ(ErrorOf([&] { sorted.PutObject(5, nullptr); }), "SListIndexError");

    TIDList unsorted;
    unsorted.SetSorted(false);
    unsorted.Add(1);
    // Insert accepts indexes 0..Count, and 2 is past Count 1.
    EXPECT_EQ(ErrorOf([&] { unsorted.Insert(2, 5); }), "SListIndexError");
    unsorted.Insert(1, 5); // at Count is allowed
    unsorted.InsertObject(0, 9, &unsorted);
    EXPECT_EQ(Keys(unsorted), (std::vector<int32_t>{9, 1, 5}));
    EXPECT_EQ(unsorted.Objects(0), &unsorted);
    // Exchange moves the object together with its key, so &unsorted follows 9 to index 2.
    unsorted.Exchange(0, 2);
    EXPECT_EQ(Keys(unsorted), (std::vector<int32_t>{5, 1, 9}));
    EXPECT_EQ(unsorted.Objects(2), &unsorted);
}

TEST(IDListTest, GrowsByTheStatedSteps)
{
    TIDList list;
    std::vector<int32_t> capacities;
    for (int32_t id = 0; id < 80; ++id) {
        list.Add(id);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // The capacity steps are 4, 8, 12, then +16 each up to 76, then 95, which is 76 + 76/4.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear empties the list but keeps its allocated capacity.
    EXPECT_EQ(list.Capacity(), 95);
}

TEST(IDListTest, FreeObjectsKeepsTheItems)
{
    test::CountedObject::Alive = 0;
    TIDList list;
    list.AddObject(1, static_cast<TObject*>(new test::CountedObject));
    list.AddObject(2, static_cast<TObject*>(new test::CountedObject));
    EXPECT_EQ(test::CountedObject::Alive, 2);
    // FreeObjects deletes each attached object and nulls its slot but keeps the keys, so Count
    // stays 2 and the first null slot is index 0.
    list.FreeObjects();
    EXPECT_EQ(test::CountedObject::Alive, 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.IndexOfObject(nullptr), 0);
}

} // namespace
