/*
 * Checks the built-in HTML entity table, the dictionary from names to code points built from it,
 * and the reverse dictionary that picks a name when a character is written.
 */
#include <gtest/gtest.h>

#include "markup/entities.h"

using namespace qb;

TEST(EntitiesTest, TableHoldsTheStandardsReferencesInOrder)
{
    std::span<const THtmlEntity> entities = HtmlEntities();
    ASSERT_EQ(entities.size(), 2125u);
    EXPECT_EQ(entities[0].Name, u"Aacute");
    EXPECT_EQ(entities[1].Name, u"aacute");
    // Neighbouring names are compared after ASCII capitals are folded to lower case, so the table
    // is ordered without regard to case and still has "Aacute" before "aacute".
    for (size_t i = 1; i < entities.size(); ++i) {
        std::u16string a(entities[i - 1].Name), b(entities[i].Name);
        for (char16_t& c : a)
            c = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        for (char16_t& c : b)
            c = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        ASSERT_LE(a, b) << i;
    }
}

TEST(EntitiesTest, DictionaryGivesTheFirstCodePoint)
{
    const THtEntityDictionary& dictionary = EntityDictionary();
    EXPECT_EQ(dictionary.Count(), 2125);
    auto cp = [&](std::u16string_view name) { return dictionary.CodePoint(name.data(), name.size()); };
    EXPECT_EQ(cp(u"amp"), 0x26u);
    EXPECT_EQ(cp(u"Aacute"), 0xC1u);
    EXPECT_EQ(cp(u"aacute"), 0xE1u);
    // A name that stands for two code points gives only the first one.
    EXPECT_EQ(cp(u"acE"), 0x223Eu);    // stands for two code points
    EXPECT_EQ(cp(u"fjlig"), u'f');     // likewise
    EXPECT_EQ(cp(u"Afr"), 0x1D504u);   // beyond the basic plane
    EXPECT_EQ(cp(u"CounterClockwiseContourIntegral"), 0x2233u);
    // "AMP" works because it is an entry of its own, while the lookup is case-sensitive, so "aMp"
    // gives 0.
    EXPECT_EQ(cp(u"AMP"), 0x26u);
    EXPECT_EQ(cp(u"aMp"), 0u); // names are case-sensitive
    EXPECT_EQ(cp(u"nosuch"), 0u);
}

TEST(EntitiesTest, ReverseTableKeepsTheFirstNameOfEachWrittenCharacter)
{
    const THtEntityReverseDictionary& reverse = EntityReverseDictionary();
    // Only characters that are written as references have entries, and the test expects 995 of
    // them.
    EXPECT_EQ(reverse.Count(), 995);
    EXPECT_EQ(reverse.Entity(0x2122)->Name, u"TRADE");
    EXPECT_EQ(reverse.Entity(0x2192)->Name, u"rarr");
    EXPECT_EQ(reverse.Entity(0x20AC)->Name, u"euro");
    // Characters written as they are have no entry.
    for (uint32_t cp : {0x26u, 0xE9u, 0x100u, 0x3B1u, 0x430u, 0x2014u})
        EXPECT_EQ(reverse.Entity(cp), nullptr) << cp;
}
