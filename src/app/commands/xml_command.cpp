/*
 * Implements the xml command: XML from a file or standard input is read into data nodes and
 * printed back, either as Code() writes it or, with --formatted, indented and capped at
 * kMaxTextOutput.
 */
#include <ostream>

#include "app/command.h"
#include "app/data_input.h"

namespace qb::app {

namespace {

int RunXml(const TCommandContext& context)
{
    TInputArguments arguments = ParseInputArguments(context.Args, {"--formatted"});
    bool formatted = arguments.Has("--formatted");
    std::unique_ptr<THtXMLNode> root = ReadXMLBytes(ReadCommandInput(context, arguments.Source));
    context.Activity = "writing the XML text";
    WriteLine(context.Out, formatted ? root->FormattedCode(kMaxTextOutput) : root->Code());
    return 0;
}

} // namespace

extern const TCommand XmlCommand = {
    "xml",
    "[--formatted] [FILE|-]",
    "read XML (a file, or standard input) into data nodes and print them again, indented with --formatted",
    RunXml,
};

} // namespace qb::app
