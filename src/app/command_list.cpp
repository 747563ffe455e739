#include "app/command.h"

namespace qb::app {

extern const TCommand FetchCommand;
extern const TCommand GenerateCommand;
extern const TCommand GifCommand;
extern const TCommand HtmlCommand;
extern const TCommand JsonCommand;
extern const TCommand PathCommand;
extern const TCommand SampleCommand;
extern const TCommand XmlCommand;

std::span<const TCommand> Commands()
{
    static const TCommand commands[] = {
        FetchCommand,
        GenerateCommand,
        GifCommand,
        HtmlCommand,
        JsonCommand,
        PathCommand,
        SampleCommand,
        XmlCommand,
    };
    return commands;
}

} // namespace qb::app
