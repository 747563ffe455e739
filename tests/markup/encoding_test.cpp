/*
 * Tests charset handling: the UTF-8 validity scan, mapping charset names to code pages, detecting
 * an encoding from raw bytes, and code-page decoding and encoding. They also test the parser
 * decoding again the text it has already parsed when a meta element names a charset other than the
 * one first used.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/ansi_codepage.h"
#include "markup/html_encoding.h"
#include "markup/html_page.h"
#include "markup/html_parser.h"
#include "markup/implied_end.h"

using namespace qb;
using namespace std::literals;

TEST(EncodingTest, Utf8Test)
{
    EXPECT_FALSE(IsUTF8Text("plain ascii"));
    EXPECT_TRUE(IsUTF8Text("caf\xC3\xA9"));
    EXPECT_FALSE(IsUTF8Text("caf\xE9 x"));        // a Latin-1 byte alone
    EXPECT_FALSE(IsUTF8Text("\xC0\x80"));          // overlong
    // A valid multibyte sequence seen before the invalid byte is enough, because the stray byte
    // stops the scan instead of failing it.
    EXPECT_TRUE(IsUTF8Text("\xE2\x82\xAC \xFF"));  // a stray byte only ends the scan
    EXPECT_TRUE(IsUTF8Text("\xF0\x9F\x98\x80"));   // four-byte sequences count
    EXPECT_FALSE(IsUTF8Text("\xC3"));              // cut off
    // The second argument lets a sequence cut off at the end of the sample still count, whereas
    // the same cut without it fails, as above.
    EXPECT_TRUE(IsUTF8Text("\xC3\xA9\xC3", true)); // cut off by the sample's end
}

TEST(EncodingTest, CharsetNames)
{
    // "ISO-8859-1" is expected to map to 1252, and names are matched without regard to case.
    EXPECT_EQ(CharsettoCodepage(u"ISO-8859-1"), 1252u);
    EXPECT_EQ(CharsettoCodepage(u"iso-8859-2"), 28592u);
    // The name may sit inside a full Content-Type value; only the part after "charset=" is used.
    EXPECT_EQ(CharsettoCodepage(u"text/html; charset=windows-1251"), 1251u);
    EXPECT_EQ(CharsettoCodepage(u"windows-x"), 0u);
    EXPECT_EQ(CharsettoCodepage(u"koi8-r"), 20866u);
    EXPECT_EQ(CharsettoCodepage(u"gb2312"), 936u);
    // UTF-8 has no code page here, so it gives 0, the same as an unknown name.
    EXPECT_EQ(CharsettoCodepage(u"utf-8"), 0u);
}

TEST(EncodingTest, Detection)
{
    uint32_t cp;
    EXPECT_EQ(DetectEncoding("", cp), heDefault);
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBF<p>", cp), heUTF8);
    EXPECT_EQ(DetectEncoding("\xFF\xFE<\0p\0", cp), heUTF16);
    // Without a byte order mark, NULs that alternate with "<" and the other characters are taken
    // as UTF-16, in either byte order.
    EXPECT_EQ(DetectEncoding(std::string("<\0p\0>\0<\0", 8), cp), heUTF16);
    EXPECT_EQ(DetectEncoding(std::string("\0<\0p\0>\0<", 8), cp), heUTF16);
    EXPECT_EQ(DetectEncoding("\xFE\xFF\0<", cp), heUTF16);
    // One NUL before "<" in UTF-8 text is no pattern.
    EXPECT_EQ(DetectEncoding(std::string("<p>caf\xC3\xA9</p>\0<p>x</p>", 20), cp), heUTF8);
    // ASCII with a single NUL gives heDefault; only the non-ASCII bytes in the previous case made
    // it heUTF8.
    EXPECT_EQ(DetectEncoding(std::string("<p>x</p>\0<p>y</p>", 17), cp), heDefault);
    EXPECT_EQ(DetectEncoding("<p>caf\xC3\xA9</p>", cp), heUTF8);
    // A meta charset found in the bytes leaves the result at heDefault but fills cp with the code
    // page it names.
    EXPECT_EQ(DetectEncoding("<meta charset=\"windows-1251\"><p>\xE0</p>", cp), heDefault);
    EXPECT_EQ(cp, 1251u);

    std::filesystem::path file = std::filesystem::temp_directory_path() / "qb_encoding_test.html";
    std::ofstream(file, std::ios::binary) << "<p>\xC3\xA9</p>";
    EXPECT_EQ(GetFileEncoding(file.string(), cp), heUTF8);
    std::filesystem::remove(file);
    // A file that cannot be opened raises EHtException instead of giving a default.
    EXPECT_THROW(GetFileEncoding("/nonexistent/file.html", cp), EHtException);
}

TEST(EncodingTest, CodePages)
{
    EXPECT_EQ(DecodeCodepage("\x80\xE9", 0), u"\u20AC\u00E9");
    EXPECT_EQ(DecodeCodepage("\xE0\xE1", 1251), u"\u0430\u0431");
    EXPECT_EQ(DecodeCodepage("\xC1", 20866), u"\u0430");
    // A character the code page cannot hold is written as '?'.
    EXPECT_EQ(EncodeCodepage(u"\u0430\u4E2D", 1251), "\xE0?");
}

TEST(EncodingTest, BytesAreDecodedAsDetected)
{
    THtmlPage utf8 = ParseHtmlBytes("\xEF\xBB\xBF<p>caf\xC3\xA9</p>");
    EXPECT_EQ(utf8.Root->GetInnerHTML(), u"<p>caf\u00E9</p>");
    THtmlPage cyrillic = ParseHtmlBytes("<meta charset=\"windows-1251\"><p>\xE0</p>");
    EXPECT_EQ(cyrillic.Root->FindNode(u"p")->ChildNodes(0)->Content(), u"\u0430");
    THtmlPage utf16 = ParseHtmlBytes(std::string("\xFF\xFE<\0b\0>\0x\0", 10));
    EXPECT_EQ(utf16.Root->GetInnerHTML(), u"<b>x</b>");
}

TEST(EncodingTest, Utf16ByMarkOrByPattern)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string_view text;
    } cases[] = {
        {"little-endian mark", std::string("\xFF\xFE<\0b\0>\0x\0", 10), u"<b>x"sv},
        {"big-endian mark", std::string("\xFE\xFF\0<\0b\0>\0x", 10), u"<b>x"sv},
        {"little-endian pattern", std::string("<\0b\0>\0x\0", 8), u"<b>x"sv},
        {"big-endian pattern", std::string("\0<\0b\0>\0x", 8), u"<b>x"sv},
        {"odd last byte", std::string("\xFF\xFE<\0b\0>\0x\0y", 11), u"<b>x\uFFFD"sv},
        {"a NUL in UTF-8", std::string("<p>caf\xC3\xA9\0<b>y", 13), u"<p>caf\u00E9\0<b>y"sv},
    };
    // A last odd byte becomes U+FFFD, and a NUL inside text that is otherwise UTF-8 does not
    // switch the decoding to UTF-16.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeHtmlBytes(c.bytes).Text, UString(c.text)) << c.name;
}

// Text decoded in the ANSI code page whose meta element says UTF-8 is
// decoded again, including what was parsed before the meta element.
TEST(EncodingTest, MetaUtf8RedecodesTextAlreadyParsed)
{
    std::string bytes = "<title>caf\xC3\xA9</title><meta charset=\"utf-8\"><p title=\"\xC3\xA9\">\xE2\x82\xAC</p>";
    THtRepairNode root;
    // The bytes are first decoded as ANSI, as if no charset were known, so the parser itself has
    // to notice the meta element and switch.
    THtmlParser HP(DecodeAnsi(bytes), false);
    HP.SetRoot(&root);
    HP.SetGlobalRoot(&root);
    root.InternalParse(HP);
    EXPECT_EQ(HP.Encoding(), heUTF8);
    // The title before the meta element and the attribute and text after it all come out decoded
    // as UTF-8, and the euro sign is written back as &euro;.
    EXPECT_EQ(root.GetInnerHTML(), u"<title>caf\u00E9</title><meta charset=\"utf-8\"/><p title=\"\u00E9\">&euro;</p>");
}

// A meta element the byte scan missed decodes again what was parsed before
// it, whether or not the text after it has non-ASCII characters.
TEST(EncodingTest, LateMetaRedecodesTheTreeBeforeIt)
{
    struct Case {
        const char* bytes;
        const char16_t* html;
    } cases[] = {
        {"<title>\xCF\xF0\xE8</title><p title=\"\xE0\"><meta charset=\"windows-1251\">x</p>",
            u"<title>\u041F\u0440\u0438</title><p title=\"\u0430\"><meta charset=\"windows-1251\"/>x</p>"},
        {"<title>\xCF\xF0\xE8</title><p title=\"\xE0\"><meta charset=\"windows-1251\">\xE1</p>",
            u"<title>\u041F\u0440\u0438</title><p title=\"\u0430\"><meta charset=\"windows-1251\"/>\u0431</p>"},
        {"<title>caf\xC3\xA9</title><meta charset=\"utf-8\"><p>x</p>",
            u"<title>caf\u00E9</title><meta charset=\"utf-8\"/><p>x</p>"},
    };
    for (const Case& c : cases) {
        THtRepairNode root;
        THtmlParser HP(DecodeAnsi(c.bytes), false);
        HP.SetRoot(&root);
        HP.SetGlobalRoot(&root);
        root.InternalParse(HP);
        EXPECT_EQ(root.GetInnerHTML(), c.html) << c.bytes;
    }
}

TEST(EncodingTest, MisreadByteOrderMarkSwitchesToUtf8)
{
    THtRepairNode root;
    // The UTF-8 byte order mark, misread as three ANSI characters at the start, makes the parser
    // decode the rest as UTF-8 and drop the mark.
    THtmlParser HP(DecodeAnsi("\xEF\xBB\xBF<b>\xC3\xA9</b>"), false);
    HP.SetRoot(&root);
    root.InternalParse(HP);
    EXPECT_EQ(root.GetInnerHTML(), u"<b>\u00E9</b>");
}

TEST(EncodingTest, TextDecodedFromUtf8IsNotDecodedAgain)
{
    // Already UTF-8: the meta element must not turn this text into something else.
    THtmlPage page = ParseHtmlBytes("<meta charset=utf-8><p>\xC3\x83\xC2\xA9</p>");
    // The bytes were already decoded as UTF-8, so the two characters that result stay as they are
    // instead of being decoded again into one.
    EXPECT_EQ(page.Root->FindNode(u"p")->ChildNodes(0)->Content(), u"\u00C3\u00A9");
}
