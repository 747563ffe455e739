#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo_samples.h"

using namespace qb;
using namespace qb::app;

namespace {

std::vector<std::string> Utf8Lines(const std::vector<UString>& lines)
{
    std::vector<std::string> out;
    for (const UString& line : lines)
        out.push_back(ToUTF8(line));
    return out;
}

size_t Indent(const std::string& line)
{
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

TEST(DemoSamplesTest, TemplateHasItsSeventeenLines)
{
    const std::vector<std::string> expected = {
        "<style>",
        "body {margin: 10px; font-family: Verdana; font-size: 10pt;}",
        ".author {color: navy; font-weight: bold}",
        ".desc {color: gray; font-size: 10pt}",
        "</style>",
        "",
        "{{#NEWS/articles/object}}",
        "<h4>{{title}}</h4> ",
        "<p> By <span class=\"author\">{{author}}</span> @ {{publishedAt(dd.mm.yy hh:nn:ss)}} </p>",
        "<a href=\"{{url}}\">",
        "<img style=\"width: 300px;\" src=\"{{urlToImage}}\"/>",
        "</a>",
        "<p class=\"desc\">",
        "{{description}}",
        "</p>",
        "<hr>",
        "{{/NEWS/articles}}",
    };
    EXPECT_EQ(Utf8Lines(DemoTemplateLines()), expected);
}

TEST(DemoSamplesTest, MemoTextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(MemoText({u"a", u"", u"b "}), u"a\r\n\r\nb \r\n");
    UString text = MemoText(DemoTemplateLines());
    EXPECT_EQ(text.substr(0, 9), u"<style>\r\n");
    EXPECT_TRUE(text.ends_with(u"</p>\r\n<hr>\r\n{{/NEWS/articles}}\r\n"));
}

class DemoFeedTest : public testing::Test {
protected:
    std::vector<std::string> lines = Utf8Lines(DemoFeedLines());
    std::string text = [this] {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }();

    size_t Count(const std::string& needle) const
    {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }
};

TEST_F(DemoFeedTest, HasTheShapeOfANewsFeedAnswer)
{
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines.front(), "{");
    EXPECT_EQ(lines.back(), "}");

    // Top-level members in order; "totalResults" is not the article count.
    size_t status = text.find("\"status\": \"ok\"");
    size_t total = text.find("\"totalResults\": 9,");
    size_t articles = text.find("\"articles\": [");
    ASSERT_NE(status, std::string::npos);
    ASSERT_NE(total, std::string::npos);
    ASSERT_NE(articles, std::string::npos);
    EXPECT_LT(status, total);
    EXPECT_LT(total, articles);

    // Four articles, each with its members in the same order.
    const std::vector<std::string> members = {
        "\"source\": {", "\"id\": \"", "\"name\": \"", "\"author\": \"", "\"title\": \"",
        "\"description\": \"", "\"url\": \"https://", "\"urlToImage\": \"https://", "\"publishedAt\": \""};
    for (const std::string& member : members)
        EXPECT_EQ(Count(member), 4u) << member;
    size_t from = 0;
    for (int article = 0; article < 4; ++article) {
        for (const std::string& member : members) {
            size_t at = text.find(member, from);
            ASSERT_NE(at, std::string::npos) << "article " << article << " " << member;
            from = at + 1;
        }
    }
    EXPECT_EQ(Count(".jpg\","), 4u);
    // Time stamps written like 2018-05-29T23:31:25Z.
    size_t stamps = 0;
    for (size_t at = text.find("\"publishedAt\": \""); at != std::string::npos;
         at = text.find("\"publishedAt\": \"", at + 1)) {
        std::string stamp = text.substr(at + 16, 20);
        std::string shape = stamp;
        for (char& c : shape)
            if (c >= '0' && c <= '9')
                c = '9';
        EXPECT_EQ(shape, "9999-99-99T99:99:99Z") << stamp;
        EXPECT_EQ(stamp.substr(0, 8), "2018-05-");
        ++stamps;
    }
    EXPECT_EQ(stamps, 4u);
}

TEST_F(DemoFeedTest, KeepsItsIrregularLayout)
{
    size_t blank = 0;
    bool four = false, eight = false;
    for (const std::string& line : lines) {
        blank += line.empty();
        four |= Indent(line) == 4 && !line.empty();
        eight |= Indent(line) == 8 && !line.empty();
    }
    EXPECT_GE(blank, 3u);
    EXPECT_TRUE(four);
    EXPECT_TRUE(eight);

    // One separator between two articles with blanks around the comma.
    EXPECT_EQ(Count("} ,  "), 1u);

    // The last article's members are indented less than the others', and an
    // empty line comes before its closing brace.
    size_t lastSource = text.rfind("\"source\": {");
    size_t firstSource = text.find("\"source\": {");
    auto lineOf = [&](size_t offset) {
        size_t start = text.rfind('\n', offset);
        return text.substr(start + 1, offset - start - 1);
    };
    EXPECT_LT(lineOf(lastSource).size(), lineOf(firstSource).size());
    EXPECT_EQ(lines[lines.size() - 4], "");
    EXPECT_EQ(lines[lines.size() - 3], "    }");
}

TEST_F(DemoFeedTest, DescriptionsCarryTheEscapesAndPunctuation)
{
    std::vector<std::string> descriptions;
    for (const std::string& line : lines)
        if (line.find("\"description\": ") != std::string::npos)
            descriptions.push_back(line);
    ASSERT_EQ(descriptions.size(), 4u);

    bool escapeAndEllipsis = false, punctuation = false;
    for (const std::string& d : descriptions) {
        // A backslash-n escape, and the U+2026 ellipsis as the last character.
        if (d.find("\\n") != std::string::npos && d.ends_with("\xE2\x80\xA6\","))
            escapeAndEllipsis = true;
        if (d.find('\'') != std::string::npos && d.find('#') != std::string::npos && d.find('$') != std::string::npos)
            punctuation = true;
    }
    EXPECT_TRUE(escapeAndEllipsis);
    EXPECT_TRUE(punctuation);
}

} // namespace
