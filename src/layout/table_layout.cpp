// Table layout: the table's boxes, row layout and heights, row spans,
// stacking the rows and the vertical alignment of cell content.

#include <algorithm>
#include <cmath>

#include "layout/floats.h"
#include "layout/flow.h"
#include "layout/table_element.h"

namespace qb {

namespace {

bool IsLaidOutRow(const TElement* E)
{
    return E->NodeClass() == TTableRow::Class() && E->Style() && E->Style()->Display() != dsNone;
}

// Zeroes all twelve margin, border and padding edges, so the table alone decides where its groups
// and rows sit.
void ClearEdges(TElement* E)
{
    E->MarginTop = E->MarginRight = E->MarginBottom = E->MarginLeft = 0;
    E->BorderTop = E->BorderRight = E->BorderBottom = E->BorderLeft = 0;
    E->PaddingTop = E->PaddingRight = E->PaddingBottom = E->PaddingLeft = 0;
}

// One box for an element the table places itself, in the chain of its
// parent's flow (Into), so that what walks the flows finds the groups, rows
// and cells; the table never breaks these chains into lines.
void LinkBox(TElement* E, TFlow* Into)
{
    // The first box is reused and any others are dropped, so the element keeps exactly one box. It
    // is unlinked from whatever flow held it before it joins Into, and a null Into leaves it
    // detached.
    THtLineBlock* box = E->LineBlocks.Reuse(E, 0);
    E->LineBlocks.Truncate(1);
    box->RemoveFromFlow();
    box->UpdateFlags();
    if (Into)
        Into->AddBlock(box);
}

// The element's own flow, emptied: its children's boxes go there.
TFlow& ResetOwnFlow(TElement* E)
{
    // The flow is made on first use and only reset afterwards, so the same object is kept across
    // passes.
    if (!E->SelfFlow)
        E->SelfFlow = std::make_unique<TFlow>(E);
    E->SelfFlow->Reset();
    return *E->SelfFlow;
}

void SetBoxToRect(TElement* E)
{
    // Does nothing when the element has no box. Ascent equals the full height, which puts the
    // box's baseline at its bottom edge.
    if (THtLineBlock* b = E->LineBlocks.First()) {
        b->Left = E->OuterRect.Left;
        b->Top = E->OuterRect.Top;
        b->LogicalWidth = E->OuterRect.Width();
        b->LogicalHeight = E->OuterRect.Height();
        b->Ascent = b->LogicalHeight;
    }
}

} // namespace

// --- Boxes ---

void TTableElement::BuildChildBoxes()
{
    // The table's own flow is reset before the loop below, because groups and direct rows link
    // their boxes into it.
    FCollapse = Style()->BorderCollapse() == bcCollapse;
    ResetOwnFlow(this);
    for (TStyledHTMLNode* pseudo : {Before(), After()})
        if (pseudo)
            static_cast<TElement*>(pseudo)->SkipLayout();
    auto isGroup = [this](const TElement* e) {
        return e == THead || e == TFoot || std::find(TBodies.begin(), TBodies.end(), e) != TBodies.end();
    };
    // Only the caption, the head, the foot and the bodies get boxes here. Any other child that is
    // not a displayed row is skipped, and so are non-row children inside groups.
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* c = Child(i);
        if (c == Caption) {
            c->CalcBoxes(*SelfFlow);
        } else if (isGroup(c)) {
            c->SizeFlags = SizeFlags; // a group has its table's size flags
            LinkBox(c, SelfFlow.get());
            // Each group's flow must be reset before the row loop below, since every row links
            // into its parent's flow. That parent is a group, or the table itself for a direct
            // row.
            ResetOwnFlow(c);
            ClearEdges(c);
            for (int32_t k = 0; k < c->Count(); ++k)
                if (!IsLaidOutRow(c->Child(k)))
                    c->Child(k)->SkipLayout();
        } else if (!IsLaidOutRow(c)) {
            c->SkipLayout();
        }
    }
    for (TTableRow* row : FRows) {
        row->SizeFlags = SizeFlags; // and so has a row
        ClearEdges(row);
        LinkBox(row, row->ElementParent()->SelfFlow.get());
        ResetOwnFlow(row);
        for (int32_t k = 0; k < row->Count(); ++k) {
            TElement* e = row->Child(k);
            // Cells outside the grid are skipped. Cells in the grid first take the edges the table
            // gives them, then build their boxes in the row's flow.
            if (e->NodeClass() == TTableCell::Class() && static_cast<TTableCell*>(e)->InGrid) {
                auto* cell = static_cast<TTableCell*>(e);
                cell->ApplyTableEdges(*this);
                cell->CalcBoxes(*row->SelfFlow);
            } else {
                e->SkipLayout();
            }
        }
    }
    // The table's own edges come from its style again (a collapsed table
    // replaced its borders); the vertical margins are the layout pass's.
    float top = MarginTop, bottom = MarginBottom;
    // ComputeBoxEdges rewrites every edge, so the vertical margins are saved before the call and
    // put back after it.
    ComputeBoxEdges();
    MarginTop = top;
    MarginBottom = bottom;
    if (FCollapse)
        ResolveCollapsedBorders();
}

