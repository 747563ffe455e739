/*
 * Implements the sample command: its single argument picks the demo's built-in template or feed,
 * printed one UTF-8 line per entry.
 */
#include <ostream>

#include "app/command.h"
#include "app/demo_samples.h"

namespace qb::app {

namespace {

int RunSample(const TCommandContext& context)
{
    if (context.Args.size() != 1)
        throw EUsageError("expected one argument, template or feed");
    const std::string& which = context.Args[0];
    std::vector<UString> lines;
    // Any other name, like any argument count but one, is a usage error and prints nothing.
    if (which == "template")
        lines = DemoTemplateLines();
    else if (which == "feed")
        lines = DemoFeedLines();
    else
        throw EUsageError("unknown sample '" + which + "'");
    for (const UString& line : lines)
        context.Out << ToUTF8(line) << '\n';
    return 0;
}

} // namespace

extern const TCommand SampleCommand = {
    "sample",
    "template|feed",
    "print the demo's built-in news template or JSON news feed",
    RunSample,
};

} // namespace qb::app
