/*
 * Tests the escaping of text and attribute values. Each case gives the expected text and attribute
 * output, and the growth functions must match the difference in length. A random check compares
 * attribute escaping with a simple reference that works one character at a time.
 */
#include <random>

#include <gtest/gtest.h>

#include "markup/html_escape.h"

using namespace qb;

namespace {

struct TEscapeCase {
    std::u16string_view Input;
    std::u16string_view Text;
    std::u16string_view Attribute;
};

// Text and attribute rules differ: only attributes escape the double quote and the line feed and
// write U+00A0 as &nbsp;. Only text writes characters such as U+2122, and those beyond the basic
// plane, as references.
const TEscapeCase kCases[] = {
    {u"plain text", u"plain text", u"plain text"},
    {u"a<b & c>", u"a&lt;b &amp; c&gt;", u"a&lt;b &amp; c&gt;"},
    {u"\u00A0", u"&#160;", u"&nbsp;"},
    {u"tab\there", u"tab&#9;here", u"tab&#9;here"},
    {u"\x01", u"&#1;", u"&#1;"},
    {u"line\nfeed\r", u"line\nfeed\r", u"line&#xA;feed\r"},
    {u"say \"hi\" 'x'", u"say \"hi\" 'x'", u"say &quot;hi&quot; 'x'"},
    {u"\u2122", u"&TRADE;", u"\u2122"},
    {u"\u00E9\u2014", u"\u00E9\u2014", u"\u00E9\u2014"},
    {u"\U0001F600", u"&#x01F600;", u"\U0001F600"},
    // A surrogate half pairs only with a following low half.
    {u"a\xD83D", u"a\xD83D", u"a\xD83D"},
    {u"\xD83Dx", u"\xD83Dx", u"\xD83Dx"},
    {u"\xDE00\xD83D", u"\xDE00\xD83D", u"\xDE00\xD83D"},
};

} // namespace

TEST(EscapeTest, TextAndAttributeRules)
{
    for (const TEscapeCase& c : kCases) {
        UString input(c.Input);
        EXPECT_EQ(EncodeHtmlText(input), c.Text) << ToUTF8(input);
        EXPECT_EQ(EncodeHtmlAttribute(input), c.Attribute) << ToUTF8(input);
        // Growth is the number of characters that escaping adds; for "a<b & c>" it is 3 + 4 + 3 =
        // 10.
        EXPECT_EQ(HtmlTextGrowth(input), int32_t(c.Text.size() - c.Input.size())) << ToUTF8(input);
        EXPECT_EQ(HtmlAttributeGrowth(input), int32_t(c.Attribute.size() - c.Input.size())) << ToUTF8(input);
        TFastString fs;
        AppendHtmlText(fs, input);
        EXPECT_EQ(fs.AsString(), c.Text);
    }
}

TEST(EscapeTest, WrongExtraNeverLeavesTextUnescaped)
{
    // The second argument is the expected growth; a value that is too small, as here, must still
    // give fully escaped output.
    EXPECT_EQ(EncodeHtmlText(u"<", 0), u"&lt;");
    EXPECT_EQ(EncodeHtmlAttribute(u"\"", 0), u"&quot;");
    EXPECT_EQ(EncodeHtmlText(u"<<<<", 1), u"&lt;&lt;&lt;&lt;");
}

// Attribute values are scanned eight characters at a time; the result must
// not depend on where a character falls in those blocks.
TEST(EscapeTest, AttributeEscapingIsTheSameAtEveryPosition)
{
    // The reference works on one UTF-16 unit at a time, so surrogate halves and 0 pass through
    // unchanged. Only 1 to 9 become decimal references, which is why one digit is enough.
    auto reference = [](UStringView text) {
        UString out;
        for (char16_t c : text) {
            switch (c) {
            case u'\n': out += u"&#xA;"; break;
            case u'"': out += u"&quot;"; break;
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case 0xA0: out += u"&nbsp;"; break;
            default:
                if (c >= 1 && c <= 9)
                    out += u"&#" + UString(1, char16_t(u'0' + c)) + u";";
                else
                    out += c;
            }
        }
        return out;
    };
    // The alphabet mixes characters that need escaping with their close neighbours and with
    // surrogate halves, so blocks of eight meet every mix.
    const char16_t alphabet[] = {0, 1, 9, 10, 11, u' ', u'!', u'"', u'#', u'%', u'&', u'\'', u';', u'<', u'=',
        u'>', u'?', u'a', 0x9F, 0xA0, 0xA1, 0x1A0, 0x20A0, 0xD83D, 0xDE00, 0xFFFF};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        UString text(random() % 40, u'x');
        for (char16_t& c : text)
            c = alphabet[random() % std::size(alphabet)];
        // Appending after a prefix checks that AppendHtmlAttribute keeps what is already there and
        // that its starting offset does not change the escaping.
        UString appended = u"prefix ";
        AppendHtmlAttribute(appended, text);
        ASSERT_EQ(appended, u"prefix " + reference(text)) << round;
        ASSERT_EQ(EncodeHtmlAttribute(text), reference(text)) << round;
    }
}
