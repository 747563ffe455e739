#include <gtest/gtest.h>

#include "markup/html_escape.h"

using namespace qb;

namespace {

struct TEscapeCase {
    std::u16string_view Input;
    std::u16string_view Text;
    std::u16string_view Attribute;
};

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
        EXPECT_EQ(HtmlTextGrowth(input), int32_t(c.Text.size() - c.Input.size())) << ToUTF8(input);
        EXPECT_EQ(HtmlAttributeGrowth(input), int32_t(c.Attribute.size() - c.Input.size())) << ToUTF8(input);
        TFastString fs;
        AppendHtmlText(fs, input);
        EXPECT_EQ(fs.AsString(), c.Text);
    }
}

TEST(EscapeTest, WrongExtraNeverLeavesTextUnescaped)
{
    EXPECT_EQ(EncodeHtmlText(u"<", 0), u"&lt;");
    EXPECT_EQ(EncodeHtmlAttribute(u"\"", 0), u"&quot;");
    EXPECT_EQ(EncodeHtmlText(u"<<<<", 1), u"&lt;&lt;&lt;&lt;");
}
