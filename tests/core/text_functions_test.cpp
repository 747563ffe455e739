/*
 * Tests the UTF-16 string helpers and their ASCII-only case functions. Matching is case-sensitive
 * except in the Ascii...Text functions. Case folding changes ASCII letters only, so É, é, @, [ and
 * ` stay as they are. The cases also pin edge rules: empty prefixes, 1-based positions, what
 * counts as blank, how CutToken consumes delimiters and how ReplaceAll scans.
 */
#include <gtest/gtest.h>

#include "core/ascii_text.h"
#include "core/text_functions.h"

using namespace qb;

namespace {

TEST(TextFunctionsTest, PrefixAndSuffixTests)
{
    EXPECT_TRUE(StartsWith(u"background", u"back"));
    EXPECT_TRUE(StartsWith(u"back", u"back"));
    EXPECT_FALSE(StartsWith(u"back", u"background"));
    EXPECT_FALSE(StartsWith(u"Background", u"back")); // case-sensitive
    // An empty prefix never matches, an empty suffix always does.
    EXPECT_FALSE(StartsWith(u"text", u""));
    EXPECT_FALSE(StartsWith(u"", u""));
    EXPECT_TRUE(EndsWith(u"text", u""));
    EXPECT_TRUE(EndsWith(u"", u""));
    EXPECT_TRUE(EndsWith(u"image.png", u".png"));
    EXPECT_FALSE(EndsWith(u"png", u".png"));

    // StartsWithBytes follows the same rule for byte strings, so an empty prefix does not match.
    EXPECT_TRUE(StartsWithBytes("\x89PNG\r\n", "\x89PNG"));
    EXPECT_FALSE(StartsWithBytes("GIF89a", ""));
    EXPECT_FALSE(StartsWithBytes("GI", "GIF"));
}

TEST(TextFunctionsTest, CharPosCountsFromOne)
{
    // Positions start at 1 and 0 means not found. The optional start is also 1-based: 0 acts like
    // 1, and a start past the length finds nothing.
    EXPECT_EQ(CharPos(u'b', u"abcb"), 2);
    EXPECT_EQ(CharPos(u'b', u"abcb", 2), 2);
    EXPECT_EQ(CharPos(u'b', u"abcb", 3), 4);
    EXPECT_EQ(CharPos(u'b', u"abcb", 0), 2);
    EXPECT_EQ(CharPos(u'b', u"abcb", 5), 0); // past the end
    EXPECT_EQ(CharPos(u'x', u"abcb"), 0);
    EXPECT_EQ(CharPos(u'x', u""), 0);
}

TEST(TextFunctionsTest, BlanksAndLists)
{
    EXPECT_TRUE(IsBlank(u""));
    // Every character up to and including space counts as blank, control characters such as \x01
    // included.
    EXPECT_TRUE(IsBlank(u" \t\r\n\x01"));
    EXPECT_FALSE(IsBlank(u"  .  "));
    EXPECT_FALSE(IsBlank(u"\u00A0")); // a no-break space is a character

    // StrInArray compares exactly and takes either a brace list or an array of views.
    EXPECT_TRUE(StrInArray(u"td", {u"th", u"td"}));
    EXPECT_FALSE(StrInArray(u"TD", {u"th", u"td"}));
    EXPECT_FALSE(StrInArray(u"td", {}));
    const UStringView tags[] = {u"ul", u"ol"};
    EXPECT_TRUE(StrInArray(u"ol", tags));
}

TEST(TextFunctionsTest, CutTokenTakesRunsBetweenDelimiters)
{
    UString s = u"  one, two,,three";
    // CutToken skips leading delimiters, returns the run up to the next delimiter and drops only
    // that one delimiter, so after "two" the second comma stays in s.
    EXPECT_EQ(CutToken(s, u" ,"), u"one");
    EXPECT_EQ(s, u" two,,three");
    EXPECT_EQ(CutToken(s, u" ,"), u"two");
    EXPECT_EQ(s, u",three");
    EXPECT_EQ(CutToken(s, u" ,"), u"three");
    EXPECT_EQ(s, u"");
    // An empty string yields an empty token.
    EXPECT_EQ(CutToken(s, u" ,"), u"");

    UString onlyDelimiters = u" ,, ";
    // A string of only delimiters is emptied and yields an empty token.
    EXPECT_EQ(CutToken(onlyDelimiters, u" ,"), u"");
    EXPECT_EQ(onlyDelimiters, u"");
}

TEST(TextFunctionsTest, ReplaceAllScansWithoutOverlap)
{
    // Matches are found left to right and the scan resumes after each one, so "aaaa" holds two
    // "aa", not three.
    EXPECT_EQ(ReplaceAll(u"aaaa", u"aa", u"b"), u"bb");
    EXPECT_EQ(ReplaceAll(u"a-b-c", u"-", u" - "), u"a - b - c");
    EXPECT_EQ(ReplaceAll(u"abc", u"b", u""), u"ac");
    // The replacement is not scanned again.
    EXPECT_EQ(ReplaceAll(u"ab", u"a", u"aa"), u"aab");
    // An empty pattern, or one longer than the text, replaces nothing.
    EXPECT_EQ(ReplaceAll(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(ReplaceAll(u"ab", u"abc", u"x"), u"ab");
    EXPECT_EQ(ReplaceAll(u"abc", u"x", u"y"), u"abc");

    UString s = u"a.b.c";
    ReplaceChar(s, u'.', u'/');
    EXPECT_EQ(s, u"a/b/c");
}

TEST(TextFunctionsTest, AppendWithSeparatorAndLowerASCII)
{
    UString s;
    // The separator goes only between items, so the first append adds none.
    AppendWithSeparator(s, u"a", u", ");
    AppendWithSeparator(s, u"b", u", ");
    EXPECT_EQ(s, u"a, b");

    EXPECT_EQ(LowerASCII(u'A'), u'a');
    EXPECT_EQ(LowerASCII(u'Z'), u'z');
    EXPECT_EQ(LowerASCII(u'@'), u'@');
    EXPECT_EQ(LowerASCII(u'['), u'[');
    EXPECT_EQ(LowerASCII(u'\u00C9'), u'\u00C9');
}

TEST(AsciiTextTest, OnlyAsciiLettersChangeCase)
{
    // The lowering and raising functions work on both UTF-16 text and std::string_view bytes.
    EXPECT_EQ(AsciiLower(u"Content-TYPE \u00C9"), u"content-type \u00C9");
    EXPECT_EQ(AsciiUpper(u"utf-8 \u00E9"), u"UTF-8 \u00E9");
    EXPECT_EQ(AsciiLower(std::string_view("Charset=UTF-8")), "charset=utf-8");
    EXPECT_TRUE(HasAsciiUpper(u"aBc"));
    EXPECT_FALSE(HasAsciiUpper(u"abc \u00C9"));

    // AsciiSameText folds case for ASCII letters only, and texts of different lengths never match.
    EXPECT_TRUE(AsciiSameText(u"Text/CSS", u"text/css"));
    EXPECT_TRUE(AsciiSameText(std::string_view("KEEP-alive"), std::string_view("keep-ALIVE")));
    EXPECT_FALSE(AsciiSameText(u"\u00C9", u"\u00E9")); // not a letter of ASCII
    EXPECT_FALSE(AsciiSameText(u"@", u"`"));           // 0x40 and 0x60 differ by 32 but are no letters
    EXPECT_FALSE(AsciiSameText(u"ab", u"abc"));
    // AsciiStartsText ignores ASCII case, and an empty prefix matches here, unlike StartsWith.
    EXPECT_TRUE(AsciiStartsText(u"ALTERNATE stylesheet", u"alternate"));
    EXPECT_TRUE(AsciiStartsText(u"x", u""));
    EXPECT_FALSE(AsciiStartsText(u"alt", u"alternate"));

    // Ordered as the lowered texts: "_" (0x5F) before "z" (0x7A) though after "Z"; a prefix first.
    EXPECT_LT(AsciiCompareText(u"Apple", u"banana"), 0);
    EXPECT_EQ(AsciiCompareText(u"ABC", u"abc"), 0);
    EXPECT_LT(AsciiCompareText(u"a_", u"aZ"), 0);
    EXPECT_LT(AsciiCompareText(u"ab", u"abc"), 0);

    // AsciiFindText returns the 0-based index of a case-insensitive match, searching from the
    // given start, or npos.
    EXPECT_EQ(AsciiFindText(u"<meta charset=UTF-8>", u"utf-8"), 14u);
    EXPECT_EQ(AsciiFindText(u"abcabc", u"ABC", 1), 3u);
    EXPECT_EQ(AsciiFindText(u"abc", u"abcd"), UStringView::npos);
    // An empty needle matches at start 3, the length itself, while a start of 4 lies past the end
    // and finds nothing.
    EXPECT_EQ(AsciiFindText(u"abc", u"", 3), 3u);
    EXPECT_EQ(AsciiFindText(u"abc", u"a", 4), UStringView::npos);
}

TEST(AsciiTextTest, TrimmingTakesEveryBlankUpToSpace)
{
    // Trimming drops blanks, \x01 included, from the ends and keeps the inner space.
    EXPECT_EQ(TrimBlanks(u"\t\r\n a b \x01"), u"a b");
    EXPECT_EQ(TrimLeftBlanks(u"  a "), u"a ");
    EXPECT_EQ(TrimRightBlanks(u" a \n"), u" a");
    EXPECT_EQ(TrimBlanks(u" \t "), u"");
    EXPECT_EQ(TrimBlanks(std::string_view(" text/html\r\n")), "text/html");
    EXPECT_EQ(TrimBlanks(std::string_view("\xC3\xA9 ")), "\xC3\xA9"); // bytes of UTF-8 are no blanks
}

} // namespace
