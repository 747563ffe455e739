#pragma once

// Builders of long texts over a chain of chunks. Appending never moves what is
// already held: a full chunk is left as it is and a new one, at least Delta
// units long, is linked behind it; ToString makes the single final copy.

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/ustring.h"

namespace qb {

template<typename Char>
struct TFSNode {
    Char* Data = nullptr;
    int32_t Size = 0; // capacity, in units
    int32_t Len = 0;  // units in use
    TFSNode* Next = nullptr;
};

// The chunk chain shared by both builders; units are Char.
template<typename Char>
class TFastBuilder {
public:
    using View = std::basic_string_view<Char>;
    using Str = std::basic_string<Char>;

    explicit TFastBuilder(int32_t ADelta);
    ~TFastBuilder();
    TFastBuilder(const TFastBuilder&) = delete;
    TFastBuilder& operator=(const TFastBuilder&) = delete;

    int32_t TotalLength() const { return TotalLen + Last->Len; }
    int32_t Delta() const { return FDelta; }

    void ToString(Str& s) const;
    Str AsString() const;
    // Copies every unit into buffer, which holds TotalLength() units; no terminator.
    void SavetoBuffer(Char* buffer) const;

    // Frees every chunk buffer and every chunk but the first.
    void Clear();

    // Case-sensitive; false when s is empty, longer than the text, or the text is empty.
    bool StartsWith(View s) const;
    // 1-based position of the first occurrence of s, 0 when absent. An
    // occurrence that spans more than two chunks is not found.
    int32_t PosOf(View s) const;

    // The chunks, for callers that write them out one by one.
    const TFSNode<Char>* FirstChunk() const { return &First; }

protected:
    void Append(const Char* p, size_t n)
    {
        if (n == 0)
            return;
        if (n <= size_t(Last->Size - Last->Len)) {
            std::memcpy(Last->Data + Last->Len, p, n * sizeof(Char));
            Last->Len += int32_t(n);
            return;
        }
        AppendInNewChunk(p, n);
    }
    void AppendUnit(Char c)
    {
        if (Last->Len < Last->Size) {
            Last->Data[Last->Len++] = c;
            return;
        }
        AppendInNewChunk(&c, 1);
    }
    void AppendRepeated(Char c, int32_t count);
    // Makes room for n units in the last chunk and returns where they go;
    // the caller adds what it really wrote to Last->Len.
    Char* Reserve(size_t n);
    // Takes the whole text out and puts back, as one chunk, the prefix whose
    // length keep(text) gives.
    template<typename Keep>
    void Rebuild(Keep keep)
    {
        Str s = AsString();
        size_t length = keep(View(s));
        Clear();
        Append(s.data(), length);
    }

    TFSNode<Char> First;
    TFSNode<Char>* Last;
    int32_t TotalLen = 0;

private:
    void AppendInNewChunk(const Char* p, size_t n);
    void StartChunk(size_t n);

    int32_t FDelta;
};

extern template class TFastBuilder<char16_t>;
extern template class TFastBuilder<char>;

// Builder of UTF-16 text.
class TFastString : public TFastBuilder<char16_t> {
public:
    explicit TFastString(int32_t ADelta = 4096)
        : TFastBuilder(ADelta)
    {
    }

    // The character set in which the owner will save the text ("utf-8",
    // "utf-16", "windows-1252"); carried for the owner, never read here.
    UString Charset;

    TFastString& Add(UStringView s)
    {
        Append(s.data(), s.size());
        return *this;
    }
    TFastString& AddChar(char16_t c)
    {
        AppendUnit(c);
        return *this;
    }
    TFastString& Add2Char(char16_t c1, char16_t c2)
    {
        const char16_t pair[2] = {c1, c2};
        Append(pair, 2);
        return *this;
    }
    TFastString& AddSpaces(int32_t SpaceCount)
    {
        AppendRepeated(u' ', SpaceCount);
        return *this;
    }
    // Value in fixed-point notation with at most Digits decimals.
    TFastString& AddDecimal(float Value, int32_t Digits);

    bool EndsWith(UStringView s) const;
    void DeletefromEnd(int32_t ACount);
    // Removes trailing blanks (U+0020).
    void TrimTrailingSpaces();
    // Removes trailing characters below U+0021.
    void TrimTrailingBlanks();
    // The last character, or 0 when the text is empty.
    char16_t LastChar() const;
    // The UTF-16 code units, little-endian, without byte-order mark or terminator.
    void SavetoStream(std::ostream& AStream) const;

private:
    template<typename Strip>
    void TrimTrailing(Strip strip);
};

// Builder of 8-bit byte strings.
class TFastRawString : public TFastBuilder<char> {
public:
    explicit TFastRawString(int32_t ADelta = 4096)
        : TFastBuilder(ADelta)
    {
    }

    TFastRawString& Add(std::string_view s)
    {
        Append(s.data(), s.size());
        return *this;
    }
    TFastRawString& AddChar(char c)
    {
        AppendUnit(c);
        return *this;
    }
    TFastRawString& Add2Char(char c1, char c2)
    {
        const char pair[2] = {c1, c2};
        Append(pair, 2);
        return *this;
    }
    TFastRawString& AddSpaces(int32_t SpaceCount)
    {
        AppendRepeated(' ', SpaceCount);
        return *this;
    }
    // Appends the UTF-8 form of a UTF-16 text; an unpaired surrogate is written as U+FFFD.
    TFastRawString& AddUTF8(UStringView s);

    // The bytes, which AddUTF8 made UTF-8.
    std::string ToUTF8String() const { return AsString(); }
};

} // namespace qb
