// Character positions of text elements for the selection: visible indices,
// boxes of characters, absolute positions and the caret nearest to a point.

#include "layout/selection_chars.h"

#include <cmath>
#include <cstdlib>

#include "layout/document.h"
#include "layout/flow.h"
#include "layout/table_element.h"
#include "layout/text_element.h"

namespace qb {

// Maps character positions of text elements, 1-based in the display text, to and from their line
// boxes, visible offsets, flat absolute positions and pixel offsets. Boxes flagged trfHidden take
// no visible or absolute positions, so the visible and absolute functions skip them consistently.
// AbsolutePositionDelta sets how many flat positions each element takes, and AbsoluteLinePosition
// sums these in NextElement order from the document. NearestSpace and SelectedPartOfBox turn
// positions into widths with TextWidth, mirroring for boxes flagged trfRTL.
TTextElement* AsText(const TElement* E)
{
    // Line breaks are never treated as text.
    if (!E || !E->IsText() || E->IsLineBreak())
        return nullptr;
    return dynamic_cast<TTextElement*>(const_cast<TElement*>(E));
}

bool Holds(const TElement* Outer, const TElement* Inner)
{
    // True also when Inner is Outer itself; false for a null Inner.
    for (const TElement* e = Inner; e; e = e->ElementParent())
        if (e == Outer)
            return true;
    return false;
}

bool TagIn(const TElement* E, std::initializer_list<const char16_t*> Tags)
{
    for (const char16_t* t : Tags)
        if (E->Tag() == t)
            return true;
    return false;
}

TTableCell* AsCell(const TElement* E) { return dynamic_cast<TTableCell*>(const_cast<TElement*>(E)); }

bool IsLineElement(const TElement* E)
{
    return E && (E->IsText() || E->IsLineBreak() || E->IsReplacedElement());
}

TElement* NextLineElement(const TElement* E)
{
    // E itself is skipped; the search follows NextElement order.
    for (TElement* e = E->NextElement(); e; e = e->NextElement())
        if (IsLineElement(e))
            return e;
    return nullptr;
}

int32_t FirstChar(const TElement& E)
{
    const TTextElement* t = AsText(&E);
    // 0 when E is no text or has no boxes.
    return t && t->LineBlocks.Count() ? t->LineBlocks.First()->Start : 0;
}

int32_t LastChar(const TElement& E)
{
    const TTextElement* t = AsText(&E);
    if (!t || !t->LineBlocks.Count())
        return 0;
    const THtLineBlock* b = t->LineBlocks.Last();
    // The end of the last box is capped at the display text length.
    return std::min(b->Start + b->Count - 1, int32_t(t->DisplayText().size()));
}

int32_t LastVisibleChar(const TTextElement& T)
{
    const THtLineBlocks& bs = T.LineBlocks;
    if (!bs.Count())
        return 0;
    const THtLineBlock* b = bs.First();
    // When every box is hidden the first box is used.
    for (int32_t i = bs.Count() - 1; i >= 0; --i)
        if (!bs[i]->Has(trfHidden)) {
            b = bs[i];
            break;
        }
    return std::min(b->Start + b->Count - 1, int32_t(T.DisplayText().size()));
}

int32_t VisibleLength(const TTextElement& T)
{
    int32_t n = 0;
    for (int32_t i = 0; i < T.LineBlocks.Count(); ++i)
        if (!T.LineBlocks[i]->Has(trfHidden))
            n += T.LineBlocks[i]->Count;
    return n;
}

UString VisibleText(const TTextElement& T)
{
    UString s;
    const UString& text = T.DisplayText();
    for (int32_t i = 0; i < T.LineBlocks.Count(); ++i) {
        const THtLineBlock* b = T.LineBlocks[i];
        // Boxes that are hidden or start before position 1 are left out.
        if (b->Has(trfHidden) || b->Start < 1)
            continue;
        const size_t from = size_t(b->Start - 1);
        if (from < text.size())
            s.append(text, from, std::min(size_t(b->Count), text.size() - from));
    }
    return s;
}

int32_t VisibleCharIndex(const TTextElement& T, int32_t ACharIndex)
{
    if (!T.LineBlocks.Count())
        return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < T.LineBlocks.Count(); ++i) {
        const THtLineBlock* b = T.LineBlocks[i];
        if (b->Has(trfHidden))
            continue;
        // Boxes [1..5] and [9..12] visible with [6..8] hidden: character 10 gives 5 + 10 - 9 + 1 =
        // 7. A character in a hidden box maps to the next visible box, floored at 0.
        if (b->Start + b->Count - 1 >= ACharIndex)
            return std::max(0, sum + ACharIndex - b->Start + 1);
        sum += b->Count;
    }
    // A character past every visible box maps one past the visible count.
    return sum + 1;
}

int32_t CharIndexOfVisible(const TTextElement& T, int32_t V)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < T.LineBlocks.Count(); ++i) {
        const THtLineBlock* b = T.LineBlocks[i];
        if (b->Has(trfHidden))
            continue;
        // The inverse of VisibleCharIndex: with the same boxes, 7 gives 9 + 7 - 5 - 1 = 10.
        if (sum + b->Count >= V)
            return b->Start + V - sum - 1;
        sum += b->Count;
    }
    // Visible offsets past the end map one past the last visible character.
    return LastVisibleChar(T) + 1;
}

