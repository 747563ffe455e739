// TDatapacketProcessor: loading the rows of a packet, from its markup or
// through the report's data adapter, and preparing them: filter, script,
// calculated fields, order, row limit and totals.

#include <string>

#include "core/format_float.h"
#include "core/number_functions.h"
#include "markup/name_table.h"
#include "markup/node_list.h"
#include "markup/xml_node.h"
#include "markup/xpath.h"
#include "templates/data_adapter.h"
#include "templates/datapacket_processor.h"
#include "templates/report_text.h"
#include "templates/report_document.h"
#include "templates/script_expression.h"
#include "templates/script_runner.h"
#include "templates/template_errors.h"
#include "templates/total_list.h"
#include "templates/xml_adapter.h"

namespace qb {

namespace {

// Keeps the rows for which Keep is true, in order, and frees the others.
template<typename TKeep>
void KeepRows(THtXMLNode& Rows, TKeep Keep)
{
    // All rows are taken out, judged in order and put back at the front, so Keep sees each row and
    // its original index once.
    if (Rows.Count() == 0)
        return;
    std::vector<TObject*> rows = Rows.Nodes()->TakeItems();
    std::vector<TObject*> kept;
    kept.reserve(rows.size());
    try {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (Keep(static_cast<THtNode*>(rows[i]), i))
                kept.push_back(rows[i]);
            else
                delete rows[i];
            // A decided slot is cleared, so on an exception only the row being judged and the rows
            // after it are put back, after the kept rows and in their order.
            rows[i] = nullptr;
        }
    } catch (...) {
        // What was not decided yet stays.
        for (TObject* row : rows)
            if (row)
                kept.push_back(row);
        Rows.Nodes()->InsertItems(0, kept);
        throw;
    }
    Rows.Nodes()->InsertItems(0, kept);
}

// Matches the field's name attribute exactly, case included; the first match wins.
THtXMLNode* FieldNamed(THtXMLNode& Fields, UStringView Name)
{
    for (int32_t i = 0; i < Fields.Count(); ++i) {
        THtXMLNode* field = Fields.GetNode(i);
        if (field->GetAttribute(u"name") == Name)
            return field;
    }
    return nullptr;
}

} // namespace

void TDatapacketProcessor::LoadData()
{
    // Rows start again from the inline "rowdata" node on each load, and any earlier query's packet
    // is dropped.
    FOwnedRows.reset();
    Rows = Packet->NodebyName(u"rowdata");
    // A detail packet is loaded for every master row: it works on a copy of
    // its inline rows, so that the totals of one master row do not stay in
    // them for the next.
    if (Master && Rows) {
        FOwnedRows = Rows->Clone();
        Rows = FOwnedRows.get();
    }
    // Only a packet with neither inline rows nor an adapter fails; one with inline rows and no
    // adapter simply skips the query.
    if (!Rows && !Adapter)
        throw EHtReportException(u"No SQL adapter available");
    // Text between inline rows is no row.
    if (Rows)
        KeepRows(*Rows, [](THtNode* row, size_t) { return !row->Tag().empty(); });

    const THtXMLNode* sql = Meta->NodebyName(u"sql");
    // A query replaces the inline rows only when the adapter returns a packet.
    if (sql && Adapter)
        QueryRows(*sql);

    // The filter and order attributes apply to inline rows as well as to queried ones.
    UString filter = Meta->XPathValue(u"sql/@filter");
    if (!filter.empty() && Rows)
        FilterRows(filter);
    if (const THtXMLNode* script = Meta->NodebyName(u"script"))
        RunPacketScript(*script);

    THtReportDocument* report = Report();
    bool designer = report && report->DesignerMode;
    // In designer mode, calculated fields, the transform and totals are skipped, so the rows stay
    // as loaded.
    if (!designer) {
        CalcFields();
        ApplyTransform();
    }
    UString order = Meta->XPathValue(u"sql/@order");
    if (!order.empty() && Rows)
        SortRows(order);
    // The field descriptions must exist before LimitRows, which reads FieldDesc for the names of
    // summed fields.
    BuildFieldDescs();
    UString maxCount = Meta->XPathValue(u"sql/@maxcount");
    if (!maxCount.empty() && Rows) {
        int32_t n = 0;
        // A maxcount that is not an integer stops the load with EConvertError; a negative one
        // keeps no rows except totals rows.
        if (!ReadInteger(maxCount, n))
            throw EConvertError(u"'" + maxCount + u"' is not a valid integer value");
        LimitRows(n);
    }
    if (!designer)
        ProcessTotals();
}

