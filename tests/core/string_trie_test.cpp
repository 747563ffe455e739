/*
 * Tests THtStringTrie, which maps UTF-16 keys to TObject pointers. Add stores or replaces a value,
 * Find and ContainsKey look up whole strings, and FindPChar looks up a given number of characters
 * from a pointer. A trie constructed with true owns its values and frees them on replacement and
 * on destruction. Assign copies the keys into another trie, which shares the same objects but
 * frees none of them when destroyed.
 */
#include <gtest/gtest.h>

#include "core/string_trie.h"
#include "counted_object.h"

using namespace qb;
using test::CountedObject;

namespace {

TEST(StringTrieTest, KeysAreExactAndCaseSensitive)
{
    CountedObject lower(1), upper(2), longer(3), wide(4);
    THtStringTrie trie;
    trie.Add(u"div", &lower);
    trie.Add(u"DIV", &upper);
    trie.Add(u"divider", &longer);
    trie.Add(u"\u4E2D\u0101", &wide); // both bytes of each character matter

    TObject* value = nullptr;
    EXPECT_TRUE(trie.Find(u"div", value));
    EXPECT_EQ(value, &lower);
    EXPECT_TRUE(trie.Find(u"DIV", value));
    EXPECT_EQ(value, &upper);
    EXPECT_TRUE(trie.Find(u"divider", value));
    EXPECT_EQ(value, &longer);
    EXPECT_TRUE(trie.Find(u"\u4E2D\u0101", value));
    EXPECT_EQ(value, &wide);
    EXPECT_FALSE(trie.ContainsKey(u"divi"));     // an inner item holds no value
    EXPECT_FALSE(trie.ContainsKey(u"Div"));
    EXPECT_FALSE(trie.ContainsKey(u"\u4E2D\u0001")); // same low bytes, other high byte
    // A key longer than any stored one is absent even when its start matches.
    EXPECT_FALSE(trie.ContainsKey(u"dividers"));

    std::u16string text = u"<divider>";
    // FindPChar reads exactly three characters after the "<", so it finds "div" although longer
    // text follows.
    EXPECT_TRUE(trie.FindPChar(text.data() + 1, 3, value));
    EXPECT_EQ(value, &lower);
}

TEST(StringTrieTest, EmptyKeyLivesAtTheRoot)
{
    CountedObject root(1);
    THtStringTrie trie;
    trie.Add(u"", &root);
    TObject* value = nullptr;
    // The empty key is found through FindPChar with length 0, while Find and ContainsKey report
    // nothing for an empty string.
    EXPECT_TRUE(trie.FindPChar(u"", 0, value));
    EXPECT_EQ(value, &root);
    EXPECT_FALSE(trie.Find(u"", value));
    EXPECT_FALSE(trie.ContainsKey(u""));
}

TEST(StringTrieTest, OwningTrieFreesReplacedAndRemainingValues)
{
    CountedObject::Alive = 0;
    {
        THtStringTrie trie(true);
        trie.Add(u"a", new CountedObject(1));
        trie.Add(u"ab", new CountedObject(2));
        trie.Add(u"a", new CountedObject(3)); // frees the first
        EXPECT_EQ(CountedObject::Alive, 2);
        TObject* value = nullptr;
        ASSERT_TRUE(trie.Find(u"a", value));
        trie.Add(u"a", value); // the same value again is kept, not freed
        EXPECT_EQ(CountedObject::Alive, 2);
    }
    // Destroying the owning trie frees both values it still holds.
    EXPECT_EQ(CountedObject::Alive, 0);
}

TEST(StringTrieTest, AssignCopiesKeysAndSharesValues)
{
    CountedObject::Alive = 0;
    THtStringTrie source(true);
    source.Add(u"style", new CountedObject(1));
    source.Add(u"*", new CountedObject(2));
    {
        THtStringTrie copy;
        // The copy has both keys and returns the very objects the source holds.
        copy.Assign(source);
        TObject* value = nullptr;
        ASSERT_TRUE(copy.Find(u"style", value));
        EXPECT_EQ(static_cast<CountedObject*>(value)->Id, 1);
        EXPECT_TRUE(copy.ContainsKey(u"*"));
        // Keys added to the copy stay out of the source.
        copy.Add(u"extra", nullptr);
        EXPECT_FALSE(source.ContainsKey(u"extra"));
    }
    // Destroying the copy freed nothing the source owns.
    EXPECT_EQ(CountedObject::Alive, 2);
    TObject* value = nullptr;
    ASSERT_TRUE(source.Find(u"style", value));
    // The source still reaches its object after the copy is gone.
    EXPECT_EQ(static_cast<CountedObject*>(value)->Id, 1);
}

} // namespace
