// Tables: presentational attributes, styles after the cascade, collecting
// the structure and building the grid of cells.

#include "layout/table_element.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "css/css_color.h"

namespace qb {

namespace {

// The leading digits of an attribute (after blanks) as a number clamped to
// [Min, Max]; Default when there are none.
constexpr int32_t kNoStart = 1 << 30; // no cell starts in the column

int32_t IntAttribute(UStringView Value, int32_t Default, int32_t Min, int32_t Max)
{
    size_t i = 0;
    while (i < Value.size() && (Value[i] == u' ' || Value[i] == u'\t' || Value[i] == u'\n' || Value[i] == u'\r'))
        ++i;
    if (i < Value.size() && Value[i] == u'+')
        ++i;
    int64_t v = 0;
    bool any = false;
    for (; i < Value.size() && Value[i] >= u'0' && Value[i] <= u'9'; ++i) {
        any = true;
        v = std::min<int64_t>(v * 10 + (Value[i] - u'0'), int64_t(Max) + 1);
    }
    if (!any)
        return Default;
    return int32_t(std::clamp<int64_t>(v, Min, Max));
}

UString IntText(int32_t n)
{
    return FromASCII(std::to_string(n));
}

// A row of the table (one made by editing has no style yet and counts).
bool IsRow(const TElement* E)
{
    return E && !E->IsText() && E->NodeClass() == TTableRow::Class()
        && (!E->Style() || E->Style()->Display() != dsNone);
}

bool IsRowGroupTag(THtTagId Id)
{
    return Id == THtTagId::THead || Id == THtTagId::TBody || Id == THtTagId::TFoot;
}

// The table a row belongs to: its parent, or its row group's parent.
TTableElement* TableOfRow(const TElement* Row)
{
    TElement* p = Row ? Row->ElementParent() : nullptr;
    if (p && IsRowGroupTag(p->TagId()))
        p = p->ElementParent();
    if (p && p->NodeClass() == TTableElement::Class())
        return static_cast<TTableElement*>(p);
    return nullptr;
}

// A border width as edges use it: 0 stays 0, up to half a pixel is one.
float UsedWidth(float w)
{
    if (w <= 0)
        return 0;
    if (w <= 0.5f)
        return 1;
    return float(RoundEven(w));
}

} // namespace

// --- TTableElement: attributes and styles ---

TTableElement::TTableElement()
{
    Columns.Table = this;
}

void TTableElement::ParseAttribute(UStringView Param, UStringView Value)
{
    if (Param == u"cellspacing") {
        AddVirtualCSS2(u"border-spacing", IntText(IntAttribute(Value, 0, 0, 10000)) + u"px");
    } else if (Param == u"cellpadding") {
        CellPadding = IntAttribute(Value, 0, 0, 10000);
        HasCellPadding = true;
        StyleChanged(true);
    } else if (Param == u"border") {
        // An empty value is a 1 pixel border; "0" leaves the default.
        int32_t w = Value.empty() ? 1 : IntAttribute(Value, 1, 0, 1000);
        if (w == 0 && !Value.empty())
            return;
        CellBorderWidth = w;
        AddVirtualCSS2(u"border-width", IntText(w) + u"px");
        AddVirtualCSS2(u"border-style", u"outset");
    } else if (Param == u"bordercolor") {
        AddVirtualCSS2(u"border-color", Value);
    } else {
        TElement::ParseAttribute(Param, Value);
    }
}

void TTableElement::AfterInternalParse()
{
    TElement::AfterInternalParse();
    TElement* first = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* c = Child(i);
        if (c->TagId() == THtTagId::TBody)
            return;
        if (!first && c->NodeClass() == TTableRow::Class())
            first = c;
    }
    if (!first)
        return;
    // The rows move into the new group in their order; the rest stays.
    std::vector<TElement*> rows;
    for (int32_t i = first->ChildIndex(); i < Count(); ++i)
        if (Child(i)->NodeClass() == TTableRow::Class())
            rows.push_back(Child(i));
    auto* body = static_cast<TElement*>(AddChild(GetLayoutElementClass(u"tbody")));
    body->SetTag(u"tbody");
    body->TagType = htIdent;
    InsertBefore(first, body);
    for (TElement* row : rows)
        body->Add(row);
}

