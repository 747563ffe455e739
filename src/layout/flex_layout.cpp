// Flex containers: the flow of a flex container places its items in flex
// lines instead of breaking them into text lines.
//
// Each item is laid out once, at its final main size (rows) or cross size
// (columns); stretching and alignment afterwards only move and resize boxes.
// That keeps nested flex containers linear in the size of the tree.

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/document.h"
#include "layout/flow.h"
#include "layout/text_element.h"

namespace qb {

namespace {

constexpr float kNoLimit = float(1 << 30);

// One flex item: an element's box, or a run of text boxes (an anonymous item).
struct TFlexItem {
    TElement* E = nullptr;            // none for an anonymous text item
    THtLineBlock* First = nullptr;    // the item's box, or the first box of the text run
    THtLineBlock* Last = nullptr;     // the text run's last box
    float Base = 0;                   // flex base size, content box
    float Hypo = 0;                   // base size within min and max
    float MinMain = 0, MaxMain = kNoLimit;
    float Delta = 0;                  // margins, borders and paddings along the main axis
    float Grow = 0, Shrink = 1;
    float Main = 0;                   // the resolved main size, content box
    bool Frozen = false;
    bool AutoStart = false, AutoEnd = false; // auto margins along the main axis
    float Pos = 0;                    // margin-box start along the main axis
    float CrossSize = 0;              // outer size across the line after layout
    int32_t LineIndex = 0;
};

// Absolutely and fixed positioned children are no items.
bool IsPositionedOut(const TElement* E)
{
    TElementPosition p = E->Style()->Position();
    return p == epAbsolute || p == epFixed || p == epRunning;
}

float HDelta(const TElement* E)
{
    return E->InnerDeltaX() + E->OuterDeltaX();
}

float VDelta(const TElement* E)
{
    return E->InnerDeltaY() + E->OuterDeltaY();
}

bool IsColumn(TCSSFlexDirection d)
{
    return d == fdColumn || d == fdColumnReverse;
}

TCSSAlignItems ItemAlign(const TElement* Container, const TElement* E)
{
    TCSSAlignItems a = E ? E->Style()->AlignSelf() : aiInherit;
    if (a == aiInherit)
        a = Container->Style()->AlignItems();
    return a;
}

// The flex basis in pixels of the content box; false for auto (or content).
bool GivenBasis(const TElement* E, bool Column, float& Basis)
{
    const TBaseElementStyle* s = E->Style();
    if (!s->HasProp(cspFlexBasis))
        return false;
    TMeasure b = s->FlexBasis();
    if (!b.Given() || b.IsAuto())
        return false;
    if (b.FMUnit == muPercent && Column)
        return false; // against an indefinite height
    Basis = MeasureToPx(b);
    if (s->BoxSizing() == bsBorderbox)
        Basis -= Column ? E->BorderTop + E->BorderBottom + E->PaddingTop + E->PaddingBottom
                        : E->BorderLeft + E->BorderRight + E->PaddingLeft + E->PaddingRight;
    Basis = std::max(0.f, Basis);
    return true;
}

// Whether the item's own width (height) is given, so that it does not
// follow its content or stretch.
bool WidthGiven(const TElement* E)
{
    return E->Style()->Width().Given() || E->IsReplacedElement();
}

bool HeightGiven(const TElement* E)
{
    return E->Style()->Height().Given() || E->IsReplacedElement();
}

// Whether the item keeps its content's minimum as its smallest size.
bool AutoMinimum(const TElement* E, bool Column)
{
    const TBaseElementStyle* s = E->Style();
    if (s->OverflowX() != eoVisible || s->OverflowY() != eoVisible)
        return false;
    return !s->HasProp(Column ? cspMinHeight : cspMinWidth) || (Column ? s->MinHeight() : s->MinWidth()).IsAuto();
}

// The minimum width of an item's content alone (its own width aside).
float ContentMin(const TElement* E)
{
    if (E->SelfFlow)
        return E->SelfFlow->ContentMinWidth;
    return E->IsReplacedElement() ? E->ContentWidth : 0;
}

// The widths of a row item for its container's content widths.
void RowContribution(const TElement* E, float& MinC, float& MaxC)
{
    float d = HDelta(E);
    float lo = float(E->MinWidth()), hi = float(E->MaxWidth());
    float basis;
    float maxc = WidthGiven(E) ? E->InnerWidth : E->MaxContentWidth();
    if (GivenBasis(E, false, basis))
        maxc = basis;
    float minc = WidthGiven(E) ? E->InnerWidth : ContentMin(E);
    MaxC = d + std::max(lo, std::min(hi, std::max(maxc, minc)));
    MinC = d + std::max(lo, std::min(hi, minc));
}

// Resolves the main sizes of one line's items against the space Avail:
// items grow or shrink by their factors (shrinking weighted by their base
// sizes), and an item that would pass its minimum or maximum is frozen
// there while the others share the rest.
void ResolveFlexibleLengths(std::vector<TFlexItem>& Items, size_t From, size_t To, float Avail)
{
    float hypoTotal = 0;
    for (size_t i = From; i < To; ++i)
        hypoTotal += Items[i].Hypo + Items[i].Delta;
    bool growing = hypoTotal < Avail;
    for (size_t i = From; i < To; ++i) {
        TFlexItem& it = Items[i];
        float factor = growing ? it.Grow : it.Shrink;
        it.Frozen = factor <= 0 || (growing && it.Base > it.Hypo) || (!growing && it.Base < it.Hypo);
        it.Main = it.Frozen ? it.Hypo : it.Base;
    }
    auto freeSpace = [&] {
        float used = 0;
        for (size_t i = From; i < To; ++i)
            used += (Items[i].Frozen ? Items[i].Main : Items[i].Base) + Items[i].Delta;
        return Avail - used;
    };
    float initialFree = freeSpace();
    for (size_t round = From; round <= To; ++round) {
        float sum = 0;
        bool any = false;
        for (size_t i = From; i < To; ++i) {
            if (Items[i].Frozen)
                continue;
            any = true;
            sum += growing ? Items[i].Grow : Items[i].Shrink;
        }
        if (!any)
            break;
        float free = freeSpace();
        if (sum < 1 && std::fabs(initialFree * sum) < std::fabs(free))
            free = initialFree * sum;
        float scaledSum = 0;
        for (size_t i = From; i < To; ++i)
            if (!Items[i].Frozen)
                scaledSum += Items[i].Shrink * Items[i].Base;
        float violation = 0;
        for (size_t i = From; i < To; ++i) {
            TFlexItem& it = Items[i];
            if (it.Frozen)
                continue;
            float target = it.Base;
            if (growing && sum > 0)
                target = it.Base + free * it.Grow / sum;
            else if (!growing && scaledSum > 0)
                target = it.Base - std::fabs(free) * it.Shrink * it.Base / scaledSum;
            float clamped = std::max(it.MinMain, std::min(it.MaxMain, target));
            clamped = std::max(0.f, clamped);
            violation += clamped - target;
            it.Main = clamped;
        }
        for (size_t i = From; i < To; ++i) {
            TFlexItem& it = Items[i];
            if (it.Frozen)
                continue;
            float target = it.Main;
            bool atMin = target <= it.MinMain && it.MinMain > 0;
            bool atMax = target >= it.MaxMain;
            if (violation == 0 || (violation > 0 && atMin) || (violation < 0 && atMax))
                it.Frozen = true;
        }
    }
}

// Main-axis positions of one line's items: auto margins take the free
// space first, else justify-content spreads it.
void PlaceOnMainAxis(std::vector<TFlexItem>& Items, size_t From, size_t To, float Avail, TCSSJustifyContent Justify,
    bool Reverse)
{
    size_t n = To - From;
    float used = 0;
    int32_t autos = 0;
    for (size_t i = From; i < To; ++i) {
        used += Items[i].Main + Items[i].Delta;
        autos += int32_t(Items[i].AutoStart) + int32_t(Items[i].AutoEnd);
    }
    float free = Avail - used;
    float offset = 0, gap = 0, autoShare = 0;
    if (autos > 0 && free > 0) {
        autoShare = free / float(autos);
    } else {
        switch (Justify) {
        case jcFlexEnd:
            offset = free;
            break;
        case jcCenter:
            offset = free / 2;
            break;
        case jcSpaceBetween:
            // A single item, or too little room, starts at the line's start.
            if (n > 1 && free > 0)
                gap = free / float(n - 1);
            break;
        case jcSpaceAround:
            if (free > 0) {
                gap = free / float(n);
                offset = gap / 2;
            } else {
                offset = free / 2;
            }
            break;
        default:
            break;
        }
    }
    float pos = offset;
    for (size_t i = From; i < To; ++i) {
        TFlexItem& it = Items[i];
        if (it.AutoStart)
            pos += autoShare;
        float size = it.Main + it.Delta;
        it.Pos = Reverse ? Avail - pos - size : pos;
        pos += size + gap;
        if (it.AutoEnd)
            pos += autoShare;
    }
}

// The boxes of an anonymous text item, one after another from (X, Y).
void PlaceTextRun(TFlexItem& It, float X, float Y, int32_t LineIndex)
{
    float x = X;
    for (THtLineBlock* b = It.First;; b = b->NextBlock) {
        b->Left = x;
        b->Top = Y;
        b->Line = LineIndex;
        if (!b->Has(trfHidden))
            x += b->LogicalWidth;
        if (b == It.Last)
            break;
    }
}

float TextRunWidth(const TFlexItem& It)
{
    float w = 0;
    for (THtLineBlock* b = It.First;; b = b->NextBlock) {
        if (!b->Has(trfHidden))
            w += b->LogicalWidth;
        if (b == It.Last)
            break;
    }
    return w;
}

float TextRunHeight(const TFlexItem& It)
{
    float h = 0;
    for (THtLineBlock* b = It.First;; b = b->NextBlock) {
        if (!b->Has(trfHidden))
            h = std::max(h, b->LogicalHeight);
        if (b == It.Last)
            break;
    }
    return h;
}

void RealignRowItems(TElement* C);

// Gives an item a new content height after its layout (a stretch or a
// flexed column size): the boxes follow, the content stays where it is,
// except that a single-line flex row aligns its items to the new height.
void ResizeHeight(TElement* E, float InnerH)
{
    float h = std::max(float(E->MinHeight()), std::min(float(E->MaxHeight()), InnerH));
    h = std::max(0.f, h);
    if (h == E->InnerHeight)
        return;
    E->InnerHeight = h;
    E->FlexHeight = h;
    E->SizeFlags |= sfHeightDefinite;
    E->OuterRect.Bottom = E->OuterRect.Top + h + VDelta(E);
    E->CalcRects();
    if (THtLineBlock* b = E->LineBlocks.First())
        b->LogicalHeight = E->OuterRect.Height();
    RealignRowItems(E);
}

// Moves an item's box and outer rectangle to a new top.
void MoveTo(TElement* E, THtLineBlock* B, float Top)
{
    float dy = Top - B->Top;
    if (dy == 0)
        return;
    B->Top = Top;
    E->OuterRect.Top += dy;
    E->OuterRect.Bottom += dy;
    E->CalcRects();
}

// After a single-line flex row got another height, its items take their
// places across it again (stretched items grow, and so on down the tree);
// nothing is laid out again.
void RealignRowItems(TElement* C)
{
    const TBaseElementStyle* cs = C->Style();
    if (!C->SelfFlow || !cs || (cs->Display() != dsFlex && cs->Display() != dsInlineFlex)
        || IsColumn(cs->FlexDirection()) || cs->FlexWrap() != fwNowrap)
        return;
    float space = C->InnerHeight;
    for (THtLineBlock* b = C->SelfFlow->FirstBlock; b; b = b->NextBlock) {
        TElement* E = b->E;
        if (b->Has(trfHidden) || E->IsText() || !E->Style() || IsPositionedOut(E) || E->LineBlocks.First() != b)
            continue;
        switch (ItemAlign(C, E)) {
        case aiFlexEnd:
            MoveTo(E, b, space - E->OuterRect.Height());
            break;
        case aiCenter:
            MoveTo(E, b, (space - E->OuterRect.Height()) / 2);
            break;
        case aiNormal:
        case aiStretch:
            if (!HeightGiven(E))
                ResizeHeight(E, space - VDelta(E));
            break;
        default:
            break;
        }
    }
    if (C->SelfFlow->LineCount() > 0)
        C->SelfFlow->GetLine(0).Height = space;
}

void ResizeWidth(TElement* E, float InnerW)
{
    float w = std::max(float(E->MinWidth()), std::min(float(E->MaxWidth()), InnerW));
    w = std::max(0.f, w);
    if (w == E->InnerWidth)
        return;
    E->InnerWidth = w;
    E->FlexWidth = w;
    E->OuterRect.Right = E->OuterRect.Left + w + HDelta(E);
    E->CalcRects();
    if (THtLineBlock* b = E->LineBlocks.First())
        b->LogicalWidth = E->OuterRect.Width();
}

} // namespace

void TFlow::UpdateFlexMinMax()
{
    const TBaseElementStyle* s = Owner->Style();
    bool column = IsColumn(s->FlexDirection());
    bool wrap = s->FlexWrap() != fwNowrap;
    float minSum = 0, maxSum = 0, minMax = 0, maxMax = 0;
    float textRun = 0;
    auto endText = [&] {
        minSum += textRun;
        maxSum += textRun;
        minMax = std::max(minMax, textRun);
        maxMax = std::max(maxMax, textRun);
        textRun = 0;
    };
    for (THtLineBlock* b = FirstBlock; b; b = b->NextBlock) {
        if (b->Has(trfHidden))
            continue;
        TElement* E = b->E;
        if (E->IsText()) {
            if (!b->Has(trfCollapsible))
                textRun += b->LogicalWidth;
            continue;
        }
        endText();
        if (!E->Style() || IsPositionedOut(E))
            continue;
        float minc, maxc;
        RowContribution(E, minc, maxc);
        minSum += minc;
        maxSum += maxc;
        minMax = std::max(minMax, minc);
        maxMax = std::max(maxMax, maxc);
    }
    endText();
    ContentMinWidth = column ? minMax : (wrap ? minMax : minSum);
    if (column) {
        MinWidth = minMax;
        MaxContentWidth = maxMax;
    } else {
        MinWidth = wrap ? minMax : minSum;
        MaxContentWidth = maxSum;
    }
    MaxContentWidth = std::max(MaxContentWidth, MinWidth);
}

bool TFlow::CalcFlexLines()
{
    bool result = false;
    TElement* C = Owner;
    const TBaseElementStyle* cs = C->Style();
    TCSSFlexDirection dir = cs->FlexDirection();
    bool column = IsColumn(dir);
    bool reverse = dir == fdRowReverse || dir == fdColumnReverse;
    bool wrap = cs->FlexWrap() != fwNowrap;
    bool wrapReverse = cs->FlexWrap() == fwReverse;
    TCSSJustifyContent justify = cs->JustifyContent();
    MaxY = 0;
    ResetLines();
    CurX = 0;
    ContentRect = TRectF{400000, 400000, -400000, -400000};

    // 1. The items: element boxes in flow, and runs of text as anonymous
    // items; positioned children are laid out on their own at the start.
    std::vector<TFlexItem> items;
    for (THtLineBlock* b = FirstBlock; b; b = b->NextBlock) {
        b->Set(trfProcessed, false);
        if (b->Has(trfHidden))
            continue;
        TElement* E = b->E;
        if (E->IsText()) {
            bool blank = b->Has(trfCollapsible) || b->Has(trfSpace);
            if (!items.empty() && !items.back().E && items.back().Last == b->PreviousBlock) {
                items.back().Last = b;
            } else if (!blank) {
                TFlexItem it;
                it.First = it.Last = b;
                items.push_back(it);
            } else {
                // White space between items is no item.
                b->Left = b->Top = 0;
                b->LogicalWidth = 0;
                b->Set(trfHidden, true);
            }
            continue;
        }
        if (!E->Style() || IsPositionedOut(E)) {
            b->Left = b->Top = 0;
            result |= E->CalcLayout();
            b->Set(trfProcessed, true);
            E->PlaceElement(*this);
            continue;
        }
        TFlexItem it;
        it.E = E;
        it.First = it.Last = b;
        items.push_back(it);
    }
    // A text run ends at its last visible box: trailing blanks are no part of it.
    for (TFlexItem& it : items) {
        if (it.E)
            continue;
        while (it.Last != it.First && (it.Last->Has(trfCollapsible) || it.Last->Has(trfSpace))) {
            it.Last->LogicalWidth = 0;
            it.Last->Set(trfHidden, true);
            it.Last = it.Last->PreviousBlock;
        }
    }

    bool heightDefinite = C->SizeFlags & sfHeightDefinite;
    float mainAvail;
    if (!column)
        mainAvail = std::round(C->InnerWidth);
    else if (heightDefinite)
        mainAvail = C->InnerHeight;
    else
        mainAvail = float(C->MaxHeight());
    float crossAvail = column ? C->InnerWidth : (heightDefinite ? C->InnerHeight : 0);

    // 2. Base sizes. Columns lay their items out first, at their cross
    // size, to learn their content heights; rows do not need to.
    for (TFlexItem& it : items) {
        TElement* E = it.E;
        if (!E) {
            float w = TextRunWidth(it), h = TextRunHeight(it);
            it.Base = it.Hypo = it.MinMain = it.MaxMain = column ? h : w;
            it.Grow = 0;
            it.Shrink = 0;
            continue;
        }
        const TBaseElementStyle* s = E->Style();
        it.Grow = std::max(0.f, s->FlexGrow());
        it.Shrink = std::max(0.f, s->FlexShrink());
        if (!column) {
            it.Delta = HDelta(E);
            it.AutoStart = E->MarginIsAuto(cspMarginLeft);
            it.AutoEnd = E->MarginIsAuto(cspMarginRight);
            float basis;
            if (!GivenBasis(E, false, basis))
                basis = WidthGiven(E) ? E->InnerWidth : E->MaxContentWidth();
            it.Base = basis;
            it.MaxMain = float(E->MaxWidth());
            float lo = float(E->MinWidth());
            if (AutoMinimum(E, false)) {
                float content = ContentMin(E);
                lo = std::max(lo, WidthGiven(E) ? std::min(E->InnerWidth, content) : content);
            }
            it.MinMain = std::min(lo, it.MaxMain);
        } else {
            it.Delta = VDelta(E);
            it.AutoStart = E->MarginIsAuto(cspMarginTop);
            it.AutoEnd = E->MarginIsAuto(cspMarginBottom);
            // The cross size first: stretched items span the container, others fit their content.
            float hd = HDelta(E);
            TCSSAlignItems a = ItemAlign(C, E);
            bool stretch = (a == aiNormal || a == aiStretch) && !WidthGiven(E) && !wrap;
            if (WidthGiven(E))
                E->FlexWidth = -1;
            else if (stretch)
                E->FlexWidth = std::max(0.f, crossAvail - hd);
            else
                E->FlexWidth = std::max(E->MinContentWidth(), std::min(E->MaxContentWidth(), crossAvail - hd));
            if (E->FlexWidth >= 0)
                E->FlexWidth = std::max(float(E->MinWidth()), std::min(float(E->MaxWidth()), E->FlexWidth));
            E->FlexHeight = -1;
            it.First->Left = 0;
            it.First->Top = 0;
            result |= E->CalcLayout();
            it.First->Set(trfProcessed, true);
            float basis;
            if (!GivenBasis(E, true, basis))
                basis = E->InnerHeight;
            it.Base = basis;
            it.MaxMain = float(E->MaxHeight());
            float lo = float(E->MinHeight());
            if (AutoMinimum(E, true))
                lo = std::max(lo, HeightGiven(E) ? std::min(E->InnerHeight, E->ContentHeight) : E->ContentHeight);
            it.MinMain = std::min(lo, it.MaxMain);
        }
        it.Hypo = std::max(it.MinMain, std::min(it.MaxMain, it.Base));
    }

    // 3. Lines: with wrapping a line ends before the item that would
    // overflow it; a line always takes at least one item.
    std::vector<size_t> lineStarts;
    float lineSum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        float size = items[i].Hypo + items[i].Delta;
        if (lineStarts.empty() || (wrap && lineSum > 0 && std::trunc(lineSum + size) > mainAvail)) {
            lineStarts.push_back(i);
            lineSum = 0;
        }
        lineSum += size;
    }
    size_t lineCount = lineStarts.size();
    lineStarts.push_back(items.size());