void TTableElement::CalcBoxes(TFlow& Flow)
{
    // A table being destroyed gets no new boxes.
    if (HasFlag(efDestroying))
        return;
    if (!IsTableDisplay()) {
        TElement::CalcBoxes(Flow);
        return;
    }
    CalcSizeFlags();
    ContentWidth = ContentHeight = 0;
    if (FFloatMap)
        FFloatMap->Clear();
    Prepare();
    // If any row or cell still lacks a style, nothing is laid out in this pass.
    if (!GridStyled()) {
        SkipLayout();
        return;
    }
    BuildChildBoxes();
    CalcColumnModel();
    FCaptionMin = 0;
    if (Caption && Caption->LineBlocks.First()) {
        // The caption's min-content width plus its own horizontal edges becomes a floor for the
        // table flow's min width. Max-content is raised to at least that min.
        FCaptionMin = Caption->MinContentWidth() + Caption->InnerDeltaX() + Caption->OuterDeltaX();
        SelfFlow->MinWidth = std::max(SelfFlow->MinWidth, FCaptionMin);
        SelfFlow->MaxContentWidth = std::max(SelfFlow->MaxContentWidth, SelfFlow->MinWidth);
    }
    const TBaseElementStyle* s = Style();
    float D = InnerDeltaX() + OuterDeltaX();
    float Dv = InnerDeltaY() + OuterDeltaY();
    float maxW = float(MaxWidth()), minW = float(MinWidth());
    CalcSize(D, Dv, maxW, minW);
    bool inlineTable = s->Display() == dsInlineTable;
    // An inline table without a definite width shrinks to fit. Its max-content width is clamped to
    // the range from minW to maxW; for example, min 80, max 300 and content 500 give 300.
    if (inlineTable && !(SizeFlags & sfWidthDefinite))
        InnerWidth = std::min(maxW, std::max(minW, MaxContentWidth()));
    OuterRect.Right = OuterRect.Left + InnerWidth + D;

    THtLineBlock* box = ResetOwnBox();
    box->LogicalHeight = OuterRect.Height();
    box->Ascent = box->LogicalHeight;
    if (inlineTable)
        MakeAtomicInlineBox(box);
    Flow.AddBlock(box);
    // A floated table raises its container flow's min width to its own min-content width plus its
    // horizontal edges.
    if (s->Float() == fLeft || s->Float() == fRight)
        if (TFlow* cf = ContainerFlow())
            cf->MinWidth = std::max(cf->MinWidth, D + MinContentWidth());
    SetFlagBit(efNeedRecalc, false);
}

// --- Layout ---

