#pragma once

// Tables: TTableElement (`table`), TTableRow (`tr`) and TTableCell (`td`,
// `th`), with TTableColumns holding the column model.
//
// The table collects its structure (Prepare: caption, header and body rows
// from thead, tbody and tfoot in document order, column descriptions from
// col and colgroup) and builds the grid of cells with their column and row
// spans. Its boxes are built from the cells' content widths (the column
// model), and its layout settles the column widths, lays out the rows and
// stacks them. Rows and cells are placed by the table, never by a flow: a
// row outside a table, or a cell outside a row, is laid out as an ordinary
// block or inline-block.
//
// The class spans several files: table_element.cpp (attributes, styles,
// the grid), table_columns.cpp (column widths), table_layout.cpp (boxes,
// rows, heights, vertical alignment), table_borders.cpp (collapsed borders)
// and table_data.cpp (cell text and CSV).

#include <cstdint>
#include <vector>

#include "layout/element.h"

namespace qb {

class TTableElement;
class TTableRow;
class TTableCell;

// TableFlags bits.
enum TTableFlag : uint8_t {
    tfHasColspans = 1 << 0,
    tfHasRowspans = 1 << 1,
    tfHasAutoColumns = 1 << 2,
    tfNeedPrepare = 1 << 3,
};

// A column's kind (one of the first three, plus cfEmpty when it has neither
// minimum nor content width).
enum TColumnFlag : uint8_t { cfAuto = 1 << 0, cfPercent = 1 << 1, cfFixed = 1 << 2, cfEmpty = 1 << 3 };
using TColumnFlags = uint8_t;

struct TTableColumn {
    TColumnFlags fFlag = cfAuto;
    float MinWidth = 0;        // the widest minimum need of its one-column cells
    float MaxWidth = 0;        // a cap from a max-width (0: none)
    float MaxContentWidth = 0; // the widest content need, at least MinWidth
    float DefaultPixels = 0;   // the given width in pixels (percent: the percentage)
    TMeasureUnit DefaultUnit = muPX;
    bool Auto = true;
    float Pixels = 0; // the width being settled
    TElement* ColDesc = nullptr;
};

// The needs of a cell that spans several columns, filed at its first column.
struct TSpanNeed {
    int32_t Col = 0, Span = 0;
    float Min = 0, Content = 0, Width = 0;
};

class TTableColumns {
public:
    std::vector<TTableColumn> Cols;
    std::vector<TSpanNeed> Spans;
    uint16_t fPercentCount = 0, fAutoCount = 0;
    float fPercentSum = 0;
    TTableElement* Table = nullptr;

    int32_t GetCount() const { return int32_t(Cols.size()); }
    void UpdateFlags();
    float GetTotalMinWidth() const;
    float GetTotalMaxWidth() const;
    float GetTotalPixels() const;
    float FlagTotalPixels(TColumnFlags Flags) const;
    float FlagTotalMaxWidth(TColumnFlags Flags) const;
    int32_t FlagCount(TColumnFlags Flags) const;
    // The width of columns StartCol..EndCol with the spacings between them.
    float ColRangeWidth(int32_t StartCol, int32_t EndCol) const;
    // Columns matching Flags take their maximum (minimum) widths; spanning
    // cells that need more widen their range.
    void SetToMaxWidths(TColumnFlags Flags);
    void SetToMinWidths(TColumnFlags Flags);
    // Grows the matching columns by Delta: first up to their maximum widths,
    // then (unless ToMaxWidthOnly) in proportion to their widths.
    float GrowColumns(float Delta, TColumnFlags Flags, bool ToMaxWidthOnly);
    // Shrinks the matching columns by Delta in proportion to their widths,
    // never below their minimum widths; returns what could not be taken.
    float ShrinkColumns(float Delta, TColumnFlags Flags);
    // Scales the percentages down to 100 when they add up to more.
    void Set100Percent();
    // The largest table width a percent column implies (its content need
    // divided by its share).
    float GetMaxPixelsInPercent() const;
    // Integer widths whose total stays the rounded total.
    void RoundPixels();
};

// A resolved collapsed border edge of a cell.
struct TCollapsedEdge {
    float Width = 0;
    TLineStyle Style = lsNone;
    uint32_t Color = 0;
};

class TTableCell : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TTableCell>; }

    void ParseAttribute(UStringView Param, UStringView Value) override;
    void AfterCascade() override;
    // The table of the row the cell is in; none outside a table.
    TTableElement* Table() const;
    TTableRow* Row() const;
    // The row span of the rowspan attribute (1 to 65534).
    int32_t GetRowSpan() const;
    void SetColSpan(int32_t Value);
    void SetRowSpan(int32_t Value);
    TTableCell* GetNextCell() const;
    TTableCell* GetPreviousCell() const;

    uint16_t Col = 0;
    uint16_t ColSpan = 1;  // the colspan attribute, 1 to 1024
    int32_t GridSpan = 1;  // the columns the grid gave it (after merging empty columns)
    int32_t RowSpan = 1;   // the rows the grid gave it (cut at the last row)
    bool InGrid = false;   // false for a cell the grid has no room for
    // The collapsed borders, top, right, bottom, left (collapsed tables
    // only): whole edges, centred on the border box's edges.
    TCollapsedEdge Collapsed[4];

    // Sets the edges the table gives: its cell padding where the style has
    // none, a one pixel border for a table with a border attribute, else the
    // style's borders (collapsed borders replace them later).
    void ApplyTableEdges(const TTableElement& T);
    // Lays the content out in the border box OuterRect (its width settled).
    void LayoutInCell();
    // Moves the content down for vertical alignment within InnerHeight.
    void UpdateVAlign();

