/*
 * Table-driven checks of the UTF-8 and UTF-16 conversions. Each DecodeCase pairs raw bytes with
 * the UTF-16 text FromUTF8 must produce, and the parameterized suite runs every row, naming each
 * run by its name field. Two plain tests cover ToUTF8 on surrogate pairs and on lone surrogates,
 * and a round trip through both functions.
 */
#include <gtest/gtest.h>

#include "core/ustring.h"

using namespace qb;

namespace {

// One decoding row. Its name becomes the gtest name suffix, so it must be unique and made only of
// letters, digits and underscores.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

class FromUTF8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(FromUTF8Test, Decodes)
{
    EXPECT_EQ(FromUTF8(GetParam().bytes), GetParam().text);
}

// The embedded_nul row builds both strings with explicit lengths, because constructing from a
// plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(Cases, FromUTF8Test,
    testing::Values(
        DecodeCase{"ascii", "abc", u"abc"},
        DecodeCase{"two_bytes", "caf\xC3\xA9", u"caf\u00E9"},
        DecodeCase{"three_bytes", "\xE2\x80\xA6", u"\u2026"},
        DecodeCase{"four_bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        DecodeCase{"embedded_nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        // Each byte of an overlong form is one error.
        DecodeCase{"overlong_nul", "\xC0\x80", u"\uFFFD\uFFFD"},
        DecodeCase{"overlong_three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        // Encoded surrogates are not characters.
        DecodeCase{"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"past_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // A truncated sequence is one error, and the next character survives.
        DecodeCase{"truncated_then_ascii", "\xE2\x82x", u"\uFFFDx"},
        DecodeCase{"truncated_at_end", "ab\xF0\x9F\x98", u"ab\uFFFD"},
        DecodeCase{"lone_continuation", "\x80z", u"\uFFFDz"},
        DecodeCase{"invalid_lead", "\xFF\xFE", u"\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToUTF8Test, EncodesPairsAndReplacesLoneSurrogates)
{
    EXPECT_EQ(ToUTF8(u"a\u00E9\u2026"), "a\xC3\xA9\xE2\x80\xA6");
    EXPECT_EQ(ToUTF8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A lone high surrogate at the end and a lone low surrogate before ASCII each become the
    // three-byte replacement character, and the following character still survives.
    EXPECT_EQ(ToUTF8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(ToUTF8(std::u16string{char16_t(0xDC00), u'x'}), "\xEF\xBF\xBDx");
    // A high surrogate followed by another high surrogate pairs with neither.
    EXPECT_EQ(ToUTF8(std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}),
        "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(ToUTF8Test, RoundTripsWellFormedText)
{
    std::u16string text = u"Quillboard \u00E9\u4E2D\u6587 \U0001F600 \u2026";
    // The text mixes one-, two-, three- and four-byte UTF-8 forms, so a fault in any encoding
    // length breaks the round trip.
    EXPECT_EQ(FromUTF8(ToUTF8(text)), text);
}

} // namespace
