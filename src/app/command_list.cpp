#include "app/command.h"

namespace qb::app {

extern const TCommand FetchCommand;
extern const TCommand GifCommand;
extern const TCommand HtmlCommand;
extern const TCommand SampleCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        FetchCommand,
        GifCommand,
        HtmlCommand,
        SampleCommand,
    };
    return commands;
}

} // namespace qb::app