bool TTableElement::GridStyled() const
{
    // Rows and cells made since the styles were computed wait for them.
    for (TTableRow* row : FRows) {
        // A row or cell made after the styles were computed has no style yet, and that blocks the
        // whole grid.
        if (!row->Style())
            return false;
        for (TTableCell* cell : row->FCells)
            if (!cell->Style())
                return false;
    }
    return true;
}

bool TTableElement::CalcLayout()
{
    // A table with a non-table display gets the generic element layout.
    if (!IsTableDisplay())
        return TElement::CalcLayout();
    if (!GridStyled())
        return false;
    // The flag is cleared at the start of each pass.
    SetFlagBit(efVMProcessed, false);
    SizeForLayout();
    THtLineBlock* box = LineBlocks.First();
    float D = InnerDeltaX() + OuterDeltaX();
    float Dv = InnerDeltaY() + OuterDeltaY();
    bool heightGiven = (SizeFlags & sfHeightDefinite) != 0;
    // The given height is read now, before the columns are computed, and is used later as a floor
    // for the rows' total height.
    float givenHeight = InnerHeight;
    CalcTableColumns();
    OuterRect.Right = OuterRect.Left + InnerWidth + D;

    // The caption first, across the table's width.
    FCaptionHeight = 0;
    if (Caption) {
        if (THtLineBlock* cb = Caption->LineBlocks.First()) {
            // The caption sits at the top-left of the table's content, and its height moves every
            // row down.
            cb->Left = 0;
            cb->Top = 0;
            Caption->CalcLayout();
            Caption->PlaceElement(*SelfFlow);
            FCaptionHeight = Caption->OuterRect.Height();
        }
    }
    // The order matters. Rows measure their single-row cells first, their heights are copied, row
    // spans may then grow them, and a given table height adds what is still free. Only after that
    // are the rows stacked.
    for (TTableRow* row : FRows)
        row->LayoutRow();
    FRowHeights.resize(FRows.size());
    for (size_t r = 0; r < FRows.size(); ++r)
        FRowHeights[r] = FRows[r]->InnerHeight;
    if (TableFlags & tfHasRowspans)
        DistributeRowSpans();
    if (heightGiven)
        DistributeTableHeight(givenHeight - FCaptionHeight);

    // Stack the rows.
    float v = float(VCellSpacing);
    // Rows start one vertical spacing below the caption and are spaced by VCellSpacing; with no
    // rows there is no leading spacing. For example, caption 20, spacing 2 and rows 30 and 40 put
    // the rows at 22 and 54, with y ending at 96.
    float y = FCaptionHeight + (FRows.empty() ? 0 : v);
    float rowLeft = float(HCellSpacing);
    // Rows are inset by HCellSpacing on both sides and never get a negative width.
    float rowWidth = std::max(0.f, InnerWidth - 2 * rowLeft);
    for (size_t r = 0; r < FRows.size(); ++r) {
        TTableRow* row = FRows[r];
        row->OuterRect = TRectF{rowLeft, y, rowLeft + rowWidth, y};
        // Every entry of FRowHeights is final at this point, which UpdateHeight needs in order to
        // size cells that span later rows.
        row->UpdateHeight(FRowHeights[r]);
        y += FRowHeights[r] + v;
    }
    PlaceRowGroups();

    ContentHeight = y;
    ContentWidth = InnerWidth;
    // A given height only raises the inner height, never lowers it. The min and max heights are
    // then applied on top.
    InnerHeight = heightGiven ? std::max(y, givenHeight) : y;
    InnerHeight = std::max(float(MinHeight()), std::min(float(MaxHeight()), InnerHeight));
    OuterRect.Bottom = OuterRect.Top + InnerHeight + Dv;
    if (box) {
        box->LogicalWidth = OuterRect.Width();
        box->LogicalHeight = OuterRect.Height();
        box->Ascent = box->LogicalHeight;
    }
    // The content rect starts at minus the left and top deltas and is the size of the outer rect.
    SelfFlow->ContentRect = TRectF{-LeftDelta(), -TopDelta(), OuterRect.Width(), OuterRect.Height()};
    // False is returned on every path.
    return false;
}

