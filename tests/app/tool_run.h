/*
 * RunTool hands the full table from Commands() to RunToolWith, which feeds the input string to
 * RunCommandLine as standard input and returns the exit code together with everything written to
 * the output and error streams.
 */
#pragma once

// Runs the command-line tool in-process with its streams captured.

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/command.h"

namespace qb::app {

struct TToolRun {
    int Code;
    std::string Out;
    std::string Err;
};

inline TToolRun RunToolWith(std::span<const TCommand> commands, const std::vector<std::string>& args,
    const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = RunCommandLine(commands, args, in, out, err);
    return {code, out.str(), err.str()};
}

inline TToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "")
{
    return RunToolWith(Commands(), args, input);
}

} // namespace qb::app
