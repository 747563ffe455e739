#pragma once

// Small tests and edits on text that every subsystem repeats: prefixes and
// suffixes, character search, blank tests, tokens and replacement. All compare
// UTF-16 code units exactly (case-sensitive); positions are 1-based.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "core/char_classes.h"
#include "core/ustring.h"

namespace qb {

// True when s begins with prefix; an empty prefix never matches.
bool StartsWith(UStringView s, UStringView prefix);
// The same on byte strings.
bool StartsWithBytes(std::string_view s, std::string_view prefix);
// True when s ends with suffix; an empty suffix always matches.
bool EndsWith(UStringView s, UStringView suffix);

// 1-based position of the first c at or after position from (positions below
// 1 count as 1); 0 when there is none or from is past the end.
int32_t CharPos(char16_t c, UStringView s, int32_t from = 1);

// True when s is empty or holds only code units up to U+0020.
bool IsBlank(UStringView s);

// True when s equals one of the strings of list.
bool StrInArray(UStringView s, std::span<const UStringView> list);
bool StrInArray(UStringView s, std::initializer_list<UStringView> list);

// Skips the delimiters at the start of s, returns the run of other characters
// that follows, and removes from s that run with the delimiter ending it (all
// of s when no delimiter ends it).
UString CutToken(UString& s, UStringView delimiters);

// s with every occurrence of oldText replaced by newText, left to right,
// without overlap; s itself when oldText is empty or longer than s.
UString ReplaceAll(UStringView s, UStringView oldText, UStringView newText);
// Replaces every oldChar of s by newChar, in place.
void ReplaceChar(UString& s, char16_t oldChar, char16_t newChar);

// s := text when s is empty, else s + separator + text.
void AppendWithSeparator(UString& s, UStringView text, UStringView separator);


} // namespace qb
