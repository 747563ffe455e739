// TDatapacketProcessor: the cells of data rows and group header rows.

#include <string>

#include "core/text_functions.h"
#include "markup/html_escape.h"
#include "markup/name_table.h"
#include "markup/xml_node.h"
#include "templates/datapacket_element.h"
#include "templates/datapacket_format.h"
#include "templates/datapacket_processor.h"
#include "templates/report_text.h"
#include "templates/report_document.h"
#include "templates/template.h"
#include "templates/total_list.h"

namespace qb {

namespace {

// Field values longer than this are not copied onto the row's tr.
constexpr size_t kMaxRowAttributeValue = 50;

bool IsVisible(const THtNode* Field)
{
    // A field is shown unless its "visible" attribute is exactly "false". Any other text, such as
    // "False" or "0", keeps it visible.
    return Field->GetAttribute(u"visible") != u"false";
}

// A name that can stand as an attribute of a tr.
bool IsAttributeName(UStringView Name)
{
    if (Name.empty())
        return false;
    // Only ASCII letters, digits (by IsDigitChar), "_", "-", ":" and "." are accepted. A name such
    // as "unit price" fails on its space, so that field's values never ride on the tr.
    for (char16_t c : Name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigitChar(c) || c == u'_' || c == u'-'
                || c == u':' || c == u'.'))
            return false;
    return true;
}

// The value of the row's attribute a "@name@" of a cell pattern names (the
// name as written or in upper case); false when the row has none.
bool PatternAttribute(const THtNode* Row, UStringView Name, UString& Value)
{
    const THtAttributes* attributes = Row->Attributes();
    if (!attributes)
        return false;
    // The name is first looked up as written. Failing that, the loop takes the first attribute
    // whose name in upper case equals Name, so "@ROW@" finds an attribute "row", and the loop
    // stops as soon as index is set.
    int32_t index = attributes->Indexof(Name);
    if (index < 0) {
        for (int32_t i = 0; i < attributes->Count() && index < 0; ++i)
            if (AsciiUpper(attributes->GetName(i)) == Name)
                index = i;
    }
    if (index < 0)
        return false;
    Value = attributes->GetValue(index);
    return true;
}

// A cell pattern filled in: "@name@" becomes the row's attribute (escaped),
// "#" the cell value and "@FIELD@" the field's name. Values are put in once:
// a "#" or "@" that a value brings along stays as it is.
UString FillPattern(UStringView Pattern, const THtNode* Row, UStringView FieldName, UStringView Value)
{
    UString out;
    out.reserve(Pattern.size() + Value.size());
    for (size_t i = 0; i < Pattern.size(); ++i) {
        char16_t c = Pattern[i];
        // Every "#" becomes the cell value, inserted as it is. For example, the pattern "<b>#</b>
        // @unit@" with value "12" on a row with unit="kg" gives "<b>12</b> kg".
        if (c == u'#') {
            out += Value;
            continue;
        }
        if (c == u'@') {
            size_t end = Pattern.find(u'@', i + 1);
            // With no closing "@", the name is empty and the "@" is copied literally.
            UStringView name = end == UStringView::npos ? UStringView() : Pattern.substr(i + 1, end - i - 1);
            // A name holding blanks, quotes or angle brackets is not treated as a marker. The "@"
            // is then copied and scanning goes on from the next character, so that character may
            // itself start a marker.
            if (!name.empty() && name.find_first_of(u" \t\r\n\"'<>") == UStringView::npos) {
                UString value;
                // A row attribute takes precedence over the built-in FIELD marker. A row carrying
                // "field" or "FIELD" therefore fills "@FIELD@" with its own value, not with the
                // field's name.
                if (PatternAttribute(Row, name, value)) {
                    AppendHtmlAttribute(out, value);
                    // Setting i to the closing "@" lets the loop's increment step past the whole
                    // marker. Text a value brings in is never rescanned.
                    i = end;
                    continue;
                }
                if (name == u"FIELD") {
                    AppendHtmlAttribute(out, FieldName);
                    i = end;
                    continue;
                }
            }
        }
        // An "@" that names nothing known is copied as text. The scan then resumes right after it,
        // so with no attribute x, "@x@y@" may still fill "@y@".
        out += c;
    }
    return out;
}

// Sets attributes of a row for a cell template and puts the row's own
// values back afterwards, so that a field named like one of them keeps its
// data.
class TCellAttributes {
public:
    explicit TCellAttributes(THtNode* Row)
        : FRow(Row)
    {
    }
    ~TCellAttributes()
    {
        // When the object goes out of scope, each name given to Set gets its earlier value back,
        // or is removed if the row had no such attribute. This runs before the rendered cell is
        // inspected further.
        for (auto& [name, had, value] : FSaved) {
            if (had)
                FRow->SetAttribute(name, value);
            else
                FRow->RemoveAttribute(name);
        }
    }
    // Copying is disabled so that only one object restores a given set of attributes.
    TCellAttributes(const TCellAttributes&) = delete;
    TCellAttributes& operator=(const TCellAttributes&) = delete;

