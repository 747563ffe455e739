// The table as data: a cell's text and the whole grid as CSV.

#include "layout/table_element.h"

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
