/*
 * Runs the tool's command line. The first argument chooses help, the version or a command from a
 * table, and the remaining arguments go to that command in a TCommandContext. Exceptions from the
 * command become an exit code and a message on the error stream: EUsageError gives 2 and the
 * command's usage line, std::bad_alloc gives 1 and names the context's Activity, and any other
 * std::exception gives 1 and its message. The one-argument overload runs over the table from
 * Commands().
 */
#include "app/cli.h"

#include <algorithm>
#include <exception>
#include <iomanip>
#include <istream>
#include <new>
#include <ostream>

#include "app/command.h"

namespace qb::app {

namespace {

constexpr std::string_view kVersion = "0.1";

void PrintHelp(std::span<const TCommand> commands, std::ostream& out)
{
    out << "Usage: quillboard COMMAND [ARGS...]\n"
           "       quillboard --help | --version\n"
           "\n"
           "Runs one stage of the Quillboard HTML engine.\n"
           "\n"
           "Commands:\n";
    // The widest "NAME USAGE" synopsis sets the summary column. For example, "css" with
    // "[--compiled] [FILE|-]" gives 3 + 1 + 21 = 25, so each synopsis is padded to 27.
    size_t width = 0;
    for (const TCommand& command : commands)
        width = std::max(width, command.Name.size() + 1 + command.Usage.size());
    for (const TCommand& command : commands) {
        std::string synopsis(command.Name);
        if (!command.Usage.empty())
            synopsis.append(" ").append(command.Usage);
        // setw pads only the synopsis that follows it, while std::left stays set for the later
        // lines.
        out << "  " << std::left << std::setw(int(width) + 2) << synopsis << command.Summary << '\n';
    }
}

const TCommand* FindCommand(std::span<const TCommand> commands, std::string_view name)
{
    for (const TCommand& command : commands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace

int RunCommandLine(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err)
{
    return RunCommandLine(Commands(), args, in, out, err);
}

int RunCommandLine(std::span<const TCommand> commands, std::span<const std::string> args,
    std::istream& in, std::ostream& out, std::ostream& err)
{
    // With no arguments, help goes to the error stream with exit 2. An explicit request for help
    // prints to the output stream with exit 0.
    if (args.empty()) {
        PrintHelp(commands, err);
        return 2;
    }
    const std::string& name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(commands, out);
        return 0;
    }
    if (name == "--version") {
        out << "quillboard " << kVersion << '\n';
        return 0;
    }
    const TCommand* command = FindCommand(commands, name);
    if (!command) {
        err << "quillboard: unknown command '" << name << "' (see quillboard --help)\n";
        return 2;
    }
    // Args leaves out the command name, so each command sees only its own words.
    TCommandContext context{args.subspan(1), in, out, err};
    try {
        int code = command->Run(context);
        out.flush();
        return code;
    } catch (const EUsageError& e) {
        err << "quillboard " << command->Name << ": " << e.what() << '\n'
            << "usage: quillboard " << command->Name << ' ' << command->Usage << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        // Flushing first puts what the command printed before failing ahead of the error message
        // when both streams go to one place.
        out.flush();
        err << "quillboard " << command->Name << ": out of memory while "
            << (context.Activity.empty() ? "running" : context.Activity) << '\n';
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        err << e.what() << '\n';
        return 1;
    }
}

} // namespace qb::app