private:
    float FAppliedVDelta = 0;
};

class TTableRow : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TTableRow>; }

    int32_t CellCount() const { return int32_t(FCells.size()); }
    TTableCell* Cells(int32_t Index) const { return FCells[size_t(Index)]; }
    // The height needed by cells starting here and spanning ARowSpan rows.
    float GetSpanHeight(int32_t ARowSpan) const;
    void SetSpanHeight(int32_t ARowSpan, float Value);
    int32_t MaxRowSpan() const;
    // Lays out the cells for the settled column widths (InnerHeight: the row's height need).
    void LayoutRow();
    // Sets the row's final height and the cells' heights and alignment.
    void UpdateHeight(float NewHeight);

    int32_t Row = 0;
    float MaxTopBorder = 0, MaxBottomBorder = 0;
    bool HeightDefinite = false;
    TTableElement* Table = nullptr;

private:
    friend class TTableElement;
    std::vector<TTableCell*> FCells;
    std::vector<std::pair<int32_t, float>> FSpanHeights; // span, height needed
};

class TTableElement : public TElement {
public:
    TTableElement();
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TTableElement>; }

    void ParseAttribute(UStringView Param, UStringView Value) override;
    // A parsed table without a tbody gets one that holds its rows.
    void AfterInternalParse() override;
    void AfterCascade() override;
    void CalcBoxes(TFlow& Flow) override;
    bool CalcLayout() override;

    // Collects the caption, rows and column descriptions and builds the grid.
    void Prepare();
    // Whether the table is laid out as a table (display table or inline-table).
    bool IsTableDisplay() const;

    int32_t ColCount() const { return FColCount; }
    int32_t RowCount() const { return int32_t(FRows.size()); }
    TTableRow* Row(int32_t Index) const { return FRows[size_t(Index)]; }
    // The cell covering column Col of row Row (none where nothing starts or spans).
    TTableCell* GetCells(int32_t Col, int32_t Row) const;
    // The width of Span columns from Col, with the spacings between them.
    float ColWidth(int32_t Col, int32_t Span) const;
    // The left edge of column Col in the table's content box.
    float ColLeft(int32_t Col) const;
    bool Collapsed() const { return FCollapse; }

    // The cells' text, one row a line, fields quoted where needed.
    UString AsCSV() const;
    UString CellText(int32_t Col, int32_t Row) const;

    // Editing (table_data.cpp). Each edits the tree and builds the grid
    // again; the next layout styles and places what changed.
    // A new row of one cell per column, each holding the text CellContent,
    // before row NewRowIndex (appended past the last row).
    TTableRow* InsertRow(int32_t NewRowIndex, UStringView CellContent);
    void DeleteRow(int32_t RowIndex);
    // A new cell holding CellContent in every row before column NewColIndex
    // (appended past the last); AWidth, when not empty, is its width.
    void InsertCol(int32_t NewColIndex, UStringView CellContent, UStringView AWidth);
    // Removes the cells starting in the column; cells spanning it lose one column.
    void DeleteCol(int32_t ColIndex);
    // Orders the body rows of each row group by the text of column Col
    // (numbers by value), keeping equal rows in their order.
    void Sort(int32_t Col, bool Asc);

    std::vector<TTableRow*> Header, Body;
    uint8_t TableFlags = tfNeedPrepare;
    TTableColumns Columns;
    std::vector<TElement*> ColDesc; // one per column (col span repeats)
    int32_t CellBorderWidth = 0;
    int32_t HCellSpacing = 2, VCellSpacing = 2;
    int32_t CellPadding = 1;
    bool HasCellPadding = false;
    TElement* THead = nullptr;
    TElement* TFoot = nullptr;
    std::vector<TElement*> TBodies;
    TElement* Caption = nullptr;

    // Limits of the grid: a wider or longer table drops the cells beyond.
    static constexpr int32_t kMaxColSpan = 1024;
    static constexpr int32_t kMaxRowSpan = 65534;
    static constexpr int32_t kMaxColumns = 20000;

private:
    friend class TTableRow;
    friend class TTableCell;
    void BuildGrid();
    bool GridStyled() const;
    void MergeEmptyColumns(const std::vector<int32_t>& SmallestSpan);
    void BuildChildBoxes();
    void CalcColumnModel();
    void CalcTableColumns();
    void ResolveCollapsedBorders();
    void DistributeRowSpans();
    void DistributeTableHeight(float Available);
    void PlaceRowGroups();
    float OverheadX() const { return FColCount > 0 ? float(HCellSpacing) * float(FColCount + 1) : 0; }

    std::vector<TTableRow*> FRows; // header rows, then body rows
    std::vector<float> FColLeft;   // column starts, FColCount + 1 entries
    std::vector<float> FRowHeights; // the rows' settled heights
    int32_t FColCount = 0;
    bool FCollapse = false;
    bool FFixedLayout = false;
    float FCaptionHeight = 0;
    float FCaptionMin = 0; // the caption's minimum width (with its edges)
};

} // namespace qb
