#pragma once

// The input side shared by the subcommands that read one text: their
// arguments ("[--flag...] [FILE|-]") and the bytes of that file or of
// standard input.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command.h"

namespace qb::app {

struct TInputArguments {
    std::string Source; // empty for standard input
    std::vector<std::string> Flags;

    bool Has(std::string_view flag) const;
};

// Reads "[FLAG...] [FILE|-]", where the flags are those given; raises
// EUsageError for any other option or a second input.
TInputArguments ParseInputArguments(std::span<const std::string> args, std::initializer_list<std::string_view> flags);

// A size in CSS pixels given with an option (--width 800): a positive
// number up to 100000; raises EUsageError for anything else.
float ParsePixelSize(const std::string& option, const std::string& value);

// The bytes of FILE, or of standard input for "-" or no file.
std::string ReadCommandInput(const TCommandContext& context, const std::string& source);

} // namespace qb::app
