#pragma once

// The subcommands of the quillboard tool. Each lives in commands/ and is
// listed once in command_list.cpp.

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "core/exception.h"

namespace qb::app {

struct TCommandContext {
    std::span<const std::string> Args; // the arguments after the subcommand's name
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    // What the command is doing ("parsing page.html"), for the message when
    // the memory runs out; empty: running the command.
    mutable std::string Activity;
};

// The longest text a command builds in memory before printing it; indented
// forms of deep trees grow with the square of the depth.
constexpr size_t kMaxTextOutput = size_t(256) << 20;

struct TCommand {
    std::string_view Name;
    std::string_view Usage;   // the arguments, as shown by --help
    std::string_view Summary; // one line
    // Returns the exit code. Errors are raised: EUsageError for bad
    // arguments (exit 2), any EHtException for a failure (exit 1).
    int (*Run)(const TCommandContext& context);
};

QB_DECLARE_EXCEPTION(EUsageError, EHtException);

std::span<const TCommand> Commands();

} // namespace qb::app
