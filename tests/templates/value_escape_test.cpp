// Values are escaped as attribute values are, however they are scanned.

#include <random>

#include <gtest/gtest.h>

#include "markup/html_escape.h"
#include "templates/value_escape.h"

using namespace qb;

namespace {

UString Escaped(UStringView text)
{
    UString out = u"prefix ";
    AppendEscapedValue(out, text);
    return out;
}

TEST(ValueEscapeTest, MatchesTheAttributeEscaping)
{
    const UStringView cases[] = {u"", u"plain text without anything to escape", u"\"&<>\u00A0\n",
        u"a\u0001b\u0009c\u000Ad\u000Be\u0000f", u"1234567\"", u"12345678&", u"123456789<", u"é€😀 <x>"};
    for (UStringView text : cases)
        EXPECT_EQ(Escaped(text), u"prefix " + EncodeHtmlAttribute(text)) << ToUTF8(text);

    // Random text over the characters that matter and their neighbours, at
    // every position of the eight-character blocks.
    const char16_t alphabet[] = {0, 1, 9, 10, 11, u' ', u'!', u'"', u'#', u'%', u'&', u'\'', u';', u'<', u'=',
        u'>', u'?', u'a', 0x9F, 0xA0, 0xA1, 0x1A0, 0x20A0, 0xD83D, 0xDE00, 0xFFFF};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        UString text(random() % 40, u'x');
        for (char16_t& c : text)
            c = alphabet[random() % std::size(alphabet)];
        ASSERT_EQ(Escaped(text), u"prefix " + EncodeHtmlAttribute(text)) << round;
    }
}

} // namespace
