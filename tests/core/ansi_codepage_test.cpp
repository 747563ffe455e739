/*
 * Checks DecodeAnsi and EncodeAnsi: each of the 256 bytes decodes to one UTF-16 unit and encodes
 * back to the same byte, and characters outside the code page encode as '?'.
 */
#include <gtest/gtest.h>

#include "core/ansi_codepage.h"

using namespace qb;

namespace {

TEST(AnsiCodepageTest, DecodesEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    UString text = DecodeAnsi(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x41], u'A');
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x85], u'\u2026');
    EXPECT_EQ(text[0x92], u'\u2019');
    EXPECT_EQ(text[0x9F], u'\u0178');
    // A byte with no character of its own decodes to the code point of the same number, so the
    // round trip still holds.
    EXPECT_EQ(text[0x81], u'\u0081'); // undefined in the code page
    EXPECT_EQ(text[0xE9], u'\u00E9');
    EXPECT_EQ(text[0xFF], u'\u00FF');
    // Encoding gives every byte back.
    EXPECT_EQ(EncodeAnsi(text), all);
}

TEST(AnsiCodepageTest, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeAnsi(u"caf\u00E9 \u20AC5"), "caf\xE9 \x80" "5");
    // The emoji, a surrogate pair, becomes a single '?', not two.
    EXPECT_EQ(EncodeAnsi(u"\u4E2D|\U0001F600|\u0100"), "?|?|?");
}

} // namespace
