#pragma once

// The demo without a display: the same window on Qt's offscreen platform,
// Generate pressed once, and two pictures written: the window as it shows
// (demo.png) and the whole generated page at the panel's width (news.png).

#include <QString>
#include <chrono>

namespace qb::app {

class TDemoWindow;

struct TOffscreenPictures {
    QString Window; // DIR/demo.png
    QString Page;   // DIR/news.png
};

// Waits until the page's pictures are loaded or have failed, at most
// Limit; pictures come over HTTP, so the bound is the client's time-outs.
void WaitForPictures(TDemoWindow& Window, std::chrono::milliseconds Limit);

// Shows the window, presses Generate, waits for the pictures and writes
// both pictures into Folder (made when missing). Raises EHtException when
// Generate fails or a picture cannot be written.
TOffscreenPictures RunOffscreen(TDemoWindow& Window, const QString& Folder);

} // namespace qb::app
