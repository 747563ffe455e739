// TDatapacketProcessor: reading the packet markup, the expressions of its
// fields, and the table, row and group templates.

#include "templates/datapacket_processor.h"

#include <string>

#include "markup/name_table.h"
#include "markup/node_list.h"
#include "markup/token_type.h"
#include "core/text_functions.h"
#include "markup/xml_node.h"
#include "markup/xpath.h"
#include "templates/data_adapter.h"
#include "templates/report_text.h"
#include "templates/report_document.h"
#include "templates/script_expression.h"
#include "templates/template.h"
#include "templates/template_errors.h"
#include "templates/total_list.h"

namespace qb {

namespace {

// Work and output limits of a packet outside a report.
constexpr int64_t kDefaultMaxSteps = 64 * 1024 * 1024;
// Both limits are 64 × 1024 × 1024 = 67,108,864; CountStep and CheckOutput use them only when
// Report() finds no report document, otherwise the report's MaxRenderSteps and MaxOutputLength
// apply.
constexpr int64_t kDefaultMaxOutput = 64 * 1024 * 1024;

// The table text of a packet that has no details and no template-table. NodetoTemplate wraps it in
// "<table {{{attributes}}}>" and "</table>", and the placeholders are filled from attributes that
// ParseTableTemplate sets on the rowdata node.
constexpr UStringView kTableDefault = u"<thead>{{{header}}}</thead>\r\n<tbody>{{{body}}}</tbody>\r\n<tfoot>{{{footer}}}</tfoot>";

// The text of a template element: its CDATA section, which keeps markup
// as it was written, else its inner markup.
UString TemplateText(const THtXMLNode& XN)
{
    // Only leading blank text is skipped: the first CDATA child wins, but an element or non-blank
    // text before it ends the search, and the trimmed inner markup is used instead.
    if (const THtNodeList* children = XN.ChildNodeList()) {
        for (const THtNode* child : *children) {
            if (child->Tag().empty() && child->TagType == htCData)
                return child->Content();
            if (!child->Tag().empty() || !IsBlank(child->Content()))
                break;
        }
    }
    // Also reached for an element without children.
    return UString(TrimBlanks(XN.InnerCode()));
}

} // namespace

TDatapacketProcessor::TDatapacketProcessor() = default;

// A detail gets one more nesting level than its master, and it points FSteps at the master's
// counter. Through the chain of masters, the outermost packet's FStepCount therefore counts the
// work of every detail under it.
TDatapacketProcessor::TDatapacketProcessor(TDatapacketProcessor* AMaster)
    : Master(AMaster)
{
    if (Master) {
        FNesting = Master->FNesting + 1;
        FSteps = Master->FSteps;
    }
}

TDatapacketProcessor::~TDatapacketProcessor() = default;

// Null when the root of the packet's tree is not a report document, or when Parse was given no
// APacket; callers then fall back to defaults.
THtReportDocument* TDatapacketProcessor::Report() const
{
    return dynamic_cast<THtReportDocument*>(Document);
}

// The step is added before the comparison, so the exception comes on the step that passes the
// limit: with the default limit, the 67,108,865th step throws.
void TDatapacketProcessor::CountStep(int64_t Steps)
{
    THtReportDocument* report = Report();
    int64_t limit = report ? report->MaxRenderSteps : kDefaultMaxSteps;
    *FSteps += Steps;
    if (*FSteps > limit)
        throw EHtReportException(u"Data packet generation takes more than " + FromASCII(std::to_string(limit))
            + u" steps");
}

// Length is compared, not added up; GenerateHTML passes the current size of body plus footer after
// each row.
void TDatapacketProcessor::CheckOutput(size_t Length) const
{
    THtReportDocument* report = Report();
    int64_t limit = report ? report->MaxOutputLength : kDefaultMaxOutput;
    if (int64_t(Length) > limit)
        throw EHtReportException(u"Data packet output is longer than " + FromASCII(std::to_string(limit))
            + u" characters");
}

void TDatapacketProcessor::Parse(THtNode* APacket, UStringView html)
{
    Parse(APacket, std::make_unique<THtXMLNode>(html));
}

void TDatapacketProcessor::Parse(THtNode* APacket, std::unique_ptr<THtXMLNode> Markup)
{
    // The check comes before any state changes. The outermost packet has FNesting 0, so in a chain
    // of details the one at level 17 throws.
    if (FNesting > kMaxPacketNesting)
        throw EHtReportException(u"Data packets nest deeper than " + FromASCII(std::to_string(kMaxPacketNesting))
            + u" levels");
    // Document is taken from APacket, not from the markup. FOwnedPacket keeps the tree alive,
    // while Packet is the raw pointer the rest of the code uses.
    Document = APacket ? APacket->Root() : nullptr;
    FOwnedPacket = std::move(Markup);
    Packet = FOwnedPacket.get();
    Meta = Packet ? Packet->NodebyName(u"metadata") : nullptr;
    if (!Meta)
        throw EHtReportException(u"METADATA not found in datapacket");
    Fields = Meta->NodebyName(u"fields");
    // A missing fields element is created, so Fields is never null once Parse gets past here;
    // later code counts and indexes it without checks.
    if (!Fields)
        Fields = Meta->Add(u"fields");
    Minimize = Packet->GetAttribute(u"minimize") == u"true";
    Rows = Packet->NodebyName(u"rowdata");

    // Runs backwards so that a deletion does not shift the indices still to be visited. Afterwards
    // every child of Fields is a field element, and RowSpans is sized by that count.
    for (int32_t i = Fields->Count() - 1; i >= 0; --i)
        if (!(Fields->ChildNodes(i)->Tag() == u"field"))
            Fields->Delete(i);

    // Example: group=" REGION, ,City" gives LGroupCols {"REGION","City"} and FLowerGroupCols
    // {"region","city"}. Blank items are skipped for both vectors, so the two stay the same
    // length, which GroupKey relies on.
    UStringView groups = Meta->GetAttribute(u"group");
    while (!groups.empty()) {
        size_t comma = groups.find(u',');
        UStringView column = TrimBlanks(groups.substr(0, comma));
        if (!column.empty()) {
            LGroupCols.emplace_back(column);
            FLowerGroupCols.push_back(AsciiLower(column));
        }
        groups = comma == UStringView::npos ? UStringView() : groups.substr(comma + 1);
    }

    const THtXMLNode* sql = Meta->NodebyName(u"sql");
    UStringView adapterType = sql ? UStringView(sql->GetAttribute(u"type")) : UStringView();
    THtReportDocument* report = Report();
    // In a report, the report picks the adapter for the sql type. Outside a report, only an empty
    // type gets the default adapter; any other type leaves Adapter null.
    Adapter = report ? report->GetAdapter(adapterType) : (adapterType.empty() ? DefaultAdapter() : nullptr);

    // Only the outermost packet loads here; GenerateHTML calls LoadData on each detail before
    // every master row.
    if (!Master)
        LoadData();

    // Each detail is parsed from its own clone with this packet as master, so it inherits the
    // nesting level and the step counter; details of details recurse through the same path.
    for (int32_t i = 0; i < Packet->Count(); ++i) {
        const THtXMLNode* child = Packet->GetNode(i);
        if (!(child->Tag() == u"detail"))
            continue;
        auto detail = std::make_unique<TDatapacketProcessor>(this);
        detail->Parse(APacket, child->Clone());
        DetailPackets.push_back(std::move(detail));
    }

    // IsMaster depends on DetailPackets, so this must follow the loop. A master's rows write their
    // own tables, so its table template only joins body and footer; other packets get the default
    // table.
    const THtXMLNode* table = Packet->NodebyName(u"template-table");
    if (IsMaster())
        TableTemplate = NodetoTemplate(table, u"{{{body}}}{{{footer}}}", {}, {});
    else
        TableTemplate = NodetoTemplate(table, kTableDefault, u"<table {{{attributes}}}>", u"</table>");
}

// Example: with XN null, Default "{{{_text}}}", CStart "<tr {{{attributes}}}>" and CEnd "</tr>",
// the text is "<tr {{{attributes}}}>{{{_text}}}</tr>". An element with custom="true" drops the
// wrapper altogether.
std::unique_ptr<THtTemplate> TDatapacketProcessor::NodetoTemplate(const THtXMLNode* XN, UStringView Default,
    UStringView CStart, UStringView CEnd)
{
    UString text;
    if (XN && XN->GetAttribute(u"custom") == u"true")
        text = TemplateText(*XN);
    else
        text.append(CStart).append(XN ? UStringView(TemplateText(*XN)) : Default).append(CEnd);
    auto result = std::make_unique<THtTemplate>(text);
    PrepareTemplate(*result);
    return result;
}

// Outside a report, templates are used as they were made.
void TDatapacketProcessor::PrepareTemplate(THtTemplate& Template) const
{
    if (THtReportDocument* report = Report())
        report->PrepareTemplate(Template, false);
}

// A field with a path is read through XPath, and one without a path from a row attribute in two
// spellings. An index past FieldDesc but within Fields falls back to RowValue with the field
// element's name; any other index gives empty text.
UString TDatapacketProcessor::FieldValue(const THtNode* R, int32_t FieldIndex) const
{
    if (!R || FieldIndex < 0)
        return {};
    if (size_t(FieldIndex) < FieldDesc.size()) {
        const TDatapacketFieldDesc& desc = FieldDesc[size_t(FieldIndex)];
        if (!desc.Path.empty())
            return XPathValue(const_cast<THtNode*>(R), desc.Path);
        // Rows of one packet spell their names alike: the spelling that
        // found the last row's value is tried first.
        const THtAttributes* attributes = R->Attributes();
        if (!attributes)
            return {};
        // Example: the field is AMOUNT and the rows have amount=. The first row misses AMOUNT,
        // finds amount and flips LowerFirst, so later rows hit on the first lookup. LowerFirst is
        // mutable so this const method can keep that hint.
        const UString& first = desc.LowerFirst ? desc.LowerName : desc.Name;
        const UString& second = desc.LowerFirst ? desc.Name : desc.LowerName;
        int32_t index = attributes->Indexof(first);
        if (index < 0 && second != first) {
            index = attributes->Indexof(second);
            if (index >= 0)
                desc.LowerFirst = !desc.LowerFirst;
        }
        return index >= 0 ? attributes->GetValue(index) : UString();
    }
    if (!Fields || FieldIndex >= Fields->Count())
        return {};
    return RowValue(R, Fields->ChildNodes(FieldIndex)->GetAttribute(u"name"));
}

// Writes the spelling of Name unless only the lower-case attribute exists; a row with neither gets
// a new attribute spelled as Name. Indexes outside FieldDesc and empty names change nothing.
void TDatapacketProcessor::SetFieldValue(THtNode* R, int32_t FieldIndex, UStringView Value) const
{
    if (!R || FieldIndex < 0 || size_t(FieldIndex) >= FieldDesc.size())
        return;
    const TDatapacketFieldDesc& desc = FieldDesc[size_t(FieldIndex)];
    if (desc.Name.empty())
        return;
    bool lower = !R->HasAttribute(desc.Name) && R->HasAttribute(desc.LowerName);
    R->SetAttribute(lower ? desc.LowerName : desc.Name, Value);
}

// Example: grouping by REGION and CITY, a row North/Oslo gives "|North|Oslo". Without grouping
// columns the key is empty.
UString TDatapacketProcessor::GroupKey(const THtNode* Row) const
{
    UString key;
    for (size_t i = 0; i < LGroupCols.size(); ++i)
        key.append(u"|").append(RowValue(Row, LGroupCols[i], FLowerGroupCols[i]));
    return key;
}

// Names match without regard to case, but the report's lookup gets Name as written. "masterdata"
// is the master's current row, which is null for the outermost packet.
TObject* TDatapacketProcessor::PacketObject(UStringView Name)
{
    THtReportDocument* report = Report();
    UString name = AsciiLower(Name);
    if (name == u"datapacket")
        return Packet;
    if (name == u"rowdata")
        return Rows;
    if (name == u"fields")
        return Fields;
    if (name == u"masterdata")
        return Master ? Master->CurrentRow : nullptr;
    if (name == u"currentrow")
        return CurrentRow;
    if (name == u"adapter")
        return Adapter;
    if (report)
        return report->FindScriptObject(Name);
    return nullptr;
}

// The names of a packet's expressions: the row's attributes (the name in
// upper case, then in lower case); "rownum", "field" (the field being
// written), "context", "masterdata", "currentrow", "datapacket", "rowdata",
// "fields", "report" and the report's variables and script objects;
// "object.attribute" for their attributes. Any other name is empty text.
bool TDatapacketProcessor::GetScriptVar(UStringView Name, TScriptValue& Value)
{
    // fScriptVarsNode is the row that EvalAttr set last. Its attributes are checked before every
    // other name, so a row attribute named rownum hides RowNum.
    if (const THtAttributes* attributes = fScriptVarsNode ? fScriptVarsNode->Attributes() : nullptr) {
        int32_t index = attributes->Indexof(AsciiUpper(Name));
        if (index < 0)
            index = attributes->Indexof(AsciiLower(Name));
        if (index >= 0) {
            Value = TScriptValue::OfText(attributes->GetValue(index), true);
            return true;
        }
    }
    UString name = AsciiLower(Name);
    if (name == u"rownum") {
        Value = TScriptValue::OfNumber(RowNum, true);
        return true;
    }
    if (name == u"field") {
        Value = TScriptValue::OfText(CurrentField ? CurrentField->GetAttribute(u"name") : UString(), true);
        return true;
    }
    // The part before the first dot picks the object. A name without a dot yields the object
    // itself, and a member that cannot be read gives empty text instead of failing.
    size_t dot = Name.find(u'.');
    if (TObject* object = PacketObject(Name.substr(0, dot))) {
        if (dot == UStringView::npos)
            Value = TScriptValue::OfObject(object);
        else if (!ReadMember(object, Name.substr(dot + 1), Value))
            Value = TScriptValue::OfText(UString(), true);
        return true;
    }
    // Unknown names still answer true with empty text, so an expression does not fail on a
    // variable it lacks.
    Value = TScriptValue::OfText(UString(), true);
    return true;
}

// Only text that starts with '=' is an expression: "=amount * 2" evaluates "amount * 2" with Row's
// attributes as variables. fScriptVarsNode still points at Row after the call.
UString TDatapacketProcessor::EvalAttr(UStringView Text, THtNode* Row)
{
    if (Text.empty() || Text.front() != u'=')
        return UString(Text);
    fScriptVarsNode = Row;
    return EvaluateExpression(Text.substr(1), [this](UStringView Name, TScriptValue& Value) {
        return GetScriptVar(Name, Value);
    }).AsText();
}

UString TDatapacketProcessor::GenerateHTML()
{
    if (!Packet)
        throw EHtReportException(u"No packet node in datapacket");
    UString attrs = Packet->Attributes() ? Packet->Attributes()->AsString() : UString();

    ReadFieldSettings();
    UString header;
    // A master packet without header="true" gets no header.
    if (IsMaster() && Meta->GetAttribute(u"header") != u"true")
        NoHeader = true;
    else
        header = BuildHeader();

    UString body;
    UString footer;
    // Reset on each call, because a detail is generated again for every master row and must start
    // with no open group and no pending merged cells.
    LastGroupValue.clear();
    RowSpans.assign(size_t(Fields->Count()), 0);
    int32_t rowCount = Rows ? Rows->Count() : 0;
    for (int32_t i = 0; i < rowCount; ++i) {
        CountStep();
        THtNode* row = Rows->ChildNodes(i);
        RowNum = i;
        CurrentRow = row;
        bool totalsRow = IsTotalsRow(row);
        // A group header row is written when the key changes. Totals rows never open a group and
        // leave LastGroupValue as it was.
        if (!LGroupCols.empty()) {
            UString key = GroupKey(row);
            if (key != LastGroupValue && !totalsRow) {
                body += BuildGroupRow(row);
                LastGroupValue = std::move(key);
            }
        }
        UString rowattr;
        // group_totals rows skip the details and use the group-totals template. All other rows use
        // the row template, and rows that IsTotalsRow flags go to the footer instead of the body.
        if (row->GetAttribute(u"type") != u"group_totals") {
            UString detail;
            if (IsMaster() && !totalsRow) {
                // Each detail reloads and regenerates once per master row, so a master with n rows
                // runs every detail n times, all counted against the shared step counter.
                for (const std::unique_ptr<TDatapacketProcessor>& packet : DetailPackets) {
                    packet->LoadData();
                    detail += packet->GenerateHTML();
                }
                // A detail's rows and variables are its own; this row stays current.
                CurrentRow = row;
                RowNum = i;
            }
            UString cells = ProcessRow(row, rowattr, detail);
            UString text = ParseRowTemplate(cells, row, attrs, rowattr, detail, false, false);
            if (totalsRow) {
                footer += text;
            } else {
                body += text;
                body += u'\r';
            }
        } else {
            UString cells = ProcessRow(row, rowattr, {});
            body += ParseRowTemplate(cells, row, attrs, rowattr, {}, false, true);
            body += u'\r';
        }
        // Checked after every row, so runaway output stops near the limit rather than after the
        // whole table is built.
        CheckOutput(body.size() + footer.size());
    }

    UString result;
    if (Packet->GetAttribute(u"visible") != u"false")
        result = ParseTableTemplate(body, attrs, header, footer);
    bool hideEmpty = Packet->GetAttribute(u"hideempty") == u"true";
    // Runs even when the table is hidden, but it registers nothing for a packet without rows;
    // hideempty only empties the returned text.
    RegisterPacket();
    if (hideEmpty && rowCount == 0)
        return {};
    return result;
}

void TDatapacketProcessor::RegisterPacket()
{
    THtReportDocument* report = Report();
    UString name = Packet->GetAttribute(u"name");
    if (name.empty() || !report || !Rows || Rows->Count() == 0)
        return;
    // Rows living outside Packet are attached to it, so the registered tree includes them. The
    // release comes first so that FOwnedRows no longer holds the node once Packet's tree has it.
    if (Rows->Parent() != Packet) {
        if (FOwnedRows.get() == Rows)
            FOwnedRows.release();
        Packet->AddNode(Rows);
    }
    // When this processor owns the tree, the report takes it over (true) and FOwnedPacket lets go
    // of it; otherwise Packet is registered without ownership.
    if (FOwnedPacket)
        report->RegisterVariable(name, FOwnedPacket.release(), true);
    else
        report->RegisterVariable(name, Packet, false);
    // A one-row packet also exposes its row as name-data, and a last row with class="total" is
    // exposed as name-total.
    if (Rows->Count() == 1)
        report->RegisterVariable(name + u"-data", Rows->ChildNodes(0), false);
    THtNode* last = Rows->ChildNodes(Rows->Count() - 1);
    if (last->GetAttribute(u"class") == u"total")
        report->RegisterVariable(name + u"-total", last, false);
    FPacketRegistered = true;
}

UString TDatapacketProcessor::ParseTableTemplate(UStringView table, UStringView attrs, UStringView header,
    UStringView footer)
{
    // Without rowdata there is nowhere to put the parts, so the packet writes no table.
    if (!Rows)
        return {};
    // The parts travel as attributes of the rowdata node, which the template sees as "." and
    // "rows". "attributes" stays on Rows after rendering; the other three are removed.
    Rows->SetAttribute(u"body", table);
    Rows->SetAttribute(u"header", header);
    Rows->SetAttribute(u"footer", footer);
    Rows->SetAttribute(u"attributes", attrs);
    TableTemplate->SetVariable(u"master", Master ? Master->CurrentRow : nullptr);
    TableTemplate->SetVariable(u".", Rows);
    TableTemplate->SetVariable(u"rows", Rows);
    TableTemplate->SetVariable(u"fields", Fields);
    UString result = TableTemplate->Render();
    // The parts are in the result; the rows need not keep a second copy.
    Rows->RemoveAttribute(u"body");
    Rows->RemoveAttribute(u"header");
    Rows->RemoveAttribute(u"footer");
    return result;
}

UString TDatapacketProcessor::ParseRowTemplate(UStringView Row, THtNode* RN, UStringView tableattr,
    UStringView rowattr, UStringView detail, bool IsGroup, bool IsTotals)
{
    // Each kind of row gets its template on first use and keeps it in its slot, so later rows skip
    // the node lookup.
    std::unique_ptr<THtTemplate>& slot = IsGroup ? GroupRowTemplate : IsTotals ? GroupTotalsTemplate : RowTemplate;
    UStringView tag = IsGroup ? u"template-group-row" : IsTotals ? u"template-group-totals" : u"template-row";
    const THtXMLNode* node = slot ? nullptr : Packet->NodebyName(tag);
    // Without a template element, a master's data row becomes "<table attrs>" + header + "<tr
    // rowattr>cells</tr></table>" + detail, while other packets write only "<tr
    // rowattr>cells</tr>".
    if (!slot && !node) {
        // What the default templates write, without a template.
        UString result;
        result.reserve(Row.size() + rowattr.size() + tableattr.size() + detail.size() + 40);
        if (IsMaster())
            result.append(u"<table ").append(tableattr).append(u">");
        if (IsMaster() && !IsGroup && !IsTotals && !NoHeader)
            result.append(BuildHeader());
        result.append(u"<tr ").append(rowattr).append(u">").append(Row).append(u"</tr>");
        if (IsMaster())
            result.append(u"</table>");
        if (IsMaster() && !IsGroup && !IsTotals)
            result.append(detail);
        return result;
    }
    // The element's text takes the place of {{{_text}}} inside the same wrappers the fallback
    // writes, unless it says custom="true".
    if (!slot) {
        if (!IsMaster())
            slot = NodetoTemplate(node, u"{{{_text}}}", u"<tr {{{attributes}}}>", u"</tr>");
        else if (IsGroup || IsTotals)
            slot = NodetoTemplate(node, u"{{{_text}}}", u"<table {{{tableattributes}}}><tr {{{attributes}}}>",
                u"</tr></table>");
        else
            slot = NodetoTemplate(node, u"{{{_text}}}", u"<table {{{tableattributes}}}>{{{header}}}<tr {{{attributes}}}>",
                u"</tr></table>{{{detail}}}");
    }
    // The inputs are set as attributes of the row node, which is the template's "." and "row";
    // they stay on the row afterwards.
    RN->SetAttribute(u"_text", Row);
    RN->SetAttribute(u"tableattributes", tableattr);
    RN->SetAttribute(u"attributes", rowattr);
    RN->SetAttribute(u"detail", detail);
    // A master builds the header again for every row, because each row writes its own table.
    if (IsMaster() && !NoHeader)
        RN->SetAttribute(u"header", BuildHeader());
    slot->SetVariable(u".", RN);
    slot->SetVariable(u"row", RN);
    slot->SetVariable(u"group", GroupData.get());
    UString result = slot->Render();
    // _text is overwritten with the rendered result, so the row node ends up holding its own HTML.
    RN->SetAttribute(u"_text", result);
    return result;
}

void TDatapacketProcessor::ProcessTotals()
{
    // Totals are rebuilt from scratch on each call; the grouping columns are passed only when the
    // packet groups.
    Totals = std::make_unique<TTotalList>(this);
    Totals->Calculate(Fields, Rows, Meta, nullptr, LGroupCols.empty() ? nullptr : &LGroupCols, false);
}

} // namespace qb
