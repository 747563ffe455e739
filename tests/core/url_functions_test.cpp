/*
 * Tests URL handling. CombineURL resolves a reference against the address of the page, and
 * URLEncode and URLDecode convert text to and from the form used in query strings. Each
 * CombineCase holds a base, a reference and the expected result, and one parameterised test runs
 * them all. The encoding tests cover UTF-8 bytes, surrogate pairs and invalid sequences, and end
 * with a round trip.
 */
#include <gtest/gtest.h>

#include "case_name.h"
#include "core/url_functions.h"

using namespace qb;

namespace {

struct CombineCase {
    const char16_t* base;
    const char16_t* reference;
    const char16_t* expected;
};

class CombineURLTest : public testing::TestWithParam<CombineCase> {};

// Compares UTF-8 copies and streams the base and the reference, so a failing instance prints its
// inputs.
TEST_P(CombineURLTest, Resolves)
{
    const CombineCase& c = GetParam();
    EXPECT_EQ(ToUTF8(CombineURL(c.base, c.reference)), ToUTF8(c.expected))
        << ToUTF8(c.base) << " + " << ToUTF8(c.reference);
}

// A relative reference replaces the last segment of the base path, and "../" is kept, not
// resolved. A leading "/" keeps scheme, host and port; "//" keeps the scheme, or takes http when
// the base has none. A reference with a scheme is returned as it is. The folder ends at the last
// "/" before any "?", so "x.css" or "page.html?q=a/b" has no folder and the reference comes back
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, CombineURLTest,
    testing::Values(
        CombineCase{u"http://host.example/a/b.html", u"c.png", u"http://host.example/a/c.png"},
        CombineCase{u"http://host.example/a/b.html", u"../c.png", u"http://host.example/a/../c.png"},
        CombineCase{u"http://host.example/a/b.html", u"/c.png", u"http://host.example/c.png"},
        CombineCase{u"https://host.example:8443/a/b.html", u"/c.png", u"https://host.example:8443/c.png"},
        CombineCase{u"http://host.example", u"/c.png", u"http://host.example/c.png"},
        CombineCase{u"host.example/a/b.html", u"/c.png", u"host.example/c.png"},
        // A network-path reference keeps the scheme of the page.
        CombineCase{u"http://host.example/a/b.html", u"//cdn.example/x.png", u"http://cdn.example/x.png"},
        CombineCase{u"https://host.example/a/b.html", u"//cdn.example/x.png", u"https://cdn.example/x.png"},
        CombineCase{u"https://host.example/", u"//httpbin.example/x", u"https://httpbin.example/x"},
        CombineCase{u"pages/b.html", u"//cdn.example/x.png", u"http://cdn.example/x.png"},
        // A reference with a scheme is already whole.
        CombineCase{u"http://host.example/a/b.html", u"https://other.example/x.png", u"https://other.example/x.png"},
        CombineCase{u"http://host.example/a/", u"data:image/png;base64,AAAA", u"data:image/png;base64,AAAA"},
        // A bare host is its own root folder.
        CombineCase{u"http://host.example", u"c.png", u"http://host.example/c.png"},
        // The folder ends before the query.
        CombineCase{u"http://host.example/a/b.php?next=/x/y", u"c.png", u"http://host.example/a/c.png"},
        CombineCase{u"/home/user/page.html", u"img/c.png", u"/home/user/img/c.png"},
        CombineCase{u"", u"c.png", u"c.png"},
        CombineCase{u"x.css", u"y.css", u"y.css"},
        CombineCase{u"page.html?q=a/b", u"c.png", u"c.png"}),
    [](const auto& info) { return qb::test::CaseName(info.index, info.param.reference); });

TEST(URLEncodeTest, EncodesForQueryStrings)
{
    // Space becomes '+', and letters, digits and !()*-.\_~ stay. Every other character is written
    // as its UTF-8 bytes, each as % and two lowercase hex digits.
    EXPECT_EQ(URLEncode(u" "), u"+");
    EXPECT_EQ(URLEncode(u"\u00E9"), u"%c3%a9");
    EXPECT_EQ(URLEncode(u"a&b=c/d?"), u"a%26b%3dc%2fd%3f");
    EXPECT_EQ(URLEncode(u"AZaz09!()*-.\\_~"), u"AZaz09!()*-.\\_~");
    EXPECT_EQ(URLEncode(u"\u20AC5"), u"%e2%82%ac5");
    EXPECT_EQ(URLEncode(u"\x01\x7F"), u"%01%7f");
    // A surrogate pair is one code point: the four bytes of its UTF-8 form.
    EXPECT_EQ(URLEncode(u"\U0001F600"), u"%f0%9f%98%80");
    EXPECT_EQ(URLEncode(u"x\U0001F600\u00E9y"), u"x%f0%9f%98%80%c3%a9y");
    // A lone surrogate is no character.
    EXPECT_EQ(URLEncode(u"\xD800!"), u"%ef%bf%bd!");
}

TEST(URLDecodeTest, DecodesPercentBytesAsUTF8)
{
    // '+' decodes to a space and "%%" to a single %.
    EXPECT_EQ(URLDecode(u"a+b"), u"a b");
    EXPECT_EQ(URLDecode(u"100%%"), u"100%");
    // Percent bytes are gathered and read as UTF-8, with hex digits in either case, while plain
    // non-ASCII characters pass through.
    EXPECT_EQ(URLDecode(u"%c3%a9t%C3%A9"), u"\u00E9t\u00E9");
    EXPECT_EQ(URLDecode(u"%f0%9f%98%80"), u"\U0001F600");
    EXPECT_EQ(URLDecode(u"caf\u00E9"), u"caf\u00E9");
    // A percent sign without two hexadecimal digits stays.
    EXPECT_EQ(URLDecode(u"%zz%4"), u"%zz%4");
    EXPECT_EQ(URLDecode(u"%"), u"%");
    // Bytes that are not UTF-8 become U+FFFD.
    EXPECT_EQ(URLDecode(u"%ff%41"), u"\uFFFDA");

    // Each sample must survive encoding and then decoding unchanged, so '+' must not encode as
    // itself or it would come back as a space.
    const UString samples[] = {u"a b&c=d/e", u"\u00E9\u20AC\U0001F600", u"!*'();:@&=+$,/?#[]"};
    for (const UString& s : samples)
        EXPECT_EQ(URLDecode(URLEncode(s)), s);
}

} // namespace
