// quillboard-demo: the demo window. With --offscreen DIR it runs without a
// display: Generate is pressed once and the window and the page are written
// as DIR/demo.png and DIR/news.png.

#include <QApplication>
#include <cstring>
#include <iostream>

#include "app/demo_offscreen.h"
#include "app/demo_window.h"
#include "css/animation_thread.h"
#include "graphics/qt/qt_canvas_kind.h"

namespace {

int Usage()
{
    std::cerr << "usage: quillboard-demo [--offscreen DIR]\n";
    return 2;
}

int Run(int argc, char** argv)
{
    const char* offscreen = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--offscreen") == 0)
        offscreen = argv[2];
    else if (argc != 1)
        return Usage();
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    qb::RegisterQtCanvas();
    qb::app::TDemoWindow window;
    if (offscreen) {
        try {
            qb::app::TOffscreenPictures pictures = qb::app::RunOffscreen(window, QString::fromLocal8Bit(offscreen));
            std::cout << "The demo window is in " << pictures.Window.toStdString() << "\n"
                      << "The generated page is in " << pictures.Page.toStdString() << "\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "quillboard-demo: " << e.what() << "\n";
            return 1;
        }
    }
    window.CentreOnScreen();
    window.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    int rc = Run(argc, argv);
    // Engine shutdown: the animation thread stops before process-wide tables go.
    qb::ShutdownAnimationThread();
    return rc;
}
