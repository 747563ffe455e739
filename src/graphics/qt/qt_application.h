#pragma once

// Qt's fonts need a QGuiApplication. Tools and tests without a window make
// one with this guard: on the offscreen platform unless a platform is
// chosen (QT_QPA_PLATFORM) or a display is there. The guard destroys only
// the application it made.

#include <memory>

class QGuiApplication;

namespace qb {

class TQtGuiApplicationGuard {
public:
    TQtGuiApplicationGuard();
    ~TQtGuiApplicationGuard();
    TQtGuiApplicationGuard(const TQtGuiApplicationGuard&) = delete;
    TQtGuiApplicationGuard& operator=(const TQtGuiApplicationGuard&) = delete;

private:
    std::unique_ptr<QGuiApplication> FApplication;
};

} // namespace qb