bool TTableElement::IsTableDisplay() const
{
    const TBaseElementStyle* s = Style();
    return s && (s->Display() == dsTable || s->Display() == dsInlineTable);
}

void TTableElement::AfterCascade()
{
    bool inlineTable = Style() && Style()->Display() == dsInlineTable;
    TElement::AfterCascade();
    // A floated inline table is a block-level table.
    if (inlineTable && Style()->Display() == dsBlock)
        Style()->SetDisplay(dsTable);
    if (!IsTableDisplay())
        return;
    // Row groups are groups inside a table whatever their display said.
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* c = Child(i);
        if (!c->IsText() && IsRowGroupTag(c->TagId()) && c->Style() && c->Style()->Display() != dsNone)
            c->Style()->SetDisplay(dsTableRowGroup);
    }
    TableFlags |= tfNeedPrepare;
}

// --- TTableCell ---

void TTableCell::ParseAttribute(UStringView Param, UStringView Value)
{
    if (Param == u"colspan") {
        SetColSpan(IntAttribute(Value, 1, 1, TTableElement::kMaxColSpan));
        return;
    }
    if (Param == u"rowspan") {
        StyleChanged(true);
        return;
    }
    TElement::ParseAttribute(Param, Value);
}

void TTableCell::SetColSpan(int32_t Value)
{
    ColSpan = uint16_t(std::clamp(Value, 1, TTableElement::kMaxColSpan));
    if (TTableElement* t = Table())
        t->TableFlags |= tfNeedPrepare;
}

void TTableCell::SetRowSpan(int32_t Value)
{
    SetAttribute(u"rowspan", IntText(std::clamp(Value, 1, TTableElement::kMaxRowSpan)));
}

int32_t TTableCell::GetRowSpan() const
{
    // 0 and junk count as one row.
    return std::max(1, IntAttribute(GetAttribute(u"rowspan"), 1, 0, TTableElement::kMaxRowSpan));
}

TTableRow* TTableCell::Row() const
{
    TElement* p = ElementParent();
    return p && p->NodeClass() == TTableRow::Class() ? static_cast<TTableRow*>(p) : nullptr;
}

TTableElement* TTableCell::Table() const
{
    return TableOfRow(Row());
}

TTableCell* TTableCell::GetNextCell() const
{
    for (TElement* e = Next(); e; e = e->Next())
        if (e->NodeClass() == Class())
            return static_cast<TTableCell*>(e);
    return nullptr;
}

TTableCell* TTableCell::GetPreviousCell() const
{
    for (TElement* e = Previous(); e; e = e->Previous())
        if (e->NodeClass() == Class())
            return static_cast<TTableCell*>(e);
    return nullptr;
}

void TTableCell::AfterCascade()
{
    TBaseElementStyle* s = Style();
    bool cell = s && s->Display() == dsTableCell;
    TElement::AfterCascade();
    TTableElement* t = Table();
    if (!cell || !t || !t->IsTableDisplay())
        return; // laid out as the inline-block the base made it
    s->SetDisplay(dsTableCell);
    SetFlagBit(efTableCell, true);
    ApplyTableEdges(*t);
}

void TTableCell::ApplyTableEdges(const TTableElement& T)
{
    const TBaseElementStyle* s = Style();
    float p = float(T.CellPadding);
    PaddingTop = s->HasProp(cspPaddingTop) ? s->PaddingPx(bsdTop) : p;
    PaddingRight = s->HasProp(cspPaddingRight) ? s->PaddingPx(bsdRight) : p;
    PaddingBottom = s->HasProp(cspPaddingBottom) ? s->PaddingPx(bsdBottom) : p;
    PaddingLeft = s->HasProp(cspPaddingLeft) ? s->PaddingPx(bsdLeft) : p;
    if (s->HasGeneral(cgBorder)) {
        BorderTop = UsedWidth(s->BorderWidthPx(bsdTop));
        BorderRight = UsedWidth(s->BorderWidthPx(bsdRight));
        BorderBottom = UsedWidth(s->BorderWidthPx(bsdBottom));
        BorderLeft = UsedWidth(s->BorderWidthPx(bsdLeft));
    } else {
        // A table with a border attribute frames its cells with one pixel.
        float b = T.CellBorderWidth > 0 ? 1 : 0;
        BorderTop = BorderRight = BorderBottom = BorderLeft = b;
        SetFlagBit(efHasBorder, b > 0);
    }
}

