/*
 * Implements the json command: JSON from a file or standard input is read into data nodes and
 * printed as XML, either as Code() writes it or, with --formatted, indented and capped at
 * kMaxTextOutput.
 */
#include <ostream>

#include "app/command.h"
#include "app/data_input.h"

namespace qb::app {

namespace {

int RunJson(const TCommandContext& context)
{
    TInputArguments arguments = ParseInputArguments(context.Args, {"--formatted"});
    bool formatted = arguments.Has("--formatted");
    std::unique_ptr<THtXMLNode> root = ReadJSONBytes(ReadCommandInput(context, arguments.Source));
    context.Activity = "writing the XML text";
    WriteLine(context.Out, formatted ? root->FormattedCode(kMaxTextOutput) : root->Code());
    return 0;
}

} // namespace

extern const TCommand JsonCommand = {
    "json",
    "[--formatted] [FILE|-]",
    "read JSON (a file, or standard input) into data nodes and print them as XML, indented with --formatted",
    RunJson,
};

} // namespace qb::app
