#include "app/command.h"

namespace qb::app {

extern const TCommand HtmlCommand;
extern const TCommand SampleCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        HtmlCommand,
        SampleCommand,
    };
    return commands;
}

} // namespace qb::app
