/*
 * Checks THtNodeList in two roles: the child list a node owns and a query list built with false.
 * In the owned list, every edit must keep each child's NextSibling in step with list order. The
 * query list only gathers pointers, and its chained operations replace the members with children,
 * parents or one member. Also covered are sorting by attribute keys, reference-counted lists freed
 * by their last IHtNodeList holder, and enumeration.
 */
#include <memory>

#include <gtest/gtest.h>

#include "markup/html_node.h"
#include "markup/markup_errors.h"
#include "markup/node_list.h"

using namespace qb;

namespace {

THtmlNode* Child(THtNode& parent, std::u16string_view tag)
{
    // AddChild creates the node from the given class and links it into the parent's list; the cast
    // holds because THtmlNode::Class() is passed.
    auto* node = static_cast<THtmlNode*>(parent.AddChild(THtmlNode::Class()));
    node->SetTag(tag);
    return node;
}

// Every member of an owning list links to the next one, the last to none.
void ExpectLinked(const THtNodeList& list)
{
    // The last member must link to null too, so a stale pointer left by a move or removal fails
    // here.
    for (int32_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetNode(i)->NextSibling(), i + 1 < list.Count() ? list.GetNode(i + 1) : nullptr) << i;
}

} // namespace

TEST(NodeListTest, OwningListKeepsSiblingLinks)
{
    THtmlNode parent(u"p");
    THtNode* n[5];
    for (auto& node : n)
        node = Child(parent, u"x");
    THtNodeList& list = *parent.Nodes();
    ExpectLinked(list);
    // Links are checked after each of Exchange, Move, Delete, Insert and Remove, since each
    // rewires different neighbours.
    list.Exchange(0, 4);
    ExpectLinked(list);
    list.Move(1, 3);
    ExpectLinked(list);
    list.Move(3, 0);
    ExpectLinked(list);
    THtNode* removed = list.GetNode(2);
    list.Delete(2);
    ExpectLinked(list);
    list.Insert(0, removed);
    ExpectLinked(list);
    THtNode* last = list.GetNode(list.Count() - 1);
    list.Remove(last);
    ExpectLinked(list);
    EXPECT_EQ(list.Count(), 4);
    delete last; // taken out, so no longer owned by the list
}

TEST(NodeListTest, QueryListNeverTouchesLinks)
{
    THtmlNode parent(u"p");
    THtNode* a = Child(parent, u"a");
    THtNode* b = Child(parent, u"b");
    // A non-owning list: adding b before a changes neither node's links, and Clear leaves both
    // with their parent.
    THtNodeList query(false);
    query.Add(b);
    query.Add(a);
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(b->NextSibling(), nullptr);
    query.Clear(); // frees nothing
    EXPECT_EQ(parent.Count(), 2);
}

TEST(NodeListTest, ChainedOperations)
{
    THtmlNode root(u"r");
    THtmlNode* a = Child(root, u"div");
    THtmlNode* b = Child(root, u"div");
    Child(*a, u"i");
    a->SetAttr(u"n", u"1");
    b->SetAttr(u"n", u"2");
    THtNodeList query(false);
    query.Add(a);
    query.Add(b);
    // GetAttr joins the members' values with commas in list order.
    EXPECT_EQ(query.GetAttr(u"n"), u"1,2");
    query.SetAttr(u"k", u"v");
    EXPECT_EQ(b->GetAttribute(u"k"), u"v");
    // Children replaces the members with their children: a has one (i) and b none, so one remains;
    // Parent then maps it back to a.
    query.Children();
    ASSERT_EQ(query.Count(), 1);
    EXPECT_EQ(query.GetNode(0)->Tag(), u"i");
    query.Parent();
    EXPECT_EQ(query.GetNode(0), a);
    query.Append(u"span").SetText(u"hello");
    EXPECT_EQ(a->GetOuterHTML(), u"<div k=\"v\" n=\"1\"><i></i><span>hello</span></div>");
    EXPECT_EQ(query.GetText(), u"hello");
    THtNodeList two(false);
    two.Add(a);
    two.Add(b);
    two.Last();
    EXPECT_EQ(two.GetNode(0), b);
    EXPECT_THROW(root.Nodes()->First(), EHtNodeError); // a child list is not a query
}

TEST(NodeListTest, SortByAttributesWithReversedKey)
{
    THtmlNode root(u"r");
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"b", u"1"}, {u"A", u"1"}, {u"a", u"2"}, {u"c", u"0"}, {u"B", u"3"}};
    for (auto [name, id] : rows) {
        THtmlNode* row = Child(root, u"row");
        row->SetAttr(u"name", name);
        row->SetAttr(u"id", id);
    }
    THtNodeList& list = *root.Nodes();
    // Sorts by name ignoring case, then by id with "^" reversing that key, so a2 precedes A1. The
    // final true sorts ascending; false below puts the largest id, 3, first.
    list.SortbyAttr(u"name,^id", scCaseInsensitive, true);
    std::u16string order;
    for (THtNode* node : list)
        order += node->GetAttribute(u"name") + node->GetAttribute(u"id") + u" ";
    EXPECT_EQ(order, u"a2 A1 B3 b1 c0 ");
    ExpectLinked(list);
    list.SortbyAttr(u"id", scFloat, false);
    EXPECT_EQ(list.GetNode(0)->GetAttribute(u"id"), u"3");
}

TEST(NodeListTest, ReferenceCountedListLivesAsLongAsItsReferences)
{
    // The second argument makes the list counted; it starts at zero and each IHtNodeList holding
    // it adds one.
    auto* list = new THtNodeList(false, true);
    EXPECT_EQ(list->RefCount(), 0);
    {
        IHtNodeList first(list);
        IHtNodeList second = first;
        EXPECT_EQ(list->RefCount(), 2);
        // Free refuses a list that still has holders and throws instead of freeing it.
        EXPECT_THROW(THtNodeList::Free(list), EInvalidPointer);
        first.Reset();
        EXPECT_EQ(second.GetCount(), 0);
    } // the last reference frees the list; LeakSanitizer checks it
    THtNodeList* plain = new THtNodeList(false);
    // A list without counting can be freed directly.
    THtNodeList::Free(plain);
}

TEST(NodeListTest, Enumerator)
{
    THtmlNode root(u"r");
    Child(root, u"a");
    Child(root, u"b");
    THtNodeListEnumerator e = root.Nodes()->GetEnumerator();
    std::u16string tags;
    // MoveNext comes before each GetCurrent and returns false past the last child.
    while (e.MoveNext())
        tags += e.GetCurrent()->Tag().View();
    EXPECT_EQ(tags, u"ab");
}
