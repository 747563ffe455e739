#pragma once

// The QApplication every view test runs in, and a shown panel of a fixed
// size.

#include <memory>

#include "view/html_panel.h"

namespace qb::test {

// A panel shown with a viewport of Width x Height pixels (no frame), with
// Html as its page.
std::unique_ptr<THtPanel> ShownPanel(UStringView Html, int Width = 300, int Height = 200);

// Lets queued events (paints, timers at 0) run.
void ProcessEvents();

} // namespace qb::test