    void Set(UStringView Name, UStringView Value)
    {
        // Whether the attribute existed, and its value, are recorded before it is overwritten. The
        // value matters only when Had is true.
        FSaved.push_back({UString(Name), FRow->HasAttribute(Name), FRow->GetAttribute(Name)});
        FRow->SetAttribute(Name, Value);
    }

private:
    struct TSaved {
        UString Name;
        bool Had;
        UString Value;
    };
    THtNode* FRow;
    std::vector<TSaved> FSaved;
};

} // namespace

// Caches each field's attributes in FSettings, in the same order as Fields, so that rows read them
// without going back to the XML for every cell. FVisibleCount counts the visible fields and serves
// as the colspan of rows that span every column.
void TDatapacketProcessor::ReadFieldSettings()
{
    FSettings.clear();
    FSettings.reserve(size_t(Fields->Count()));
    FVisibleCount = 0;
    for (int32_t q = 0; q < Fields->Count(); ++q) {
        TFieldSettings settings;
        THtXMLNode* field = Fields->GetNode(q);
        settings.Field = field;
        settings.Name = field->GetAttribute(u"name");
        // For example, a field "price" gives the keys "price_CLASS" and "price_class". The row's
        // class for that cell is looked up under both spellings.
        settings.ClassKey = settings.Name + u"_CLASS";
        settings.LowerClassKey = AsciiLower(settings.ClassKey);
        settings.Type = field->GetAttribute(u"type");
        settings.Empty = field->GetAttribute(u"empty");
        settings.Width = field->GetAttribute(u"width");
        settings.Class = field->GetAttribute(u"class");
        settings.Align = field->GetAttribute(u"align");
        settings.Background = field->GetAttribute(u"background");
        settings.Format = field->GetAttribute(u"format");
        settings.TotalFormat = field->GetAttribute(u"total_format");
        settings.Style = field->GetAttribute(u"style");
        settings.Template = field->GetAttribute(u"template");
        settings.GroupTemplate = field->GetAttribute(u"group_template");
        settings.Visible = IsVisible(field);
        // Only the exact text "true" lets a field's values through without HTML encoding.
        settings.Html = field->GetAttribute(u"html") == u"true";
        settings.HasEmpty = field->HasAttribute(u"empty");
        settings.HasWidth = field->HasAttribute(u"width");
        settings.HasAlign = field->HasAttribute(u"align");
        settings.HasStyle = field->HasAttribute(u"style");
        // A rowspan of "*" marks the field for merging equal values down the column in ProcessRow.
        settings.Merge = field->GetAttribute(u"rowspan") == u"*";
        settings.TotalKind = HasTotalKind(field);
        // The presence of a template-cell child decides whether RenderCell builds the td itself or
        // renders the field's own cell template.
        settings.HasTemplateCell = field->NodebyName(u"template-cell") != nullptr;
        settings.AttributeName = IsAttributeName(settings.Name);
        FVisibleCount += settings.Visible ? 1 : 0;
        FSettings.push_back(std::move(settings));
    }
}

