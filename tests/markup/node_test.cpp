/*
 * Builds small node trees and checks how nodes navigate, search, hold typed attributes and are
 * edited. TSmallTree gives several tests the same shape, with an untagged node standing for text
 * between tags. That text node shows which calls skip text and which count it. The editing tests
 * check that sibling links and parents stay consistent after moves, and that a move putting a node
 * under itself throws and leaves the tree as it was.
 */
#include <memory>

#include <gtest/gtest.h>

#include "markup/html_node.h"
#include "markup/markup_errors.h"
#include "markup/node_list.h"

using namespace qb;

namespace {

// root > [a > [b, text "t", c > [d]], e]
struct TSmallTree {
    // The fixture owns the root; the other pointers are nodes below it and go with it.
    std::unique_ptr<THtmlNode> root = std::make_unique<THtmlNode>(u"root");
    THtNode *a, *b, *t, *c, *d, *e;

    TSmallTree()
    {
        a = Add(root.get(), u"a");
        b = Add(a, u"b");
        // An empty tag makes t a text node carrying content only.
        t = Add(a, u"");
        t->SetContent(u"t");
        c = Add(a, u"c");
        d = Add(c, u"d");
        e = Add(root.get(), u"e");
    }
    static THtNode* Add(THtNode* parent, std::u16string_view tag)
    {
        THtNode* node = parent->AddChild(THtmlNode::Class());
        node->SetTag(tag);
        return node;
    }
};

} // namespace

TEST(NodeTest, Navigation)
{
    TSmallTree tree;
    // Sibling links stay within one parent: e follows a, and the last child links to nothing.
    EXPECT_EQ(tree.a->NextSibling(), tree.e);
    EXPECT_EQ(tree.e->NextSibling(), nullptr);
    EXPECT_EQ(tree.c->PreviousSibling(), tree.t);
    EXPECT_EQ(tree.b->PreviousSibling(), nullptr);
    // Document order both ways.
    std::vector<THtNode*> order{tree.root.get(), tree.a, tree.b, tree.t, tree.c, tree.d, tree.e};
    // NextNode walks in document order, into children before siblings, so after d it climbs back
    // out to e; PreviousNode retraces the same order.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(order[i]->NextNode(), order[i + 1]) << i;
        EXPECT_EQ(order[i + 1]->PreviousNode(), order[i]) << i;
    }
    EXPECT_EQ(tree.e->NextNode(), nullptr);
    // Last is the deepest last descendant, d for a, or the node itself when childless; LastChild
    // is only the final direct child.
    EXPECT_EQ(tree.a->Last(), tree.d);
    EXPECT_EQ(tree.e->Last(), tree.e);
    EXPECT_EQ(tree.a->LastChild(), tree.c);
    EXPECT_EQ(tree.d->Root(), tree.root.get());
    // Path joins the tags from the root down with "/".
    EXPECT_EQ(tree.d->Path(), u"root/a/c/d");
    EXPECT_EQ(tree.d->UpTo(u"a"), tree.a);
    EXPECT_EQ(tree.d->UpTo(u"d"), nullptr); // proper ancestors only
    EXPECT_EQ(tree.d->UpTo({u"x", u"c"}), tree.c);
    EXPECT_TRUE(tree.d->HasAsParent(tree.a));
    EXPECT_FALSE(tree.a->HasAsParent(tree.d));
    EXPECT_TRUE(tree.d->HasParentTag(u"root"));
    // ChildIndex counts tagged siblings only, so c is 1 after b; NodeIndex counts every child,
    // giving 2; the root has no parent, so its NodeIndex is -1 while its ChildIndex is 0.
    EXPECT_EQ(tree.c->ChildIndex(), 1); // the text node before it has no tag
    EXPECT_EQ(tree.c->NodeIndex(), 2);
    EXPECT_EQ(tree.root->NodeIndex(), -1);
    EXPECT_EQ(tree.root->ChildIndex(), 0);
    EXPECT_EQ(tree.a->Countof(u"b"), 1);
    EXPECT_EQ(static_cast<THtmlNode*>(tree.d)->AbsoluteTagIndex(), 5);
}

