// Text elements: text to runs, runs to boxes.

#include "layout/text_element.h"

#include <algorithm>
#include <cmath>

#include "core/case_mapping.h"
#include "core/ascii_text.h"
#include "css/css_value.h"
#include "layout/document.h"
#include "layout/element_style.h"
#include "layout/flow.h"

namespace qb {

namespace {

bool IsBlockLevel(const THtNode* n)
{
    // The node is cast to an element without a check. Text counts as not block-level, and so do
    // unstyled and out-of-flow elements.
    auto* e = static_cast<const TElement*>(n);
    return !e->IsText() && e->Style() && e->IsBlock() && !e->OutofFlow();
}

// Whether only collapsible blanks are in s.
bool AllBlank(UStringView s)
{
    // An empty string counts as blank.
    for (char16_t c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f')
            return false;
    return true;
}

} // namespace

THtFont& StyleFont(THtDocument& Doc, const TBaseElementStyle& Style)
{
    // The font comes from the style's resolved text and is not looked up by family.
    return *static_cast<const TElementStyle&>(Style).ResolvedText(Doc).Font;
}

THtFont& ResolveStyleFont(THtDocument& Doc, const TBaseElementStyle& Style)
{
    UString family = Style.FontFamily();
    // A list: the first installed family, else the first.
    UString chosen;
    size_t start = 0;
    const THtCanvasKind& kind = Doc.CanvasKind();
    // Each comma-separated entry is trimmed, and a leading quote drops the first and last
    // characters. The first entry is kept as a fallback, and the first installed entry wins. For
    // an empty family list the loop ends on one empty entry and the document's default font is
    // used.
    while (start <= family.size()) {
        size_t comma = family.find(u',', start);
        if (comma == UString::npos)
            comma = family.size();
        UString name(TrimBlanks(UStringView(family).substr(start, comma - start)));
        if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\''))
            name = name.substr(1, name.size() - 2);
        if (!name.empty()) {
            THtCanvasKind::DecodeFontFamily(name);
            if (chosen.empty())
                chosen = name;
            if (kind.HasFont(name)) {
                chosen = name;
                break;
            }
        }
        start = comma + 1;
    }
    if (chosen.empty())
        chosen = Doc.DefaultFontName;
    float size = Style.IntFontSize();
    // The font is fetched from the document's font store by name, integer size and style bits.
    THtFont& font = Doc.Fonts().GetFont(chosen, size, THtFontStyles::FromBits(Style.FontStyle()));
    return font;
}

TTextElement::TTextElement()
{
    // This flag marks the node as text for the IsText checks used throughout layout.
    SetFlagBit(efText, true);
}

THtNodeClass TTextElement::NodeClass() const
{
    return Class();
}

void TTextElement::SetContent(UString Value)
{
    TElement::SetContent(std::move(Value));
    // Clearing the prepared flag makes the next CalcBoxes split the new content into runs again.
    SetTextFlag(tfTextPrepared, false);
}

const TBaseElementStyle* TTextElement::TextStyleSource() const
{
    auto* p = StyledParent();
    // Text takes its style from its styled parent, and is null when there is none.
    return p ? p->Style() : nullptr;
}

void TTextElement::PrepareText()
{
    const TBaseElementStyle* s = TextStyleSource();
    // A line-break element shows as a single newline and ignores text-transform.
    if (TagId() == THtTagId::Br) {
        SetFlagBit(efLineBreak, true);
        FDisplayText = u"\n";
    } else {
        FDisplayText = Content();
        if (s) {
            TCSSTextTransform t = s->TextTransform();
            if (t == cttUpperCase)
                FDisplayText = UpperCase(FDisplayText);
            else if (t == cttLowerCase)
                FDisplayText = LowerCase(FDisplayText);
        }
    }
    FRuns.Clear();
    SplitString(FDisplayText, FRuns);
    // A zero measured scale makes the next ApplyFont remeasure every run.
    FMeasuredScale = 0;
    SetTextFlag(tfTextPrepared, true);
    // Whitespace-only text that is not a line break is marked as a space element; CalcBoxes drops
    // it next to blocks.
    SetTextFlag(tfSpaceElement, AllBlank(FDisplayText) && !IsLineBreak());
}

