// Where a text box may be cut with a hyphen at the end of a line: after a
// soft hyphen in its text, and, under `hyphens: auto`, at the positions the
// hyphenation dictionary of the text's language gives its word.

#include <algorithm>

#include "graphics/language.h"
#include "layout/text_element.h"

namespace qb {

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;

// The language code a dictionary is kept under: the primary subtag, lower case.
UString LanguageCode(const TStyledHTMLNode* E)
{
    UString lang = E->Lang();
    size_t dash = lang.find(u'-');
    if (dash != UString::npos)
        lang.resize(dash);
    for (char16_t& c : lang)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
    return lang;
}

} // namespace

int32_t TTextElement::HyphenationPoint(const THtLineBlock* LB, float Room, float HyphenWidth) const
{
    const TBaseElementStyle* s = TextStyleSource();
    if (!s || LB->Count < 2 || LB->Start < 1 || size_t(LB->Start - 1 + LB->Count) > FDisplayText.size())
        return 0;
    bool manualOff = s->Hyphens() == chNone && s->HasProp(cspHyphens);
    bool dictionary = s->CalculatedWordBreak() == wbHyphens;
    UStringView word = UStringView(FDisplayText).substr(size_t(LB->Start - 1), size_t(LB->Count));
    // Candidate counts of characters kept on the line, in any order.
    std::vector<int32_t> cuts;
    if (!manualOff)
        for (size_t i = 0; i + 1 < word.size(); ++i)
            if (word[i] == kSoftHyphen)
                cuts.push_back(int32_t(i + 1));
    if (dictionary && word.size() > 3 && StyledParent()) {
        THtLanguage& language = THtLanguage::GetLanguage(LanguageCode(StyledParent()));
        for (uint32_t p : language.GetHyphenationPositions(word))
            if (p >= 2 && p <= word.size())
                cuts.push_back(int32_t(p) - 1);
    }
    std::sort(cuts.begin(), cuts.end());
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
        if (*it < LB->Count && TextWidth(LB->Start, *it) + HyphenWidth <= Room)
            return *it;
    return 0;
}

} // namespace qb