    // 4. Each line: main sizes, then layout at those sizes and main positions.
    std::vector<float> lineCross(lineCount, 0.f), lineMain(lineCount, 0.f);
    bool singleLine = !wrap;
    for (size_t l = 0; l < lineCount; ++l) {
        size_t from = lineStarts[l], to = lineStarts[l + 1];
        float avail = mainAvail;
        if (column && !heightDefinite) {
            // An indefinite height: the line is as long as its items (up to max-height).
            float total = 0;
            for (size_t i = from; i < to; ++i)
                total += items[i].Hypo + items[i].Delta;
            avail = std::min(total, mainAvail);
        }
        ResolveFlexibleLengths(items, from, to, avail);
        PlaceOnMainAxis(items, from, to, avail, justify, reverse);
        lineMain[l] = avail;
        float cross = 0;
        for (size_t i = from; i < to; ++i) {
            TFlexItem& it = items[i];
            it.LineIndex = int32_t(l);
            TElement* E = it.E;
            if (!E) {
                it.CrossSize = column ? TextRunWidth(it) : TextRunHeight(it);
            } else if (!column) {
                E->FlexWidth = it.Main;
                E->FlexHeight = -1;
                TCSSAlignItems a = ItemAlign(C, E);
                bool stretch = (a == aiNormal || a == aiStretch) && !HeightGiven(E);
                // A single line of a container of definite height is as high as the container.
                if (stretch && singleLine && heightDefinite)
                    E->FlexHeight = std::max(0.f, crossAvail - VDelta(E));
                it.First->Left = it.Pos;
                it.First->Top = 0;
                result |= E->CalcLayout();
                it.First->Set(trfProcessed, true);
                it.CrossSize = E->OuterRect.Height();
            } else {
                ResizeHeight(E, it.Main);
                it.CrossSize = E->OuterRect.Width();
            }
            cross = std::max(cross, it.CrossSize);
        }
        if (singleLine && (column || heightDefinite))
            cross = std::max(cross, crossAvail);
        lineCross[l] = cross;
    }

