// Finding text in the document's text elements, forwards or backwards.
// A backward search runs forwards over the reversed needle and text, so
// the first occurrence it finds is the last one; positions are mirrored
// into the reversed text and back.

#include <algorithm>

#include "core/case_mapping.h"
#include "layout/document.h"

namespace qb {

namespace {

// The 0-based offset of Needle in Text at From or after; npos when none.
size_t FindFrom(const UString& Text, const UString& Needle, size_t From)
{
    if (From > Text.size())
        return UString::npos;
    return Text.find(Needle, From);
}

} // namespace

TElement* THtDocument::FindText(UStringView Text, int32_t& TextPos, TElement* StartElement, bool Down,
    bool CaseSensitive)
{
    int32_t start = TextPos;
    TextPos = 0;
    if (Text.empty())
        return nullptr;
    UString needle = CaseSensitive ? UString(Text) : LowerCase(Text);
    if (!Down)
        std::reverse(needle.begin(), needle.end());
    const auto n = int64_t(needle.size());
    TElement* e = StartElement;
    if (!e)
        e = Down ? NextElement() : static_cast<TElement*>(Last());
    for (; e; e = Down ? e->NextElement() : e->PreviousElement()) {
        if (!e->IsText() || e->IsLineBreak())
            continue;
        // Text that does not show (in a style or script element, under
        // display none) is no match.
        if (!e->Visible() || (e->ElementParent() && !e->ElementParent()->Visible()))
            continue;
        // TextPos belongs to the start element's text.
        const bool first = e == StartElement;
        UString text = CaseSensitive ? UString(e->Content()) : LowerCase(e->Content());
        const auto l = int64_t(text.size());
        // 1-based start in the text being searched.
        int64_t from = 1;
        if (first && start >= 1) {
            // Backwards: an occurrence ending before position start (1-based)
            // starts in the reversed text at l - start + 2 or later.
            from = Down ? start : l - start + 2;
        }
        if (!Down)
            std::reverse(text.begin(), text.end());
        if (from < 1 || from > l)
            continue;
        size_t found = FindFrom(text, needle, size_t(from - 1));
        if (found == UString::npos)
            continue;
        int64_t pos = int64_t(found) + 1;
        // Mirrored back: l - f - n + 2 (1-based on both sides).
        TextPos = int32_t(Down ? pos : l - pos - n + 2);
        return e;
    }
    return nullptr;
}

} // namespace qb
