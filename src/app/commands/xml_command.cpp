#include <ostream>

#include "app/command.h"
#include "app/data_input.h"

namespace qb::app {

namespace {

int RunXml(const TCommandContext& context)
{
    bool formatted = false;
    std::string source;
    bool haveSource = false;
    for (const std::string& arg : context.Args) {
        if (arg == "--formatted") {
            formatted = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw EUsageError("unknown option '" + arg + "'");
        } else if (haveSource) {
            throw EUsageError("expected at most one input");
        } else {
            source = arg;
            haveSource = true;
        }
    }
    std::unique_ptr<THtXMLNode> root = ReadXMLBytes(ReadCommandInput(context, source));
    WriteLine(context.Out, formatted ? root->FormattedCode() : root->Code());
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