    // 5. Lines across: a container with room to spare places its lines by
    // align-content (by default they stretch to share it); wrap-reverse
    // stacks them from the far side.
    float crossTotal = 0;
    for (float c : lineCross)
        crossTotal += c;
    float crossSpace = column ? C->InnerWidth : (heightDefinite ? C->InnerHeight : crossTotal);
    float lead = 0, between = 0;
    if (!singleLine && lineCount > 0) {
        float free = crossSpace - crossTotal;
        float n = float(lineCount);
        switch (cs->AlignContent()) {
        case acFlexEnd:
            lead = free;
            break;
        case acCenter:
            lead = free / 2;
            break;
        case acSpaceBetween:
            if (free > 0 && lineCount > 1)
                between = free / (n - 1);
            break;
        case acSpaceAround:
            if (free > 0) {
                between = free / n;
                lead = between / 2;
            } else {
                lead = free / 2;
            }
            break;
        case acFlexStart:
            break;
        default:
            if (free > 0) {
                for (float& c : lineCross)
                    c += free / n;
                crossTotal = crossSpace;
            }
            break;
        }
    }
    std::vector<float> lineStart(lineCount, 0.f);
    float at = lead;
    for (size_t l = 0; l < lineCount; ++l) {
        lineStart[l] = wrapReverse ? std::max(crossSpace, crossTotal) - at - lineCross[l] : at;
        at += lineCross[l] + between;
    }