void TTableElement::DistributeRowSpans()
{
    float v = float(VCellSpacing);
    int32_t rows = int32_t(FRows.size());
    for (int32_t r = 0; r < rows; ++r) {
        for (const auto& [span, need] : FRows[size_t(r)]->FSpanHeights) {
            // A span is cut off at the last row. For example, rowspan 5 starting two rows from the
            // end counts 2 rows.
            int32_t k = std::min(span, rows - r);
            if (k <= 0)
                continue;
            // A span's current height is its rows plus the spacing between them. For example,
            // three rows of 10 with spacing 2 give 34.
            float have = v * float(k - 1);
            for (int32_t i = r; i < r + k; ++i)
                have += FRowHeights[size_t(i)];
            float missing = need - have;
            if (missing <= 0)
                continue;
            // The shortfall is split in whole-pixel shares from the first spanned row, and the
            // last row gets what is left. For example, a need of 50 against 34 leaves 16, the
            // share is ceil(16/3) = 6, and the rows gain 6, 6 and 4.
            float share = std::ceil(missing / float(k));
            for (int32_t i = r; i < r + k && missing > 0; ++i) {
                float add = std::min(share, missing);
                FRowHeights[size_t(i)] += add;
                missing -= add;
            }
        }
    }
}

void TTableElement::DistributeTableHeight(float Available)
{
    if (FRows.empty())
        return;
    // The rows' total counts one spacing above, below and between the rows: n + 1 spacings. For
    // example, 3 rows of 20 with spacing 2 total 68.
    float total = float(VCellSpacing) * float(FRows.size() + 1);
    for (float h : FRowHeights)
        total += h;
    float extra = Available - total;
    // A surplus of half a pixel or less is ignored.
    if (extra <= 0.5f)
        return;
    // To the rows without a given height; to all when every row has one.
    std::vector<size_t> open;
    for (size_t r = 0; r < FRows.size(); ++r)
        if (!FRows[r]->Style()->Height().Given())
            open.push_back(r);
    if (open.empty())
        for (size_t r = 0; r < FRows.size(); ++r)
            open.push_back(r);
    // Each open row gets the floor of an even share, and the last one also takes the remainder.
    // For example, 32 over 3 rows gives 10, 10 and 12.
    float share = std::floor(extra / float(open.size()));
    float rest = extra - share * float(open.size());
    for (size_t i = 0; i < open.size(); ++i)
        FRowHeights[open[i]] += share + (i + 1 == open.size() ? rest : 0);
}

void TTableElement::PlaceRowGroups()
{
    // Rows were stacked in the table's content box; a group spans its rows
    // and its rows are placed inside it.
    std::vector<TElement*> groups;
    // Groups are handled as head, foot, then bodies, whatever their order in the document.
    if (THead)
        groups.push_back(THead);
    if (TFoot)
        groups.push_back(TFoot);
    groups.insert(groups.end(), TBodies.begin(), TBodies.end());
    float rowLeft = float(HCellSpacing);
    float rowWidth = std::max(0.f, InnerWidth - 2 * rowLeft);
    for (TElement* g : groups) {
        TTableRow* first = nullptr;
        TTableRow* last = nullptr;
        for (int32_t i = 0; i < g->Count(); ++i) {
            TElement* e = g->Child(i);
            // A group's extent is found only from this table's rows that have a box.
            if (e->NodeClass() == TTableRow::Class() && static_cast<TTableRow*>(e)->Table == this
                && e->LineBlocks.First()) {
                if (!first)
                    first = static_cast<TTableRow*>(e);
                last = static_cast<TTableRow*>(e);
            }
        }
        // A group with no such rows gets zero height at the caption's bottom edge.
        float top = first ? first->OuterRect.Top : FCaptionHeight;
        float bottom = last ? last->OuterRect.Bottom : top;
        g->OuterRect = TRectF{rowLeft, top, rowLeft + rowWidth, bottom};
        g->InnerWidth = rowWidth;
        g->InnerHeight = bottom - top;
        SetBoxToRect(g);
        if (g->SelfFlow)
            g->SelfFlow->ContentRect = TRectF{0, 0, rowWidth, bottom - top};
        for (int32_t i = 0; i < g->Count(); ++i) {
            TElement* e = g->Child(i);
            if (e->NodeClass() == TTableRow::Class() && static_cast<TTableRow*>(e)->Table == this) {
                // The rows were stacked in table coordinates and are shifted up by the group's top
                // and left by the inset, so they end up relative to the group. Only rows of this
                // table move.
                e->OffsetRects(-top, -rowLeft);
                SetBoxToRect(e);
            }
        }
    }
}

