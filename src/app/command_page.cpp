/*
 * Reads the input, registers the Qt canvas before the document takes the default canvas kind, and
 * then loads and lays out at the arguments' size.
 */
#include "app/command_page.h"

#include "graphics/qt/qt_canvas_kind.h"

namespace qb::app {

TCommandPage::TCommandPage(const TCommandContext& context, const TViewportArguments& args)
{
    std::string bytes = ReadCommandInput(context, args.Source);
    RegisterQtCanvas();
    FDocument = std::make_unique<THtDocument>(DefaultCanvasKind());
    FDocument->LoadBytes(bytes);
    FDocument->Layout(args.Width, args.Height);
}

} // namespace qb::app
