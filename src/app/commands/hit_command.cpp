// quillboard hit: lays an HTML file out for a viewport like boxes and prints
// the path of the element at a document point (the topmost one painted
// there) and, on a second line, the target of the link it is in, if any.
// Nothing is printed where no element is.

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/command.h"
#include "app/command_input.h"
#include "app/command_page.h"
#include "app/element_path.h"
#include "layout/document.h"
#include "markup/tree_walk.h"

namespace qb::app {

namespace {

// The path of Target as boxes and style write it.
std::string PathOf(THtDocument& Doc, const THtNode* Target)
{
    std::string found;
    TPathBuilder paths;
    WalkTree(&Doc, [&](THtNode* n) {
        if (!found.empty())
            return false;
        const std::string& path = paths.Enter(n);
        if (n == Target)
            found = path;
        bool open = n == &Doc || n->TagType == htIdent;
        if (open)
            paths.Open(n);
        return open && found.empty();
    }, [&](THtNode* n) { paths.Leave(n); });
    return found;
}

// The link E is in: the nearest `a` with an href, E itself included.
const TElement* LinkOf(const TElement* E)
{
    for (; E; E = E->ElementParent())
        if (E->Tag() == u"a" && E->HasAttribute(u"href"))
            return E;
    return nullptr;
}

int RunHit(const TCommandContext& context)
{
    TViewportArguments args = ParseViewportArguments(context.Args, false, 2);
    TPointF point{ParseCoordinate(args.Operands[0]), ParseCoordinate(args.Operands[1])};
    TCommandPage page(context, args);
    THtDocument& document = page.Document();

    TElement* hit = document.ElementAtPoint(point);
    if (!hit)
        return 0;
    context.Out << PathOf(document, hit) << '\n';
    if (const TElement* link = LinkOf(hit))
        context.Out << ToUTF8(link->GetAttribute(u"href")) << '\n';
    return 0;
}

} // namespace

extern const TCommand HitCommand = {
    "hit",
    "FILE X Y [--width 800] [--height 600]",
    "lay an HTML file out like boxes and print the path of the element at the document point X, Y (the topmost "
    "one painted there) and, on a second line, the target of the link it is in, if any",
    RunHit,
};

} // namespace qb::app
