/*
 * Implements the html command: HTML bytes from a file or standard input are parsed into a page,
 * which is printed either written back as HTML or, with --tree, as its node tree capped at
 * kMaxTextOutput.
 */
#include <ostream>

#include "app/command.h"
#include "app/command_input.h"
#include "markup/html_page.h"
#include "markup/tree_printer.h"

namespace qb::app {

namespace {

int RunHtml(const TCommandContext& context)
{
    TInputArguments arguments = ParseInputArguments(context.Args, {"--tree"});
    bool tree = arguments.Has("--tree");
    std::string bytes = ReadCommandInput(context, arguments.Source);

    THtmlPage page = ParseHtmlBytes(bytes);
    context.Activity = "writing the page";
    if (tree) {
        context.Out << PrintHtmlTree(page.Root.get(), page.Declarations, kMaxTextOutput);
        return 0;
    }
    std::string html = ToUTF8(WriteHtmlPage(page));
    context.Out << html;
    // An empty page still prints one line break, and a page already ending in one gets no second.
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
