// The demo's built-in samples as the engine reads them: the feed is a news
// answer of four articles, and the memo text is what the window shows.
// What the template makes of the feed is checked by the generate tests.

#include <string>

#include <gtest/gtest.h>

#include "app/demo_samples.h"
#include "markup/xml_node.h"

using namespace qb;
using namespace qb::app;

namespace {

TEST(DemoSamplesTest, MemoTextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(MemoText({u"a", u"", u"b "}), u"a\r\n\r\nb \r\n");
    UString text = MemoText(DemoTemplateLines());
    EXPECT_EQ(text.substr(0, 9), u"<style>\r\n");
    EXPECT_TRUE(text.ends_with(u"</p>\r\n<hr>\r\n{{/NEWS/articles}}\r\n"));
}

TEST(DemoSamplesTest, TheFeedReadsAsFourArticles)
{
    auto feed = THtXMLNode::CreatefromJSON(UStringView(MemoText(DemoFeedLines())));
    EXPECT_EQ(feed->GetAttribute(u"status"), u"ok");
    // "totalResults" is what the service found, not the number of articles sent.
    EXPECT_EQ(feed->GetAttribute(u"totalResults"), u"9");
    THtXMLNode* articles = feed->NodebyName(u"articles");
    ASSERT_NE(articles, nullptr);
    ASSERT_EQ(articles->Count(), 4);
    for (int32_t i = 0; i < articles->Count(); ++i) {
        THtXMLNode* article = articles->GetNode(i);
        EXPECT_EQ(article->Tag(), u"object");
        for (UStringView member : {u"author", u"title", u"description", u"url", u"urlToImage", u"publishedAt"})
            EXPECT_FALSE(article->GetAttribute(member).empty()) << i << " " << ToUTF8(member);
        EXPECT_FALSE(article->NodebyName(u"source")->GetAttribute(u"name").empty()) << i;
        EXPECT_TRUE(article->GetAttribute(u"publishedAt").starts_with(u"2018-05-")) << i;
    }
    // Escapes are decoded: a line break inside a description, and the
    // ellipsis that ends it.
    UStringView description = articles->GetNode(1)->GetAttribute(u"description");
    EXPECT_NE(description.find(u'\n'), UStringView::npos);
    EXPECT_TRUE(description.ends_with(u"\u2026"));
}

} // namespace
