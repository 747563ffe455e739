#pragma once

// The page of the subcommands that lay a file out for a viewport (boxes,
// hit): the input read, parsed and laid out at the arguments' size with the
// Qt backend's real fonts, on Qt's application object, which lives as long
// as the page.

#include "app/command.h"
#include "app/command_input.h"
#include "graphics/qt/qt_application.h"
#include "layout/document.h"

namespace qb::app {

class TCommandPage {
public:
    TCommandPage(const TCommandContext& context, const TViewportArguments& args);

    THtDocument& Document() { return *FDocument; }

private:
    TQtGuiApplicationGuard FApplication;
    std::unique_ptr<THtDocument> FDocument;
};

} // namespace qb::app
