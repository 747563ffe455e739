// Collapsed borders: each edge between two cells, or between a cell and
// the table, takes the border that wins the conflict: hidden over
// everything, any style over none, the wider, then by style (double,
// solid, dashed, dotted, ridge, outset, groove, inset); on a full tie the
// cell above or to the left, and a cell over the table.
//
// An edge is centred on the grid line between its cells: each cell (and
// the table, at its outer edges) takes half of it as its border, so a
// cell's border box runs from grid line to grid line. Collapsed keeps the
// whole edge for painting.

#include <algorithm>
#include <array>

#include "layout/table_element.h"

namespace qb {

namespace {

int32_t StyleRank(TLineStyle S)
{
    switch (S) {
    case lsDouble: return 8;
    case lsSolid: return 7;
    case lsDashed: return 6;
    case lsDotted: return 5;
    case lsRidge: return 4;
    case lsOutset: return 3;
    case lsGroove: return 2;
    case lsInset: return 1;
    default: return 0;
    }
}

// Whether B wins over A (A wins ties).
bool Beats(const TCollapsedEdge& B, const TCollapsedEdge& A)
{
    if (A.Style == lsHidden)
        return false;
    if (B.Style == lsHidden)
        return true;
    if (B.Style == lsNone || B.Width <= 0)
        return false;
    if (A.Style == lsNone || A.Width <= 0)
        return true;
    if (B.Width != A.Width)
        return B.Width > A.Width;
    return StyleRank(B.Style) > StyleRank(A.Style);
}

TCollapsedEdge Resolve(const TCollapsedEdge& Preferred, const TCollapsedEdge& Other)
{
    TCollapsedEdge w = Beats(Other, Preferred) ? Other : Preferred;
    if (w.Style == lsHidden || w.Style == lsNone)
        w.Width = 0;
    return w;
}

TCollapsedEdge OwnEdge(const TElement& E, TBoxSide Side, float Width)
{
    const TBaseElementStyle* s = E.Style();
    TCollapsedEdge e;
    e.Width = Width;
    e.Style = s ? s->BorderSideStyle(Side) : lsNone;
    e.Color = s ? s->BorderSideColor(Side) : 0;
    if (e.Width > 0 && e.Style == lsNone && E.HasFlag(efTableCell))
        e.Style = lsSolid; // a frame the table's border attribute gave
    return e;
}

} // namespace

void TTableElement::ResolveCollapsedBorders()
{
    const std::array<TCollapsedEdge, 4> table{OwnEdge(*this, bsdTop, BorderTop), OwnEdge(*this, bsdRight, BorderRight),
        OwnEdge(*this, bsdBottom, BorderBottom), OwnEdge(*this, bsdLeft, BorderLeft)};
    // The cells' own edges first: the neighbours are compared with those.
    for (TTableRow* row : FRows)
        for (TTableCell* c : row->FCells) {
            c->Collapsed[bsdTop] = OwnEdge(*c, bsdTop, c->BorderTop);
            c->Collapsed[bsdRight] = OwnEdge(*c, bsdRight, c->BorderRight);
            c->Collapsed[bsdBottom] = OwnEdge(*c, bsdBottom, c->BorderBottom);
            c->Collapsed[bsdLeft] = OwnEdge(*c, bsdLeft, c->BorderLeft);
        }
    int32_t rows = RowCount();
    std::vector<std::array<TCollapsedEdge, 4>> resolved;
    for (TTableRow* row : FRows)
        for (TTableCell* c : row->FCells) {
            int32_t r = row->Row;
            std::array<TCollapsedEdge, 4> e;
            TTableCell* n = c->Col > 0 ? GetCells(c->Col - 1, r) : nullptr;
            e[bsdLeft] = c->Col == 0 ? Resolve(c->Collapsed[bsdLeft], table[bsdLeft])
                : n                  ? Resolve(n->Collapsed[bsdRight], c->Collapsed[bsdLeft])
                                     : Resolve(c->Collapsed[bsdLeft], TCollapsedEdge{});
            int32_t next = c->Col + c->GridSpan;
            n = next < FColCount ? GetCells(next, r) : nullptr;
            e[bsdRight] = next >= FColCount ? Resolve(c->Collapsed[bsdRight], table[bsdRight])
                : n                         ? Resolve(c->Collapsed[bsdRight], n->Collapsed[bsdLeft])
                                            : Resolve(c->Collapsed[bsdRight], TCollapsedEdge{});
            n = r > 0 ? GetCells(c->Col, r - 1) : nullptr;
            e[bsdTop] = r == 0 ? Resolve(c->Collapsed[bsdTop], table[bsdTop])
                : n            ? Resolve(n->Collapsed[bsdBottom], c->Collapsed[bsdTop])
                               : Resolve(c->Collapsed[bsdTop], TCollapsedEdge{});
            int32_t below = r + c->RowSpan;
            n = below < rows ? GetCells(c->Col, below) : nullptr;
            e[bsdBottom] = below >= rows ? Resolve(c->Collapsed[bsdBottom], table[bsdBottom])
                : n                      ? Resolve(c->Collapsed[bsdBottom], n->Collapsed[bsdTop])
                                         : Resolve(c->Collapsed[bsdBottom], TCollapsedEdge{});
            resolved.push_back(e);
        }
    // The table's edges hold the outer halves of the outer cell borders.
    float top = 0, right = 0, bottom = 0, left = 0;
    size_t i = 0;
    for (TTableRow* row : FRows)
        for (TTableCell* c : row->FCells) {
            const auto& e = resolved[i++];
            for (int32_t side = 0; side < 4; ++side)
                c->Collapsed[side] = e[size_t(side)];
            c->BorderTop = e[bsdTop].Width / 2;
            c->BorderRight = e[bsdRight].Width / 2;
            c->BorderBottom = e[bsdBottom].Width / 2;
            c->BorderLeft = e[bsdLeft].Width / 2;
            c->SetFlagBit(efHasBorder, c->BorderTop + c->BorderRight + c->BorderBottom + c->BorderLeft > 0);
            if (row->Row == 0)
                top = std::max(top, e[bsdTop].Width);
            if (row->Row + c->RowSpan >= rows)
                bottom = std::max(bottom, e[bsdBottom].Width);
            if (c->Col == 0)
                left = std::max(left, e[bsdLeft].Width);
            if (c->Col + c->GridSpan >= FColCount)
                right = std::max(right, e[bsdRight].Width);
        }
    if (rows > 0 && FColCount > 0) {
        BorderTop = top / 2;
        BorderRight = right / 2;
        BorderBottom = bottom / 2;
        BorderLeft = left / 2;
    }
}

} // namespace qb
