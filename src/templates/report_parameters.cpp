// THtReportDocument::ApplyParameters: report parameters into the report context.

#include "markup/name_table.h"
#include "markup/xml_node.h"
#include "templates/report_document.h"

namespace qb {

namespace {

// The value of Name in "name=value" lines (names compared ignoring case).
UString ListValue(std::span<const UString> List, UStringView Name)
{
    // The first matching line wins; the length test skips lines before the case-blind comparison,
    // e.g. for "from", "FROM=10" gives "10" and "fromx=1" is skipped.
    for (const UString& line : List) {
        size_t eq = line.find(u'=');
        if (eq == UString::npos || eq != Name.size())
            continue;
        if (AsciiSameText(UStringView(line).substr(0, eq), Name))
            return line.substr(eq + 1);
    }
    return {};
}

} // namespace

void THtReportDocument::ApplyParameters(std::span<const UString> ParamList)
{
    THtNode* params = FindNode(u"report-params");
    if (!params)
        return;
    for (int32_t i = 0; i < params->Count(); ++i) {
        const THtNode* param = params->ChildNodes(i);
        if (!(param->Tag() == u"param"))
            continue;
        const UString& name = param->GetAttribute(u"name");
        UString value = ListValue(ParamList, name);
        // A parameter that is missing or empty becomes an empty attribute with no _value
        // companion.
        if (value.empty()) {
            FReportContext->SetAttribute(name, u"");
            continue;
        }
        // Otherwise the param's template is rendered with a <p value=...> node bound to "."; the
        // rendered text goes under the name and the raw value under name_value.
        THtXMLNode holder(u"<p/>");
        holder.SetAttribute(u"value", value);
        THtTemplate expander(param->GetAttribute(u"template"));
        expander.SetVariable(u".", &holder);
        SetUp(expander);
        FReportContext->SetAttribute(name, expander.Render());
        FReportContext->SetAttribute(name + u"_value", value);
    }
}

} // namespace qb
