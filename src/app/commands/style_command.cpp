// quillboard style: computes the style of every element of an HTML file and
// prints one line per element: its path, a tab, then property: value pairs;
// with --time MS, as they are MS milliseconds after load.

#include <ostream>

#include "app/command.h"
#include "app/command_input.h"
#include "app/element_path.h"
#include "core/ascii_text.h"
#include "css/cascade.h"
#include "css/cascade_animations.h"
#include "css/computed_value_text.h"
#include "markup/html_page.h"
#include "markup/tree_walk.h"

namespace qb::app {

namespace {

// The properties printed, in this order, when --props is not given.
constexpr const char16_t* kDefaultProps[] = {u"display", u"position", u"float", u"width", u"height",
    u"margin-top", u"margin-right", u"margin-bottom", u"margin-left", u"padding-top", u"padding-right",
    u"padding-bottom", u"padding-left", u"color", u"background-color", u"font-family", u"font-size",
    u"font-weight", u"font-style", u"line-height", u"text-align", u"white-space"};

// Splits a --props value at commas into lower-cased property names with blanks trimmed; an empty
// name (an empty list, "a,,b" or a trailing comma) or a name the property table does not know is a
// usage error.
std::vector<UString> SplitProps(const std::string& list)
{
    std::vector<UString> props;
    size_t start = 0;
    // The loop makes one pass per comma plus one: for "color, font-size" the first pass takes
    // "color", start moves to 6, the second takes " font-size" up to the end, and start then
    // becomes 17, past the size of 16.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        std::string name(TrimBlanks(std::string_view(list).substr(start, comma - start)));
        if (name.empty())
            throw EUsageError("--props needs property names separated by commas");
        UString lower = AsciiLower(FromUTF8(name));
        if (CSSPropertyByName(lower)->PropID == cspUnknown)
            throw EUsageError("unknown property '" + name + "'");
        props.push_back(lower);
        start = comma + 1;
    }
    return props;
}

int RunStyle(const TCommandContext& context)
{
    std::string source;
    std::vector<UString> props;
    std::vector<std::string> args(context.Args.begin(), context.Args.end());
    // --time is taken out first, so the loop below sees only --props, options it rejects, and the
    // file name.
    int32_t time = TakeAnimationTime(args);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--props") {
            if (i + 1 >= args.size())
                throw EUsageError("--props needs a list of properties");
            props = SplitProps(args[++i]);
        } else if (arg.rfind("--props=", 0) == 0) {
            props = SplitProps(arg.substr(8));
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw EUsageError("unknown option '" + arg + "'");
        } else if (!source.empty()) {
            throw EUsageError("expected one HTML file");
        } else {
            source = arg;
        }
    }
    if (source.empty())
        throw EUsageError("missing FILE");
    if (props.empty())
        for (const char16_t* p : kDefaultProps)
            props.emplace_back(p);

    THtmlPage page = ParseStyledBytes(ReadCommandInput(context, source));
    auto* root = static_cast<TStyledHTMLNode*>(page.Root.get());
    TCSSCascade cascade;
    cascade.CollectStyleSheets(root);
    // With --time the page's animations run from load on a virtual clock.
    std::unique_ptr<TCascadeAnimations> animations;
    // The animations are made after the style sheets are collected and before the styles are
    // computed, and run for the given time only once those styles exist.
    if (time >= 0)
        animations = std::make_unique<TCascadeAnimations>(root, cascade);
    cascade.CalcStyles(root);
    if (animations)
        animations->Run(time);

    TPathBuilder paths;
    WalkTree(root, [&](THtNode* n) {
        auto* e = static_cast<TStyledHTMLNode*>(n);
        const std::string& path = paths.Enter(n);
        // Script and style elements are listed too: they have a style (no display).
        bool element = e->IsElement() || n->TagType == htScript || n->TagType == htStyle;
        // A node that is not listed prints nothing; only htIdent nodes and the parentless root are
        // opened and go on into their children, while the rest are skipped together with
        // everything under them.
        if (!element || !e->Style()) {
            bool open = n->TagType == htIdent || !n->Parent();
            if (open)
                paths.Open(n);
            return open;
        }
        // Pairs are separated by one space and each ends in ";", so two properties give PATH, a
        // tab, then "display: X; color: Y;".
        std::string line = path + "\t";
        for (size_t i = 0; i < props.size(); ++i) {
            if (i)
                line += ' ';
            line += ToUTF8(props[i]) + ": " + ToUTF8(ComputedValueText(*e->Style(), props[i])) + ";";
        }
        context.Out << line << '\n';
        paths.Open(n);
        return true;
    }, [&](THtNode* n) { paths.Leave(n); });
    return 0;
}

} // namespace

extern const TCommand StyleCommand = {
    "style",
    "FILE [--props a,b,c] [--time MS]",
    "parse an HTML file, compute every element's style and print one line per element: its path, "
    "a tab, then the computed values of the properties; --time runs the page's animations and transitions "
    "for MS milliseconds from load (10 ms ticks of a virtual clock) first",
    RunStyle,
};

} // namespace qb::app