void TDatapacketProcessor::QueryRows(const THtXMLNode& SQL)
{
    UString statement = UString(TrimBlanks(SQL.GetValue()));
    if (statement.empty())
        return;
    THtReportDocument* report = Report();
    THtXMLNode* context = report ? report->ReportContext() : nullptr;
    THtNode* masterRow = Master ? Master->CurrentRow : nullptr;
    // In a detail packet, a value comes from the master row's upper-cased attribute, with the
    // report context as fallback. Otherwise it comes from the report's OnGetParam handler (empty
    // when the handler returns false). Failing both, it comes from the context node's attribute or
    // its upper-case form.
    auto valueOf = [&](UStringView Name) -> UString {
        if (Master) {
            UString value = RowValue(masterRow, AsciiUpper(Name));
            return value.empty() && context ? context->GetAttribute(Name) : value;
        }
        if (report && report->OnGetParam) {
            UString value;
            return report->OnGetParam(*report, Name, value) ? value : UString();
        }
        return ParameterValue(context, Name);
    };
    CountStep();
    std::unique_ptr<THtXMLNode> result
        = QueryAdapter(*Adapter, statement, masterRow, valueOf, report ? report->RowLimit : 0);
    TakeAdapterPacket(std::move(result));
}

void TDatapacketProcessor::TakeAdapterPacket(std::unique_ptr<THtXMLNode> Result)
{
    if (!Result)
        return;
    // ROWDATA is looked for as the result itself, then as a direct child, then anywhere below.
    THtXMLNode* rows = Result->Tag() == u"ROWDATA" ? Result.get() : Result->NodebyName(u"ROWDATA");
    if (!rows)
        rows = static_cast<THtXMLNode*>(Result->FindNode(u"ROWDATA"));
    // Rows found inside the result are detached so FOwnedRows can own them while the rest of the
    // result is still read for metadata; with no ROWDATA, an empty one takes its place.
    if (rows == Result.get()) {
        FOwnedRows = std::move(Result);
    } else if (rows) {
        rows->Parent()->ExtractChild(rows);
        FOwnedRows.reset(rows);
    } else {
        FOwnedRows = std::make_unique<THtXMLNode>(u"<ROWDATA/>");
    }
    Rows = FOwnedRows.get();
    // When the result was itself ROWDATA, it has moved into FOwnedRows and Result is empty, so
    // there is no metadata to read.
    if (!Result)
        return;
    // The columns give their types to the fields that have none.
    const THtXMLNode* columns = Result->NodebyName(u"METADATA/FIELDS");
    if (!columns)
        return;
    for (int32_t i = 0; i < columns->Count(); ++i) {
        const THtXMLNode* column = columns->GetNode(i);
        THtXMLNode* field = FieldNamed(*Fields, column->GetAttribute(u"name"));
        if (!field)
            continue;
        // A field's own type wins; a column's type only fills in a missing one.
        if (field->GetAttribute(u"type").empty() && !column->GetAttribute(u"type").empty())
            field->SetAttribute(u"type", column->GetAttribute(u"type"));
        // Float fields default to right alignment and a grouped format with up to two decimals,
        // unless the field sets its own.
        if (field->GetAttribute(u"type") == u"float") {
            if (!field->HasAttribute(u"align"))
                field->SetAttribute(u"align", u"right");
            if (!field->HasAttribute(u"format"))
                field->SetAttribute(u"format", u"#,0.##;-#,0.##");
        }
    }
}