// --- Rows ---

int32_t TTableRow::MaxRowSpan() const
{
    // The result is at least 1, even when no cell spans rows.
    int32_t m = 1;
    for (const auto& entry : FSpanHeights)
        m = std::max(m, entry.first);
    return m;
}

float TTableRow::GetSpanHeight(int32_t ARowSpan) const
{
    for (const auto& entry : FSpanHeights)
        if (entry.first == ARowSpan)
            return entry.second;
    // Zero means no spanning cell of that height was recorded.
    return 0;
}

void TTableRow::SetSpanHeight(int32_t ARowSpan, float Value)
{
    for (auto& entry : FSpanHeights)
        if (entry.first == ARowSpan) {
            // Two spanning cells with the same span keep the larger height.
            entry.second = std::max(entry.second, Value);
            return;
        }
    FSpanHeights.emplace_back(ARowSpan, Value);
}

void TTableRow::LayoutRow()
{
    TTableElement* t = Table;
    // The span heights are rebuilt on every layout pass.
    FSpanHeights.clear();
    MaxTopBorder = MaxBottomBorder = 0;
    HeightDefinite = false;
    const TBaseElementStyle* s = Style();
    TMeasure given = s->Height();
    // A given height in pixels is the row's floor. A percentage height is ignored here.
    float content = given.Given() && given.FMUnit != muPercent ? std::round(MeasureToPx(given)) : 0;
    float minHeight = content;
    float rowLeft = float(t->HCellSpacing);
    for (TTableCell* cell : FCells) {
        THtLineBlock* b = cell->LineBlocks.First();
        if (!b)
            continue;
        // Cell x is taken relative to the row, because the row itself sits HCellSpacing into the
        // table.
        float x = t->ColLeft(cell->Col) - rowLeft;
        float w = t->ColWidth(cell->Col, cell->GridSpan);
        MaxTopBorder = std::max(MaxTopBorder, cell->BorderTop);
        cell->OuterRect = TRectF{x, 0, x + w, 0};
        b->Left = x;
        b->Top = 0;
        cell->LayoutInCell();
        float h = cell->OuterRect.Height();
        // A cell spanning rows does not set this row's height or bottom border. Its height waits
        // in FSpanHeights for DistributeRowSpans.
        if (cell->RowSpan > 1) {
            SetSpanHeight(cell->RowSpan, h);
        } else {
            content = std::max(content, h);
            MaxBottomBorder = std::max(MaxBottomBorder, cell->BorderBottom);
            if (cell->SizeFlags & sfHeightDefinite)
                HeightDefinite = true;
        }
    }
    InnerHeight = std::max(minHeight, content);
    InnerHeight = std::max(float(MinHeight()), std::min(float(MaxHeight()), InnerHeight));
}