bool TTextElement::ApplyFont()
{
    const TBaseElementStyle* s = TextStyleSource();
    if (!s || !Document)
        return false;
    const TResolvedText& resolved = static_cast<const TElementStyle*>(s)->ResolvedText(*Document);
    THtFont* font = resolved.Font;
    TextStyle.LetterSpacing = resolved.LetterSpacing;
    TextStyle.WordSpacing = resolved.WordSpacing;
    TextStyle.RTL = resolved.RTL;
    // Runs are measured again only when the font or the canvas scale has changed, and the return
    // value reports that.
    bool changed = font != FFont || FMeasuredScale != Document->CanvasScale;
    FFont = font;
    if (changed)
        MeasureRuns();
    // The space width used for boxes includes letter and word spacing. A font with no height gives
    // zero.
    FSpaceWidth = font->SpaceWidth + TextStyle.LetterSpacing + TextStyle.WordSpacing;
    if (font->Height() <= 0)
        FSpaceWidth = 0;
    return changed;
}

void TTextElement::MeasureRuns()
{
    // Every run measured once per font and scale; widths of spaces are set
    // per white-space mode when the boxes are made.
    float scale = Document->CanvasScale;
    for (int32_t i = 0; i < FRuns.Count(); ++i) {
        THtTextRun* run = FRuns[i];
        // A font with no height makes every run zero wide.
        if (FFont->Height() <= 0)
            run->LogicalWidth = 0;
        else if (run->Flags.Has(trfSpace))
            run->LogicalWidth = run->Count * FFont->SpaceWidth;
        else
            run->LogicalWidth = MeasureRange(run->Start, run->Count);
    }
    FRuns.FontScale = scale;
    FMeasuredScale = scale;
}

float TTextElement::TextWidth(int32_t AFirstChar, int32_t ALength) const
{
    if (!FFont || FFont->Height() <= 0 || ALength <= 0)
        return 0;
    return MeasureRange(AFirstChar, ALength);
}

float TTextElement::MeasureRange(int32_t AFirstChar, int32_t ALength) const
{
    constexpr char16_t kSoftHyphen = 0x00AD;
    // AFirstChar is 1-based. Values below 1 are treated as 1, and a start past the end yields an
    // empty range.
    size_t from = size_t(std::max(1, AFirstChar) - 1);
    UStringView range = UStringView(FDisplayText).substr(std::min(from, FDisplayText.size()), size_t(std::max(0, ALength)));
    size_t soft = size_t(std::count(range.begin(), range.end(), kSoftHyphen));
    // A fixed-width font counts characters, without soft hyphens, at the fixed width plus letter
    // spacing. For example, 5 characters with one soft hyphen at width 8 give 32.
    if (FFont->Fixed && FFont->FixedCharWidth > 0)
        return float(range.size() - soft) * (FFont->FixedCharWidth + TextStyle.LetterSpacing);
    const THtCanvasKind& kind = Document->CanvasKind();
    if (soft == 0)
        return kind.MeasureString(FDisplayText, *FFont, TextStyle, Document->CanvasScale, AFirstChar, ALength);
    // A soft hyphen shows only where a line ends at it: measured without them.
    UString visible;
    visible.reserve(range.size() - soft);
    for (char16_t c : range)
        if (c != kSoftHyphen)
            visible += c;
    return kind.MeasureString(visible, *FFont, TextStyle, Document->CanvasScale, 1, int32_t(visible.size()));
}

float TTextElement::LineHeight() const
{
    const TBaseElementStyle* s = TextStyleSource();
    // Without a style source or document, the font's own line height is used, or 16 when there is
    // no font.
    if (!s || !Document)
        return FFont ? FFont->LineHeight : 16;
    return static_cast<const TElementStyle*>(s)->ResolvedText(*Document).LineHeight;
}