TEST(NodeTest, FirstAndLastChildTagSkipTextAndComments)
{
    THtmlNode root(u"r");
    THtNode* text = root.AddChild(THtmlNode::Class());
    THtNode* comment = root.AddChild(THtmlNode::Class());
    comment->SetTag(u"!");
    // With only a text node and a comment, FirstChildTag finds nothing.
    EXPECT_EQ(root.FirstChildTag(), nullptr);
    EXPECT_EQ(root.LastChildTag(), comment); // comments count here
    THtNode* p = root.AddChild(THtmlNode::Class());
    p->SetTag(u"p");
    root.AddChild(THtmlNode::Class());
    // The trailing untagged node is passed over, so p is both the first and the last tagged child.
    EXPECT_EQ(root.FirstChildTag(), p);
    EXPECT_EQ(root.LastChildTag(), p);
    (void)text;
}

TEST(NodeTest, Search)
{
    TSmallTree tree;
    tree.d->SetAttr(u"id", u"x");
    tree.b->SetAttr(u"id", u"y");
    // NodebyName follows a path of direct children; FindNode searches all descendants but not the
    // node it is called on.
    EXPECT_EQ(tree.root->NodebyName(u"a/c/d"), tree.d);
    EXPECT_EQ(tree.root->NodebyName(u"a/x"), nullptr);
    EXPECT_EQ(tree.root->FindNode(u"d"), tree.d);
    EXPECT_EQ(tree.d->FindNode(u"d"), nullptr); // the node itself is excluded
    // The index counts matches of that tag among the children, from zero.
    EXPECT_EQ(tree.a->NodebyNameIndex(u"c", 0), tree.c);
    EXPECT_EQ(tree.a->NodebyNameIndex(u"c", 1), nullptr);
    EXPECT_EQ(tree.c->NodebyAttr(u"id", u"x"), tree.d);
    EXPECT_EQ(tree.a->NodebyNameAttr(u"b", u"id", u"y"), tree.b);
    EXPECT_EQ(tree.a->NodebyNameAttr(u"c", u"id", u"y"), nullptr);
    // An empty tag name matches any node, so the search goes by attribute alone.
    EXPECT_EQ(tree.root->FindNodebyAttr(u"", u"id", u"x"), tree.d);
    EXPECT_EQ(tree.root->FindNodebyAttr(u"d", u"id", u"y"), nullptr);
    // A missing attribute reads as empty: the first node without id matches.
    EXPECT_EQ(tree.root->FindNodebyAttr(u"", u"id", u""), tree.a);
}

TEST(NodeTest, Attributes)
{
    THtmlNode node(u"p");
    node.SetAttr(u"x", u""); // nothing to store, no list made
    EXPECT_EQ(node.Attributes(), nullptr);
    // A missing attribute reads as empty and matches an empty value; SetAttribute returns false
    // when nothing changed.
    EXPECT_TRUE(node.HasAttributeValue(u"x", u""));
    EXPECT_FALSE(node.SetAttribute(u"x", u""));
    // Attribute names are stored lower-cased, and lookups ignore case.
    node.SetAttr(u"Class", u"x");
    EXPECT_EQ(node.GetAttribute(u"CLASS"), u"x");
    EXPECT_EQ(node.Attributes()->GetName(0), u"class");
    EXPECT_TRUE(node.SetAttribute(u"class", u"y"));
    EXPECT_FALSE(node.SetAttribute(u"class", u"y"));
    EXPECT_TRUE(node.HasAttributeValue(u"class", u"y"));
    EXPECT_FALSE(node.HasAttributeValue(u"class", u""));
    THtmlNode copy(u"q");
    copy.CopyAttributesFrom(&node);
    EXPECT_EQ(copy.GetAttribute(u"class"), u"y");
    // An empty class removes the attribute rather than storing an empty value.
    node.SetStyleClass(u"");
    EXPECT_FALSE(node.HasAttribute(u"class"));
}

