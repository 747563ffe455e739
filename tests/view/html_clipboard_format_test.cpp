// The "HTML Format" envelope: its offsets point exactly at the fragment,
// whatever the address's length or characters.

#include <gtest/gtest.h>
#include <string>

#include "view/html_clipboard_format.h"

namespace qb::test {
namespace {

// The number after Name on its header line.
size_t HeaderNumber(const std::string& Envelope, const std::string& Name)
{
    // Searching for "\r\n" before Name matches the name only at the start of a header line.
    size_t at = Envelope.find("\r\n" + Name);
    EXPECT_NE(at, std::string::npos) << Name;
    // The number starts after the CRLF and the name. stoull stops at the first non-digit, so
    // twelve characters are enough for any offset and the rest of the line is ignored.
    return size_t(std::stoull(Envelope.substr(at + 2 + Name.size(), 12)));
}

struct TEnvelopeCase {
    const char* Name;
    std::u16string Html;
    std::u16string Url;
};

TEST(HtmlClipboardFormat, OffsetsPointExactlyAtTheFragment)
{
    // The offsets are written in the header, before the fragment, so an address of any length or
    // encoding moves the fragment. The 3000-character address makes the offsets grow by digits.
    const TEnvelopeCase cases[] = {
        {"ascii", u"<b>bold</b> text", u"file:///tmp/page.html"},
        {"empty address", u"<p>x</p>", u""},
        {"long address", u"<i>a</i>", u"https://example.org/" + std::u16string(3000, u'a') + u".html"},
        {"non-ascii address", u"<p>x</p>", u"file:///tmp/Stra\u00DFe/\u65E5\u672C/\U0001F600.html"},
        {"non-ascii fragment", u"<p>\u00FC\u00DF \u65E5\u672C\u8A9E \U0001F600</p>", u"file:///t\u00E9st.html"},
    };
    for (const TEnvelopeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string envelope = MakeHtmlClipboardEnvelope(c.Html, c.Url);
        const size_t start = HeaderNumber(envelope, "StartFragment:");
        const size_t end = HeaderNumber(envelope, "EndFragment:");
        ASSERT_LE(start, end);
        ASSERT_LE(end, envelope.size());
        // The offsets count bytes of the UTF-8 envelope, so multi-byte characters in the fragment
        // or address must be counted as bytes.
        EXPECT_EQ(envelope.substr(start, end - start), ToUTF8(c.Html));
        // The markers stand right around it.
        EXPECT_EQ(envelope.substr(start - 22, 22), "<!--StartFragment-->\r\n");
        EXPECT_EQ(envelope.substr(end, 20), "\r\n<!--EndFragment-->");
        // The envelope gives no HTML bounds: StartHTML and EndHTML are -1, and only the fragment
        // offsets are real.
        EXPECT_TRUE(envelope.starts_with("Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\nStartFragment:"));
        EXPECT_NE(envelope.find("\r\nSourceURL:" + ToUTF8(c.Url) + "\r\n"), std::string::npos);
        std::string fragment;
        ASSERT_TRUE(HtmlClipboardFragment(envelope, fragment));
        EXPECT_EQ(fragment, ToUTF8(c.Html));
    }
}

TEST(HtmlClipboardFormat, AnAddressCannotBreakItsHeaderLine)
{
    // A CR LF in the address would start a forged header line. Percent-encoded as %0D%0A, it stays
    // inside SourceURL and the real offsets still find the fragment.
    const std::string envelope = MakeHtmlClipboardEnvelope(u"<p>x</p>", u"file:///a\r\nStartFragment:0\r\n");
    EXPECT_NE(envelope.find("SourceURL:file:///a%0D%0AStartFragment:0%0D%0A\r\n"), std::string::npos);
    std::string fragment;
    ASSERT_TRUE(HtmlClipboardFragment(envelope, fragment));
    EXPECT_EQ(fragment, "<p>x</p>");
}

TEST(HtmlClipboardFormat, ReadingRejectsBrokenEnvelopes)
{
    std::string fragment;
    // In order: empty text, no offsets, an end before the start, an end past the data, and a start
    // that is not a number.
    for (const char* bad : {"", "Version:0.9\r\n", "Version:0.9\r\nStartFragment:5\r\nEndFragment:3\r\n",
             "Version:0.9\r\nStartFragment:10\r\nEndFragment:999999\r\n", "StartFragment:x\r\nEndFragment:1\r\n"})
        EXPECT_FALSE(HtmlClipboardFragment(bad, fragment)) << bad;
}

} // namespace
} // namespace qb::test