// --- Structure ---

void TTableElement::Prepare()
{
    Header.clear();
    Body.clear();
    TBodies.clear();
    ColDesc.clear();
    THead = TFoot = Caption = nullptr;
    auto addCols = [this](TElement* Col) {
        int32_t span = IntAttribute(Col->GetAttribute(u"span"), 1, 1, kMaxColSpan);
        for (int32_t i = 0; i < span && int32_t(ColDesc.size()) < kMaxColumns; ++i)
            ColDesc.push_back(Col);
    };
    auto addRows = [](TElement* Group, std::vector<TTableRow*>& To) {
        for (int32_t i = 0; i < Group->Count(); ++i)
            if (IsRow(Group->Child(i)))
                To.push_back(static_cast<TTableRow*>(Group->Child(i)));
    };
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* c = Child(i);
        if (c->IsText() || (c->Style() && c->Style()->Display() == dsNone))
            continue;
        THtTagId id = c->TagId();
        if (id == THtTagId::Caption) {
            if (!Caption)
                Caption = c;
        } else if (IsRow(c)) {
            Body.push_back(static_cast<TTableRow*>(c));
        } else if (id == THtTagId::THead && !THead) {
            THead = c;
            addRows(c, Header);
        } else if (id == THtTagId::TFoot && !TFoot) {
            TFoot = c;
            addRows(c, Body); // where it stands
        } else if (IsRowGroupTag(id)) {
            TBodies.push_back(c);
            addRows(c, Body);
        } else if (id == THtTagId::Col) {
            addCols(c);
        } else if (id == THtTagId::ColGroup) {
            bool any = false;
            for (int32_t k = 0; k < c->Count(); ++k)
                if (c->Child(k)->TagId() == THtTagId::Col) {
                    addCols(c->Child(k));
                    any = true;
                }
            if (!any)
                addCols(c);
        }
    }
    FRows.clear();
    FRows.reserve(Header.size() + Body.size());
    FRows.insert(FRows.end(), Header.begin(), Header.end());
    FRows.insert(FRows.end(), Body.begin(), Body.end());
    for (size_t i = 0; i < FRows.size(); ++i) {
        FRows[i]->Table = this;
        FRows[i]->Row = int32_t(i);
    }
    BuildGrid();
    TableFlags &= uint8_t(~tfNeedPrepare);
}

