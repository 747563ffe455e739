/*
 * Implements the path command: a JSON or XML file is read into data nodes, the second argument is
 * run as an XPath from the root, and each match prints as one line.
 */
#include <ostream>

#include "app/command.h"
#include "app/data_input.h"
#include "markup/xpath.h"

namespace qb::app {

namespace {

int RunPath(const TCommandContext& context)
{
    if (context.Args.size() != 2)
        throw EUsageError("expected a data file and a path");
    std::unique_ptr<THtXMLNode> root = ReadDataBytes(ReadCommandInput(context, context.Args[0]));
    IHtNodeList found = root->XPath(FromUTF8(context.Args[1]));
    for (THtNode* node : *found) {
        UString code;
        // A match that is not a data node prints as an empty line, so lines still match nodes one
        // for one.
        if (auto* data = dynamic_cast<THtXMLNode*>(node))
            code = data->Code();
        WriteLine(context.Out, code);
    }
    return 0;
}

} // namespace

extern const TCommand PathCommand = {
    "path",
    "FILE|- PATH",
    "read a JSON or XML file into data nodes and print each node PATH selects as XML, one per line",
    RunPath,
};

} // namespace qb::app
