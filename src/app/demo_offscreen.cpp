#include "app/demo_offscreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "app/demo_window.h"
#include "core/exception.h"
#include "graphics/qt/qt_convert.h"
#include "layout/document.h"
#include "layout/paging.h"
#include "net/inet_client.h"
#include "view/html_panel.h"

namespace qb::app {

namespace {

// A runaway page is cut there rather than asking for gigabytes of pixels.
constexpr int kMaxPageHeight = 20000;

void Save(const QImage& Image, const QString& FileName)
{
    if (!Image.save(FileName, "PNG"))
        throw EHtException("cannot write " + FileName.toStdString());
}

// The whole page at the panel's width, on white where it sets no background.
QImage PagePicture(THtDocument& Doc, int Width)
{
    int height = std::clamp(int(std::ceil(PrintContentBottom(Doc))), 1, kMaxPageHeight);
    QImage image(Width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    Doc.Draw(static_cast<QPaintDevice*>(&image), TRect{0, 0, Width, height});
    return image;
}

// Whether the page has nothing left to do: styles, layout and the
// repaints its pictures ask for once they arrive or fail. With pictures
// loaded in the foreground a single paint settles the page.
bool PageSettled(const THtPanel& Panel)
{
    const THtDocument* doc = Panel.Doc();
    return !doc || (!doc->NeedRecalc && !doc->StylesChanged && !doc->NeedRepaint);
}

} // namespace

void WaitForPictures(TDemoWindow& Window, std::chrono::milliseconds Limit)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // A paint lays the page out, which is when its pictures are asked for.
        Window.grab();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (PageSettled(*Window.HtPanel1) || clock.elapsed() >= Limit.count())
            return;
        QThread::msleep(20);
    }
}

TOffscreenPictures RunOffscreen(TDemoWindow& Window, const QString& Folder)
{
    Window.show();
    QCoreApplication::processEvents();
    UString failure;
    auto keep = Window.OnError;
    Window.OnError = [&failure](const UString& Message) { failure = Message; };
    Window.Button1->click();
    Window.OnError = keep;
    if (!failure.empty())
        throw EHtException("Generate failed: " + ToUTF8(failure));

    // Bounded by one request's connection and transfer time-outs after the
    // paint that asked for the pictures; a page whose pictures take longer
    // is written as it is then.
    using std::chrono::milliseconds;
    WaitForPictures(Window, milliseconds(THtInetClient::kDefaultConnectTimeOut + THtInetClient::kDefaultTimeOut));

    if (!QDir().mkpath(Folder))
        throw EHtException("cannot make the folder " + Folder.toStdString());
    TOffscreenPictures pictures{QDir(Folder).absoluteFilePath(QStringLiteral("demo.png")),
        QDir(Folder).absoluteFilePath(QStringLiteral("news.png"))};
    Save(Window.grab().toImage(), pictures.Window);
    THtDocument* doc = Window.HtPanel1->Doc();
    if (!doc)
        throw EHtException("the panel shows no page");
    Save(PagePicture(*doc, Window.HtPanel1->viewport()->width()), pictures.Page);
    return pictures;
}

} // namespace qb::app
