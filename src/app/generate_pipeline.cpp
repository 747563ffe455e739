#include "app/generate_pipeline.h"

#include <memory>

#include "markup/xml_node.h"
#include "templates/report_document.h"

namespace qb::app {

UString GenerateHtml(UStringView TemplateText, UStringView JSONText, const TGenerateOptions& Options)
{
    // The document frees itself, and every tree registered with it, on any
    // way out of this function.
    std::unique_ptr<THtReportDocument> document = THtReportDocument::CreatefromString(TemplateText);
    document->TemplateFolder = Options.TemplateFolder;
    // A reader that fails leaves no tree behind.
    std::unique_ptr<THtXMLNode> data = THtXMLNode::CreatefromJSON(JSONText);
    document->RegisterVariable(Options.VariableName, std::move(data));
    return document->Render();
}

} // namespace qb::app
