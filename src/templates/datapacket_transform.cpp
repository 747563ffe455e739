// TDatapacketProcessor::ApplyTransform: a pivot of rows into columns.
//
// Rows that hold a column key in FIELD and a number in VALUE (or VALUE_),
//   <r region="North" field="1" value="10"/> <r region="North" field="2" value="4"/>
// become one row per combination of the packet's other fields, with a
// float column per key ("F1", "F2", …) holding the sum of its values and a
// column "FTOTAL" (class "total") holding the row's sum. Metadata
// transform="1-12" makes the columns of the keys 1 to 12, captioned with
// their numbers; transform="Jan,Feb,Mar" those of the keys named, captioned
// with the names. The field named "*" is the model of the generated fields
// (format, totals, template, …) and stands where they go; without it they
// follow the other fields.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/format_float.h"
#include "core/number_functions.h"
#include "markup/node_list.h"
#include "markup/xml_node.h"
#include "templates/datapacket_processor.h"
#include "templates/report_text.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

// More columns than a table can show; bounds what a range may ask for.
constexpr int32_t kMaxTransformColumns = 1000;

struct TPivotColumn {
    UString Key;     // the FIELD value that feeds the column
    UString Caption;
};

std::vector<TPivotColumn> PivotColumns(UStringView Transform)
{
    std::vector<TPivotColumn> columns;
    size_t dash = Transform.find(u'-');
    int32_t first = 0;
    int32_t last = 0;
    if (Transform.find(u',') == UStringView::npos && dash != UStringView::npos && dash > 0
        && ReadInteger(Transform.substr(0, dash), first) && ReadInteger(Transform.substr(dash + 1), last)) {
        if (last < first || int64_t(last) - first >= kMaxTransformColumns)
            throw EHtReportException(u"The packet transform '" + UString(Transform)
                + u"' asks for no columns or too many");
        for (int32_t k = first; k <= last; ++k)
            columns.push_back({FromASCII(std::to_string(k)), FromASCII(std::to_string(k))});
        return columns;
    }
    while (!Transform.empty()) {
        size_t comma = Transform.find(u',');
        UStringView name = TrimBlanks(Transform.substr(0, comma));
        if (!name.empty()) {
            if (columns.size() >= size_t(kMaxTransformColumns))
                throw EHtReportException(u"The packet transform names too many columns");
            columns.push_back({UString(name), UString(name)});
        }
        Transform = comma == UStringView::npos ? UStringView() : Transform.substr(comma + 1);
    }
    return columns;
}

} // namespace

void TDatapacketProcessor::ApplyTransform()
{
    UStringView transform = TrimBlanks(Meta->GetAttribute(u"transform"));
    if (transform.empty() || !Rows)
        return;
    std::vector<TPivotColumn> columns = PivotColumns(transform);
    if (columns.empty())
        return;
    std::unordered_map<UString, size_t> columnOf;
    for (size_t k = 0; k < columns.size(); ++k)
        columnOf.emplace(columns[k].Key, k);

    // The fields that tell the rows apart, and the model of the new ones.
    int32_t modelIndex = -1;
    std::vector<UString> keys;
    for (int32_t q = 0; q < Fields->Count(); ++q) {
        const UString& name = Fields->ChildNodes(q)->GetAttribute(u"name");
        if (name == u"*")
            modelIndex = q;
        else if (!name.empty())
            keys.push_back(name);
    }

    // One row per combination of the other fields, in order of appearance.
    struct TPivotRow {
        THtNode* First;
        std::vector<double> Sums;
    };
    std::vector<TPivotRow> pivot;
    std::unordered_map<UString, size_t> rowOf;
    for (int32_t i = 0; i < Rows->Count(); ++i) {
        CountStep();
        THtNode* row = Rows->ChildNodes(i);
        UString key;
        for (const UString& name : keys)
            key.append(u"|").append(RowValue(row, name));
        auto [at, added] = rowOf.emplace(key, pivot.size());
        if (added)
            pivot.push_back({row, std::vector<double>(columns.size(), 0.0)});
        auto column = columnOf.find(RowValue(row, u"FIELD"));
        if (column == columnOf.end())
            continue;
        const UString& value = RowValue(row, u"VALUE");
        pivot[at->second].Sums[column->second]
            += StrToFloatStrict(TrimBlanks(value.empty() ? RowValue(row, u"VALUE_") : value));
    }

    // The rows, rebuilt; the old ones are freed afterwards.
    std::vector<std::unique_ptr<THtNode>> old;
    for (TObject* row : Rows->Nodes()->TakeItems())
        old.emplace_back(static_cast<THtNode*>(row));
    for (const TPivotRow& source : pivot) {
        THtXMLNode* row = Rows->Add(u"R");
        for (const UString& name : keys)
            if (const UString& value = RowValue(source.First, name); !value.empty())
                row->SetAttribute(name, value);
        double total = 0;
        for (size_t k = 0; k < columns.size(); ++k) {
            row->SetAttribute(u"F" + FromASCII(std::to_string(k + 1)), FormatFloat(u"", source.Sums[k]));
            total += source.Sums[k];
        }
        row->SetAttribute(u"FTOTAL", FormatFloat(u"", total));
    }

    // The fields: the model's copies in its place, then the row total.
    std::unique_ptr<THtXMLNode> model = modelIndex >= 0 ? Fields->GetNode(modelIndex)->Clone()
                                                        : std::make_unique<THtXMLNode>(u"<field/>");
    int32_t at = modelIndex >= 0 ? modelIndex : Fields->Count();
    if (modelIndex >= 0)
        Fields->Delete(modelIndex);
    for (size_t k = 0; k <= columns.size(); ++k) {
        std::unique_ptr<THtXMLNode> field = model->Clone();
        bool total = k == columns.size();
        field->SetAttribute(u"name", total ? UString(u"FTOTAL") : u"F" + FromASCII(std::to_string(k + 1)));
        field->SetAttribute(u"caption", total ? UString(u"Total") : columns[k].Caption);
        field->SetAttribute(u"type", u"float");
        if (total)
            field->SetAttribute(u"class", u"total");
        Fields->InsertNode(at++, field.release());
    }
}

} // namespace qb
