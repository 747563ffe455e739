#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/command.h"
#include "markup/html_page.h"
#include "markup/tree_printer.h"

namespace qb::app {

namespace {

std::string ReadAll(std::istream& in)
{
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

int RunHtml(const TCommandContext& context)
{
    bool tree = false;
    std::string source;
    bool haveSource = false;
    for (const std::string& arg : context.Args) {
        if (arg == "--tree") {
            tree = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw EUsageError("unknown option '" + arg + "'");
        } else if (haveSource) {
            throw EUsageError("expected at most one input");
        } else {
            source = arg;
            haveSource = true;
        }
    }
    std::string bytes;
    if (!haveSource || source == "-") {
        bytes = ReadAll(context.In);
    } else {
        std::ifstream file(source, std::ios::binary);
        if (!file)
            throw EHtException("cannot open '" + source + "'");
        bytes = ReadAll(file);
    }

    THtmlPage page = ParseHtmlBytes(bytes);
    if (tree) {
        context.Out << PrintHtmlTree(page.Root.get(), page.Declarations);
        return 0;
    }
    std::string html = ToUTF8(WriteHtmlPage(page));
    context.Out << html;
    if (html.empty() || html.back() != '\n')
        context.Out << '\n';
    return 0;
}

} // namespace

extern const TCommand HtmlCommand = {
    "html",
    "[--tree] [FILE|-]",
    "parse HTML (a file, or standard input) and print the repaired document, or its tree with --tree",
    RunHtml,
};

} // namespace qb::app
