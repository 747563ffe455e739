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

// The arguments of the subcommands that lay a page out for a viewport:
// "FILE [--width 800] [--height 600]", and "-o OUT" where an output is
// taken. Sizes are positive CSS pixels up to 100000.
struct TViewportArguments {
    std::string Source; // a file name or "-"
    std::string Output; // empty when not given
    float Width = 800, Height = 600;
    std::vector<std::string> Operands; // the words after FILE, when taken
};

// Raises EUsageError for a missing FILE, a second one, a bad size or any
// other option (-o too, unless WithOutput). Where Operands words follow
// FILE ("hit FILE X Y"), exactly that many are taken; one may start with
// '-' followed by a digit.
TViewportArguments ParseViewportArguments(std::span<const std::string> args, bool WithOutput, size_t Operands = 0);

// A document coordinate in pixels (at most a million either way).
float ParseCoordinate(const std::string& Value);

// "--time MS" of the subcommands that show a page at a moment of its
// animations: milliseconds from load, 0 to kMaxAnimationTime.
constexpr int32_t kMaxAnimationTime = 60000;
int32_t ParseAnimationTime(const std::string& value);
// Takes "--time MS" out of args; -1 when it is not there.
int32_t TakeAnimationTime(std::vector<std::string>& args);

// The bytes of FILE, or of standard input for "-" or no file.
std::string ReadCommandInput(const TCommandContext& context, const std::string& source);

} // namespace qb::app
