/*
 * Tests the CSS tokenizer by turning texts into tokens and comparing each token's kind, text,
 * number, unit and position with expected values. Tokenize and the per-test loops read until
 * NextToken returns false, but still record a last token whose type is not ctUnknown, since the
 * final token can arrive with a false return. The last test tokenizes every prefix of a text full
 * of unclosed constructs to check that reading stops.
 */
#include <gtest/gtest.h>

#include "css/css_tokenizer.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

struct TokenCase {
    const char* input;
    // Each token as "type:name", types abbreviated (see Describe).
    std::vector<std::string> expected;
};

std::string Describe(const TCSSToken& t)
{
    // Indexed by CType, so the order of these names must follow the TCSSTokenType values.
    static const char* kNames[] = {"unknown", "ident", "at", "string", "lbrace", "rbrace", "hash", "num", "pct",
        "dim", "uri", "cdo", "cdc", "comment", "func", "colon", "semi", "comma", "lpar", "rpar", "delim", "lbr",
        "rbr", "space"};
    std::string s = kNames[t.CType];
    s += ":" + ToUTF8(t.Name);
    return s;
}

std::vector<std::string> Tokenize(const char* input)
{
    TCSSTokenizer tokenizer(FromUTF8(input), true);
    std::vector<std::string> out;
    // The loop stops after recording the token read when Empty is set, so input ending right after
    // a token still yields that token exactly once.
    while (tokenizer.NextToken() || tokenizer.Token.CType != ctUnknown) {
        out.push_back(Describe(tokenizer.Token));
        if (tokenizer.Empty)
            break;
    }
    return out;
}

TEST(CSSTokenizer, TokenKinds)
{
    // Quoted strings side by side form two tokens, a space after a hex escape ends it and is
    // dropped (so \31 0px stays one name), and an unclosed comment or string ends at the end of
    // the text.
    const TokenCase cases[] = {
        {"a{color:red}", {"ident:a", "lbrace:{", "ident:color", "colon::", "ident:red", "rbrace:}"}},
        {"#fc0 .x", {"hash:fc0", "space: ", "delim:.", "ident:x"}},
        {"10px 10% .5em -3 1e3", {"dim:10px", "space: ", "pct:10%", "space: ", "dim:.5em", "space: ", "num:-3",
                                        "space: ", "ident:1e3"}},
        {"3e8 2fr", {"ident:3e8", "space: ", "ident:2f", "ident:r"}},
        {"url( \"a b.png\" ) url(a.png)", {"uri:a b.png", "space: ", "uri:a.png"}},
        {"rgb(1,2)", {"func:rgb", "lpar:(", "num:1", "comma:,", "num:2", "rpar:)"}},
        {"'it''s' \"a\\\"b\"", {"string:it", "string:s", "space: ", "string:a\"b"}},
        {"/* note */a", {"comment: note ", "ident:a"}},
        {"/* open", {"comment: open"}},
        {"\"open", {"string:open"}},
        {"@media", {"at:@media"}},
        {"<!-- a -->", {"cdo:<!--", "space: ", "ident:a", "space: ", "cdc:-->"}},
        {"\\31 0px", {"ident:10px"}},
        {"\\1F600x", {"ident:\xF0\x9F\x98\x80x"}},
        {"-moz-box", {"ident:-moz-box"}},
        {"a>b+c~d", {"ident:a", "delim:>", "ident:b", "delim:+", "ident:c", "delim:~", "ident:d"}},
        {"!important", {"delim:!", "ident:important"}},
        {"[a=b]", {"lbr:[", "ident:a", "delim:=", "ident:b", "rbr:]"}},
        {"a  \n", {"ident:a", "space:  \n"}},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(Tokenize(c.input), c.expected) << c.input;
}

TEST(CSSTokenizer, NumbersAndUnits)
{
    struct Case {
        const char* input;
        TCSSTokenType type;
        float value;
        TMeasureUnit unit;
    } cases[] = {
        {"10px", ctDimension, 10, muPX}, {"2.5em", ctDimension, 2.5f, muEM}, {"1rem", ctDimension, 1, muREM},
        {"3ex", ctDimension, 3, muEX}, {"1in", ctDimension, 1, muIN}, {"4mm", ctDimension, 4, muMM},
        {"2cm", ctDimension, 2, muCM}, {"12pt", ctDimension, 12, muPt}, {"1pc", ctDimension, 1, muPC},
        {"300ms", ctDimension, 300, muMS}, {"2s", ctDimension, 2, muS}, {"2sec", ctDimension, 2, muS},
        {"45deg", ctDimension, 45, muDeg}, {"50vw", ctDimension, 50, muVW}, {"50vh", ctDimension, 50, muVH},
        {"5vmin", ctDimension, 5, muVH}, {"10PX", ctDimension, 10, muPX}, {"-1.5", ctNumber, -1.5f, muPX},
        {"50%", ctPercentage, 50, muPercent}, {"2e40", ctIdent, 0, muPX}, {"99999999999999999999999999999999999999999", ctNumber, 0, muPX},
        {"100000000000000000000000000000000000000px", ctDimension, 0, muPX}, // 1e38 exactly
        {"00099999999999999999999999999999999999.5", ctNumber, 1e35f, muPX},
    };
    // Numbers in exponent form read as identifiers; the cases expect 0 for values of 1e38 and
    // above, while leading zeros are not counted, so the last case still reads 1e35.
    for (const Case& c : cases) {
        TCSSTokenizer t(FromUTF8(c.input), true);
        ASSERT_TRUE(t.NextToken() || t.Token.CType != ctUnknown) << c.input;
        EXPECT_EQ(t.Token.CType, c.type) << c.input;
        EXPECT_FLOAT_EQ(t.Token.AsFloat, c.value) << c.input;
        EXPECT_EQ(t.Token.MUnit, c.unit) << c.input;
        EXPECT_EQ(U8(t.Token.Name), c.input) << "the token keeps its whole text";
    }
}

TEST(CSSTokenizer, PositionsCountFromOne)
{
    // Positions are one-based and inclusive: ab spans 1 to 2, and after the space token the brace
    // spans 4 to 4.
    TCSSTokenizer t(u"ab {", true);
    ASSERT_TRUE(t.NextToken());
    EXPECT_EQ(t.Token.StartPos, 1);
    EXPECT_EQ(t.Token.EndPos, 2);
    t.NextToken();
    // The brace is the last token, so NextToken may return false while still filling Token.
    ASSERT_TRUE(t.NextToken() || t.Token.CType == ctBlockStart);
    EXPECT_EQ(t.Token.StartPos, 4);
    EXPECT_EQ(t.Token.EndPos, 4);
}

TEST(CSSTokenizer, EndsOnAnyInput)
{
    // Every prefix of a text full of constructs left open must tokenize to the end.
    std::string text = "a{b:url(\"x\\";
    text += "\\31 /*c\"d'e#f@g-.5h(";
    for (size_t n = 0; n <= text.size(); ++n) {
        TCSSTokenizer t(FromUTF8(text.substr(0, n)), true);
        // The guard bounds each prefix to 100 tokens; reaching it means the tokenizer did not
        // stop.
        int guard = 0;
        while (t.NextToken() && ++guard < 100) {
        }
        EXPECT_LT(guard, 100) << n;
        EXPECT_TRUE(t.Empty) << n;
    }
}

} // namespace
