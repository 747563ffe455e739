// The report objects of THtReportDocument: data, values and scripts
// computed before the template is expanded, and data loaded for sections.

#include <memory>

#include "core/ascii_text.h"
#include "core/text_functions.h"
#include "markup/name_table.h"
#include "markup/node_list.h"
#include "markup/xml_node.h"
#include "templates/data_adapter.h"
#include "templates/report_document.h"
#include "templates/report_text.h"
#include "templates/script_expression.h"
#include "templates/script_runner.h"
#include "templates/sql_statement.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

bool ContainsIgnoringCase(UStringView text, UStringView word)
{
    return AsciiFindText(text, word) != UStringView::npos;
}

// The rows of a packet: its "ROWDATA" node at any depth.
THtNode* PacketRows(THtXMLNode& Packet)
{
    if (Packet.Tag() == u"ROWDATA")
        return &Packet;
    return Packet.FindNode(u"ROWDATA");
}

} // namespace

void THtReportDocument::CalcReportObjects()
{
    // Templates without report objects are not parsed twice.
    if (!ContainsIgnoringCase(fText, u"report-objects"))
        return;
    // The template is parsed into a throwaway page only to reach its report-objects block.
    THtmlNode page;
    page.Parse(fText);
    THtNode* objects = page.FindNode(u"report-objects");
    if (!objects)
        return;
    // Errors are swallowed only when silent is exactly "true" on the block or on the object; any
    // other error stops the remaining objects.
    bool silent = objects->GetAttribute(u"silent") == u"true";
    for (int32_t i = 0; i < objects->Count(); ++i) {
        const THtNode* object = objects->ChildNodes(i);
        if (!(object->Tag() == u"object"))
            continue;
        try {
            ProcessReportObject(*object);
        } catch (const EHtException&) {
            if (!silent && object->GetAttribute(u"silent") != u"true")
                throw;
        }
    }
}

void THtReportDocument::ProcessReportObject(const THtNode& Object)
{
    // The steps run in a fixed order (requirement, SQL data, value, script), so the value
    // expression and the script can already read the variable the SQL step registered.
    const UString& name = Object.GetAttribute(u"name");

    const UString& required = Object.GetAttribute(u"requires");
    // The requires text is expanded as a template; if that leaves only blanks the object fails,
    // with requires-message when one is given.
    if (!required.empty() && TrimBlanks(ProcessTemplate(required)).empty()) {
        const UString& message = Object.GetAttribute(u"requires-message");
        if (!message.empty())
            throw EHtReportException(message);
        throw EHtReportException(u"Report requires " + required + u" parameters");
    }

    if (!Object.GetAttribute(u"sql").empty())
        LoadObjectData(Object);

    const UString& expression = Object.GetAttribute(u"value");
    if (!expression.empty()) {
        // Lookup order: a registered variable by the lower-cased name; then, for a dotted name,
        // the member after the first dot of the variable before it, e.g. "Orders.Total" reads
        // member "Total" of variable "orders"; otherwise a report-context attribute, its
        // upper-case spelling preferred. The last branch always answers, so no name is unknown
        // here.
        TScriptValue value = EvaluateExpression(expression, [this](UStringView Name, TScriptValue& Value) {
            UString lower = AsciiLower(Name);
            if (THtNode* variable = FindVariable(lower)) {
                Value = TScriptValue::OfObject(variable);
                return true;
            }
            // "variable.attribute" reads from a registered tree.
            size_t dot = lower.find(u'.');
            if (THtNode* variable = dot == UString::npos ? nullptr : FindVariable(UStringView(lower).substr(0, dot)))
                return ReadMember(variable, Name.substr(dot + 1), Value);
            UString upper = AsciiUpper(Name);
            const UString& text = FReportContext->HasAttribute(upper) ? FReportContext->GetAttribute(upper)
                                                                      : FReportContext->GetAttribute(lower);
            Value = TScriptValue::OfText(text, true);
            return true;
        });
        UString text = value.AsText();
        // Only the expression's own text may carry markers: text that came
        // from data is never expanded as a template.
        if (HasTemplateMarker(text) && !value.FromData)
            text = ProcessTemplate(text);
        FReportContext->SetAttribute(name, text);
    }

    if (const THtNode* script = Object.NodebyName(u"script")) {
        // Without SQL an empty <Object/> is registered under the name for the script; with SQL,
        // any loaded data already holds that name.
        if (Object.GetAttribute(u"sql").empty())
            RegisterVariable(name, std::make_unique<THtXMLNode>(u"<Object/>"));
        RunReportScript(FName + u"." + name, script->Content(),
            [this](UStringView ObjectName) { return FindScriptObject(ObjectName); });
    }
}

std::unique_ptr<THtXMLNode> THtReportDocument::LoadPacket(const THtNode& Object, THtNode* ParamSource)
{
    const UString& type = Object.GetAttribute(u"type");
    THtSQLAdapter* adapter = GetAdapter(type);
    if (!adapter)
        throw EHtReportException(u"No SQL adapter found for type " + type);
    // The adapter is chosen by the type attribute; SQL parameters are answered from ParamSource,
    // which is the report context for objects and the section's context for sections.
    return QueryAdapter(*adapter, Object.GetAttribute(u"sql"), ParamSource,
        [ParamSource](UStringView Name) { return ParameterValue(ParamSource, Name); });
}

void THtReportDocument::LoadObjectData(const THtNode& Object)
{
    std::unique_ptr<THtXMLNode> packet = LoadPacket(Object, FReportContext.get());
    if (!packet)
        return;
    THtNode* rows = PacketRows(*packet);
    if (!rows || rows->Count() == 0)
        return;
    const UString& name = Object.GetAttribute(u"name");
    THtNode* first = rows->ChildNodes(0);
    const THtAttributes* fields = first->Attributes();
    // A single row holding one XML field is that XML document itself.
    if (rows->Count() == 1 && fields && fields->Count() == 2 && fields->GetName(1) == u"XML") {
        RegisterVariable(name, std::make_unique<THtXMLNode>(first->GetAttribute(u"XML")));
        return;
    }
    // Otherwise the first row's attributes are copied onto the packet root, so the variable itself
    // gives first-row values.
    packet->CopyAttributesFrom(first);
    RegisterVariable(name, std::move(packet));
}

void THtReportDocument::LoadSection(THtTemplate& Sender, UStringView SectionName)
{
    // The name ends before any argument list, e.g. "orders(10)" looks for the object "orders".
    UStringView name = SectionName.substr(0, SectionName.find(u'('));
    THtNode* objects = FindNode(u"report-objects");
    if (!objects)
        return;
    for (int32_t i = 0; i < objects->Count(); ++i) {
        const THtNode* object = objects->ChildNodes(i);
        // Only the first object with this name and an sql attribute is loaded; an empty result
        // ends the search.
        if (object->GetAttribute(u"name") != name || object->GetAttribute(u"sql").empty())
            continue;
        std::unique_ptr<THtXMLNode> packet = LoadPacket(*object, Sender.Context().Context);
        if (!packet)
            return;
        THtNode* rows = PacketRows(*packet);
        if (!rows || rows->Count() == 0)
            return;
        packet->CopyAttributesFrom(rows->ChildNodes(0));
        // Own is given the packet before release() drops the unique_ptr's hold, so the packet
        // outlives this call.
        Own(packet.get());
        Sender.SetVariable(object->GetAttribute(u"name"), packet.release());
        return;
    }
}

} // namespace qb
