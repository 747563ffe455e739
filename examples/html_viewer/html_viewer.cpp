// A window that shows an HTML file: the Quillboard panel in a QMainWindow.
//   html_viewer page.html
#include <QApplication>
#include <QMainWindow>
#include <exception>

#include "view/html_panel.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qWarning("usage: html_viewer FILE.html");
        return 2;
    }
    QMainWindow window;
    auto* panel = new qb::THtPanel(&window);
    window.setCentralWidget(panel);
    try {
        panel->LoadFromFile(QString::fromLocal8Bit(argv[1]).toStdU16String());
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        return 1;
    }
    window.resize(800, 600);
    window.show();
    return application.exec();
}
