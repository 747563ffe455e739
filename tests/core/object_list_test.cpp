/*
 * Checks THtObjectList in its two modes. Constructed with true, it owns its objects and deletes
 * those it still holds when destroyed; otherwise it only stores pointers. CountedObject::Alive
 * counts live instances, so each test reads it to see which calls free objects.
 */
#include <gtest/gtest.h>

#include "core/object_list.h"
#include "counted_object.h"

using namespace qb;
using test::CountedObject;

namespace {

TEST(ObjectListTest, OwningListFreesOnDestructionButNotOnDelete)
{
    CountedObject::Alive = 0;
    auto* taken = new CountedObject(1);
    {
        THtObjectList list(true);
        list.Add(taken);
        list.Add(new CountedObject(2));
        list.Add(new CountedObject(3));
        list.Delete(0); // not freed
        EXPECT_EQ(CountedObject::Alive, 3);
        // Extract removes the item and returns it without freeing it, so the test deletes it
        // itself.
        TObject* extracted = list.Extract(list.Last());
        EXPECT_EQ(static_cast<CountedObject*>(extracted)->Id, 3);
        delete extracted;
        EXPECT_EQ(list.Count(), 1);
    }
    // Only object 2, still held, was freed by the destructor; taken survived Delete and is freed
    // here.
    EXPECT_EQ(CountedObject::Alive, 1);
    delete taken;
}

TEST(ObjectListTest, BorrowingListLeavesObjectsAlone)
{
    CountedObject a(1), b(2), c(3);
    THtObjectList list;
    list.Add(&a);
    list.Add(&b);
    list.Insert(0, &c);
    EXPECT_EQ(list.IndexOf(&a), 1);
    // Before the move the order is c, a, b; moving index 0 to 2 gives a, b, c.
    list.Move(0, 2);
    EXPECT_EQ(list[2], &c);
    // Remove returns the index the item had, or -1 once it is gone; Extract of an absent item
    // returns nullptr.
    EXPECT_EQ(list.Remove(&b), 1);
    EXPECT_EQ(list.Remove(&b), -1);
    EXPECT_EQ(list.Extract(&b), nullptr);
    list.Clear();
    EXPECT_EQ(CountedObject::Alive, 3);
    // After Clear index 0 is out of range, and Insert past Count 0 throws.
    EXPECT_THROW(list.Items(0), EListError);
    EXPECT_THROW(list.Insert(1, &a), EListError);
}

} // namespace
