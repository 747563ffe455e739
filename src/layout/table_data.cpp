// The table as data: a cell's text and the whole grid as CSV.

#include "layout/table_element.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace qb {

namespace {

// Blanks and line breaks collapse to one space; the ends are trimmed.
UString CollapseBlanks(UStringView Text)
{
    UString out;
    bool blank = false;
    for (char16_t c : Text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0xA0) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

UString CsvField(const UString& Text)
{
    bool quote = Text.find_first_of(u",\"\n\r") != UString::npos;
    if (!quote)
        return Text;
    UString out = u"\"";
    for (char16_t c : Text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    return out + u"\"";
}

} // namespace

UString TTableElement::CellText(int32_t Col, int32_t RowIndex) const
{
    TTableCell* cell = GetCells(Col, RowIndex);
    if (!cell || cell->Col != Col)
        return UString();
    // Spanned slots repeat nothing: only the row a cell starts in has its text.
    for (TTableCell* c : FRows[size_t(RowIndex)]->FCells)
        if (c == cell)
            return CollapseBlanks(cell->InnerText());
    return UString();
}

UString TTableElement::AsCSV() const
{
    UString out;
    for (int32_t r = 0; r < RowCount(); ++r) {
        // Fields for the columns up to the last cell that starts in the row.
        int32_t last = 0;
        for (TTableCell* c : FRows[size_t(r)]->FCells)
            last = std::max(last, c->Col + 1);
        size_t slot = 0;
        for (int32_t col = 0; col < last; ++col) {
            if (col > 0)
                out += u',';
            const auto& cells = FRows[size_t(r)]->FCells;
            while (slot < cells.size() && cells[slot]->Col < col)
                ++slot;
            if (slot < cells.size() && cells[slot]->Col == col)
                out += CsvField(CollapseBlanks(cells[slot]->InnerText()));
        }
        out += u"\r\n";
    }
    return out;
}

} // namespace qb

namespace qb {

namespace {

// A new element of the registered class for Tag, as the last child of Parent.
TElement* NewChild(TElement* Parent, UStringView Tag)
{
    auto* e = static_cast<TElement*>(Parent->AddChild(GetLayoutElementClass(Tag)));
    e->SetTag(Tag);
    e->TagType = htIdent;
    return e;
}

TTableCell* NewCell(TElement* Row, UStringView Content)
{
    auto* cell = static_cast<TTableCell*>(NewChild(Row, u"td"));
    cell->SetInnerText(Content);
    return cell;
}

// A number when the whole text is one; false otherwise.
bool AsNumber(const UString& Text, double& Value)
{
    std::string s = ToUTF8(Text);
    if (s.empty() || s.size() > 64)
        return false;
    char* end = nullptr;
    Value = std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

} // namespace

TTableRow* TTableElement::InsertRow(int32_t NewRowIndex, UStringView CellContent)
{
    int32_t count = RowCount();
    TTableRow* before = NewRowIndex >= 0 && NewRowIndex < count ? Row(NewRowIndex) : nullptr;
    TTableRow* last = count > 0 ? Row(count - 1) : nullptr;
    TElement* parent = before ? before->ElementParent() : last ? last->ElementParent() : this;
    auto* row = static_cast<TTableRow*>(NewChild(parent, u"tr"));
    for (int32_t c = 0; c < std::max(1, FColCount); ++c)
        NewCell(row, CellContent);
    if (before)
        parent->InsertBefore(before, row);
    else
        parent->Add(row);
    StyleChanged(true);
    Prepare();
    return row;
}

void TTableElement::DeleteRow(int32_t RowIndex)
{
    if (RowIndex < 0 || RowIndex >= RowCount())
        return;
    TTableRow* row = Row(RowIndex);
    FRows.clear(); // no pointer to the row outlives it
    row->ElementParent()->DeleteChild(row);
    StyleChanged(true);
    Prepare();
}

void TTableElement::InsertCol(int32_t NewColIndex, UStringView CellContent, UStringView AWidth)
{
    for (TTableRow* row : std::vector<TTableRow*>(FRows)) {
        // Before the first cell starting at or after the column.
        TTableCell* next = nullptr;
        for (TTableCell* c : row->FCells)
            if (c->Col >= NewColIndex) {
                next = c;
                break;
            }
        TTableCell* cell = NewCell(row, CellContent);
        if (!AWidth.empty())
            cell->SetAttribute(u"width", AWidth);
        if (next)
            row->InsertBefore(next, cell);
        else
            row->Add(cell);
    }
    StyleChanged(true);
    Prepare();
}

void TTableElement::DeleteCol(int32_t ColIndex)
{
    if (ColIndex < 0 || ColIndex >= FColCount)
        return;
    std::vector<TTableCell*> gone;
    for (TTableRow* row : FRows)
        for (TTableCell* c : row->FCells) {
            if (c->Col == ColIndex && c->GridSpan == 1)
                gone.push_back(c);
            else if (c->Col <= ColIndex && ColIndex < c->Col + c->GridSpan)
                c->SetAttribute(u"colspan", FromASCII(std::to_string(std::max(1, c->ColSpan - 1))));
        }
    FRows.clear();
    for (TTableCell* c : gone)
        c->ElementParent()->DeleteChild(c);
    StyleChanged(true);
    Prepare();
}

void TTableElement::Sort(int32_t Col, bool Asc)
{
    // Row groups in turn: the table itself for rows directly in it.
    std::vector<TElement*> groups{this};
    groups.insert(groups.end(), TBodies.begin(), TBodies.end());
    if (TFoot)
        groups.push_back(TFoot);
    for (TElement* g : groups) {
        struct TKey {
            TTableRow* Row;
            UString Text;
            double Number;
            bool IsNumber;
        };
        std::vector<TKey> keys;
        for (TTableRow* r : Body)
            if (r->ElementParent() == g) {
                TKey k{r, CellText(Col, r->Row), 0, false};
                k.IsNumber = AsNumber(k.Text, k.Number);
                keys.push_back(std::move(k));
            }
        if (keys.size() < 2)
            continue;
        std::stable_sort(keys.begin(), keys.end(), [Asc](const TKey& a, const TKey& b) {
            bool less = a.IsNumber && b.IsNumber ? a.Number < b.Number : a.Text < b.Text;
            bool greater = a.IsNumber && b.IsNumber ? b.Number < a.Number : b.Text < a.Text;
            return Asc ? less : greater;
        });
        // Put the rows back in the places the group's rows held, in order.
        TElement* anchor = keys.front().Row->Previous();
        for (const TKey& k : keys) {
            g->InsertAfter(anchor, k.Row);
            anchor = k.Row;
        }
    }
    StyleChanged(true);
    Prepare();
}

} // namespace qb
