// quillboard select: lays an HTML file out like boxes and prints what the
// selection holds after a mouse drag between two document points (--from,
// --to), a double click (--word) or a paragraph selection (--paragraph) at
// a point: its plain text, or with --html its HTML. Line breaks come out as
// "\n"; nothing is printed for an empty selection.

#include <ostream>
#include <utility>

#include "app/command.h"
#include "app/command_input.h"
#include "app/command_page.h"
#include "layout/document.h"
#include "layout/selection_chars.h"

namespace qb::app {

namespace {

TPointF ParsePoint(const std::string& Option, const std::string& Value)
{
    const size_t comma = Value.find(',');
    if (comma == std::string::npos)
        throw EUsageError(Option + " takes X,Y");
    return TPointF{ParseCoordinate(Value.substr(0, comma)), ParseCoordinate(Value.substr(comma + 1))};
}

struct TSelectArguments {
    bool Html = false;
    // The points given with --from, --to, --word and --paragraph.
    std::vector<std::pair<std::string, TPointF>> Points;
};

// Takes the command's own options out of args.
TSelectArguments TakeSelectArguments(std::vector<std::string>& args)
{
    TSelectArguments result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--html") {
            result.Html = true;
            args.erase(args.begin() + ptrdiff_t(i--));
        } else if (a == "--from" || a == "--to" || a == "--word" || a == "--paragraph") {
            if (i + 1 >= args.size())
                throw EUsageError(a + " needs X,Y");
            for (const auto& p : result.Points)
                if (p.first == a)
                    throw EUsageError("expected one " + a);
            result.Points.emplace_back(a, ParsePoint(a, args[i + 1]));
            args.erase(args.begin() + ptrdiff_t(i), args.begin() + ptrdiff_t(i) + 2);
            --i;
        }
    }
    return result;
}

const TPointF* Find(const TSelectArguments& Args, const std::string& Option)
{
    for (const auto& p : Args.Points)
        if (p.first == Option)
            return &p.second;
    return nullptr;
}

int RunSelect(const TCommandContext& context)
{
    std::vector<std::string> rest(context.Args.begin(), context.Args.end());
    TSelectArguments select = TakeSelectArguments(rest);
    const TPointF* from = Find(select, "--from");
    const TPointF* to = Find(select, "--to");
    const TPointF* word = Find(select, "--word");
    const TPointF* para = Find(select, "--paragraph");
    if (int(bool(from || to)) + int(bool(word)) + int(bool(para)) != 1 || bool(from) != bool(to))
        throw EUsageError("expected --from X,Y --to X,Y, or --word X,Y, or --paragraph X,Y");
    TViewportArguments args = ParseViewportArguments(rest, false);
    TCommandPage page(context, args);
    THtDocument& document = page.Document();
    TDocSelection& selection = document.Selection();

    if (from) {
        // A drag as the mouse makes it (the page is not scrolled or zoomed:
        // document points are viewport points).
        document.OnMouseDown(from->X, from->Y, true, ssLeft);
        document.OnMouseMove(to->X, to->Y, ssLeft);
        document.OnMouseDown(to->X, to->Y, false, 0);
    } else {
        TElement* e = nullptr;
        int32_t pos = 0;
        const TPointF p = word ? *word : *para;
        if (document.GetNearestElement(p, e, pos))
            if (TTextElement* t = AsText(e)) {
                if (word)
                    selection.SelectWordAt(*t, pos);
                else
                    selection.SelectPara(*t);
            }
    }
    UString out = select.Html ? document.GetSelectedHTML() : document.GetSelectedText();
    std::string text;
    for (char c : ToUTF8(out))
        if (c != '\r')
            text += c;
    if (!text.empty())
        context.Out << text << '\n';
    return 0;
}

} // namespace

extern const TCommand SelectCommand = {
    "select",
    "FILE (--from X,Y --to X,Y | --word X,Y | --paragraph X,Y) [--html] [--width 800] [--height 600]",
    "lay an HTML file out like boxes and print the text (with --html the HTML) that a mouse drag between two "
    "document points selects, the word a double click at a point selects, or the paragraph there",
    RunSelect,
};

} // namespace qb::app
