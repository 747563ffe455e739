#include "app/command.h"

namespace qb::app {

extern const TCommand CssCommand;
extern const TCommand HtmlCommand;
extern const TCommand SampleCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        CssCommand,
        HtmlCommand,
        SampleCommand,
    };
    return commands;
}

} // namespace qb::app