// Returns the td cells of one data row, and replaces rowattr with the attribute text for the row's
// tr. RowSpans carries state from row to row: for each field, how many rows below are still
// covered by a merged cell above.
UString TDatapacketProcessor::ProcessRow(THtNode* Row, UString& rowattr, UStringView detail)
{
    THtReportDocument* report = Report();
    bool designer = report && report->DesignerMode;
    // The cache is rebuilt whenever its size differs from the number of fields, which includes the
    // first row of a packet.
    if (FSettings.size() != size_t(Fields->Count()))
        ReadFieldSettings();
    int32_t fieldCount = Fields->Count();
    if (RowSpans.size() < size_t(fieldCount))
        RowSpans.resize(size_t(fieldCount), 0);
    // A field's attribute as written, or evaluated when it is an expression.
    auto eval = [&](const UString& text) { return !text.empty() && text.front() == u'=' ? EvalAttr(text, Row) : text; };

    // 1. The row's class and number.
    rowattr.clear();
    rowattr.reserve(256);
    UString rowClass = Row->GetAttribute(u"class");
    // The row's own class is extended by its ROW_CLASS value, with both spellings passed to
    // RowValue.
    if (const UString& extra = RowValue(Row, u"ROW_CLASS", u"row_class"); !extra.empty())
        rowClass = UString(TrimBlanks(rowClass + u" " + extra));
    const UString& number = RowValue(Row, u"ROW", u"row");
    // The row number adds parity: "3" gives " odd" and "4" gives " even". A number that is not an
    // integer adds no parity class and no row attribute.
    if (int32_t n = 0; ReadInteger(number, n)) {
        rowClass += n % 2 != 0 ? u" odd" : u" even";
        AppendAttributeText(rowattr, u"row", number);
    }
    // Trimming drops the leading blank when the row had no class of its own, so "" + " odd"
    // becomes "odd".
    rowClass = UString(TrimBlanks(rowClass));

    // 2. Short values ride along on the tr.
    FRowValues.resize(size_t(fieldCount));
    // Every field's raw value is kept, hidden fields included. Merging compares these raw values,
    // not the formatted ones.
    for (int32_t q = 0; q < fieldCount; ++q)
        FRowValues[size_t(q)] = FieldValue(Row, q);
    if (!Minimize) {
        for (int32_t q = 0; q < fieldCount; ++q) {
            const UString& value = FRowValues[size_t(q)];
            // Only non-empty values shorter than 50 characters, under field names fit for
            // attributes, are copied. For example, region "North" gives region="North", while a
            // value of 50 characters or more is left off.
            if (!value.empty() && value.size() < kMaxRowAttributeValue && FSettings[size_t(q)].AttributeName)
                AppendAttributeText(rowattr, FSettings[size_t(q)].Name, value);
        }
    }
    if (!rowClass.empty())
        AppendAttributeText(rowattr, u"class", rowClass);
    rowattr = UString(TrimBlanks(rowattr));

    bool totalsRow = IsTotalsRow(Row);
    // A row whose "_colspan" is "*" gets a single cell spanning FVisibleCount columns. The loop
    // ends after that first visible, uncovered cell.
    bool spanAll = Row->GetAttribute(u"_colspan") == u"*";
    // Whether the row names classes for its cells (attributes "<field>_CLASS").
    bool cellClasses = false;
    // The flag is set by any attribute longer than six characters ending in "_class", ignoring
    // case. "price_CLASS" counts, a bare "_class" does not, and without such an attribute the
    // per-field lookup is skipped.
    if (const THtAttributes* attributes = Row->Attributes())
        for (const THtAttribute& attribute : attributes->List)
            cellClasses |= attribute.Name.size() > 6 && AsciiLower(attribute.Name.View().substr(attribute.Name.size() - 6)) == u"_class";

    UString cells;
    for (int32_t q = 0; q < fieldCount; ++q) {
        // The cell is covered by a merged cell above. Counting down here means no td is written,
        // and the counter is back at zero once the merged run has passed.
        if (RowSpans[size_t(q)] > 0) {
            --RowSpans[size_t(q)];
            continue;
        }
        const TFieldSettings& field = FSettings[size_t(q)];
        if (!field.Visible)
            continue;
        // This is set for the expression evaluations of this cell and cleared again after the
        // loop.
        CurrentField = field.Field;
        const UString& raw = FRowValues[size_t(q)];

        // The value, or what stands for an empty one.
        UString value = field.Html ? raw : EncodeHtmlText(raw);
        bool replaced = false;
        // An "empty" text replaces a value that is blank or "0" after trimming, in every row
        // except totals rows. For example, " 0 " with empty="-" becomes "-". The replacement is
        // evaluated when it starts with "=", and a replaced value is never formatted afterwards.
        if (field.HasEmpty && !totalsRow && (IsBlank(value) || TrimBlanks(value) == u"0")) {
            value = eval(field.Empty);
            replaced = true;
        }

        // The cell's attributes.
        UString attributes;
        attributes.reserve(96);
        AppendAttributeText(attributes, u"field", field.Name);
        // Widths are written on data cells only when there is no header to carry them, and only on
        // the first row (RowNum 0) or when IsMaster() holds.
        if (NoHeader && field.HasWidth && (RowNum == 0 || IsMaster()))
            AppendAttributeText(attributes, u"width", field.Width);
        UString cellClass = UString(TrimBlanks(eval(field.Class)));
        // The row's "<field>_CLASS" value is added to the field's own class. Fields without a name
        // take no row class.
        if (const UString& extra = cellClasses ? RowValue(Row, field.ClassKey, field.LowerClassKey) : UString();
            !extra.empty() && !field.Name.empty())
            cellClass = UString(TrimBlanks(cellClass + u" " + extra));
        // The type becomes a class too. For example, "float" picks up the default style's
        // right-alignment rule.
        if (!field.Type.empty() && !Minimize)
            cellClass = UString(TrimBlanks(cellClass + u" " + field.Type));
        if (!cellClass.empty())
            AppendAttributeText(attributes, u"class", cellClass);
        if (field.HasAlign)
            AppendAttributeText(attributes, u"align", eval(field.Align));
        // bgcolor is written only when the evaluated background is non-empty.
        if (UString background = eval(field.Background); !background.empty())
            AppendAttributeText(attributes, u"bgcolor", background);

        // The format.
        const UString* format = totalsRow && !field.TotalFormat.empty() ? &field.TotalFormat : nullptr;
        // Totals rows use total_format when it is set. Otherwise a row falls back to the ordinary
        // format, unless its value was replaced by the "empty" text.
        if (!format && !replaced)
            format = &field.Format;
        // In totals rows only fields with a total kind are formatted, so a text column's totals
        // cell keeps its text. In designer mode nothing is formatted.
        if (format && !format->empty() && (!totalsRow || field.TotalKind) && !designer)
            value = FormatCellValue(value, field.Type, eval(*format));

        // Equal values in the rows below merge into this cell, within the
        // group and above the totals.
        if (RowSpans[size_t(q)] == 0 && field.Merge && !totalsRow) {
            // The run starts with this row and grows while the rows below have the same raw value.
            // It ends at a totals row, a group_totals row, or a row in another group.
            int32_t run = 1;
            // The group key is computed only when there are grouping columns. Otherwise every row
            // counts as being in the same group.
            UString key = LGroupCols.empty() ? UString() : GroupKey(Row);
            for (int32_t j = RowNum + 1; j < Rows->Count(); ++j) {
                const THtNode* next = Rows->ChildNodes(j);
                if (IsTotalsRow(next) || next->GetAttribute(u"type") == u"group_totals"
                    || (!LGroupCols.empty() && GroupKey(next) != key) || FieldValue(next, q) != raw)
                    break;
                ++run;
            }
            // For example, the values A, A, A, B give a run of 3. This cell gets rowspan="3", and
            // RowSpans is set to 2 so the next two rows write no cell for this field.
            if (run > 1) {
                RowSpans[size_t(q)] = run - 1;
                AppendAttributeText(attributes, u"rowspan", FromASCII(std::to_string(run)));
            }
        }

        if (designer) {
            // In the designer, the value of a non-total row is wrapped in an xtemplate
            // placeholder, "{{…}}", rather than written as data.
            if (Row->GetAttribute(u"type") == u"total")
                cells.append(u"<td").append(attributes).append(u">").append(value).append(u"</td>");
            else
                cells.append(u"<td").append(attributes).append(u"><xtemplate>{{").append(value).append(u"}}</xtemplate></td>");
        } else if (totalsRow) {
            // Totals cells skip the field's style, template and colspan and are written as a plain
            // td.
            cells.append(u"<td").append(attributes).append(u">").append(value).append(u"</td>");
        } else {
            if (field.HasStyle)
                AppendAttributeText(attributes, u"style", TrimBlanks(eval(field.Style)));
            if (spanAll)
                AppendAttributeText(attributes, u"colspan", FromASCII(std::to_string(FVisibleCount)));
            // Data cells go through RenderCell, which applies the field's evaluated template and
            // its template-cell, if any.
            cells += RenderCell(q, eval(field.Template), attributes, detail, Row, value);
        }
        if (spanAll)
            break;
    }
    // Clearing this keeps later evaluations outside the row from seeing the last field of the row.
    CurrentField = nullptr;
    return cells;
}