THtLineBlock* CharBlock(const TTextElement& T, int32_t CharIndex)
{
    const THtLineBlocks& bs = T.LineBlocks;
    // Takes the last box starting at or before the character; earlier characters fall back to the
    // first box.
    for (int32_t i = bs.Count() - 1; i >= 0; --i)
        if (bs[i]->Start <= CharIndex)
            return bs[i];
    return bs.First();
}

int32_t AbsolutePositionDelta(const TElement& E)
{
    // A line break takes two positions, text its visible length, cells, replaced elements and svg
    // one, and everything else none.
    if (E.IsLineBreak())
        return 2;
    if (const TTextElement* t = AsText(&E))
        return VisibleLength(*t);
    if (dynamic_cast<const TTableCell*>(&E) || E.IsReplacedElement() || E.Tag() == u"svg")
        return 1;
    return 0;
}

int32_t AbsoluteLinePosition(const TElement& E)
{
    int32_t sum = 0;
    // Sums the deltas of every element before E, starting at its document.
    for (TElement* e = E.Document; e && e != &E; e = e->NextElement())
        sum += AbsolutePositionDelta(*e);
    return sum;
}

TRectF BoxDocumentRect(const THtLineBlock& LB)
{
    // Box rectangles are relative to the flow owner's content origin and are shifted by it into
    // document coordinates.
    TRectF r = LB.R();
    if (LB.Flow && LB.Flow->Owner) {
        TPointF o = LB.Flow->Owner->AbsoluteContentOrigin();
        r = TRectF{r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
    }
    return r;
}

int32_t NearestSpace(const TTextElement& T, float X, const THtLineBlock& LB)
{
    const bool rtl = LB.Has(trfRTL);
    const TRectF r = BoxDocumentRect(LB);
    const float m = T.Font() ? T.Font()->MinCharWidth : 0;
    // Within half a minimum character width of the left edge, or a third of it from the right, the
    // caret goes to the box's edge, mirrored for RTL.
    if (X <= r.Left + m / 2)
        return rtl ? LB.Start + LB.Count : LB.Start;
    if (X >= r.Right - m / 3)
        return rtl ? LB.Start : LB.Start + LB.Count;
    const float e = rtl ? r.Right - X : X - r.Left;
    int32_t lo = LB.Start, hi = LB.Start + LB.Count - 1;
    auto before = [&](int32_t c) { return c > LB.Start ? T.TextWidth(LB.Start, c - LB.Start) : 0.f; };
    // Binary search for the last character boundary whose preceding width does not exceed X's
    // offset.
    while (hi - lo >= 2) {
        const int32_t h = (lo + hi) / 2;
        if (e >= before(h))
            lo = h;
        else
            hi = h;
    }
    int32_t c = lo;
    const float g = before(c);
    // The caret then moves to whichever neighbouring boundary is closer.
    if (e >= g) {
        const float w = T.TextWidth(c, 1);
        if (std::fabs(g + w / 2 - e) <= std::fabs(g - e))
            ++c;
    } else if (c > LB.Start) {
        const float w = T.TextWidth(c - 1, 1);
        if (std::fabs(g - w / 2 - e) <= std::fabs(g - e))
            --c;
    }
    // Never between the halves of a surrogate pair or before a combining mark.
    const UString& text = T.DisplayText();
    // The caret moves one further when the character before it is a high surrogate or in the
    // checked combining range.
    if (c > 1 && size_t(c - 1) <= text.size()) {
        const char16_t p = text[size_t(c - 2)];
        if ((p >= 0xD800 && p <= 0xDBFF) || (p >= 0x064B && p <= 0x0653))
            return c + 1;
    }
    return c;
}

bool SelectedPartOfBox(const TTextElement& T, const THtLineBlock& LB, int32_t SelStart, int32_t SelEnd, float& X0,
    float& X1)
{
    const int32_t first = LB.Start, last = LB.Start + LB.Count - 1;
    if (LB.Count <= 0 || SelStart > last || SelEnd < first)
        return false;
    // Offsets run from the box's left edge; RTL boxes measure from the end of the selection
    // instead of from its start.
    float c = 0, b = LB.LogicalWidth;
    if (!LB.Has(trfRTL)) {
        if (SelStart > first)
            c = T.TextWidth(first, SelStart - first);
        if (SelEnd < last)
            b = T.TextWidth(first, SelEnd - first + 1);
    } else {
        if (SelEnd < last)
            c = T.TextWidth(SelEnd + 1, last - SelEnd);
        if (SelStart > first)
            b = T.TextWidth(SelStart, last - SelStart + 1);
    }
    X0 = c;
    X1 = b;
    // A part one unit wide or less counts as nothing selected.
    return b - c > 1;
}

bool IsWordSeparator(char16_t c)
{
    static constexpr char16_t kSeparators[] = u"\t\n\r \u00A0+-,.:;/\\=[]()!~`<>\"'|?\u2026*";
    // Linear search through the zero-terminated list of whitespace, punctuation, brackets and
    // quotes.
    for (const char16_t* p = kSeparators; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

} // namespace qb
