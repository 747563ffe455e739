#include "app/command.h"

namespace qb::app {

extern const TCommand CssCommand;
extern const TCommand FetchCommand;
extern const TCommand GifCommand;
extern const TCommand HtmlCommand;
extern const TCommand SampleCommand;
extern const TCommand StyleCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        CssCommand,
        FetchCommand,
        GifCommand,
        HtmlCommand,
        SampleCommand,
        StyleCommand,
    };
    return commands;
}

} // namespace qb::app