// Builds the header row of a group: one cell for each visible field that starts a stretch,
// spanning the fields up to the next grouping column. GroupData is made once and reused; it holds
// the current group's values of the grouping columns, overwritten for each group row. RenderCell
// reads FSettings, so the field settings must be current.
UString TDatapacketProcessor::BuildGroupRow(THtNode* Row)
{
    if (!GroupData)
        GroupData = std::make_unique<THtXMLNode>(u"<R/>");
    for (const UString& column : LGroupCols)
        GroupData->SetAttribute(column, RowValue(Row, column));
    auto isGroupColumn = [this](UStringView Name) {
        for (const UString& column : LGroupCols)
            if (column == Name)
                return true;
        return false;
    };

    UString cells;
    int32_t fieldCount = Fields->Count();
    int32_t a = 0;
    // The loop advances a from one cell's start to the next, so fields inside a span produce no
    // cell of their own.
    while (a < fieldCount) {
        THtXMLNode* field = Fields->GetNode(a);
        if (!IsVisible(field)) {
            ++a;
            continue;
        }
        CurrentField = field;
        // The cell spans the fields up to the next grouping column.
        int32_t i = a + 1;
        // Only visible fields add to the span. For example, with the fields region (grouping),
        // city, sales (hidden) and amount, region's cell gets colspan 3, and without a later
        // grouping column the span runs to the last field.
        int32_t span = 1;
        while (i < fieldCount && !isGroupColumn(Fields->ChildNodes(i)->GetAttribute(u"name"))) {
            span += IsVisible(Fields->ChildNodes(i)) ? 1 : 0;
            ++i;
        }
        UString raw = FieldValue(Row, a);
        UString value = field->GetAttribute(u"html") == u"true" ? raw : EncodeHtmlText(raw);
        UString attributes;
        if (field->HasAttribute(u"align"))
            AppendAttributeText(attributes, u"align", EvalAttr(field->GetAttribute(u"align"), Row));
        if (span > 1)
            AppendAttributeText(attributes, u"colspan", FromASCII(std::to_string(span)));
        const UString& groupTemplate = field->GetAttribute(u"group_template");
        // A group_template takes precedence over the field's ordinary template. Either one is
        // evaluated against the row.
        UString pattern = EvalAttr(groupTemplate.empty() ? field->GetAttribute(u"template") : groupTemplate, Row);
        cells += RenderCell(a, pattern, attributes, {}, Row, value);
        a = i;
    }
    CurrentField = nullptr;
    // The cells are made into the row through ParseRowTemplate, with class="group" as the row's
    // attribute text.
    return ParseRowTemplate(cells, Row, {}, u"class=\"group\"", {}, true, false);
}

