#include "app/command.h"

namespace qb::app {

extern const TCommand SampleCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        SampleCommand,
    };
    return commands;
}

} // namespace qb::app