void TTextElement::CalcBoxes(TFlow& Flow)
{
    const TBaseElementStyle* s = TextStyleSource();
    // Text with no style source or document has no boxes.
    if (!s || !Document) {
        LineBlocks.Clear();
        return;
    }
    if (!HasTextFlag(tfTextPrepared))
        PrepareText();
    Empty = FDisplayText.empty();
    TWhiteSpace ws = IsLineBreak() ? wsPreLine : s->WhiteSpace();
    bool collapsing = ws == wsNormal || ws == wsNowrap || ws == wsPreLine;

    // Next to a block boundary on either side?
    THtNode* prev = PreviousSibling();
    THtNode* next = NextSibling();
    auto* parent = static_cast<TElement*>(StyledParent());
    bool parentBlock = parent && parent->Style() && parent->Style()->Display() != dsInline;
    bool leftBlock = prev ? IsBlockLevel(prev) : parentBlock;
    bool rightBlock = next ? IsBlockLevel(next) : parentBlock;
    SetTextFlag(tfLeftIsBlock, leftBlock);
    SetTextFlag(tfRightIsBlock, rightBlock);
    SetTextFlag(tfNearBlock, leftBlock || rightBlock);

    // Whitespace-only text beside a block boundary makes no boxes under normal or nowrap
    // white-space.
    if ((ws == wsNormal || ws == wsNowrap) && HasTextFlag(tfSpaceElement) && (leftBlock || rightBlock)) {
        LineBlocks.Clear();
        return;
    }
    ApplyFont();
    float height = FFont->LineHeight;
    float ascent = FFont->Ascent;
    TVAlign valign = parent && parent->Style() && parent->Style()->Display() == dsInline
        ? parent->Style()->VerticalAlign() : vaBaseLine;

    // The range of visible runs: blanks at a block boundary go under the collapsing modes.
    int32_t first = 0, last = FRuns.Count() - 1;
    if (collapsing) {
        // Blank runs touching a block boundary are trimmed from that end. Under pre-line,
        // line-break runs are kept.
        if (leftBlock)
            while (first <= last && FRuns[first]->Flags.Has(trfBlank) && !(ws == wsPreLine && FRuns[first]->Flags.Has(trfLineBreak)))
                ++first;
        if (rightBlock)
            while (last >= first && FRuns[last]->Flags.Has(trfBlank) && !(ws == wsPreLine && FRuns[last]->Flags.Has(trfLineBreak)))
                --last;
    }
    bool hasTabStops = s->TabStops() != nullptr;
    int32_t used = 0;
    bool previousBlank = false;
    for (int32_t i = first; i <= last; ++i) {
        THtTextRun* run = FRuns[i];
        THtTextRunFlags f = run->Flags;
        bool blank = f.Has(trfBlank);
        bool lineBreak = f.Has(trfLineBreak);
        float width = run->LogicalWidth;
        int32_t count = run->Count;
        // A line-break element's runs become one-pixel-wide text that forces a break after it.
        if (IsLineBreak()) {
            f = {trfText, trfLineBreak, trfBreakAfter};
            width = 1;
        } else {
            switch (ws) {
            case wsNowrap:
                // Nowrap removes all break chances. Pre keeps line breaks but removes the chances
                // to break between runs. Normal turns line breaks into ordinary blanks.
                f = f - THtTextRunFlags{trfBreakBefore, trfBreakAfter, trfLineBreak};
                break;
            case wsPre:
                f = f - THtTextRunFlags{trfBreakBefore, trfBreakAfter};
                break;
            case wsNormal:
                f.Exclude(trfLineBreak);
                break;
            default:
                break;
            }
            f.Include(trfText);
            if (f.Has(trfSpace)) {
                if (f.Has(trfTab) && hasTabStops)
                    width = count * 48.f;
                else
                    width = count * FSpaceWidth;
            }
            if (lineBreak && (ws == wsPre || ws == wsPreWrap || ws == wsPreLine)) {
                f.Include(trfLineBreak);
                // A preserved line break is 1 wide under pre-wrap and 0 wide otherwise.
                width = ws == wsPreWrap ? 1 : 0;
            } else if (blank && collapsing) {
                // One space wide however long; a blank right after a blank is hidden.
                if (!(f.Has(trfTab) && hasTabStops)) {
                    count = 1;
                    f.Exclude(trfTab);
                }
                f.Include(trfCollapsible);
                width = previousBlank ? 0 : FSpaceWidth;
                if (previousBlank)
                    f.Include(trfHidden);
            }
        }
        // A line break ends a blank sequence, so the next blank is shown again.
        previousBlank = blank && collapsing && !lineBreak;
        THtLineBlock* box = LineBlocks.Reuse(this, used);
        box->Start = run->Start;
        box->Count = run->Count;
        if (count != run->Count && f.Has(trfCollapsible))
            box->Count = run->Count; // the characters stay addressable; the width is one space
        box->Flags = f;
        box->Bidi = run->Bidi;
        box->LogicalWidth = FFont->Height() > 0 ? width : 0;
        box->LogicalHeight = height;
        box->Ascent = ascent;
        box->VAlign = valign;
        box->Left = box->Top = 0;
        box->Line = 0;
        // A hidden box is not added and its slot is reused by the next run.
        if (box->Flags.Has(trfHidden))
            continue;
        // The index advances only for boxes the flow accepts. Truncate then drops any boxes from
        // an earlier pass that were not reused.
        if (Flow.AddBlock(box))
            ++used;
    }
    LineBlocks.Truncate(used);
}

