/*
 * Collects the commands, each defined as an extern const TCommand in its own file, into one table.
 * Help prints the commands in this order, and FindCommand searches them in this order.
 */
#include "app/command.h"

namespace qb::app {

extern const TCommand BoxesCommand;
extern const TCommand CssCommand;
extern const TCommand FetchCommand;
extern const TCommand GenerateCommand;
extern const TCommand GifCommand;
extern const TCommand HitCommand;
extern const TCommand HtmlCommand;
extern const TCommand JsonCommand;
extern const TCommand PathCommand;
extern const TCommand RenderCommand;
extern const TCommand SampleCommand;
extern const TCommand SelectCommand;
extern const TCommand StyleCommand;
extern const TCommand SvgPathCommand;
extern const TCommand XmlCommand;

std::span<const TCommand> Commands()
{
    // The function-local static array is filled on the first call, and every later call returns a
    // span over the same array.
    static const TCommand commands[] = {
        BoxesCommand,
        CssCommand,
        FetchCommand,
        GenerateCommand,
        GifCommand,
        HitCommand,
        HtmlCommand,
        JsonCommand,
        PathCommand,
        RenderCommand,
        SampleCommand,
        SelectCommand,
        StyleCommand,
        SvgPathCommand,
        XmlCommand,
    };
    return commands;
}

} // namespace qb::app
