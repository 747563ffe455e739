/*
 * Keeps a process-wide dictionary of languages by code and, in each language, a dictionary from
 * upper-case words to their break positions. A stream is read whole, decoded by its byte-order
 * mark, and split into lines; each line's hyphenated form is turned into positions and stored by
 * AddHyphenation. GetHyphenationPositions upper-cases the word, looks it up, and for "ru" alone
 * falls back to RussianHyphenation.
 */
#include "graphics/language.h"

#include <iterator>
#include <memory>
#include <string>

#include "core/case_mapping.h"

namespace qb {

namespace {

// Languages by code; freed when the process ends.
THtObjectDictionary& Languages()
{
    static THtObjectDictionary languages(16, true, THtLanguage::NameOf);
    return languages;
}

bool IsRussianVowel(char16_t c)
{
    // Only upper-case letters are listed, so the word must be upper-cased first.
    return UStringView(u"ЁАЕИЙОУЫЭЮЯ").find(c) != UStringView::npos;
}

UString DecodeStreamText(const std::string& bytes)
{
    // Bytes are taken in pairs from `from`; an odd trailing byte is dropped. After FF FE, the
    // bytes 41 00 give "A".
    auto utf16 = [&](size_t from, bool bigEndian) {
        UString text;
        text.reserve((bytes.size() - from) / 2);
        for (size_t k = from; k + 1 < bytes.size(); k += 2) {
            uint8_t a = uint8_t(bytes[k]), b = uint8_t(bytes[k + 1]);
            text.push_back(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a)));
        }
        return text;
    };
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE)
        return utf16(2, false);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF)
        return utf16(2, true);
    // Without a UTF-16 mark the text is UTF-8, with an optional UTF-8 mark removed.
    std::string_view view(bytes);
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    return FromUTF8(view);
}

} // namespace

THtLanguage::THtLanguage(UStringView AName)
    : FName(AName)
    , Hyphen(32001, true, ObjectName<THtHyphenItem, &THtHyphenItem::Word>)
{
}

THtLanguage& THtLanguage::GetLanguage(UStringView LangCode)
{
    THtObjectDictionary& languages = Languages();
    if (TObject* found = languages.Get(LangCode))
        return *static_cast<THtLanguage*>(found);
    // Later calls with the same code find this instance.
    auto* language = new THtLanguage(LangCode);
    languages.Add(LangCode, language);
    return *language;
}

void THtLanguage::LoadHyphenationfromStream(std::istream& ST)
{
    std::string bytes((std::istreambuf_iterator<char>(ST)), std::istreambuf_iterator<char>());
    LoadHyphenationfromText(DecodeStreamText(bytes));
}

void THtLanguage::LoadHyphenationfromText(UStringView Text)
{
    while (!Text.empty()) {
        // CR and LF each end a line, so CRLF leaves an empty line between them, which the blank
        // test skips.
        size_t eol = Text.find_first_of(u"\r\n");
        UStringView line = Text.substr(0, eol);
        Text = eol == UStringView::npos ? UStringView() : Text.substr(eol + 1);
        size_t blank = line.find(u' ');
        // A line with no blank, or one starting with a blank, is ignored.
        if (blank == 0 || blank == UStringView::npos)
            continue;
        UStringView hyphenated = line.substr(blank + 1);
        THtHyphenPositions positions;
        uint32_t hyphens = 0;
        for (size_t k = 0; k < hyphenated.size(); ++k) {
            if (hyphenated[k] != u'-')
                continue;
            ++hyphens;
            // The 1-based index of the next character in the hyphenated
            // form, less the hyphens up to and including this one.
            positions.push_back(uint32_t(k + 2) - hyphens);
        }
        AddHyphenation(line.substr(0, blank), std::move(positions));
    }
}

void THtLanguage::AddHyphenation(UStringView Word, THtHyphenPositions APositions)
{
    auto item = std::make_unique<THtHyphenItem>();
    item->Word = UpperCase(Word);
    item->Positions = std::move(APositions);
    UString key = item->Word;
    Hyphen.Add(key, item.release());
}

THtHyphenPositions THtLanguage::GetHyphenationPositions(UStringView Word) const
{
    // Words of three characters or fewer never break.
    if (Word.size() <= 3)
        return {};
    UString upper = UpperCase(Word);
    if (TObject* found = Hyphen.Get(upper))
        return static_cast<THtHyphenItem*>(found)->Positions;
    // The name must be exactly "ru"; "RU" or "ru-RU" get no rule.
    if (FName == u"ru")
        return RussianHyphenation(upper);
    return {};
}

THtHyphenPositions RussianHyphenation(UStringView W)
{
    // Indices below are 1-based, as the positions are.
    const size_t n = W.size();
    auto vowel = [&](size_t i) { return IsRussianVowel(W[i - 1]); };
    size_t vowels = 0;
    // last ends as the last vowel after the first character, or 1 when there is none.
    size_t last = 1;
    for (size_t i = 1; i <= n; ++i) {
        if (!vowel(i))
            continue;
        ++vowels;
        if (i > 1)
            last = i;
    }
    // A word with fewer than two vowels has no break.
    if (vowels < 2)
        return {};
    // Clamping to n - 1 keeps the final character from standing alone.
    last = std::min(last, n - 1);
    THtHyphenPositions positions;
    size_t i = 1;
    while (i < last) {
        bool wasVowel = vowel(i);
        // Each pass skips a run of like letters and one more, after a vowel run also any vowels
        // that follow, so a break lands after the first consonant of a cluster. "МОЛОКО" has last
        // 5 and gives 3, then 5: МО-ЛО-КО.
        while (i <= n && vowel(i) == wasVowel)
            ++i;
        ++i;
        if (wasVowel)
            while (i <= last && vowel(i))
                ++i;
        // A Й after a vowel stays with that syllable, so the break moves one letter on.
        if (i <= last && W[i - 1] == u'Й' && vowel(i - 1))
            ++i;
        // Breaks beyond last are not recorded.
        if (i <= last)
            positions.push_back(uint32_t(i));
    }
    return positions;
}

} // namespace qb
