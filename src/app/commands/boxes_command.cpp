// quillboard boxes: lays an HTML file out for a viewport and prints one line
// per element in document order: its path, a tab, then its border box
// "x y w h" in CSS pixels relative to the document's top-left (for what an
// svg draws, its drawn bounds, stroke not included). Text is
// measured with the Qt backend's real fonts.

#include <cstdio>
#include <ostream>

#include "app/command.h"
#include "app/command_input.h"
#include "app/command_page.h"
#include "app/element_path.h"
#include "layout/border_box.h"
#include "layout/document.h"
#include "layout/flow.h"
#include "layout/svg_element.h"
#include "layout/svg_paint.h"
#include "markup/tree_walk.h"

namespace qb::app {

namespace {

bool Listed(const THtNode* n)
{
    return !n->Tag().empty() && (n->TagType == htIdent || n->TagType == htScript || n->TagType == htStyle);
}

int RunBoxes(const TCommandContext& context)
{
    TViewportArguments args = ParseViewportArguments(context.Args, false);
    TCommandPage page(context, args);
    THtDocument& document = page.Document();

    char buffer[128];
    TPathBuilder paths;
    WalkTree(&document, [&](THtNode* n) {
        const std::string& path = paths.Enter(n);
        bool open = n == &document || n->TagType == htIdent;
        if (Listed(n)) {
            auto* e = static_cast<TElement*>(n);
            // Inside an svg drawing: the element's drawn bounds.
            TRectF r = IsSvgContent(*e) ? SvgDocumentBox(*e) : DocumentBorderBox(e);
            std::snprintf(buffer, sizeof buffer, "\t%.2f %.2f %.2f %.2f", double(r.Left), double(r.Top),
                double(r.Width()), double(r.Height()));
            context.Out << path << buffer << '\n';
            open = n->TagType == htIdent;
        }
        if (open)
            paths.Open(n);
        return open;
    }, [&](THtNode* n) { paths.Leave(n); });
    return 0;
}

} // namespace

extern const TCommand BoxesCommand = {
    "boxes",
    "FILE [--width 800] [--height 600]",
    "lay an HTML file out for a viewport of that size in CSS pixels, measuring text with real fonts, and print "
    "one line per element: its path, a tab, then its border box x y w h",
    RunBoxes,
};

} // namespace qb::app
