// Hyphenation: positions from a dictionary stream and by the Russian vowel rule.

#include <sstream>

#include <gtest/gtest.h>

#include "graphics/language.h"

using namespace qb;

namespace {

using Positions = THtHyphenPositions;

Positions Hyphenate(const char* lang, const char* word)
{
    return THtLanguage::GetLanguage(FromUTF8(lang)).GetHyphenationPositions(FromUTF8(word));
}

TEST(RussianHyphenation, VowelRule)
{
    struct {
        const char* Word;
        Positions Expected;
    } cases[] = {
        {"МОЛОКО", {3, 5}},
        {"молоко", {3, 5}},
        {"АРБУЗ", {3}},
        {"ДОМ", {}},          // three characters or fewer
        {"СТРАСТЬ", {}},      // one vowel
        {"ЧАЙКА", {4}},       // a Й after a vowel stays with it
        {"АОРТА", {4}},       // a run of vowels is skipped as a whole
        {"КРАСНОЕ", {4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hyphenate("ru", c.Word), c.Expected) << c.Word;
    // Other languages have no rule of their own.
    EXPECT_EQ(Hyphenate("de", "МОЛОКО"), Positions());
}

class HyphenationStreamTest : public testing::Test {
protected:
    void TearDown() override
    {
        THtLanguage::GetLanguage(u"ru").ClearHyphenation();
        THtLanguage::GetLanguage(u"en").ClearHyphenation();
    }
};

TEST_F(HyphenationStreamTest, PositionsFollowTheHyphens)
{
    std::istringstream stream("hyphenation hy-phen-ation\r\n"
                              "\n"
                              "noblank\n"
                              "table ta-ble\n");
    THtLanguage& en = THtLanguage::GetLanguage(u"en");
    en.LoadHyphenationfromStream(stream);
    EXPECT_EQ(en.Count(), 2);
    EXPECT_EQ(Hyphenate("en", "Hyphenation"), (Positions{3, 7}));
    EXPECT_EQ(Hyphenate("en", "TABLE"), (Positions{3}));
    EXPECT_EQ(Hyphenate("en", "chair"), Positions());
}

TEST_F(HyphenationStreamTest, StoredWordsOverrideTheRussianRule)
{
    std::istringstream utf16(std::string("\xFF\xFE", 2) + std::string(
        "\x3C\x04\x3E\x04\x3B\x04\x3E\x04\x3A\x04\x3E\x04\x20\x00\x3C\x04\x3E\x04\x3B\x04\x3E\x04\x3A\x04\x2D\x00\x3E\x04",
        28));
    THtLanguage& ru = THtLanguage::GetLanguage(u"ru");
    ru.LoadHyphenationfromStream(utf16); // "молоко молок-о"
    EXPECT_EQ(Hyphenate("ru", "МОЛОКО"), (Positions{6}));
    EXPECT_EQ(Hyphenate("ru", "АРБУЗ"), (Positions{3}));
}

} // namespace
