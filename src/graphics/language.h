#pragma once

// Hyphenation by language. Each language keeps a dictionary from upper-case
// words to the positions where they may break; the host supplies the
// dictionaries as streams. Russian words that no dictionary holds break by a
// vowel rule.
//
// A hyphenation stream is UTF-8 text (UTF-16 with a byte-order mark is also
// read), one word a line: the word, one blank, and the word again with "-"
// at every allowed break ("молоко мо-ло-ко"). A position is the 1-based index
// of the character that follows a break.

#include <cstdint>
#include <istream>
#include <span>
#include <vector>

#include "core/object.h"
#include "core/string_dictionary.h"
#include "core/ustring.h"

namespace qb {

using THtHyphenPositions = std::vector<uint32_t>;

class THtHyphenItem : public TObject {
public:
    UString Word; // upper case
    THtHyphenPositions Positions;
};

class THtLanguage : public TObject {
public:
    explicit THtLanguage(UStringView AName);

    // The language of a code, created empty on the first request; it lives
    // as long as the process. Main thread only.
    static THtLanguage& GetLanguage(UStringView LangCode);

    void LoadHyphenationfromStream(std::istream& ST);
    void LoadHyphenationfromText(UStringView Text);
    void AddHyphenation(UStringView Word, THtHyphenPositions APositions);
    // Forgets every stored word.
    void ClearHyphenation() { Hyphen.Clear(); }
    // None for words of three characters or fewer; the stored positions of
    // the word; for "ru" the vowel rule; otherwise none.
    THtHyphenPositions GetHyphenationPositions(UStringView Word) const;

    const UString& Name() const { return FName; }
    int32_t Count() const { return Hyphen.Count(); }
    // The name accessor of the dictionary of languages.
    static UStringView NameOf(const void* Item) { return static_cast<const THtLanguage*>(static_cast<const TObject*>(Item))->FName; }

private:
    UString FName;
    THtObjectDictionary Hyphen;
};

// The break positions of an upper-case Russian word by its vowels.
THtHyphenPositions RussianHyphenation(UStringView UpperWord);

} // namespace qb
