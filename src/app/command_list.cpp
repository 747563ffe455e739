#include "app/command.h"

namespace qb::app {

extern const TCommand CssCommand;
extern const TCommand HtmlCommand;
extern const TCommand SampleCommand;
extern const TCommand StyleCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        CssCommand,
        HtmlCommand,
        SampleCommand,
        StyleCommand,
    };
    return commands;
}

} // namespace qb::app
