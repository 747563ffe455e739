/*
 * Makes a QGuiApplication only when none exists yet, so the guard owns, and later ends, just the
 * one it made; headless runs get the offscreen platform.
 */
#include "graphics/qt/qt_application.h"

#include <QGuiApplication>
#include <cstdlib>

namespace qb {

namespace {

bool HasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

TQtGuiApplicationGuard::TQtGuiApplicationGuard()
{
    if (QCoreApplication::instance())
        return;
    // This runs before the application is built, because Qt reads QT_QPA_PLATFORM when
    // QGuiApplication is constructed.
    if (!std::getenv("QT_QPA_PLATFORM") && !HasDisplay())
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps references to these for the application's life.
    static int argc = 1;
    static char name[] = "quillboard";
    static char* argv[] = {name, nullptr};
    FApplication = std::make_unique<QGuiApplication>(argc, argv);
}

TQtGuiApplicationGuard::~TQtGuiApplicationGuard() = default;

} // namespace qb
