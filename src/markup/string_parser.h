#pragma once

// TStringParser: a scanner over one text, shared by the HTML tokenizer and
// the CSS, colour, template and path readers.
//
// The scanner holds the text and a position in it (p, up to pend). Readers
// start at the position and leave it after what they read; at the end of the
// text they read nothing (the empty string, or 0). Positions count UTF-16
// code units. "Blanks" are the characters up to U+0020.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

// A set of characters below U+0100, for ReadtoChars.
class TCharSet {
public:
    constexpr TCharSet() = default;
    constexpr explicit TCharSet(UStringView Chars)
    {
        for (char16_t c : Chars)
            if (c < 256)
                FBits[c >> 6] |= uint64_t(1) << (c & 63);
    }
    constexpr bool Has(char16_t c) const { return c < 256 && (FBits[c >> 6] >> (c & 63)) & 1; }

private:
    uint64_t FBits[4] = {0, 0, 0, 0};
};

class TStringParser {
public:
    TStringParser() { Init(UString()); }
    explicit TStringParser(UString A) { Init(std::move(A)); }
    TStringParser(const TStringParser&) = delete;
    TStringParser& operator=(const TStringParser&) = delete;

    // Restarts on a new text, at its start.
    void Init(UString A);

    // Raise "Incorrect number" (EConvertError) from the number readers on
    // malformed input instead of reading what they can.
    bool RaiseException = false;

    const UString& Text() const { return s; }
    const char16_t* P() const { return p; }
    const char16_t* PEnd() const { return pend; }
    // Moves to a position inside the text (for readers that scan on their own).
    void SetP(const char16_t* At) { p = At < pend ? At : pend; }
    char16_t Current() const { return p < pend ? *p : u'\0'; }

    bool Empty() const { return p >= pend; }
    void First() { p = s.data(); }
    // Advances one character unless at the end; returns the character now under the position.
    char16_t Next();
    void Skip(int32_t n);
    void Skipto(char16_t c);
    void SkipBlanks();
    // Drops line feeds, carriage returns and blanks from the end of the text.
    void SkipEndBlanks();
    // Whether the text at the position begins with the lower-case text LowerS,
    // ignoring the case of ASCII letters of the text.
    bool StartsWith(UStringView LowerS) const;
    // Distance to the next c counted from 1 (1 when c is at the position); 0 when none.
    int32_t CharPos(char16_t c) const;
    // The position, counted from 1.
    int32_t Pos() const { return int32_t(p - s.data()) + 1; }
    // The number of line feeds before the position.
    int32_t Line() const;
    // The position within its line, counted from 1.
    int32_t Column() const;
    UString Tail() const { return UString(p, size_t(pend - p)); }
    const char16_t* PTail() const { return p; }

    // Up to the next tab, line feed, carriage return, blank, "(", ")" or ",".
    bool ReadWord(UString& Result, bool DoSkipBlanks = true);
    // Up to the next c; c at the very start belongs to the result. With
    // DoSkipBlanks, blanks are skipped first, trailing blanks dropped and the c stepped over.
    bool ReadtoChar(char16_t c, UString& Result, bool DoSkipBlanks = true);
    // Skips blanks, then reads up to the first character of Stop.
    bool ReadtoChars(const TCharSet& Stop, UString& Result);
    // To the end of the line; steps over LF, CR or CR LF.
    bool ReadLn(UString& Result);
    // One argument of "(a, b, c)": false at ")" (stepped over) and at the end.
    bool ReadParam(UString& Result);
    // One word for line breaking (see the .cpp).
    bool ReadtoWordBreak(UString& Result);

    int32_t ReadInt();
    int32_t ReadInt1();
    int64_t ReadHex();
    int64_t ReadBin();
    double ReadNum();
    double ReadNumEx();
    // True with IntValue for a whole number that fits 64 bits; else false with ExtValue.
    bool ReadIntOrFloat(int64_t& IntValue, double& ExtValue);

private:
    [[noreturn]] static void IncorrectNumber();
    void SkipSeparator(bool AllowComma);
    bool ReadSign();

    UString s;
    const char16_t* p = nullptr;
    const char16_t* pend = nullptr;
};

} // namespace qb