void TTableRow::UpdateHeight(float NewHeight)
{
    TTableElement* t = Table;
    InnerHeight = NewHeight;
    // The row's height comes from FRowHeights, which holds the results of the span and
    // table-height steps.
    OuterRect.Bottom = OuterRect.Top + NewHeight;
    SetBoxToRect(this);
    float v = float(t->VCellSpacing);
    int32_t rows = t->RowCount();
    float tallest = NewHeight;
    for (TTableCell* cell : FCells) {
        if (!cell->LineBlocks.First())
            continue;
        // A cell's height is the sum of the rows it spans plus the spacing between them, cut off
        // at the table's last row. For example, rowspan 2 over rows of 30 and 40 with spacing 2
        // gives 72.
        int32_t k = std::min(cell->RowSpan, rows - Row);
        float h = v * float(std::max(0, k - 1));
        for (int32_t i = Row; i < Row + k; ++i)
            h += t->FRowHeights[size_t(i)];
        cell->OuterRect.Top = 0;
        cell->OuterRect.Bottom = h;
        cell->InnerHeight = std::max(0.f, h - cell->InnerDeltaY() - cell->OuterDeltaY());
        tallest = std::max(tallest, h);
        // The vertical alignment is redone for the cell's final height.
        cell->UpdateVAlign();
        SetBoxToRect(cell);
    }
    if (SelfFlow)
        SelfFlow->ContentRect = TRectF{0, 0, OuterRect.Width(), tallest};
}

// --- Cells ---

void TTableCell::LayoutInCell()
{
    SetFlagBit(efVMProcessed, false);
    CalcSizeFlags();
    // A cell's width is fixed by its columns, whatever its style says.
    SizeFlags |= sfWidthFixed | sfWidthDefinite;
    // Both deltas go to zero because the content is laid out again from the top, so no earlier
    // shift still applies.
    VDelta = FAppliedVDelta = 0;
    CalcElementHeight();
    OuterRect.Bottom = OuterRect.Top + InnerHeight + InnerDeltaY() + OuterDeltaY();
    LayoutContent();
    // A cell with a definite height still grows to hold content taller than that height.
    if ((SizeFlags & sfHeightDefinite) && ContentHeight > InnerHeight) {
        InnerHeight = ContentHeight;
        OuterRect.Bottom = OuterRect.Top + InnerHeight + InnerDeltaY() + OuterDeltaY();
    }
}

void TTableCell::UpdateVAlign()
{
    // The free space below the content is never negative. Middle and baseline both centre the
    // content, rounded down; for example, 50 of height and 21 of content give a room of 29 and a
    // dv of 14.
    float room = std::max(0.f, InnerHeight - ContentHeight);
    float dv = 0;
    switch (Style()->VerticalAlign()) {
    case vaBaseLine:
    case vaMiddle:
        dv = std::floor(room / 2);
        break;
    case vaBottom:
        dv = room;
        break;
    default:
        break;
    }
    // Only the difference from the shift already made is applied, so repeated calls with the same
    // heights move nothing.
    float shift = dv - FAppliedVDelta;
    FAppliedVDelta = dv;
    VDelta = dv;
    if (shift == 0 || !SelfFlow)
        return;
    // The content moves down: the boxes of the cell's flow, the elements
    // placed at them, and the lines.
    for (THtLineBlock* b = SelfFlow->FirstBlock; b; b = b->NextBlock) {
        b->Top += shift;
        TElement* e = b->E;
        // Non-text elements other than inline ones whose first box is this one move with their
        // box. Text and inline elements move only through their boxes and lines.
        if (!e->IsText() && e->Style() && e->Style()->Display() != dsInline && e->LineBlocks.First() == b)
            e->OffsetRects(shift, 0);
    }
    for (int32_t i = 0; i < SelfFlow->LineCount(); ++i)
        SelfFlow->GetLine(i).Y += shift;
    SelfFlow->ContentRect.Top += shift;
    SelfFlow->ContentRect.Bottom += shift;
}

} // namespace qb
