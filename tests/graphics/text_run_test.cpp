// Cutting text into runs: words, spaces, line breaks, punctuation, numbers,
// CJK ideographs one per run, and the bidirectional class of each run.

#include <string>

#include <gtest/gtest.h>

#include "graphics/text_run.h"

using namespace qb;

namespace {

// Each run as "text/flags/bidi": flags S space, B blank, < break before,
// > break after, L line break, T tab; bidi L, R, W (weak), N (neutral).
std::string Describe(const UString& s, const THtTextRuns& runs)
{
    std::string out;
    for (int32_t k = 0; k < runs.Count(); ++k) {
        const THtTextRun& run = *runs[k];
        if (!out.empty())
            out += ' ';
        UString shown;
        // Start is 1-based, so Start - 1 is the offset into the text, and Count is a length in
        // UTF-16 code units. For example, in "a\r\nb" the second run has Start 2 and Count 2,
        // which covers "\r\n".
        for (char16_t c : UStringView(s).substr(size_t(run.Start - 1), size_t(run.Count))) {
            // Control characters and spaces are spelled out so each expected string stays on one
            // printable line. A no-break space (U+00A0) shows as '~' and an ordinary space as '_',
            // so the two stay apart in the tables.
            switch (c) {
            case u'\r': shown += u"\\r"; break;
            case u'\n': shown += u"\\n"; break;
            case u'\t': shown += u"\\t"; break;
            case 0xA0: shown += u'~'; break;
            case u' ': shown += u'_'; break;
            default: shown += c;
            }
        }
        out += ToUTF8(shown);
        out += '/';
        // The letters are appended in this fixed order, whatever order the flags were set in. That
        // is why a blank run always reads "SB<>" and a line break reads "SB<>L".
        const std::pair<THtTextRunFlag, char> flags[] = {{trfSpace, 'S'}, {trfBlank, 'B'}, {trfBreakBefore, '<'},
            {trfBreakAfter, '>'}, {trfLineBreak, 'L'}, {trfTab, 'T'}};
        for (auto [flag, letter] : flags)
            if (run.Flags.Has(flag))
                out += letter;
        out += '/';
        // Bidi indexes "LRWN" directly, so the letter comes from the class's numeric value.
        out += "LRWN"[run.Bidi];
    }
    return out;
}

// One table row. Name becomes the test's name, Text is UTF-8 input, and Runs is the expected
// Describe output.
struct TRunCase {
    const char* Name;
    const char* Text;
    const char* Runs;
};

// Each row runs as its own test. For example, "Hello,  world!" gives a word, a comma that breaks
// after, both spaces as one blank run, a word, and '!' that breaks after.
const TRunCase kCases[] = {
    {"Empty", "", ""},
    {"LineBreakCrLf", "a\r\nb", "a//L \\r\\n/SB<>L/N b//L"},
    {"LineBreakLfCrAndLoneCr", "\n\rx\ry", "\\n\\r/SB<>L/N x//L \\r/SB<>L/N y//L"},
    {"WordsAndSpaces", "Hello,  world!", "Hello//L ,/>/N __/SB<>/N world//L !/>/N"},
    {"Tabs", "a\t\tb", "a//L \\t\\t/SB<>T/N b//L"},
    {"NoBreakSpaces", "\xC2\xA0\xC2\xA0", "~~/S/N"},
    {"Slash", "and/or", "and//L //</N or//L"},
    {"Hyphen", "well-known", "well//L -/>/N known//L"},
    {"LeadingMinus", "-5", "-/>/N 5//W"},
    {"Number", "1,234.5", "1,234.5//W"},
    {"NumberRange", "3-4 12ab", "3-4//W _/SB<>/N 12ab//W"},
    {"NumberBeforePunctuation", "10%.", "10//W %/>/N .//N"},
    {"PunctuationRuns", "...?!(x)", "...?!(//N x//L )//N"},
    {"Ideographs", "中文。", "中/<>/L 文/</L 。//N"},
    {"IdeographAfterOpeningQuote", "“中", "“//N 中/<>/L"},
    {"Hebrew", "שלום abc", "שלום//R _/SB<>/N abc//L"},
    {"Arabic", "مرحبا1", "مرحبا//R 1//W"},
    {"SurrogatesNeverEndAWord", "a\xF0\x9F\x98\x80" "b c", "a\xF0\x9F\x98\x80" "b//L _/SB<>/N c//L"},
    {"CyrillicIsLeftToRight", "Да, нет", "Да//L ,/>/N _/SB<>/N нет//L"},
    {"ApostropheEndsAWord", "don't", "don//L '//N t//L"},
};

class TextRunTest : public testing::TestWithParam<TRunCase> {};

TEST_P(TextRunTest, Runs)
{
    const TRunCase& c = GetParam();
    // The text is converted from UTF-8, so the emoji in SurrogatesNeverEndAWord becomes two UTF-16
    // code units, and the expected output keeps both inside the word run.
    UString text = FromUTF8(c.Text);
    THtTextRuns runs;
    SplitString(text, runs);
    EXPECT_EQ(Describe(text, runs), c.Runs);
    // The runs cover the text once, in order.
    int32_t next = 1;
    for (int32_t k = 0; k < runs.Count(); ++k) {
        EXPECT_EQ(runs[k]->Start, next);
        EXPECT_GT(runs[k]->Count, 0);
        next += runs[k]->Count;
    }
    EXPECT_EQ(next, int32_t(text.size()) + 1);
}

// Each instance is named after its Name field, so every Name must be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Cases, TextRunTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<TRunCase>& info) { return std::string(info.param.Name); });

// A run class of the caller's own. Extra is set by its initializer, so the test can tell whether
// SplitString built runs of this class.
class TLayoutRun : public THtTextRun {
public:
    int32_t Extra = 42;
};

TEST(TextRunClass, RunsOfTheCallersClassAreAppended)
{
    THtTextRuns runs;
    // This run is already in the list, so SplitString must append rather than replace, and the new
    // runs start at index 1.
    runs.Add(new THtTextRun());
    // The factory NewTextRun<TLayoutRun> builds each run. "ab cd" gives "ab", " " and "cd", which
    // makes four with the run added before.
    SplitString(u"ab cd", runs, NewTextRun<TLayoutRun>);
    ASSERT_EQ(runs.Count(), 4);
    for (int32_t k = 1; k < 4; ++k) {
        auto* run = dynamic_cast<TLayoutRun*>(runs[k]);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->Extra, 42);
    }
    // "cd" starts at character 4 of the split text (1-based), whatever index it takes in the list.
    EXPECT_EQ(runs[3]->Start, 4);
}

// Samples of each class: an ASCII letter and 'é' are LTR, a digit is weak, '@', '_' and the em
// dash are neutral, and a Hebrew letter and a code point from the Arabic presentation forms are
// RTL.
TEST(TextRunBidi, ClassesOfCharacters)
{
    EXPECT_EQ(CharBidiClass(u'Q'), bdLTR);
    EXPECT_EQ(CharBidiClass(u'7'), bdWeakLRT);
    EXPECT_EQ(CharBidiClass(u'@'), bdNeutral);
    EXPECT_EQ(CharBidiClass(u'_'), bdNeutral);
    EXPECT_EQ(CharBidiClass(0x05D0), bdRTL);
    EXPECT_EQ(CharBidiClass(0xFEFC), bdRTL);
    EXPECT_EQ(CharBidiClass(0x2014), bdNeutral);
    EXPECT_EQ(CharBidiClass(0x00E9), bdLTR);
}

} // namespace
