#include "app/generate_pipeline.h"

#include <functional>
#include <memory>

#include "app/data_input.h"
#include "markup/xml_node.h"
#include "templates/report_document.h"

namespace qb::app {

namespace {

using TTreeReader = std::function<std::unique_ptr<THtXMLNode>()>;

UString Generate(UStringView TemplateText, const TTreeReader& ReadTree, const TGenerateOptions& Options)
{
    // The document frees itself, and every tree registered with it, on any
    // way out of this function.
    std::unique_ptr<THtReportDocument> document = THtReportDocument::CreatefromString(TemplateText);
    document->TemplateFolder = Options.TemplateFolder;
    if (!Options.DatabaseFile.empty()) {
        document->DatabaseFile = Options.DatabaseFile;
        // Statements without an adapter type read the database too.
        document->SQLAdapter = document->GetAdapter(u"sqlite");
    }
    // A reader that fails leaves no tree behind.
    std::unique_ptr<THtXMLNode> data = ReadTree();
    document->RegisterVariable(Options.VariableName, std::move(data));
    return document->Render();
}

} // namespace

UString GenerateHtml(UStringView TemplateText, UStringView JSONText, const TGenerateOptions& Options)
{
    return Generate(TemplateText, [JSONText] { return THtXMLNode::CreatefromJSON(JSONText); }, Options);
}

UString GenerateHtmlFromBytes(UStringView TemplateText, std::string_view JSONBytes, const TGenerateOptions& Options)
{
    return Generate(TemplateText, [JSONBytes] { return ReadJSONBytes(JSONBytes); }, Options);
}

} // namespace qb::app
