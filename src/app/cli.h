#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace qb::app {

struct TCommand;

// Runs the tool on its arguments (without the program name) and returns the
// process exit code: 0 on success, 1 when a subcommand fails, 2 for a usage error.
int RunCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);
// The same over another table of commands.
int RunCommandLine(std::span<const TCommand> commands, std::span<const std::string> args,
    std::istream& in, std::ostream& out, std::ostream& err);

} // namespace qb::app