void TDatapacketProcessor::FilterRows(UStringView Filter)
{
    auto lookup = [this](UStringView Name, TScriptValue& Value) { return GetScriptVar(Name, Value); };
    // Each row becomes the current row for GetScriptVar while the filter is evaluated; RowNum is
    // its index before filtering, and a false result frees the row.
    KeepRows(*Rows, [&](THtNode* row, size_t index) {
        CountStep();
        fScriptVarsNode = row;
        CurrentRow = row;
        RowNum = int32_t(index);
        return EvaluateExpression(Filter, lookup).AsBoolean();
    });
    fScriptVarsNode = nullptr;
    CurrentRow = nullptr;
}

void TDatapacketProcessor::RunPacketScript(const THtXMLNode& Script)
{
    THtReportDocument* report = Report();
    // The script runs under a name like "Report.Sales", or "Report.datapacket" for an unnamed
    // packet, with packet objects resolved through PacketObject.
    UString program = (report ? report->Name() : UString()) + u"."
        + (Packet->GetAttribute(u"name").empty() ? UString(u"datapacket") : Packet->GetAttribute(u"name"));
    RunReportScript(program, Script.GetValue(), [this](UStringView Name) { return PacketObject(Name); });
}

void TDatapacketProcessor::CalcFields()
{
    if (!Rows)
        return;
    auto lookup = [this](UStringView Name, TScriptValue& Value) { return GetScriptVar(Name, Value); };
    for (int32_t q = 0; q < Fields->Count(); ++q) {
        THtXMLNode* field = Fields->GetNode(q);
        UStringView expression = field->GetAttribute(u"value");
        const UString& name = field->GetAttribute(u"name");
        // Only fields with both a name and a value expression are calculated; a leading "=" is
        // optional.
        if (expression.empty() || name.empty())
            continue;
        if (expression.front() == u'=')
            expression.remove_prefix(1);
        CurrentField = field;
        // Fields are calculated one after another over all rows, each result stored on the row as
        // an attribute under the field's name.
        for (int32_t i = 0; i < Rows->Count(); ++i) {
            CountStep();
            THtNode* row = Rows->ChildNodes(i);
            fScriptVarsNode = row;
            CurrentRow = row;
            RowNum = i;
            UString value;
            try {
                value = EvaluateExpression(expression, lookup).AsText();
            } catch (const EHtException& error) {
                // An expression that fails writes its error message into the cell instead of
                // stopping the packet.
                value = error.Message();
            }
            row->SetAttribute(name, value);
        }
    }
    fScriptVarsNode = nullptr;
    CurrentRow = nullptr;
    CurrentField = nullptr;
}

void TDatapacketProcessor::SortRows(UStringView Order)
{
    // The first key's field decides how values compare.
    UStringView first = TrimBlanks(Order.substr(0, Order.find(u',')));
    // A leading "^" marks a descending key; it is stripped from the first key before looking up
    // its field.
    while (!first.empty() && first.front() == u'^')
        first.remove_prefix(1);
    // Values compare as text ignoring case unless the first key names a field of type float
    // (numbers) or date/datetime (dates).
    THtSortCompareType compare = scCaseInsensitive;
    if (const THtXMLNode* field = FieldNamed(*Fields, first)) {
        const UString& type = field->GetAttribute(u"type");
        if (type == u"float")
            compare = scFloat;
        else if (type == u"date" || type == u"datetime")
            compare = scDate;
    }
    // Keys name the rows' attributes as the rows have them: inline rows
    // have their names in lower case.
    UString keys;
    const THtNode* sample = Rows->Count() > 0 ? Rows->ChildNodes(0) : nullptr;
    while (!Order.empty()) {
        size_t comma = Order.find(u',');
        UStringView key = TrimBlanks(Order.substr(0, comma));
        bool descending = !key.empty() && key.front() == u'^';
        if (descending)
            key.remove_prefix(1);
        UString name(key);
        // Only the first row is sampled: a key "Amount" becomes "amount" when that row has only
        // the lower-case attribute, so "Amount,^Date" may become "amount,^date".
        if (sample && !sample->HasAttribute(name) && sample->HasAttribute(AsciiLower(name)))
            name = AsciiLower(name);
        if (!keys.empty())
            keys += u',';
        keys.append(descending ? u"^" : u"").append(name);
        Order = comma == UStringView::npos ? UStringView() : Order.substr(comma + 1);
    }
    // Sorting counts one step per row.
    CountStep(Rows->Count());
    Rows->Nodes()->SortbyAttr(keys, compare, true);
}

