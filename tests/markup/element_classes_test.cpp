/*
 * Tests TElementClasses, which maps tag names to node factory functions. It also tests a root that
 * sends the parser's class lookups through such a registry, so that parsed tags become the
 * registered node types.
 */
#include <gtest/gtest.h>

#include "markup/element_classes.h"
#include "markup/html_node.h"
#include "markup/implied_end.h"

using namespace qb;

namespace {

class TDivNode : public THtmlNode {};
class TAnyNode : public THtmlNode {};
class TTextNode : public THtmlNode {};

} // namespace

TEST(ElementClassesTest, LookupIgnoresCaseAndFallsBack)
{
    TElementClasses registry;
    // With nothing registered, every tag falls back to THtmlNode's class.
    EXPECT_EQ(registry.GetElementClass(u"p"), THtmlNode::Class()); // the default class
    registry.RegisterClass(u"DIV", &NewNodeOf<TDivNode>);
    EXPECT_EQ(registry.GetElementClass(u"div"), &NewNodeOf<TDivNode>);
    EXPECT_EQ(registry.GetElementClass(u"DIV"), &NewNodeOf<TDivNode>);
    EXPECT_EQ(registry.GetElementClass(u"Div"), &NewNodeOf<TDivNode>);
    EXPECT_EQ(registry.GetElementClass(u"span"), THtmlNode::Class());
    // "*" replaces the fallback for tags that are not registered, but it does not override an
    // explicit entry such as div.
    registry.RegisterClass(u"*", &NewNodeOf<TAnyNode>);
    EXPECT_EQ(registry.GetElementClass(u"span"), &NewNodeOf<TAnyNode>);
    EXPECT_EQ(registry.GetElementClass(u"div"), &NewNodeOf<TDivNode>);
    // The empty tag is not caught by "*"; it needs its own entry.
    EXPECT_EQ(registry.GetElementClass(u""), THtmlNode::Class());
    registry.RegisterClass(u"", &NewNodeOf<TTextNode>);
    EXPECT_EQ(registry.GetElementClass(u""), &NewNodeOf<TTextNode>);
}

namespace {

// A root that builds its tree from a registry, as documents do.
class TRegistryRoot : public THtRepairNode {
public:
    TElementClasses* Registry = nullptr;
    THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot) override
    {
        // A lookup for another root is passed to that root with no further root, so that root
        // answers itself; only lookups for this root reach Registry.
        if (ARoot && ARoot != this)
            return ARoot->GetElementClass(ATag, nullptr);
        return Registry->GetElementClass(ATag);
    }
};

} // namespace

TEST(ElementClassesTest, ParserCreatesNodesFromTheRootsRegistry)
{
    TElementClasses registry;
    registry.RegisterClass(u"div", &NewNodeOf<TDivNode>);
    registry.RegisterClass(u"*", THtRepairNode::Class());
    TRegistryRoot root;
    root.Registry = &registry;
    root.Parse(u"<DIV><p>a</p></DIV>");
    ASSERT_EQ(root.Count(), 1);
    EXPECT_NE(dynamic_cast<TDivNode*>(root.ChildNodes(0)), nullptr);
    // The p inside the div comes from the "*" entry, so it is a repairing node.
    EXPECT_NE(dynamic_cast<THtRepairNode*>(root.ChildNodes(0)->ChildNodes(0)), nullptr);
}
