// TDatapacketProcessor::BuildHeader: the header rows from the field
// captions. A caption "Sales|Amount" has two levels: "Sales" over the
// fields whose captions begin with "Sales|", "Amount" below it.

#include <string>
#include <vector>

#include "core/text_functions.h"
#include "markup/xml_node.h"
#include "templates/datapacket_processor.h"
#include "templates/report_text.h"
#include "templates/template.h"

namespace qb {

namespace {

// Each placeholder is filled from an attribute of the thead node, which is the template's "."
// variable when each cell renders.
constexpr UStringView kHeaderCellDefault = u"<th {{{attributes}}}>{{{sort-before}}}{{{value}}}{{{sort-after}}}</th>";
// With autosort on, the caption is wrapped in this link, whose click sets the enclosing table's
// SortColumn to the cell's column.
constexpr UStringView kSortBefore = u"<a onclick=\"this.upto('table').SortColumn:=this.parent.Col;\">";

// The caption cut at "|" into at most Levels parts; the last part keeps
// the rest.
std::vector<UString> CaptionLevels(UStringView Caption, size_t Levels)
{
    std::vector<UString> parts;
    // With Levels 2, "A|B|C" gives "A" and "B|C"; BuildHeader passes the largest level count, so
    // there every bar splits.
    while (parts.size() + 1 < Levels) {
        size_t bar = Caption.find(u'|');
        if (bar == UStringView::npos)
            break;
        parts.emplace_back(Caption.substr(0, bar));
        Caption.remove_prefix(bar + 1);
    }
    parts.emplace_back(Caption);
    return parts;
}

// The first Count parts of a caption, each followed by "|": the caption
// goes on below them.
UString CaptionPrefix(const std::vector<UString>& Parts, size_t Count)
{
    UString prefix;
    // Parts "Sales" and "Q1" with Count 1 give "Sales|"; the trailing bar keeps "Sales" from
    // matching a caption "Salesman|...".
    for (size_t i = 0; i < Count; ++i)
        prefix.append(Parts[i]).append(u"|");
    return prefix;
}

} // namespace

UString TDatapacketProcessor::BuildHeader()
{
    // With header="false", NoHeader is set and no header rows are built at all.
    if (Meta->GetAttribute(u"header") == u"false") {
        NoHeader = true;
        return {};
    }
    NoHeader = false;

    struct TColumn {
        THtXMLNode* Field;
        UString Caption;
    };
    std::vector<TColumn> columns;
    size_t levels = 1;
    for (int32_t q = 0; q < Fields->Count(); ++q) {
        THtXMLNode* field = Fields->GetNode(q);
        // Hidden fields get no header cell and do not count toward the levels; a field without a
        // caption shows its name.
        if (field->GetAttribute(u"visible") == u"false")
            continue;
        UString caption = field->GetAttribute(u"caption");
        if (caption.empty())
            caption = field->GetAttribute(u"name");
        size_t bars = 0;
        for (char16_t c : caption)
            bars += c == u'|' ? 1 : 0;
        // Levels is the most parts any caption has: "Sales|Q1" beside "Cost" gives 2 header rows.
        levels = std::max(levels, bars + 1);
        columns.push_back({field, std::move(caption)});
    }

    // The thead node holds the rows and also carries the current cell's values as attributes; only
    // the rows' code is written out, so those attributes never reach the output.
    THtXMLNode thead(u"<thead/>");
    std::vector<THtXMLNode*> rows;
    for (size_t k = 0; k < levels; ++k)
        rows.push_back(thead.Add(u"tr"));
    bool autosort = Meta->GetAttribute(u"autosort") == u"true";

    for (size_t c = 0; c < columns.size(); ++c) {
        CountStep();
        const TColumn& column = columns[c];
        std::vector<UString> parts = CaptionLevels(column.Caption, levels);
        std::vector<UString> previous
            = c > 0 ? CaptionLevels(columns[c - 1].Caption, levels) : std::vector<UString>();
        std::unique_ptr<THtTemplate> cellTemplate
            = NodetoTemplate(column.Field->NodebyName(u"template-header"), kHeaderCellDefault, {}, {});
        THtXMLNode* last = nullptr;
        for (size_t k = 0; k < parts.size(); ++k) {
            // Only a part with more parts below it can span its neighbours; the last part of a
            // caption always gets a cell of its own.
            bool goesOn = k + 1 < parts.size();
            UString prefix = CaptionPrefix(parts, k + 1);
            // The cell of the column before spans this one at this level.
            if (goesOn && c > 0 && BeginsWith(columns[c - 1].Caption, prefix) && previous.size() > k + 1)
                continue;
            // For "Sales|Q1", "Sales|Q2", "Cost": at level 0 the first column's "Sales" spans 2,
            // the second column skips that level because the cell before covers it, and "Cost"
            // gets one cell reaching down both rows.
            int32_t span = 1;
            if (goesOn)
                for (size_t next = c + 1; next < columns.size() && BeginsWith(columns[next].Caption, prefix)
                     && CaptionLevels(columns[next].Caption, levels).size() > k + 1;
                     ++next)
                    ++span;
            UString attributes;
            AppendAttributeText(attributes, u"field", column.Field->GetAttribute(u"name"));
            if (span > 1)
                AppendAttributeText(attributes, u"colspan", FromASCII(std::to_string(span)));
            if (column.Field->HasAttribute(u"width"))
                AppendAttributeText(attributes, u"width", column.Field->GetAttribute(u"width"));
            thead.SetAttribute(u"value", parts[k]);
            thead.SetAttribute(u"attributes", TrimBlanks(attributes));
            thead.SetAttribute(u"sort-before", autosort ? kSortBefore : UStringView());
            thead.SetAttribute(u"sort-after", autosort ? UStringView(u"</a>") : UStringView());
            // The template reads the cell through "." and the packet's rows through "rows".
            cellTemplate->SetVariable(u".", &thead);
            cellTemplate->SetVariable(u"rows", Rows);
            UString text = cellTemplate->Render();
            // A template that renders blank, or text whose parsed node has no tag, adds no cell,
            // so a field's template-header can hide cells.
            if (IsBlank(text))
                continue;
            auto cell = std::make_unique<THtXMLNode>(text);
            if (cell->Tag().empty())
                continue;
            last = cell.get();
            rows[k]->AddNode(cell.release());
        }
        // A caption with fewer levels reaches down to the last header row.
        if (last && parts.size() < levels)
            last->SetAttribute(u"rowspan", FromASCII(std::to_string(levels - parts.size() + 1)));
    }

    UString header;
    // Each row is written as its markup followed by CRLF, even when the row is empty.
    for (THtXMLNode* row : rows)
        header.append(row->Code()).append(u"\r\n");
    return header;
}

} // namespace qb