THtTemplate& TDatapacketProcessor::CellTemplate(int32_t FieldIndex)
{
    // The cache grows with the field list, and each slot is filled on the first request for that
    // field.
    if (FCellTemplates.size() < size_t(Fields->Count()))
        FCellTemplates.resize(size_t(Fields->Count()));
    std::unique_ptr<THtTemplate>& slot = FCellTemplates[size_t(FieldIndex)];
    if (!slot) {
        // The cell template is built from the field's template-cell child. It is given
        // "{{{value}}}" as its body and a td carrying "{{{attributes}}}" as its wrapper, then
        // prepared with the report's settings and every report variable.
        slot = NodetoTemplate(Fields->GetNode(FieldIndex)->NodebyName(u"template-cell"), u"{{{value}}}",
            u"<td {{{attributes}}}>", u"</td>");
        if (THtReportDocument* report = Report())
            report->PrepareTemplate(*slot, true);
    }
    return *slot;
}

UString TDatapacketProcessor::RenderCell(int32_t FieldIndex, UStringView Pattern, UStringView Attributes,
    UStringView Detail, THtNode* Row, UStringView Value)
{
    const TFieldSettings& field = FSettings[size_t(FieldIndex)];
    // An empty pattern leaves the value as it is. Otherwise "#" and "@name@" markers are filled
    // from the value and the row.
    UString text = Pattern.empty() ? UString(Value) : FillPattern(Pattern, Row, field.Name, Value);

    UString cell;
    if (!field.HasTemplateCell) {
        // What the default cell template writes, without a template.
        cell.reserve(text.size() + Attributes.size() + 10);
        // This produces the same text the default cell template would, without rendering a
        // template.
        cell.append(u"<td").append(Attributes).append(u">").append(text).append(u"</td>");
    } else {
        THtTemplate& T = CellTemplate(FieldIndex);
        // detail, value and attributes are set on the row itself, so the template reaches them
        // through "." or "row". The row's own attributes of those names are restored when saved
        // goes out of scope.
        TCellAttributes saved(Row);
        saved.Set(u"detail", Detail);
        saved.Set(u"value", text);
        saved.Set(u"attributes", TrimBlanks(Attributes));
        T.SetVariable(u".", Row);
        T.SetVariable(u"row", Row);
        // The list position gives the template the row's place among all rows, or a count of 0
        // when there are no rows.
        T.SetListPosition(RowNum, Rows ? Rows->Count() : 0);
        cell = T.Render();
    }
    // Any cell whose output contains "<detail" is rendered again as a detail-cell document. Other
    // cells are returned unchanged.
    if (cell.find(u"<detail") != UString::npos)
        return RenderDetailCell(cell);
    return cell;
}

UString TDatapacketProcessor::RenderDetailCell(UStringView Html)
{
    // The detail cell is rendered as a separate document, made from this report and adapter.
    auto document = TDetailCellDocument::Create(Report(), Adapter);
    return document->RenderHTML(UString(Html));
}

} // namespace qb
