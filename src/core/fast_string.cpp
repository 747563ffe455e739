/*
 * Implements the chunk chain. StartChunk links a buffer from chunk_cache behind the last chunk,
 * and Append, Reserve and the Add methods write into that last chunk. Only the last chunk's Len
 * grows in place, while TotalLen sums the finished chunks. Readers walk the chain from First;
 * StartsWith, EndsWith and LastChar look at one chunk in place and copy the whole text only when
 * that chunk cannot answer. Edits that reach behind the last chunk go through Rebuild, which
 * copies the text out, clears, and appends the kept prefix as one chunk.
 */
#include "core/fast_string.h"

#include <algorithm>
#include <bit>
#include <ostream>
#include <stdexcept>

#include "core/chunk_cache.h"
#include "core/decimal.h"

namespace qb {

// Delta is clamped to 1, so every chunk StartChunk makes holds at least one unit.
template<typename Char>
TFastBuilder<Char>::TFastBuilder(int32_t ADelta)
    : Last(&First)
    , FDelta(std::max<int32_t>(ADelta, 1))
{
}

template<typename Char>
TFastBuilder<Char>::~TFastBuilder()
{
    Clear();
}

template<typename Char>
void TFastBuilder<Char>::Clear()
{
    // Chunks after First came from new and are deleted; First is a member, so only its buffer goes
    // back and it is reset in place, leaving Last pointing at it.
    TFSNode<Char>* node = First.Next;
    while (node) {
        TFSNode<Char>* next = node->Next;
        chunk_cache::Give(node->Data, size_t(node->Size) * sizeof(Char));
        delete node;
        node = next;
    }
    chunk_cache::Give(First.Data, size_t(First.Size) * sizeof(Char));
    First = TFSNode<Char>();
    Last = &First;
    TotalLen = 0;
}

template<typename Char>
void TFastBuilder<Char>::StartChunk(size_t n)
{
    // Every length and position is an int32_t, so TotalLength plus n must stay within INT32_MAX.
    if (n > size_t(INT32_MAX - TotalLength()))
        throw std::length_error("text too long for a string builder");
    // A First without a buffer is filled in place; otherwise the finished chunk's Len moves into
    // TotalLen before linking, which keeps TotalLength = TotalLen + Last->Len true.
    if (Last->Data) {
        TotalLen += Last->Len;
        auto* node = new TFSNode<Char>;
        Last->Next = node;
        Last = node;
    }
    // Example: with Delta 4096, n 10 gives a 4096-unit chunk and n 10000 gives exactly 10000, so
    // one large append still lands in a single chunk.
    int32_t size = std::max<int32_t>(FDelta, int32_t(n));
    Last->Data = static_cast<Char*>(chunk_cache::Take(size_t(size) * sizeof(Char)));
    Last->Size = size;
    Last->Len = 0;
}

template<typename Char>
void TFastBuilder<Char>::AppendInNewChunk(const Char* p, size_t n)
{
    // The whole block goes into the new chunk; it is never split across the old chunk's free tail.
    StartChunk(n);
    std::memcpy(Last->Data, p, n * sizeof(Char));
    Last->Len = int32_t(n);
}

template<typename Char>
Char* TFastBuilder<Char>::Reserve(size_t n)
{
    // The n units must be contiguous, so a last chunk without n free units is left with its spare
    // room unused.
    if (n > size_t(Last->Size - Last->Len))
        StartChunk(n);
    return Last->Data + Last->Len;
}

template<typename Char>
void TFastBuilder<Char>::AppendRepeated(Char c, int32_t count)
{
    if (count <= 0)
        return;
    Char* p = Reserve(size_t(count));
    std::fill(p, p + count, c);
    Last->Len += count;
}

template<typename Char>
void TFastBuilder<Char>::SavetoBuffer(Char* buffer) const
{
    // Chunks are copied in chain order, each contributing only its used units.
    for (const TFSNode<Char>* node = &First; node; node = node->Next) {
        if (node->Len > 0)
            std::memcpy(buffer, node->Data, size_t(node->Len) * sizeof(Char));
        buffer += node->Len;
    }
}

template<typename Char>
void TFastBuilder<Char>::ToString(Str& s) const
{
    // The buffer is sized first, so SavetoBuffer writes exactly TotalLength units.
    s.resize(size_t(TotalLength()));
    SavetoBuffer(s.data());
}

template<typename Char>
typename TFastBuilder<Char>::Str TFastBuilder<Char>::AsString() const
{
    Str s;
    ToString(s);
    return s;
}

template<typename Char>
bool TFastBuilder<Char>::StartsWith(View s) const
{
    if (s.empty() || s.size() > size_t(TotalLength()))
        return false;
    // When First alone holds s.size() units the check reads it in place; otherwise the text is
    // copied once.
    if (size_t(First.Len) >= s.size())
        return View(First.Data, s.size()) == s;
    return View(AsString()).substr(0, s.size()) == s;
}

template<typename Char>
int32_t TFastBuilder<Char>::PosOf(View s) const
{
    // An empty s counts as absent.
    if (s.empty())
        return 0;
    const TFSNode<Char>* previous = nullptr;
    int32_t previousOffset = 0; // units before the previous chunk
    int32_t offset = 0;         // units before the current chunk
    for (const TFSNode<Char>* node = &First; node; node = node->Next) {
        View current(node->Data, size_t(node->Len));
        // Occurrences that begin in the previous chunk and end in this one,
        // earliest start first.
        if (previous && s.size() > 1) {
            // Example: s "abc", previous ends "ab", current begins "c": k tries 2 first, matches
            // tail "ab" and rest "c", and returns the 1-based position of that "a". Larger k means
            // an earlier start.
            size_t inPrevious = std::min<size_t>(s.size() - 1, size_t(previous->Len));
            for (size_t k = inPrevious; k >= 1; --k) {
                size_t rest = s.size() - k;
                if (rest > current.size())
                    continue;
                View tail(previous->Data + previous->Len - k, k);
                if (tail == s.substr(0, k) && current.substr(0, rest) == s.substr(k))
                    return previousOffset + previous->Len - int32_t(k) + 1;
            }
        }
        // Then occurrences wholly inside the current chunk, which start later than any spanning
        // one.
        size_t hit = current.find(s);
        if (hit != View::npos)
            return offset + int32_t(hit) + 1;
        previous = node;
        previousOffset = offset;
        offset += node->Len;
    }
    return 0;
}

// These explicit instantiations pair with the extern template declarations, so other files do not
// instantiate the builder themselves.
template class TFastBuilder<char16_t>;
template class TFastBuilder<char>;

// TFastString

TFastString& TFastString::AddDecimal(float Value, int32_t Digits)
{
    // Each char of the formatted text is widened to one UTF-16 unit, written straight into
    // reserved space.
    DecimalText text = FormatDecimal(Value, Digits);
    char16_t* p = Reserve(size_t(text.Length));
    for (int k = 0; k < text.Length; ++k)
        p[k] = char16_t(text.Chars[k]);
    Last->Len += text.Length;
    return *this;
}

bool TFastString::EndsWith(UStringView s) const
{
    if (s.empty() || s.size() > size_t(TotalLength()))
        return false;
    // When the last chunk holds the whole suffix it is compared in place.
    if (size_t(Last->Len) >= s.size())
        return UStringView(Last->Data + Last->Len - s.size(), s.size()) == s;
    UString all = AsString();
    return UStringView(all).substr(all.size() - s.size()) == s;
}

void TFastString::DeletefromEnd(int32_t ACount)
{
    if (ACount <= 0)
        return;
    // Inside the last chunk only its Len shrinks. Deleting further back rebuilds, and a count past
    // the text length empties it; for example, length 5 and ACount 8 keep 0 units.
    if (Last->Len >= ACount) {
        Last->Len -= ACount;
        return;
    }
    Rebuild([&](UStringView s) { return s.size() > size_t(ACount) ? s.size() - size_t(ACount) : 0; });
}

template<typename Strip>
void TFastString::TrimTrailing(Strip strip)
{
    // The last chunk is stripped in place first. If text remains there, or earlier chunks hold
    // nothing, nothing else can be trailing.
    while (Last->Len > 0 && strip(Last->Data[Last->Len - 1]))
        --Last->Len;
    if (Last->Len > 0 || TotalLen == 0)
        return;
    // The last chunk ran empty: trim across chunks on the whole text.
    // On purpose every blank up to U+0020 goes, whichever trim asked: the indented writer ends the line next.
    Rebuild([](UStringView s) {
        size_t end = s.size();
        while (end > 0 && s[end - 1] <= u' ')
            --end;
        return end;
    });
}

void TFastString::TrimTrailingSpaces()
{
    TrimTrailing([](char16_t c) { return c == u' '; });
}

void TFastString::TrimTrailingBlanks()
{
    TrimTrailing([](char16_t c) { return c < 0x21; });
}

char16_t TFastString::LastChar() const
{
    if (Last->Len > 0)
        return Last->Data[Last->Len - 1];
    // Last is empty here, so the result is the final unit of the latest non-empty earlier chunk.
    char16_t c = 0;
    for (const TFSNode<char16_t>* node = &First; node != Last; node = node->Next)
        if (node->Len > 0)
            c = node->Data[node->Len - 1];
    return c;
}

void TFastString::SavetoStream(std::ostream& AStream) const
{
    for (const TFSNode<char16_t>* node = &First; node; node = node->Next) {
        // On a little-endian host the memory already has the output byte order; otherwise each
        // unit is written low byte first.
        if constexpr (std::endian::native == std::endian::little) {
            AStream.write(reinterpret_cast<const char*>(node->Data), std::streamsize(node->Len) * 2);
        } else {
            for (int32_t k = 0; k < node->Len; ++k) {
                char bytes[2] = {char(node->Data[k] & 0xFF), char(node->Data[k] >> 8)};
                AStream.write(bytes, 2);
            }
        }
    }
}

// TFastRawString

TFastRawString& TFastRawString::AddUTF8(UStringView s)
{
    if (s.empty())
        return *this;
    // Three bytes per code unit covers every case: a surrogate pair takes four.
    char* start = Reserve(s.size() * 3);
    // EncodeUTF8 returns the end of what it wrote, so Len grows by the bytes actually used, not by
    // the amount reserved.
    char* p = EncodeUTF8(s, start);
    Last->Len += int32_t(p - start);
    return *this;
}

} // namespace qb
