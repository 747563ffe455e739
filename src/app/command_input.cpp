/*
 * Parses the argument shapes that the subcommands share and reads their input. ParseInputArguments
 * and ParseViewportArguments turn the words after the command name into a source plus flags, sizes
 * or operands, and raise EUsageError on anything unexpected. The number parsers accept a word only
 * if strtod or strtol consume all of it and the value is in range. ReadCommandInput loads the
 * bytes and sets the context's Activity to "reading X" and then "parsing X", so an out-of-memory
 * message names the step that was under way.
 */
#include "app/command_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>

namespace qb::app {

bool TInputArguments::Has(std::string_view flag) const
{
    return std::find(Flags.begin(), Flags.end(), flag) != Flags.end();
}

TInputArguments ParseInputArguments(std::span<const std::string> args, std::initializer_list<std::string_view> flags)
{
    TInputArguments result;
    bool haveSource = false;
    for (const std::string& arg : args) {
        // Known flags are tested before the '-' check, so a listed flag may begin with '-'. A flag
        // given twice is stored twice, and Has still finds it.
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            result.Flags.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw EUsageError("unknown option '" + arg + "'");
        } else if (haveSource) {
            throw EUsageError("expected at most one input");
        } else {
            // Both "-" and no argument at all leave Source empty, which means standard input.
            result.Source = arg == "-" ? std::string() : arg;
            haveSource = true;
        }
    }
    return result;
}

std::string ReadCommandInput(const TCommandContext& context, const std::string& source)
{
    std::string name = source.empty() || source == "-" ? std::string("standard input") : source;
    context.Activity = "reading " + name;
    std::ostringstream buffer;
    if (source.empty() || source == "-") {
        // Standard input is read through its stream buffer until end of file.
        buffer << context.In.rdbuf();
    } else {
        // Binary mode keeps the bytes as they are in the file, with no line-ending translation.
        std::ifstream file(source, std::ios::binary);
        if (!file)
            throw EHtException("cannot open '" + source + "'");
        buffer << file.rdbuf();
    }
    // What commands do next with their input.
    context.Activity = "parsing " + name;
    // Activity stays at "parsing", because the caller's next step is to parse what it read.
    return buffer.str();
}

namespace {

float ParsePixelSize(const std::string& option, const std::string& value)
{
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    // A word with trailing characters, such as "800px", leaves *end nonzero and is refused. !(v >
    // 0) also refuses NaN.
    if (value.empty() || *end || !(v > 0) || v > 100000)
        throw EUsageError(option + " needs a positive number of pixels, not '" + value + "'");
    return float(v);
}

} // namespace

int32_t ParseAnimationTime(const std::string& value)
{
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    // Examples: "1500" gives 1500, while "-1", "60001" and "1.5" are refused.
    if (value.empty() || *end || v < 0 || v > kMaxAnimationTime)
        throw EUsageError("--time needs milliseconds from 0 to " + std::to_string(kMaxAnimationTime) + ", not '"
            + value + "'");
    return int32_t(v);
}

float ParseCoordinate(const std::string& Value)
{
    char* end = nullptr;
    double v = std::strtod(Value.c_str(), &end);
    // isfinite refuses "inf" and "nan". Either sign is allowed up to a magnitude of one million.
    if (Value.empty() || *end || !std::isfinite(v) || std::fabs(v) > 1e6)
        throw EUsageError("X and Y are numbers of pixels, not '" + Value + "'");
    return float(v);
}

int32_t TakeAnimationTime(std::vector<std::string>& args)
{
    int32_t time = -1;
    // Erasing the option and its value pulls the next word down to index i, and --i makes the loop
    // test it next. At i = 0 the unsigned value wraps and the ++ brings it back to 0. For example,
    // {"a.html","--time","500","-o","x"} gives 500 and leaves {"a.html","-o","x"}.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--time") {
            if (i + 1 >= args.size())
                throw EUsageError("--time needs milliseconds");
            // time is at least 0 once a --time has been read, so a second one is refused.
            if (time >= 0)
                throw EUsageError("expected one --time");
            time = ParseAnimationTime(args[i + 1]);
            args.erase(args.begin() + ptrdiff_t(i), args.begin() + ptrdiff_t(i) + 2);
            --i;
        }
    return time;
}

TViewportArguments ParseViewportArguments(std::span<const std::string> args, bool WithOutput, size_t Operands)
{
    TViewportArguments result;
    // Options may come before or after FILE. ++i inside a branch consumes the option's value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--width" || arg == "--height") {
            if (i + 1 >= args.size())
                throw EUsageError(arg + " needs a number of pixels");
            (arg == "--width" ? result.Width : result.Height) = ParsePixelSize(arg, args[++i]);
        } else if (WithOutput && arg == "-o") {
            if (i + 1 >= args.size())
                throw EUsageError("-o needs a file name");
            result.Output = args[++i];
        } else if (!result.Source.empty() && result.Operands.size() < Operands
            && (arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9'))) {
            // Operands are taken only after FILE and only up to the requested count. A word of '-'
            // followed by a digit counts as an operand, so "hit page.html -5 20" gives Operands
            // {"-5","20"}.
            result.Operands.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw EUsageError("unknown option '" + arg + "'");
        } else if (!result.Source.empty()) {
            // A word arriving after FILE and all its operands is one too many.
            throw EUsageError(Operands ? "too many arguments" : "expected one HTML file");
        } else {
            result.Source = arg;
        }
    }
    if (result.Source.empty())
        throw EUsageError("missing FILE");
    if (result.Operands.size() < Operands)
        throw EUsageError("missing arguments after FILE");
    return result;
}

} // namespace qb::app