THtLineBlock* TTextElement::SplitBlockAtChar(THtLineBlock* LB, int32_t CharPos)
{
    // The split point must lie strictly inside the box, and the box must belong to this element;
    // otherwise nothing is split.
    if (CharPos <= 0 || CharPos >= LB->Count)
        return nullptr;
    int32_t index = LineBlocks.IndexOf(LB);
    if (index < 0)
        return nullptr;
    float firstWidth = TextWidth(LB->Start, CharPos);
    THtLineBlock* second = LineBlocks.InsertAfter(this, index);
    second->Start = LB->Start + CharPos;
    second->Count = LB->Count - CharPos;
    // The second part's width is the total minus the first part's measured width, never negative,
    // and is not measured again.
    second->LogicalWidth = std::max(0.f, LB->LogicalWidth - firstWidth);
    second->Flags = LB->Flags;
    // The second part has not been processed by line breaking yet and does not inherit a hyphen
    // mark.
    second->Flags.Exclude(trfProcessed);
    second->Flags.Exclude(trfHyphen);
    second->Bidi = LB->Bidi;
    second->LogicalHeight = LB->LogicalHeight;
    second->Ascent = LB->Ascent;
    second->VAlign = LB->VAlign;
    LB->Count = CharPos;
    LB->LogicalWidth = firstWidth;
    // Linked into the chain right after LB.
    second->Flow = LB->Flow;
    second->PreviousBlock = LB;
    second->NextBlock = LB->NextBlock;
    if (LB->NextBlock)
        LB->NextBlock->PreviousBlock = second;
    LB->NextBlock = second;
    // If LB was the last box of its flow, the flow's tail moves to the new box.
    if (LB->Flow && LB->Flow->LastBlock == LB)
        LB->Flow->LastBlock = second;
    return second;
}

THtLineBlock* TTextElement::SplitBlock(THtLineBlock* LB, float Offset)
{
    // The largest count k < Count whose width fits, at least 1.
    int32_t lo = 0, hi = LB->Count - 1;
    while (lo < hi) {
        int32_t mid = (lo + hi + 1) / 2;
        if (TextWidth(LB->Start, mid) <= Offset)
            lo = mid;
        else
            hi = mid - 1;
    }
    // When not even one character fits, no split is made and null is returned.
    return lo >= 1 ? SplitBlockAtChar(LB, lo) : nullptr;
}

} // namespace qb
