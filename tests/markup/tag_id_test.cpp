// Tag ids: the generated list maps names to ids and back, and every node
// carries the id of its tag however the tag was set.

#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "markup/html_page.h"
#include "markup/tag_id.h"
#include "markup/xml_node.h"

using namespace qb;

namespace qb {

void PrintTo(THtTagId id, std::ostream* os)
{
    *os << (id == THtTagId::Unknown ? "Unknown" : ToUTF8(TagIdName(id)));
}

} // namespace qb

namespace {

TEST(TagIdTest, NamesAndIdsMapBothWays)
{
    for (int32_t i = 1; i < kTagIdCount; ++i) {
        auto id = THtTagId(i);
        ASSERT_FALSE(TagIdName(id).empty()) << i;
        EXPECT_EQ(TagIdOf(TagIdName(id)), id) << ToUTF8(TagIdName(id));
    }
    EXPECT_EQ(TagIdName(THtTagId::LinearGradient), u"lineargradient");
    EXPECT_EQ(TagIdOf(u"foreignobject"), THtTagId::ForeignObject);
    EXPECT_EQ(TagIdOf(u"xbody"), THtTagId::XBody);
    // Only the exact lower-case spelling has an id.
    for (UStringView other : {u"DIV", u"Div", u"linearGradient", u"", u"divx", u"di", u"custom-tag", u"!"})
        EXPECT_EQ(TagIdOf(other), THtTagId::Unknown) << ToUTF8(other);
    EXPECT_TRUE(TagIdName(THtTagId::Unknown).empty());
}

std::vector<THtTagId> IdsInOrder(THtNode* root)
{
    std::vector<THtTagId> ids;
    for (THtNode* node = root->NextNode(); node; node = node->NextNode())
        if (!node->Tag().empty())
            ids.push_back(node->TagId());
    return ids;
}

TEST(TagIdTest, NodesCarryTheIdOfTheirTag)
{
    using enum THtTagId;
    // Names lowered on input, unknown names, a colour tag renamed to a span
    // and a nested body renamed to xbody.
    THtmlPage page = ParseHtmlBytes(
        "<body><DIV><svg><linearGradient/></svg><my-widget/><c:red>r</c:red><body><TD>x</TD></body></DIV>");
    EXPECT_EQ(IdsInOrder(page.Root.get()),
        (std::vector<THtTagId>{Body, Div, Svg, LinearGradient, Unknown, Span, XBody, Td}));

    // Data trees read from XML and JSON, and tags set by hand.
    THtXMLNode xml(u"<table><tr>1</tr><Tr/></table>");
    EXPECT_EQ(xml.TagId(), Table);
    EXPECT_EQ(IdsInOrder(&xml), (std::vector<THtTagId>{Tr, Unknown}));
    auto json = THtXMLNode::CreatefromJSON(UStringView(u"{\"a\": [1, {\"b\": {}}]}"));
    EXPECT_EQ(IdsInOrder(json.get()), (std::vector<THtTagId>{A, Unknown, Object, B}));
    THtNode* node = page.Root->ChildNodes(0);
    node->SetTag(u"table");
    EXPECT_EQ(node->TagId(), Table);
    node->SetTag(u"tablex");
    EXPECT_EQ(node->TagId(), Unknown);
}

} // namespace
