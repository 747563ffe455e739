// The parts of the client that need no server: charsets, Base64 and the
// reading of an answer's head and body.

#include <gtest/gtest.h>

#include "net/inet_response.h"
#include "net/inet_text.h"

using namespace qb;

namespace {

// Each case pairs a Content-Type value with the expected charset: lower-cased and trimmed of
// spaces, but with its quotes kept. It is empty when there is no charset parameter or no value.
TEST(InetTextTest, CharsetOfContentType)
{
    struct Case {
        const char* contentType;
        const char* charset;
    } cases[] = {
        {"text/html; charset=UTF-8", "utf-8"},
        {"text/html;charset= utf-8 ; q=1", "utf-8"},
        {"text/html; charset=\"UTF-8\"", "\"utf-8\""},
        {"text/html", ""},
        {"charset=", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharsetOf(c.contentType), c.charset) << c.contentType;
}

TEST(InetResponseTest, HeadOfEachResponse)
{
    THtResponseReader reader(100);
    EXPECT_TRUE(reader.HeaderLine("HTTP/1.1 302 Found\r\n"));
    EXPECT_TRUE(reader.HeaderLine("Content-Type: text/plain\r\n"));
    EXPECT_TRUE(reader.BodyData("moved"));
    // The next hop starts over.
    EXPECT_TRUE(reader.HeaderLine("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(reader.StatusCode(), 200);
    EXPECT_FALSE(reader.HasContentType());
    EXPECT_EQ(reader.Body(), "");
    EXPECT_TRUE(reader.HeaderLine("content-length:  12 \r\n"));
    EXPECT_EQ(reader.ContentLength(), 12u);
    EXPECT_TRUE(reader.HeaderLine("Content-Length: twelve\r\n"));
    EXPECT_EQ(reader.ContentLength(), 12u);
}

TEST(InetResponseTest, LimitOnAnnouncedAndReceivedBytes)
{
    // With a limit of 10, an announced length of 11 fails at once. After Reset, exactly 10 body
    // bytes pass, the 11th fails, and the gathered body is dropped.
    THtResponseReader reader(10);
    EXPECT_FALSE(reader.HeaderLine("Content-Length: 11"));
    EXPECT_TRUE(reader.OverLimit());
    reader.Reset();
    EXPECT_TRUE(reader.BodyData("12345"));
    EXPECT_TRUE(reader.BodyData("67890"));
    EXPECT_FALSE(reader.BodyData("x"));
    EXPECT_TRUE(reader.OverLimit());
    EXPECT_EQ(reader.Body(), "");
}

} // namespace