TEST(NodeTest, TypedAttributes)
{
    THtmlNode node(u"x");
    node.SetAttrI(u"i", -42);
    EXPECT_EQ(node.GetAttribute(u"i"), u"-42");
    EXPECT_EQ(node.GetAttrI(u"i"), -42);
    node.SetAttr(u"bad", u"12px");
    // GetAttrI throws both for text that is not a whole integer and for a missing attribute,
    // whereas GetAttrF below gives 0 for both.
    EXPECT_THROW(node.GetAttrI(u"bad"), EConvertError);
    EXPECT_THROW(node.GetAttrI(u"missing"), EConvertError);

    // Here 2/3 is written as 0.67, and 1.5 is written without trailing zeros; SetFloat keeps 0.1
    // as written.
    node.SetAttrF(u"f", 2.0 / 3.0);
    EXPECT_EQ(node.GetAttribute(u"f"), u"0.67");
    node.SetAttrF(u"f", 1.5);
    EXPECT_EQ(node.GetAttribute(u"f"), u"1.5");
    EXPECT_DOUBLE_EQ(node.GetAttrF(u"f"), 1.5);
    EXPECT_EQ(node.GetAttrF(u"bad"), 0);
    EXPECT_EQ(node.GetAttrF(u"missing"), 0);
    node.SetFloat(u"g", 0.1);
    EXPECT_EQ(node.GetAttribute(u"g"), u"0.1");

    // Of the values tried, only "1", "true" and "on" read as true and "yes" reads as false;
    // SetAttrB writes "1".
    for (const char16_t* yes : {u"1", u"true", u"on"}) {
        node.SetAttr(u"b", yes);
        EXPECT_TRUE(node.GetAttrB(u"b"));
    }
    node.SetAttr(u"b", u"yes");
    EXPECT_FALSE(node.GetAttrB(u"b"));
    node.SetAttrB(u"b", true);
    EXPECT_EQ(node.GetAttribute(u"b"), u"1");

    // Dates are day counts written as text, and the fraction of a day is the clock time, so .75 is
    // 18:00:00; when reading, a blank may stand in place of the "T".
    node.SetAttr(u"d", u"2024-02-29");
    EXPECT_EQ(node.GetDate(u"d"), 45351.0);
    node.SetDate(u"d2", 45351.0);
    EXPECT_EQ(node.GetAttribute(u"d2"), u"2024-02-29");
    node.SetDateTime(u"dt", 45351.75);
    EXPECT_EQ(node.GetAttribute(u"dt"), u"2024-02-29T18:00:00");
    EXPECT_DOUBLE_EQ(node.GetDateTime(u"dt"), 45351.75);
    node.SetAttr(u"dt", u"2024-02-29 06:00:00");
    EXPECT_DOUBLE_EQ(node.GetDateTime(u"dt"), 45351.25);
    node.SetTime(u"t", 0.5);
    EXPECT_EQ(node.GetAttribute(u"t"), u"12:00:00");
    EXPECT_DOUBLE_EQ(node.GetTime(u"t"), 0.5);
    EXPECT_EQ(node.GetDate(u"missing"), 0);
}

TEST(NodeTest, Editing)
{
    TSmallTree tree;
    // DeleteChild accepts direct children only, and b belongs to a, so root throws.
    EXPECT_THROW(tree.root->DeleteChild(tree.b), EHtNodeError); // a grandchild
    EXPECT_EQ(tree.a->Count(), 3);
    // Exchange swaps b and c and relinks siblings, giving the order c, t, b.
    tree.a->Exchange(tree.b, tree.c);
    EXPECT_EQ(tree.a->ChildNodes(0), tree.c);
    EXPECT_EQ(tree.c->NextSibling(), tree.t);
    EXPECT_EQ(tree.t->NextSibling(), tree.b);
    EXPECT_EQ(tree.b->NextSibling(), nullptr);
    tree.a->DeleteChild(tree.t);
    EXPECT_EQ(tree.c->NextSibling(), tree.b);
    // With t deleted, a has two children, so index 2 is out of range. A childless node has no
    // list, and GetNode(0) gives null there, while a bad index on an existing list throws.
    EXPECT_THROW(tree.a->ChildNodes(2), ERangeError);
    EXPECT_EQ(tree.e->GetNode(0), nullptr); // no child list
    EXPECT_THROW(tree.a->GetNode(7), ERangeError);
    // ExtractChild unlinks c and clears its parent, so it can be added elsewhere; d moves along
    // with it.
    THtNode* moved = tree.a->ExtractChild(tree.c);
    EXPECT_EQ(moved->Parent(), nullptr);
    tree.e->AddNode(moved);
    EXPECT_EQ(moved->Parent(), tree.e);
    EXPECT_EQ(tree.root->FindNode(u"d")->Path(), u"root/e/c/d");
    // Only untagged nodes carry text here, and the one there was, t, was deleted.
    EXPECT_EQ(tree.root->TextContent(), u"");
}

