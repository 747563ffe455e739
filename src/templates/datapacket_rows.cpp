// TDatapacketProcessor: the cells of data rows and group header rows.

#include <string>

#include "core/text_functions.h"
#include "markup/html_escape.h"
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
    return Field->GetAttribute(u"visible") != u"false";
}

// A name that can stand as an attribute of a tr.
bool IsAttributeName(UStringView Name)
{
    if (Name.empty())
        return false;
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
    int32_t index = attributes->Indexof(Name);
    if (index < 0) {
        for (int32_t i = 0; i < attributes->Count() && index < 0; ++i)
            if (UpperASCIIText(attributes->GetName(i)) == Name)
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
        if (c == u'#') {
            out += Value;
            continue;
        }
        if (c == u'@') {
            size_t end = Pattern.find(u'@', i + 1);
            UStringView name = end == UStringView::npos ? UStringView() : Pattern.substr(i + 1, end - i - 1);
            if (!name.empty() && name.find_first_of(u" \t\r\n\"'<>") == UStringView::npos) {
                UString value;
                if (PatternAttribute(Row, name, value)) {
                    AppendHtmlAttribute(out, value);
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
        for (auto& [name, had, value] : FSaved) {
            if (had)
                FRow->SetAttribute(name, value);
            else
                FRow->RemoveAttribute(name);
        }
    }
    TCellAttributes(const TCellAttributes&) = delete;
    TCellAttributes& operator=(const TCellAttributes&) = delete;

    void Set(UStringView Name, UStringView Value)
    {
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

UString TDatapacketProcessor::ProcessRow(THtNode* Row, UString& rowattr, UStringView detail)
{
    THtReportDocument* report = Report();
    bool designer = report && report->DesignerMode;
    int32_t fieldCount = Fields->Count();
    if (RowSpans.size() < size_t(fieldCount))
        RowSpans.resize(size_t(fieldCount), 0);

    // 1. The row's class and number.
    rowattr.clear();
    UString rowClass = Row->GetAttribute(u"class");
    if (const UString& extra = RowValue(Row, u"ROW_CLASS"); !extra.empty())
        rowClass = UString(TrimBlanks(rowClass + u" " + extra));
    const UString& number = RowValue(Row, u"ROW");
    if (int32_t n = 0; ReadInteger(number, n)) {
        rowClass += n % 2 != 0 ? u" odd" : u" even";
        AppendAttributeText(rowattr, u"row", number);
    }
    rowClass = UString(TrimBlanks(rowClass));

    // 2. Short values ride along on the tr.
    std::vector<UString> values(static_cast<size_t>(fieldCount));
    for (int32_t q = 0; q < fieldCount; ++q)
        values[size_t(q)] = FieldValue(Row, q);
    if (!Minimize) {
        for (int32_t q = 0; q < fieldCount && size_t(q) < FieldDesc.size(); ++q) {
            const UString& value = values[size_t(q)];
            if (!value.empty() && value.size() < kMaxRowAttributeValue && IsAttributeName(FieldDesc[size_t(q)].Name))
                AppendAttributeText(rowattr, FieldDesc[size_t(q)].Name, value);
        }
    }
    if (!rowClass.empty())
        AppendAttributeText(rowattr, u"class", rowClass);
    rowattr = UString(TrimBlanks(rowattr));

    bool totalsRow = IsTotalsRow(Row);
    bool spanAll = Row->GetAttribute(u"_colspan") == u"*";
    int32_t visibleCount = 0;
    for (int32_t q = 0; q < fieldCount; ++q)
        visibleCount += IsVisible(Fields->ChildNodes(q)) ? 1 : 0;

    UString cells;
    for (int32_t q = 0; q < fieldCount; ++q) {
        if (RowSpans[size_t(q)] > 0) {
            --RowSpans[size_t(q)];
            continue;
        }
        THtXMLNode* field = Fields->GetNode(q);
        if (!IsVisible(field))
            continue;
        CurrentField = field;
        const UString& raw = values[size_t(q)];
        const UString& name = field->GetAttribute(u"name");
        const UString& type = field->GetAttribute(u"type");

        // The value, or what stands for an empty one.
        UString value = field->GetAttribute(u"html") == u"true" ? raw : EncodeHtmlText(raw);
        bool replaced = false;
        if ((IsBlank(value) || TrimBlanks(value) == u"0") && field->HasAttribute(u"empty") && !totalsRow) {
            value = EvalAttr(field->GetAttribute(u"empty"), Row);
            replaced = true;
        }

        // The cell's attributes.
        UString attributes;
        AppendAttributeText(attributes, u"field", name);
        if (NoHeader && field->HasAttribute(u"width") && (RowNum == 0 || IsMaster()))
            AppendAttributeText(attributes, u"width", field->GetAttribute(u"width"));
        UString cellClass = UString(TrimBlanks(EvalAttr(field->GetAttribute(u"class"), Row)));
        if (const UString& extra = RowValue(Row, name + u"_CLASS"); !extra.empty() && !name.empty())
            cellClass = UString(TrimBlanks(cellClass + u" " + extra));
        if (!type.empty() && !Minimize)
            cellClass = UString(TrimBlanks(cellClass + u" " + type));
        if (!cellClass.empty())
            AppendAttributeText(attributes, u"class", cellClass);
        if (field->HasAttribute(u"align"))
            AppendAttributeText(attributes, u"align", EvalAttr(field->GetAttribute(u"align"), Row));
        if (UString background = EvalAttr(field->GetAttribute(u"background"), Row); !background.empty())
            AppendAttributeText(attributes, u"bgcolor", background);

        // The format.
        UString format = totalsRow ? field->GetAttribute(u"total_format") : UString();
        if (format.empty() && !replaced)
            format = field->GetAttribute(u"format");
        if (!format.empty() && (!totalsRow || HasTotalKind(field)) && !designer)
            value = FormatCellValue(value, type, EvalAttr(format, Row));

        // Equal values in the rows below merge into this cell, within the
        // group and above the totals.
        if (RowSpans[size_t(q)] == 0 && field->GetAttribute(u"rowspan") == u"*" && !totalsRow) {
            int32_t run = 1;
            UString key = LGroupCols.empty() ? UString() : GroupKey(Row);
            for (int32_t j = RowNum + 1; j < Rows->Count(); ++j) {
                const THtNode* next = Rows->ChildNodes(j);
                if (IsTotalsRow(next) || next->GetAttribute(u"type") == u"group_totals"
                    || (!LGroupCols.empty() && GroupKey(next) != key) || FieldValue(next, q) != raw)
                    break;
                ++run;
            }
            if (run > 1) {
                RowSpans[size_t(q)] = run - 1;
                AppendAttributeText(attributes, u"rowspan", FromASCII(std::to_string(run)));
            }
        }

        if (designer) {
            if (Row->GetAttribute(u"type") == u"total")
                cells.append(u"<td").append(attributes).append(u">").append(value).append(u"</td>");
            else
                cells.append(u"<td").append(attributes).append(u"><xtemplate>{{").append(value).append(u"}}</xtemplate></td>");
        } else if (totalsRow) {
            cells.append(u"<td").append(attributes).append(u">").append(value).append(u"</td>");
        } else {
            if (field->HasAttribute(u"style"))
                AppendAttributeText(attributes, u"style", TrimBlanks(EvalAttr(field->GetAttribute(u"style"), Row)));
            if (spanAll)
                AppendAttributeText(attributes, u"colspan", FromASCII(std::to_string(visibleCount)));
            cells += RenderCell(q, EvalAttr(field->GetAttribute(u"template"), Row), attributes, detail, Row, value);
        }
        if (spanAll)
            break;
    }
    CurrentField = nullptr;
    return cells;
}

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
    while (a < fieldCount) {
        THtXMLNode* field = Fields->GetNode(a);
        if (!IsVisible(field)) {
            ++a;
            continue;
        }
        CurrentField = field;
        // The cell spans the fields up to the next grouping column.
        int32_t i = a + 1;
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
        UString pattern = EvalAttr(groupTemplate.empty() ? field->GetAttribute(u"template") : groupTemplate, Row);
        cells += RenderCell(a, pattern, attributes, {}, Row, value);
        a = i;
    }
    CurrentField = nullptr;
    return ParseRowTemplate(cells, Row, {}, u"class=\"group\"", {}, true, false);
}

THtTemplate& TDatapacketProcessor::CellTemplate(int32_t FieldIndex)
{
    if (FCellTemplates.size() < size_t(Fields->Count()))
        FCellTemplates.resize(size_t(Fields->Count()));
    std::unique_ptr<THtTemplate>& slot = FCellTemplates[size_t(FieldIndex)];
    if (!slot) {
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
    THtXMLNode* field = Fields->GetNode(FieldIndex);
    const UString& fieldName = field->GetAttribute(u"name");
    UString text = Pattern.empty() ? UString(Value) : FillPattern(Pattern, Row, fieldName, Value);

    UString cell;
    if (!field->NodebyName(u"template-cell")) {
        // What the default cell template writes, without a template.
        cell.reserve(text.size() + Attributes.size() + 10);
        cell.append(u"<td").append(Attributes).append(u">").append(text).append(u"</td>");
    } else {
        THtTemplate& T = CellTemplate(FieldIndex);
        TCellAttributes saved(Row);
        saved.Set(u"detail", Detail);
        saved.Set(u"value", text);
        saved.Set(u"attributes", TrimBlanks(Attributes));
        T.SetVariable(u".", Row);
        T.SetVariable(u"row", Row);
        T.Context.IndexVar = RowNum;
        T.Context.IndexCount = Rows ? Rows->Count() : 0;
        cell = T.Render();
    }
    if (cell.find(u"<detail") != UString::npos)
        return RenderDetailCell(cell);
    return cell;
}

UString TDatapacketProcessor::RenderDetailCell(UStringView Html)
{
    auto document = TDetailCellDocument::Create(Report(), Adapter);
    return document->RenderHTML(UString(Html));
}

} // namespace qb
