/*
 * Tests the chunked string builders TFastString, which holds UTF-16 text, and TFastRawString,
 * which holds bytes. Each builder keeps a linked list of chunks sized by the Delta given to the
 * constructor. Appends fill the last chunk or start a new one and never move earlier chunks.
 * Searches, trims and deletions must work across chunk borders. ChunkLengths exposes how the text
 * was split so the tests can check it.
 */
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "core/fast_string.h"

using namespace qb;

namespace {

// The lengths of the builder's chunks, first to last.
template<typename Builder>
std::vector<int32_t> ChunkLengths(const Builder& b)
{
    std::vector<int32_t> lengths;
    // Walks the list from FirstChunk through Next and collects each chunk's used length.
    for (auto* node = b.FirstChunk(); node; node = node->Next)
        lengths.push_back(node->Len);
    return lengths;
}

TEST(FastStringTest, AppendsWithoutMovingChunks)
{
    TFastString s(8);
    s.Add(u"abc");
    const char16_t* firstBuffer = s.FirstChunk()->Data;
    // The first chunk has room for Delta units, 8 here, of which "abc" uses 3.
    EXPECT_EQ(s.FirstChunk()->Size, 8);

    // A text longer than Delta gets a chunk of exactly its length ...
    std::u16string longText(20, u'x');
    s.Add(longText);
    ASSERT_NE(s.FirstChunk()->Next, nullptr);
    EXPECT_EQ(s.FirstChunk()->Next->Size, 20);
    // ... and the next append starts another chunk.
    s.AddChar(u'!');
    // The long text did not spill into the first chunk's free room, so the lengths are 3, 20 and
    // 1.
    EXPECT_EQ(ChunkLengths(s), (std::vector<int32_t>{3, 20, 1}));

    // The first buffer is still at the same address, so appends never reallocate earlier text.
    EXPECT_EQ(s.FirstChunk()->Data, firstBuffer);
    EXPECT_EQ(s.AsString(), u"abc" + longText + u"!");
    EXPECT_EQ(s.TotalLength(), 24);
}

TEST(FastStringTest, ChainsAppendingOperations)
{
    TFastString s(4);
    // Every appending call returns the builder, so calls chain. AddDecimal(1.25f, 2) writes two
    // decimals, and adding an empty string changes nothing.
    s.Add(u"a").AddChar(u'b').Add2Char(u'c', u'd').AddSpaces(3).AddDecimal(1.25f, 2).Add(u"");
    EXPECT_EQ(s.AsString(), u"abcd   1.25");
    std::u16string copy;
    s.ToString(copy);
    EXPECT_EQ(copy, s.AsString());
}

TEST(FastStringTest, PosOfSearchesWindowsOfTwoChunks)
{
    TFastString s(4);
    s.Add(u"abcd").Add(u"efgh").Add(u"ijkl");
    // PosOf is 1-based and returns 0 on a miss or for an empty pattern.
    EXPECT_EQ(s.PosOf(u"a"), 1);
    EXPECT_EQ(s.PosOf(u"de"), 4);     // straddles chunks 1 and 2
    EXPECT_EQ(s.PosOf(u"bcdefg"), 2); // straddles, long tail
    EXPECT_EQ(s.PosOf(u"hi"), 8);
    EXPECT_EQ(s.PosOf(u"kl"), 11);
    EXPECT_EQ(s.PosOf(u"xyz"), 0);
    EXPECT_EQ(s.PosOf(u""), 0);

    TFastString short_(2);
    short_.Add(u"ab").Add(u"cd").Add(u"ef");
    // With Delta 2 the chunks are "ab", "cd" and "ef", so "bcd" spans two neighbouring chunks and
    // is found at 2.
    EXPECT_EQ(short_.PosOf(u"bcd"), 2);
    // An occurrence over three chunks is not found.
    EXPECT_EQ(short_.PosOf(u"bcde"), 0);
}

TEST(FastStringTest, PosOfReportsTheFirstOccurrence)
{
    TFastString s(4);
    s.Add(u"xxab").Add(u"abab");
    // "ab" is reported at 3, in the first chunk, before its later matches; "ba" at 4 straddles the
    // chunk border.
    EXPECT_EQ(s.PosOf(u"ab"), 3);
    EXPECT_EQ(s.PosOf(u"ba"), 4);
}

TEST(FastStringTest, StartsAndEndsWith)
{
    TFastString s(4);
    EXPECT_FALSE(s.StartsWith(u"a"));
    EXPECT_FALSE(s.EndsWith(u"a"));
    s.Add(u"ab").Add(u"cdef");
    EXPECT_TRUE(s.StartsWith(u"ab"));
    EXPECT_TRUE(s.StartsWith(u"abcd")); // spans chunks
    EXPECT_FALSE(s.StartsWith(u"abd"));
    // An empty prefix or suffix returns false, and so does one longer than the whole text.
    EXPECT_FALSE(s.StartsWith(u""));
    EXPECT_FALSE(s.StartsWith(u"abcdefg"));
    EXPECT_TRUE(s.EndsWith(u"ef"));
    EXPECT_TRUE(s.EndsWith(u"bcdef")); // spans chunks
    EXPECT_FALSE(s.EndsWith(u"e"));
    EXPECT_FALSE(s.EndsWith(u""));
    EXPECT_FALSE(s.EndsWith(u"xabcdef"));
}

TEST(FastStringTest, DeletefromEndBeyondTheLastChunkLeavesOneChunk)
{
    TFastString s(4);
    s.Add(u"abcd").Add(u"ef");
    // Deleting one unit from the last chunk "ef" leaves "e" there and keeps both chunks.
    s.DeletefromEnd(1);
    EXPECT_EQ(s.AsString(), u"abcde");
    EXPECT_EQ(ChunkLengths(s).size(), 2u);

    // Deleting three more empties the last chunk and takes "d" and "c" from the first; the emptied
    // chunk is dropped.
    s.DeletefromEnd(3);
    EXPECT_EQ(s.AsString(), u"ab");
    EXPECT_EQ(ChunkLengths(s), std::vector<int32_t>{2});

    // Deleting more than the total length empties the builder, which still accepts appends
    // afterwards.
    s.DeletefromEnd(10);
    EXPECT_EQ(s.AsString(), u"");
    EXPECT_EQ(s.TotalLength(), 0);
    s.Add(u"again");
    EXPECT_EQ(s.AsString(), u"again");
}

TEST(FastStringTest, TrimmingAcrossChunks)
{
    TFastString spaces(4);
    spaces.Add(u"ab\t ").Add(u"  ");
    spaces.TrimTrailingSpaces();
    // The last chunk ran empty, so the whole text was trimmed of everything up to U+0020.
    EXPECT_EQ(spaces.AsString(), u"ab");
    EXPECT_EQ(ChunkLengths(spaces), std::vector<int32_t>{2});

    TFastString stops(8);
    stops.Add(u"ab\t \n");
    // Within one chunk, TrimTrailingSpaces leaves a text ending in a newline as it is, while
    // TrimTrailingBlanks strips the newline, the space and the tab.
    stops.TrimTrailingSpaces();
    EXPECT_EQ(stops.AsString(), u"ab\t \n");
    stops.TrimTrailingBlanks();
    EXPECT_EQ(stops.AsString(), u"ab");

    TFastString blank(4);
    blank.Add(u"  ");
    blank.TrimTrailingBlanks();
    // A text made only of blanks trims to nothing.
    EXPECT_EQ(blank.TotalLength(), 0);
}

TEST(FastStringTest, LastChar)
{
    TFastString s(2);
    // An empty builder reports 0 as its last character.
    EXPECT_EQ(s.LastChar(), 0);
    s.Add(u"ab").Add(u"c");
    EXPECT_EQ(s.LastChar(), u'c');
    s.DeletefromEnd(1); // leaves the last chunk empty
    // LastChar skips the emptied last chunk and reads the chunk before it.
    EXPECT_EQ(s.LastChar(), u'b');
}

TEST(FastStringTest, ClearAllowsReuse)
{
    TFastString s(2);
    s.Add(u"abc").Add(u"def");
    s.Clear();
    // Clear releases the chunks: the first chunk is left with no buffer and no successor, and the
    // next Add allocates again.
    EXPECT_EQ(s.TotalLength(), 0);
    EXPECT_EQ(s.FirstChunk()->Data, nullptr);
    EXPECT_EQ(s.FirstChunk()->Next, nullptr);
    s.Add(u"xy");
    EXPECT_EQ(s.AsString(), u"xy");
}

TEST(FastStringTest, SavesLittleEndianUnitsAndBuffers)
{
    TFastString s(2);
    s.Add(u"A\u00E9").Add(u"\u2026");
    std::ostringstream stream;
    s.SavetoStream(stream);
    // SavetoStream writes each UTF-16 unit as two little-endian bytes, chunk after chunk, so three
    // units give six bytes.
    EXPECT_EQ(stream.str(), std::string("A\0\xE9\0\x26\x20", 6));

    std::u16string buffer(3, u'?');
    // SavetoBuffer copies the units into a buffer sized to TotalLength.
    s.SavetoBuffer(buffer.data());
    EXPECT_EQ(buffer, u"A\u00E9\u2026");
}

TEST(FastRawStringTest, AddUTF8EncodesEveryPlane)
{
    TFastRawString s(4);
    s.Add("a").AddUTF8(u"\u00E9\u2026\U0001F600");
    EXPECT_EQ(s.ToUTF8String(), "a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80");
    // The whole text went into one chunk, sized for three bytes per unit.
    EXPECT_EQ(ChunkLengths(s), (std::vector<int32_t>{1, 9}));

    TFastRawString lone(16);
    lone.AddUTF8(std::u16string{u'x', char16_t(0xD800), u'y'});
    // An unpaired surrogate is not dropped: three bytes stand between "x" and "y".
    EXPECT_EQ(lone.ToUTF8String(), "x\xEF\xBF\xBDy");
}

TEST(FastRawStringTest, ByteOperations)
{
    TFastRawString s(3);
    // Delta 3 forces several chunks, and StartsWith and PosOf work across them just as in
    // TFastString.
    s.Add("abc").AddChar('d').Add2Char('e', 'f').AddSpaces(2);
    EXPECT_EQ(s.AsString(), "abcdef  ");
    EXPECT_EQ(s.TotalLength(), 8);
    EXPECT_TRUE(s.StartsWith("abcd"));
    EXPECT_FALSE(s.StartsWith(""));
    EXPECT_EQ(s.PosOf("cd"), 3);
    EXPECT_EQ(s.PosOf("f "), 6);
    s.Clear();
    EXPECT_EQ(s.AsString(), "");
}

} // namespace