TEST(NodeTest, AddingANodeTakesItFromItsParent)
{
    TSmallTree tree;
    // b moves from a to e, straight from one parent to the other.
    tree.e->AddNode(tree.b);
    EXPECT_EQ(tree.b->Parent(), tree.e);
    ASSERT_EQ(tree.a->Count(), 2);
    EXPECT_EQ(tree.a->ChildNodes(0), tree.t);
    // IndexOf gives -1, so b is gone from a's list and not merely relinked.
    EXPECT_EQ(tree.a->ChildNodeList()->IndexOf(tree.b), -1);
    EXPECT_EQ(tree.e->ChildNodes(0), tree.b);
    EXPECT_EQ(tree.b->NextSibling(), nullptr);
    // Inserting one of its own children moves it.
    tree.a->InsertNode(0, tree.c);
    EXPECT_EQ(tree.a->ChildNodes(0), tree.c);
    EXPECT_EQ(tree.c->NextSibling(), tree.t);
    EXPECT_EQ(tree.t->NextSibling(), nullptr);
    EXPECT_EQ(tree.a->Count(), 2);
    // A node cannot go below itself; the tree stays as it was.
    EXPECT_THROW(tree.c->AddNode(tree.a), EHtNodeError);
    EXPECT_THROW(tree.d->InsertNode(0, tree.d), EHtNodeError);
    EXPECT_EQ(tree.a->Parent(), tree.root.get());
    EXPECT_EQ(tree.root->FindNode(u"d")->Path(), u"root/a/c/d");
}

TEST(NodeTest, TextContentTakesTaggedChildrenWhole)
{
    THtmlNode root(u"r");
    root.SetContent(u"<");
    THtNode* p = root.AddChild(THtmlNode::Class());
    p->SetTag(u"p");
    p->SetContent(u"1");
    p->AddChild(THtmlNode::Class())->SetContent(u"2");
    THtNode* text = root.AddChild(THtmlNode::Class());
    text->SetContent(u"3");
    text->AddChild(THtmlNode::Class())->SetContent(u"hidden"); // children of untagged nodes do not count
    // The root's own "<" comes first, then p's "1" and its child's "2", then the text node's "3".
    EXPECT_EQ(root.TextContent(), u"<123");
}

TEST(NodeTest, DeepTreesAreFreedWithoutRecursion)
{
    // Far deeper than any call stack allows levels of recursion.
    auto root = std::make_unique<THtNode>();
    THtNode* node = root.get();
    // Each new node becomes the parent of the next, one node per level.
    for (int i = 0; i < 300000; ++i)
        node = node->AddChild(THtNode::Class());
    EXPECT_EQ(root->Last(), node);
    EXPECT_EQ(root->FindNode(u"x"), nullptr);
    // The reset frees every level; the test passes only if that does not recurse once per level.
    root.reset();
}

TEST(NodeTest, ElementClassComesFromTheRoot)
{
    THtmlNode root;
    THtNode* child = root.AddChild(root.GetElementClass(u"p", nullptr));
    EXPECT_NE(dynamic_cast<THtmlNode*>(child), nullptr);
    THtNode plain;
    // Given a plain THtNode as second argument, the call yields THtNode::Class(), so that
    // argument, not the child's own type, decides the class.
    EXPECT_EQ(child->GetElementClass(u"p", &plain), THtNode::Class());
}
