// Table columns: the column model the cells' content widths feed, and the
// column widths settled for the table's width (automatic and fixed layout,
// percentages, spans).

#include <algorithm>
#include <cmath>

#include "layout/flow.h"
#include "layout/table_element.h"

namespace qb {

namespace {

bool Matches(const TTableColumn& C, TColumnFlags Flags)
{
    // Any shared bit matches, so cfAuto | cfFixed selects columns of either kind.
    return (C.fFlag & Flags) != 0;
}

// The width a column keeps at least: its minimum need, and a length width.
float FloorOf(const TTableColumn& C)
{
    // A fixed column with a MinWidth of 40 and DefaultPixels of 60 keeps at least 60. Auto and
    // percent columns use MinWidth alone.
    return C.fFlag & cfFixed ? std::max(C.MinWidth, C.DefaultPixels) : C.MinWidth;
}

// The width a column asks for: its content need, or its length width.
float WantOf(const TTableColumn& C)
{
    // A fixed column wants the same as its floor. Auto and percent columns want their content
    // width.
    return C.fFlag & cfFixed ? std::max(C.MinWidth, C.DefaultPixels) : C.MaxContentWidth;
}

// Spreads Extra over the eligible columns of Cols[From, To): in proportion
// to Weight, equally when the weights are all 0.
template <typename TEligible, typename TWeight, typename TApply>
void Spread(std::vector<TTableColumn>& Cols, int32_t From, int32_t To, float Extra, TEligible Eligible, TWeight Weight,
    TApply Apply)
{
    // The first pass sums the weights and counts the eligible columns; with none eligible, Extra
    // is dropped. For example, an Extra of 30 over weights 10 and 20 adds 10 and 20, and over
    // weights 0 and 0 adds 15 each.
    float total = 0;
    int32_t n = 0;
    for (int32_t c = From; c < To; ++c)
        if (Eligible(Cols[size_t(c)])) {
            total += Weight(Cols[size_t(c)]);
            ++n;
        }
    if (n == 0)
        return;
    for (int32_t c = From; c < To; ++c)
        if (Eligible(Cols[size_t(c)]))
            Apply(Cols[size_t(c)], total > 0 ? Extra * Weight(Cols[size_t(c)]) / total : Extra / float(n));
}

} // namespace

// --- TTableColumns ---

void TTableColumns::UpdateFlags()
{
    // Each column gets exactly one of auto, percent or fixed, plus cfEmpty when it has no content
    // need. Both counts saturate at 0xFFFF, and fPercentSum adds the percentage numbers that
    // percent columns hold in DefaultPixels.
    fPercentCount = fAutoCount = 0;
    fPercentSum = 0;
    for (TTableColumn& c : Cols) {
        if (c.Auto)
            c.fFlag = cfAuto;
        else if (c.DefaultUnit == muPercent)
            c.fFlag = cfPercent;
        else
            c.fFlag = cfFixed;
        if (c.MinWidth == 0 && c.MaxContentWidth == 0)
            c.fFlag |= cfEmpty;
        if (c.fFlag & cfAuto)
            fAutoCount = uint16_t(std::min<int32_t>(fAutoCount + 1, 0xFFFF));
        if (c.fFlag & cfPercent) {
            fPercentCount = uint16_t(std::min<int32_t>(fPercentCount + 1, 0xFFFF));
            fPercentSum += c.DefaultPixels;
        }
    }
}

float TTableColumns::GetTotalMinWidth() const
{
    float t = 0;
    for (const TTableColumn& c : Cols)
        t += FloorOf(c);
    return t;
}

float TTableColumns::GetTotalMaxWidth() const
{
    float t = 0;
    for (const TTableColumn& c : Cols)
        t += WantOf(c);
    return t;
}

float TTableColumns::GetTotalPixels() const
{
    float t = 0;
    for (const TTableColumn& c : Cols)
        t += c.Pixels;
    return t;
}

float TTableColumns::FlagTotalPixels(TColumnFlags Flags) const
{
    float t = 0;
    for (const TTableColumn& c : Cols)
        if (Matches(c, Flags))
            t += c.Pixels;
    return t;
}

float TTableColumns::FlagTotalMaxWidth(TColumnFlags Flags) const
{
    float t = 0;
    for (const TTableColumn& c : Cols)
        if (Matches(c, Flags))
            t += WantOf(c);
    return t;
}

int32_t TTableColumns::FlagCount(TColumnFlags Flags) const
{
    int32_t n = 0;
    for (const TTableColumn& c : Cols)
        if (Matches(c, Flags))
            ++n;
    return n;
}

// EndCol is inclusive. Columns 1 to 3 at 10, 20 and 30 with a spacing of 2 give 60 + 4 = 64. The
// column indices are clamped to the column list, but the spacing is counted over the range as
// asked.
float TTableColumns::ColRangeWidth(int32_t StartCol, int32_t EndCol) const
{
    float w = 0;
    for (int32_t c = std::max(0, StartCol); c <= EndCol && c < GetCount(); ++c)
        w += Cols[size_t(c)].Pixels;
    float spacing = Table ? float(Table->HCellSpacing) : 0;
    return w + spacing * float(std::max(0, EndCol - StartCol));
}

void TTableColumns::SetToMaxWidths(TColumnFlags Flags)
{
    // A positive MaxWidth caps the want, though never below MinWidth.
    for (TTableColumn& c : Cols)
        if (Matches(c, Flags))
            c.Pixels = c.MaxWidth > 0 ? std::max(c.MinWidth, std::min(c.MaxWidth, WantOf(c))) : WantOf(c);
}

void TTableColumns::SetToMinWidths(TColumnFlags Flags)
{
    for (TTableColumn& c : Cols)
        if (Matches(c, Flags))
            c.Pixels = FloorOf(c);
}

// Growth first fills each matching column toward its want, in proportion to its gap. A Delta of 30
// over gaps of 10 and 30 gives a room of 40, so the columns grow by 7.5 and 22.5. With
// ToMaxWidthOnly, what is left over is returned; otherwise Spread hands it out by current width,
// and 0 comes back unless no column matched.
float TTableColumns::GrowColumns(float Delta, TColumnFlags Flags, bool ToMaxWidthOnly)
{
    if (Delta <= 0)
        return 0;
    float room = 0;
    for (const TTableColumn& c : Cols)
        if (Matches(c, Flags))
            room += std::max(0.f, WantOf(c) - c.Pixels);
    if (room > 0) {
        float share = std::min(Delta, room);
        for (TTableColumn& c : Cols)
            if (Matches(c, Flags))
                c.Pixels += share * std::max(0.f, WantOf(c) - c.Pixels) / room;
        Delta -= share;
    }
    if (ToMaxWidthOnly || Delta <= 0)
        return Delta;
    // The rest in proportion to the widths (equally when none has any).
    Spread(Cols, 0, GetCount(), Delta, [Flags](const TTableColumn& c) { return Matches(c, Flags); },
        [](const TTableColumn& c) { return std::max(0.f, c.Pixels); }, [](TTableColumn& c, float x) { c.Pixels += x; });
    return FlagCount(Flags) > 0 ? 0 : Delta;
}

// Each matching column gives up width in proportion to its excess over MinWidth, so no column goes
// below its minimum. A Delta of 10 over excesses of 5 and 15 takes 2.5 and 7.5. The part that
// could not be taken is returned.
float TTableColumns::ShrinkColumns(float Delta, TColumnFlags Flags)
{
    if (Delta <= 0)
        return 0;
    float room = 0;
    for (const TTableColumn& c : Cols)
        if (Matches(c, Flags))
            room += std::max(0.f, c.Pixels - c.MinWidth);
    if (room <= 0)
        return Delta;
    float take = std::min(Delta, room);
    for (TTableColumn& c : Cols)
        if (Matches(c, Flags))
            c.Pixels -= take * std::max(0.f, c.Pixels - c.MinWidth) / room;
    return Delta - take;
}

void TTableColumns::Set100Percent()
{
    // Percentages that add up to more than 100 are scaled down: 60% + 60% gives f = 100/120, so
    // each becomes 50%.
    if (fPercentSum <= 100)
        return;
    float f = 100 / fPercentSum;
    for (TTableColumn& c : Cols)
        if (c.fFlag & cfPercent)
            c.DefaultPixels *= f;
    fPercentSum = 100;
}

float TTableColumns::GetMaxPixelsInPercent() const
{
    float p = 0, rest = 0;
    for (const TTableColumn& c : Cols) {
        if ((c.fFlag & cfPercent) && c.DefaultPixels > 0)
            p = std::max(p, c.MaxContentWidth * 100 / c.DefaultPixels);
        else if (!(c.fFlag & cfPercent))
            rest += WantOf(c);
    }
    // The other columns need the share the percentages leave.
    if (fPercentCount > 0 && fPercentSum < 100 && rest > 0)
        p = std::max(p, rest * 100 / (100 - fPercentSum));
    return p;
}

void TTableColumns::RoundPixels()
{
    // The running edges are rounded, not each width, so errors do not accumulate. Widths of 10.4,
    // 10.4 and 10.4 give edges 10, 21 and 31, and so widths 10, 11 and 10. Negative widths count
    // as 0.
    float sum = 0;
    float last = 0;
    for (TTableColumn& c : Cols) {
        sum += std::max(0.f, c.Pixels);
        float edge = std::round(sum);
        c.Pixels = edge - last;
        last = edge;
    }
}

// --- The column model, from the cells' content widths ---

void TTableElement::CalcColumnModel()
{
    const TBaseElementStyle* s = Style();
    // In collapsed mode the spacing is zero. Otherwise border-spacing is taken in px, clamped to
    // 0..10000, with 2 as the default across and the across value as the default down.
    FCollapse = s->BorderCollapse() == bcCollapse;
    if (FCollapse) {
        HCellSpacing = VCellSpacing = 0;
    } else {
        TMeasure x = s->BorderSpacingX(), y = s->BorderSpacingY();
        HCellSpacing = x.Given() ? std::clamp(int32_t(std::lround(MeasureToPx(x))), 0, 10000) : 2;
        VCellSpacing = y.Given() ? std::clamp(int32_t(std::lround(MeasureToPx(y))), 0, 10000) : HCellSpacing;
    }
    // Fixed layout applies only when the table also has a width.
    FFixedLayout = s->TableLayout() == tlFixed && s->Width().Given();
    // The columns are rebuilt on each call. A column element with a width makes its column
    // non-automatic, and a percent width keeps the percentage number in DefaultPixels.
    Columns.Cols.assign(size_t(FColCount), TTableColumn{});
    Columns.Spans.clear();
    for (int32_t c = 0; c < FColCount && c < int32_t(ColDesc.size()); ++c) {
        TTableColumn& col = Columns.Cols[size_t(c)];
        col.ColDesc = ColDesc[size_t(c)];
        const TBaseElementStyle* cs = col.ColDesc->Style();
        TMeasure w = cs ? cs->Width() : TMeasure{};
        if (w.Given()) {
            col.Auto = false;
            col.DefaultUnit = w.FMUnit == muPercent ? muPercent : muPX;
            col.DefaultPixels = w.FMUnit == muPercent ? w.FValue : MeasureToPx(w);
        }
    }
    // The cells feed the columns; fixed layout reads the first row only.
    for (TTableRow* row : FRows) {
        for (TTableCell* cell : row->FCells) {
            // Content needs include the cell's InnerDeltaX and its borders and are rounded up. A
            // length width gets the same two additions, so both are compared on one measure.
            float b = cell->BorderLeft + cell->BorderRight; // halves when collapsed
            float dd = cell->InnerDeltaX();
            float minNeed = std::ceil(cell->MinContentWidth() + dd + b);
            float maxNeed = std::max(minNeed, std::ceil(cell->MaxContentWidth() + dd + b));
            // Fixed layout ignores content, so only the widths given count.
            if (FFixedLayout)
                minNeed = maxNeed = 0;
            TMeasure w = cell->Style()->Width();
            bool percent = w.Given() && w.FMUnit == muPercent;
            float given = w.Given() && !percent ? MeasureToPx(w) + dd + b : 0;
            if (cell->GridSpan == 1) {
                TTableColumn& col = Columns.Cols[cell->Col];
                col.MinWidth = std::max(col.MinWidth, minNeed);
                col.MaxContentWidth = std::max(col.MaxContentWidth, maxNeed);
                // The first cell with a width decides an automatic column's unit. Later px widths
                // can only widen a px column, and later percent widths are ignored.
                if (w.Given() && col.Auto) {
                    col.Auto = false;
                    col.DefaultUnit = percent ? muPercent : muPX;
                    col.DefaultPixels = percent ? w.FValue : given;
                } else if (w.Given() && !percent && col.DefaultUnit == muPX) {
                    col.DefaultPixels = std::max(col.DefaultPixels, given);
                }
            } else {
                Columns.Spans.push_back(TSpanNeed{cell->Col, cell->GridSpan, minNeed, maxNeed, given});
            }
        }
        // Fixed layout stops after the first row.
        if (FFixedLayout)
            break;
    }
    for (TTableColumn& col : Columns.Cols) {
        // Max content is raised to at least the minimum, and percentages are clamped to 0..100.
        col.MaxContentWidth = std::max(col.MinWidth, col.MaxContentWidth);
        if (col.DefaultUnit == muPercent)
            col.DefaultPixels = std::clamp(col.DefaultPixels, 0.f, 100.f);
    }
    Columns.UpdateFlags();
    // Cells spanning several columns widen them where their needs exceed
    // the range: narrowest spans first, the excess to the range's automatic
    // columns (all of them when none is automatic) by their content widths.
    std::stable_sort(Columns.Spans.begin(), Columns.Spans.end(),
        [](const TSpanNeed& a, const TSpanNeed& b) { return a.Span < b.Span; });
    float h = float(HCellSpacing);
    for (const TSpanNeed& need : Columns.Spans) {
        int32_t from = need.Col, to = std::min(FColCount, need.Col + need.Span);
        // The range's minimum counts the spacing between its columns: a span of 3 with a spacing
        // of 2 adds 4.
        float minSum = h * float(to - from - 1);
        bool anyAuto = false;
        for (int32_t c = from; c < to; ++c) {
            minSum += FloorOf(Columns.Cols[size_t(c)]);
            anyAuto |= (Columns.Cols[size_t(c)].fFlag & cfAuto) != 0;
        }
        auto eligible = [anyAuto](const TTableColumn& c) { return !anyAuto || (c.fFlag & cfAuto); };
        // The excess is weighted by each column's want; raising MinWidth also raises
        // MaxContentWidth so that max stays at least min.
        if (need.Min > minSum)
            Spread(Columns.Cols, from, to, need.Min - minSum, eligible, WantOf, [](TTableColumn& c, float x) {
                c.MinWidth += x;
                c.MaxContentWidth = std::max(c.MaxContentWidth, c.MinWidth);
            });
        float maxSum = h * float(to - from - 1);
        for (int32_t c = from; c < to; ++c)
            maxSum += WantOf(Columns.Cols[size_t(c)]);
        // A spanning cell asks for the larger of its content need and its length width.
        float want = std::max(need.Content, need.Width);
        if (want > maxSum)
            Spread(Columns.Cols, from, to, want - maxSum, eligible, WantOf,
                [](TTableColumn& c, float x) { c.MaxContentWidth += x; });
    }
    if (Columns.FlagCount(cfAuto) > 0)
        TableFlags |= tfHasAutoColumns;
    else
        TableFlags &= uint8_t(~tfHasAutoColumns);

    // The table's minimum and maximum content widths.
    float p = OverheadX();
    // The maximum also covers the width the percent columns need to fit their content.
    float minW = std::round(Columns.GetTotalMinWidth() + p);
    float maxW = std::max(Columns.GetTotalMaxWidth(), Columns.GetMaxPixelsInPercent()) + p;
    TMeasure w = s->Width();
    if (FFixedLayout && w.Given() && w.FMUnit != muPercent)
        minW = std::max(0.f, MeasureToPx(w) - (InnerDeltaX() + OuterDeltaX() - MarginLeft - MarginRight));
    // In automatic layout a length width raises the minimum, and the maximum becomes the larger of
    // the minimum and that width, replacing the content maximum.
    if (w.Given() && w.FMUnit != muPercent && !FFixedLayout) {
        float given = std::max(0.f, MeasureToPx(w) - (s->BoxSizing() == bsBorderbox
                                                           ? InnerDeltaX() + OuterDeltaX() - MarginLeft - MarginRight
                                                           : 0));
        minW = std::max(minW, given);
        maxW = std::max(minW, given);
    }
    SelfFlow->MinWidth = minW;
    SelfFlow->MaxContentWidth = std::max(minW, maxW);
}

// --- Column widths for the table's width ---

void TTableElement::CalcTableColumns()
{
    TTableColumns& cols = Columns;
    float p = OverheadX();
    // The width counts as definite when the style gives one or a user width is set.
    bool definite = Style()->Width().Given() || GetUserWidth() > 0;
    float a = InnerWidth; // the given width, or what the container offers
    // The starting point is auto and fixed columns at their wants, with percent columns at their
    // minimums.
    cols.SetToMaxWidths(cfAuto | cfFixed);
    for (TTableColumn& c : cols.Cols)
        if (c.fFlag & cfPercent)
            c.Pixels = c.MinWidth;
    if (definite || FFixedLayout) {
        float x = a;
        if (FFixedLayout) {
            float s = cols.FlagTotalPixels(cfFixed);
            // Fixed layout keeps at least the fixed columns plus overhead; otherwise the table
            // keeps at least the total minimum plus overhead.
            x = std::max(a, s + p);
        } else {
            x = std::max(a, cols.GetTotalMinWidth() + p);
        }
        float inner = std::max(0.f, x - p);
        for (TTableColumn& c : cols.Cols)
            if (c.fFlag & cfPercent)
                c.Pixels = std::max(c.MinWidth, inner * c.DefaultPixels / 100);
        if (FFixedLayout) {
            // In fixed layout, automatic columns start at 0 and share out the remainder equally
            // further on.
            for (TTableColumn& c : cols.Cols)
                if (c.fFlag & cfAuto)
                    c.Pixels = 0;
        }
        float d = inner - cols.GetTotalPixels();
        // Differences within half a pixel are left alone. Shrinking goes auto, then percent, then
        // fixed; whatever cannot be taken leaves the table wider than asked.
        if (d < -0.5f) {
            float rest = -d;
            rest = cols.ShrinkColumns(rest, cfAuto);
            rest = cols.ShrinkColumns(rest, cfPercent);
            rest = cols.ShrinkColumns(rest, cfFixed);
            (void)rest; // the minimums are what they are: the table is wider
        } else if (d > 0.5f) {
            // Extra width goes to automatic columns first, then to percent columns, then to all of
            // them.
            if (FFixedLayout && cols.fAutoCount > 0) {
                float each = d / float(cols.fAutoCount);
                for (TTableColumn& c : cols.Cols)
                    if (c.fFlag & cfAuto)
                        c.Pixels += each;
            } else if (cols.fAutoCount > 0) {
                cols.GrowColumns(d, cfAuto, false);
            } else if (cols.fPercentCount > 0) {
                cols.GrowColumns(d, cfPercent, false);
            } else {
                cols.GrowColumns(d, cfAuto | cfPercent | cfFixed, false);
            }
        }
    } else {
        cols.Set100Percent();
        float avail = std::max(0.f, a - p);
        float m = cols.GetTotalMinWidth();
        float l = std::max(cols.GetTotalMaxWidth(), cols.GetMaxPixelsInPercent());
        // With a minimum of 300 and a maximum of 800, an available width of 500 gives 500, while
        // an available width of 200 gives 300.
        float inner = l <= avail ? l : std::max(m, avail);
        inner = std::max(inner, FCaptionMin - p); // the caption fits
        for (TTableColumn& c : cols.Cols)
            if (c.fFlag & cfPercent)
                c.Pixels = std::max(c.MinWidth, inner * c.DefaultPixels / 100);
        float d = inner - cols.GetTotalPixels();
        if (d < -0.5f) {
            float rest = -d;
            rest = cols.ShrinkColumns(rest, cfAuto);
            // Here fixed columns shrink before percent columns, the reverse of the definite
            // branch.
            rest = cols.ShrinkColumns(rest, cfFixed);
            rest = cols.ShrinkColumns(rest, cfPercent);
            (void)rest;
        } else if (d > 0.5f) {
            if (cols.fAutoCount > 0)
                cols.GrowColumns(d, cfAuto, false);
            else
                cols.GrowColumns(d, cfAuto | cfPercent | cfFixed, false);
        }
    }
    // InnerWidth is recomputed from the rounded columns, so it may differ from the width asked
    // for.
    cols.RoundPixels();
    InnerWidth = cols.GetTotalPixels() + p;
    FColLeft.assign(size_t(FColCount) + 1, 0);
    // With a spacing of 2 and widths of 50 and 60, the left edges are 2 and 54, and the extra
    // final entry is 116.
    float x = float(HCellSpacing);
    for (int32_t c = 0; c < FColCount; ++c) {
        FColLeft[size_t(c)] = x;
        x += cols.Cols[size_t(c)].Pixels + float(HCellSpacing);
    }
    FColLeft[size_t(FColCount)] = x;
}

float TTableElement::ColLeft(int32_t Col) const
{
    // Before CalcTableColumns has run this gives 0; an out-of-range Col is clamped to the last
    // entry.
    if (FColLeft.empty())
        return 0;
    return FColLeft[size_t(std::clamp(Col, 0, int32_t(FColLeft.size()) - 1))];
}

float TTableElement::ColWidth(int32_t Col, int32_t Span) const
{
    if (FColLeft.empty() || Span <= 0)
        return 0;
    // For Col 0 with Span 2 (widths 50 and 60, spacing 2), the result is 116 - 2 - 2 = 112, which
    // is 50 + 2 + 60. Col + Span is clamped to the column count.
    int32_t end = std::clamp(Col + Span, 0, FColCount);
    return std::max(0.f, FColLeft[size_t(end)] - float(HCellSpacing) - ColLeft(Col));
}

} // namespace qb