void TTableElement::BuildGrid()
{
    TableFlags &= uint8_t(~(tfHasColspans | tfHasRowspans));
    FColCount = 0;
    // Per column: the rows below the current one that a row span still
    // covers, and the smallest column span starting there (kNoStart when no
    // cell does). Both grow with the columns, so a wide table never writes
    // past them.
    std::vector<int32_t> covered, smallest;
    int32_t active = 0; // columns whose counter is not 0
    auto addColumns = [&](int32_t n) {
        if (n > FColCount) {
            covered.resize(size_t(n), 0);
            smallest.resize(size_t(n), kNoStart);
            FColCount = n;
        }
    };
    auto pass = [&](int32_t c) {
        if (covered[size_t(c)] > 0 && --covered[size_t(c)] == 0)
            --active;
    };
    int32_t rows = int32_t(FRows.size());
    for (int32_t r = 0; r < rows; ++r) {
        TTableRow* row = FRows[size_t(r)];
        row->FCells.clear();
        int32_t cursor = -1;
        for (int32_t i = 0; i < row->Count(); ++i) {
            TElement* e = row->Child(i);
            if (e->IsText() || e->NodeClass() != TTableCell::Class())
                continue;
            auto* cell = static_cast<TTableCell*>(e);
            cell->InGrid = false;
            if (cell->Style() && cell->Style()->Display() == dsNone)
                continue;
            int32_t col = cursor + 1;
            while (col < FColCount && covered[size_t(col)] > 0)
                pass(col++);
            if (col >= kMaxColumns)
                continue; // no room: the cell is not laid out
            int32_t span = std::min<int32_t>(cell->ColSpan, kMaxColumns - col);
            addColumns(col + span);
            int32_t rowSpan = std::min(cell->GetRowSpan(), rows - r);
            cell->Col = uint16_t(std::min(col, 0xFFFF));
            cell->GridSpan = span;
            cell->RowSpan = rowSpan;
            cell->InGrid = true;
            for (int32_t c = col; c < col + span; ++c) {
                int32_t& n = covered[size_t(c)];
                if (rowSpan - 1 > n) {
                    if (n == 0)
                        ++active;
                    n = rowSpan - 1;
                }
            }
            cursor = col + span - 1;
            if (span > 1)
                TableFlags |= tfHasColspans;
            if (rowSpan > 1)
                TableFlags |= tfHasRowspans;
            smallest[size_t(col)] = std::min(smallest[size_t(col)], span);
            row->FCells.push_back(cell);
        }
        if (active > 0)
            for (int32_t c = cursor + 1; c < FColCount; ++c)
                pass(c);
    }
    MergeEmptyColumns(smallest);
}

void TTableElement::MergeEmptyColumns(const std::vector<int32_t>& SmallestSpan)
{
    if (!(TableFlags & tfHasColspans) || FColCount == 0)
        return;
    // starts[c]: cells starting in columns before c.
    std::vector<int32_t> starts(size_t(FColCount) + 1, 0);
    for (int32_t c = 0; c < FColCount; ++c)
        starts[size_t(c) + 1] = starts[size_t(c)] + (SmallestSpan[size_t(c)] != kNoStart ? 1 : 0);
    // A column whose smallest starting span s is 2 or more and whose next
    // s - 1 columns start no cell takes those columns in (spans of 1000 and
    // more too: every span up to the clamp merges alike).
    std::vector<char> removed(size_t(FColCount), 0);
    bool any = false;
    for (int32_t c = FColCount - 1; c >= 0; --c) {
        int32_t s = SmallestSpan[size_t(c)];
        if (s < 2 || s == kNoStart || c + s > FColCount)
            continue;
        if (starts[size_t(c + s)] - starts[size_t(c) + 1] != 0)
            continue;
        for (int32_t k = c + 1; k < c + s; ++k)
            removed[size_t(k)] = 1;
        any = true;
    }
    if (!any)
        return;
    // New index of every column start and of the end.
    std::vector<int32_t> index(size_t(FColCount) + 1, 0);
    for (int32_t c = 0; c < FColCount; ++c)
        index[size_t(c) + 1] = index[size_t(c)] + (removed[size_t(c)] ? 0 : 1);
    for (TTableRow* row : FRows)
        for (TTableCell* cell : row->FCells) {
            int32_t start = cell->Col, end = cell->Col + cell->GridSpan;
            int32_t ns = index[size_t(start)];
            cell->Col = uint16_t(std::min(ns, 0xFFFF));
            cell->GridSpan = std::max(1, index[size_t(end)] - ns);
        }
    FColCount = index[size_t(FColCount)];
}

TTableCell* TTableElement::GetCells(int32_t Col, int32_t RowIndex) const
{
    if (RowIndex < 0 || RowIndex >= RowCount())
        return nullptr;
    for (int32_t r = RowIndex; r >= 0; --r) {
        const auto& cells = FRows[size_t(r)]->FCells;
        auto it = std::upper_bound(cells.begin(), cells.end(), Col,
            [](int32_t c, const TTableCell* cell) { return c < int32_t(cell->Col); });
        if (it != cells.begin()) {
            TTableCell* cell = *(it - 1);
            if (Col < cell->Col + cell->GridSpan && r + cell->RowSpan > RowIndex)
                return cell;
        }
        if (!(TableFlags & tfHasRowspans))
            break;
    }
    return nullptr;
}

} // namespace qb
