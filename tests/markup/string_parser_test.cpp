/*
 * Checks TStringParser, a cursor over UTF-16 text with a 1-based position, through fixed inputs
 * whose expected positions, pieces and numbers are traced below. Each reader is called on a fresh
 * parser, or in sequence on one, and each test relies on where the cursor is left after every
 * read.
 */
#include <gtest/gtest.h>

#include "markup/markup_errors.h"
#include "markup/string_parser.h"

using namespace qb;

TEST(StringParserTest, Positions)
{
    // Positions count from 1: 'a' is 1, so Next moves to 2 and returns 'b', and Skip(2) lands on
    // 'c' at 4, the first character of the second line.
    TStringParser sp(u"ab\ncd");
    EXPECT_EQ(sp.Pos(), 1);
    EXPECT_EQ(sp.Next(), u'b');
    sp.Skip(2);
    EXPECT_EQ(sp.Current(), u'c');
    EXPECT_EQ(sp.Line(), 1);
    EXPECT_EQ(sp.Column(), 1);
    EXPECT_EQ(sp.Tail(), u"cd");
    // Skipping past the end leaves the parser empty, and reading then returns NUL instead of
    // failing.
    sp.Skip(100);
    EXPECT_TRUE(sp.Empty());
    EXPECT_EQ(sp.Next(), u'\0');
    sp.First();
    // CharPos searches from the start and answers 1-based, with 0 for a character that is absent.
    EXPECT_EQ(sp.CharPos(u'c'), 4);
    EXPECT_EQ(sp.CharPos(u'z'), 0);
    sp.Skipto(u'\n');
    EXPECT_EQ(sp.Pos(), 3);
    // StartsWith ignores case, and it fails when the text is shorter than the prefix.
    EXPECT_TRUE(TStringParser(u"DOCTYPE x").StartsWith(u"doctype"));
    EXPECT_FALSE(TStringParser(u"DOC").StartsWith(u"doctype"));
    TStringParser empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Current(), u'\0');
}

TEST(StringParserTest, TextReaders)
{
    UString s;
    TStringParser sp(u"  word(x) , rest");
    EXPECT_TRUE(sp.ReadWord(s));
    EXPECT_EQ(s, u"word");
    TStringParser params(u"(1, a b ,c)x");
    std::vector<UString> args;
    // ReadParam takes the comma-separated items inside the brackets, trims each one, and stops
    // after ')'.
    while (params.ReadParam(s))
        args.push_back(s);
    EXPECT_EQ(args, (std::vector<UString>{u"1", u"a b", u"c"}));
    EXPECT_EQ(params.Current(), u'x');

    TStringParser to(u"  ::a b  :c");
    EXPECT_TRUE(to.ReadtoChar(u':', s));
    // Blanks before the separator are trimmed, and the separator itself is consumed: the next read
    // starts at 'c'.
    EXPECT_EQ(s, u"::a b"); // leading separators belong to the result
    EXPECT_EQ(to.Current(), u'c');
    TStringParser keep(u"a:b");
    // With false as the third argument, the separator stays unread.
    keep.ReadtoChar(u':', s, false);
    EXPECT_EQ(keep.Current(), u':');

    TStringParser chars(u"  key=value;");
    EXPECT_TRUE(chars.ReadtoChars(TCharSet(u"=;"), s));
    EXPECT_EQ(s, u"key");

    TStringParser lines(u"one\r\ntwo\rthree\nfour");
    std::vector<UString> read;
    while (lines.ReadLn(s))
        read.push_back(s);
    EXPECT_EQ(read, (std::vector<UString>{u"one", u"two", u"three", u"four"}));

    TStringParser end(u"text \r\n ");
    end.SkipEndBlanks();
    EXPECT_EQ(end.Tail(), u"text");
}

TEST(StringParserTest, WordBreaks)
{
    std::vector<UString> words;
    UString s;
    // Each break character (blank, '-' or '/') starts the next piece. The ideographic run with its
    // full stop and the 'x' stays in one piece.
    TStringParser sp(u"one two-three/four \u4E2D\u6587\u3002x");
    while (sp.ReadtoWordBreak(s))
        words.push_back(s);
    EXPECT_EQ(words, (std::vector<UString>{u"one", u" two", u"-three", u"/four", u" ", u"\u4E2D\u6587\u3002x"}));
}

TEST(StringParserTest, Numbers)
{
    TStringParser ints(u" 12, -3 ,+4 7");
    EXPECT_EQ(ints.ReadInt(), 12);
    EXPECT_EQ(ints.ReadInt(), -3);
    EXPECT_EQ(ints.ReadInt(), 4);
    EXPECT_EQ(ints.ReadInt1(), 7);
    EXPECT_EQ(ints.ReadInt(), 0); // at the end
    TStringParser hex(u"ff -10 1011");
    EXPECT_EQ(hex.ReadHex(), 255);
    EXPECT_EQ(hex.ReadHex(), -16);
    EXPECT_EQ(hex.ReadBin(), 11);
    TStringParser num(u"3.14159265 , 99999999999.5 -.5");
    EXPECT_NEAR(num.ReadNum(), 3.1415926, 1e-9);
    // ReadNum takes nine digits at most. "99999999999.5" yields 999999999, and the next call reads
    // the "99.5" that remains.
    EXPECT_EQ(num.ReadNum(), 999999999.0); // digits past the limit stay unread
    EXPECT_EQ(num.ReadNum(), 99.5);
    TStringParser ex(u"1.5e3 -2E-2 7 1..5 123456789012345678901");
    EXPECT_DOUBLE_EQ(ex.ReadNumEx(), 1500);
    EXPECT_DOUBLE_EQ(ex.ReadNumEx(), -0.02);
    int64_t i;
    double f;
    EXPECT_TRUE(ex.ReadIntOrFloat(i, f));
    EXPECT_EQ(i, 7);
    // In "1..5" only the 1 is read; Skip(2) moves past both dots onto the 5.
    EXPECT_TRUE(ex.ReadIntOrFloat(i, f));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(ex.Current(), u'.');
    ex.Skip(2);
    EXPECT_TRUE(ex.ReadIntOrFloat(i, f));
    EXPECT_FALSE(ex.ReadIntOrFloat(i, f)); // too big for 64 bits
    EXPECT_DOUBLE_EQ(f, 123456789012345678901.0);
}

TEST(StringParserTest, StrictNumbersRaise)
{
    // In strict mode, a leading zero, a trailing dot, a missing number and an exponent out of
    // range all throw.
    for (const char16_t* bad : {u"-x", u"", u"012", u"1.", u"1e40"}) {
        TStringParser sp(bad);
        sp.RaiseException = true;
        EXPECT_THROW(sp.ReadNumEx(), EConvertError) << ToUTF8(bad);
    }
    TStringParser sign(u"+");
    sign.RaiseException = true;
    EXPECT_THROW(sign.ReadInt(), EConvertError);
    TStringParser lax(u"012 1.");
    EXPECT_EQ(lax.ReadNumEx(), 12);
    EXPECT_EQ(lax.ReadNumEx(), 1);
}