void TDatapacketProcessor::BuildFieldDescs()
{
    FieldDesc.clear();
    FieldDesc.reserve(size_t(Fields->Count()));
    for (int32_t q = 0; q < Fields->Count(); ++q) {
        const THtXMLNode* field = Fields->GetNode(q);
        TDatapacketFieldDesc desc;
        desc.Name = field->GetAttribute(u"name");
        desc.LowerName = AsciiLower(desc.Name);
        desc.Path = field->GetAttribute(u"path");
        // HasPrecision records whether the attribute exists; a missing or unreadable precision
        // leaves Precision at 0.
        desc.HasPrecision = field->HasAttribute(u"precision");
        if (!ReadInteger(field->GetAttribute(u"precision"), desc.Precision))
            desc.Precision = 0;
        FieldDesc.push_back(std::move(desc));
    }
}

void TDatapacketProcessor::LimitRows(int32_t n)
{
    int32_t count = Rows->Count();
    // A negative limit counts as 0; with no more rows than the limit, nothing changes and no extra
    // row is added.
    if (n < 0)
        n = 0;
    if (count <= n)
        return;
    std::vector<int32_t> summed;
    for (int32_t q = 0; q < Fields->Count() && size_t(q) < FieldDesc.size(); ++q)
        if (Fields->ChildNodes(q)->GetAttribute(u"total") == u"sum")
            summed.push_back(q);
    std::vector<double> sums(summed.size(), 0.0);
    // Rows go from the last one backwards; totals rows stay.
    std::vector<bool> removed(size_t(count), false);
    int32_t remaining = count;
    int32_t removedCount = 0;
    // Removal runs from the last row backwards and skips rows of type "total", so those stay even
    // when more than n rows remain; each removed row adds its "sum" fields to sums.
    for (int32_t j = count - 1; j >= 0 && remaining > n; --j) {
        THtNode* row = Rows->ChildNodes(j);
        if (row->GetAttribute(u"type") == u"total")
            continue;
        for (size_t s = 0; s < summed.size(); ++s)
            sums[s] += StrToFloatStrict(TrimBlanks(FieldValue(row, summed[s])));
        removed[size_t(j)] = true;
        --remaining;
        ++removedCount;
    }
    KeepRows(*Rows, [&](THtNode*, size_t index) { return !removed[index]; });

    // A closing "R" row carries the sums of the removed rows and, in the first field, their count:
    // 10 rows with limit 7 remove rows 9, 8 and 7 and show "...(3)".
    auto* more = new THtXMLNode();
    Rows->AddNode(more);
    more->SetTag(u"R");
    for (size_t s = 0; s < summed.size(); ++s)
        if (!FieldDesc[size_t(summed[s])].Name.empty())
            more->SetAttribute(FieldDesc[size_t(summed[s])].Name, FormatFloat(u"", sums[s]));
    // When the first field is itself summed, the count label replaces its sum.
    if (!FieldDesc.empty() && !FieldDesc[0].Name.empty())
        more->SetAttribute(FieldDesc[0].Name, u"...(" + FromASCII(std::to_string(removedCount)) + u")");
}

} // namespace qb
