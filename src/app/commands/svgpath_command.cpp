/*
 * Implements the svgpath command: its one argument is parsed as SVG path data, and the path is
 * printed written back, then its bounds as x y width height with two decimals.
 */
#include <cstdio>
#include <ostream>

#include "app/command.h"
#include "graphics/custom_path.h"

namespace qb::app {

namespace {

void WritePath(std::ostream& out, const THtCustomPath& path)
{
    TRectF r = path.GetBounds();
    char bounds[128];
    std::snprintf(bounds, sizeof bounds, "%.2f %.2f %.2f %.2f", double(r.Left), double(r.Top), double(r.Width()),
        double(r.Height()));
    out << ToUTF8(path.AsString()) << '\n' << bounds << '\n';
}

int RunSvgPath(const TCommandContext& context)
{
    if (context.Args.size() != 1)
        throw EUsageError("expected the path data as one argument");
    THtCustomPath path;
    // On a parse error the path is still printed as the failed parse left it, then the message
    // goes to the error stream and the command returns 1.
    try {
        path.Parse(FromUTF8(context.Args[0]));
    } catch (const EHtPath& e) {
        WritePath(context.Out, path);
        context.Err << e.what() << '\n';
        return 1;
    }
    WritePath(context.Out, path);
    return 0;
}

} // namespace

extern const TCommand SvgPathCommand = {
    "svgpath",
    "DATA",
    "read SVG path data; print it written back and, on a second line, its bounds x y w h",
    RunSvgPath,
};

} // namespace qb::app
