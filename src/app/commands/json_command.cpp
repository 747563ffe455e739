#include <ostream>

#include "app/command.h"
#include "app/data_input.h"

namespace qb::app {

namespace {

int RunJson(const TCommandContext& context)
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
    std::unique_ptr<THtXMLNode> root = ReadJSONBytes(ReadCommandInput(context, source));
    WriteLine(context.Out, formatted ? root->FormattedCode() : root->Code());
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