    // 6. Alignment across each line, and the boxes' final places.
    float mainExtent = 0;
    for (size_t l = 0; l < lineCount; ++l) {
        if (size_t(l) >= FLines.size())
            FLines.resize(l + 1);
        TLineInfo& L = FLines[l];
        L = TLineInfo{};
        L.IsBlock = true;
        L.HasContent = true;
        L.Align = cs->TextAlign();
        L.FirstBox = items[lineStarts[l]].First;
        if (column) {
            L.Y = 0;
            L.Height = lineMain[l];
            L.LeftOffset = int32_t(lineStart[l]);
        } else {
            L.Y = lineStart[l];
            L.Height = lineCross[l];
        }
        for (size_t i = lineStarts[l]; i < lineStarts[l + 1]; ++i) {
            TFlexItem& it = items[i];
            float size = it.CrossSize;
            float space = lineCross[l];
            TCSSAlignItems a = it.E ? ItemAlign(C, it.E) : aiFlexStart;
            float off = 0;
            switch (a) {
            case aiFlexEnd:
                off = space - size;
                break;
            case aiCenter:
                off = (space - size) / 2;
                break;
            case aiNormal:
            case aiStretch:
                if (it.E && !(column ? WidthGiven(it.E) : HeightGiven(it.E))) {
                    if (column)
                        ResizeWidth(it.E, space - HDelta(it.E));
                    else
                        ResizeHeight(it.E, space - VDelta(it.E));
                }
                break;
            default:
                break;
            }
            float crossPos = lineStart[l] + off;
            if (!it.E) {
                if (column)
                    PlaceTextRun(it, crossPos, it.Pos, int32_t(l));
                else
                    PlaceTextRun(it, it.Pos, crossPos, int32_t(l));
                for (THtLineBlock* b = it.First;; b = b->NextBlock) {
                    if (!b->Has(trfHidden))
                        UpdateContentRect(b->R());
                    if (b == it.Last)
                        break;
                }
                mainExtent = std::max(mainExtent, it.Pos + it.Main + it.Delta);
                continue;
            }
            THtLineBlock* b = it.First;
            b->Line = int32_t(l);
            b->Left = column ? crossPos : it.Pos;
            b->Top = column ? it.Pos : crossPos;
            if (it.E->Style()->Float() == fNone) {
                it.E->PlaceElement(*this);
            } else {
                // A floated item does not float: it only moves.
                TRectF& r = it.E->OuterRect;
                r = TRectF{b->Left, b->Top, b->Left + r.Width(), b->Top + r.Height()};
                it.E->CalcRects();
            }
            b->LogicalWidth = it.E->OuterRect.Width();
            b->LogicalHeight = it.E->OuterRect.Height();
            UpdateContentRect(it.E->OuterRect);
            mainExtent = std::max(mainExtent, (column ? b->Top + b->LogicalHeight : b->Left + b->LogicalWidth));
        }
    }
    FLineCount = std::max<int32_t>(1, int32_t(lineCount));
    Line = FLineCount - 1;
    if (lineCount == 0)
        FLines[0] = TLineInfo{};

    // 7. The container's content extent.
    if (column) {
        float h = 0;
        for (float m : lineMain)
            h = std::max(h, m);
        MaxY = std::max(h, mainExtent);
        ContentWidth = std::max(ContentWidth, std::max(crossTotal, 0.f));
    } else {
        MaxY = std::max(crossTotal, 0.f);
        ContentWidth = std::max(ContentWidth, mainExtent);
    }
    CurY = MaxY;
    if (ContentRect.Left > ContentRect.Right)
        ContentRect = TRectF{};
    return result;
}

} // namespace qb
