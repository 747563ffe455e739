/*
 * Writes a paged PDF into the in-memory QByteArray FData. BeginDocument sets up a QBuffer and a
 * QPdfWriter at 96 dpi with no margins. Each RenderPage sets that page's size, then either begins
 * the painter (first page) or starts a new page, and plays the page's recorded metafile onto a
 * print canvas. EndDocument ends the painter, which completes the PDF in FData, then releases the
 * writer and buffer, and SavetoStream copies FData out. RenderPage and EndDocument call
 * BeginDocument themselves when no writer exists.
 */
#include "graphics/qt/qt_pdf_exporter.h"

#include <QPageLayout>
#include <QPageSize>
#include <cmath>
#include <ostream>

#include "graphics/meta_list.h"
#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"

namespace qb {

namespace {

// A page in CSS pixels, as Qt takes it: millimetres, exactly.
QPageSize PageSizeOf(float AWidthPixels, float AHeightPixels)
{
    // A pixel is 25.4 / 96 mm, so an 816-pixel width becomes 215.9 mm. Non-finite sizes and sizes
    // under one pixel become one pixel, and sizes cap at 200000 pixels.
    auto mm = [](float px) { return std::isfinite(px) && px >= 1 ? std::min(px, 200000.0f) * 25.4 / 96 : 25.4 / 96; };
    // ExactMatch keeps the size as given rather than snapping it to a nearby standard page.
    return QPageSize(QSizeF(mm(AWidthPixels), mm(AHeightPixels)), QPageSize::Millimeter, QString(),
        QPageSize::ExactMatch);
}

} // namespace

THtPdfExporter::THtPdfExporter() = default;

THtPdfExporter::~THtPdfExporter()
{
    // The canvas is dropped before ending the painter it draws through.
    if (FPainter && FPainter->isActive()) {
        FCanvas.reset();
        FPainter->end();
    }
}

void THtPdfExporter::BeginDocument()
{
    // Torn down canvas first, then painter, then writer, each of which uses the next. The old
    // buffer is replaced only after the writer that wrote to it is gone.
    FCanvas.reset();
    FPainter.reset();
    FWriter.reset();
    FData.clear();
    FBuffer = std::make_unique<QBuffer>(&FData);
    FBuffer->open(QIODevice::WriteOnly);
    FWriter = std::make_unique<QPdfWriter>(FBuffer.get());
    // At 96 dpi one device unit is one CSS pixel, so the metafile plays at scale 1.
    FWriter->setResolution(96);
    FWriter->setCreator(QStringLiteral("Quillboard"));
    FWriter->setTitle(ToQString(FTitle));
    FWriter->setPageMargins(QMarginsF(0, 0, 0, 0));
    fPage = -1;
}

void THtPdfExporter::SetPageSize(float AWidthPixels, float AHeightPixels)
{
    // Set before begin or newPage, so the size applies to the page about to be drawn.
    FWriter->setPageLayout(QPageLayout(PageSizeOf(AWidthPixels, AHeightPixels), QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0)));
}

bool THtPdfExporter::RenderPage(THtMetaList& AMeta, float APageWidthPixels, float APageHeightPixels)
{
    if (!FWriter)
        BeginDocument();
    SetPageSize(APageWidthPixels, APageHeightPixels);
    if (!FPainter) {
        FPainter = std::make_unique<QPainter>();
        // begin opens the first page, so only later pages need newPage.
        if (!FPainter->begin(FWriter.get()))
            throw EHtCanvas("Cannot begin scene");
        FCanvas = std::make_unique<THtCanvasQtPrint>(QtPrintCanvasKind());
    } else
        FWriter->newPage();
    THtCanvasScene scene;
    scene.Canvas = FWriter.get();
    // Negative sizes clamp to 0 and fractions round up, so 100.2 x 50 gives a 101 x 50 viewport.
    int32_t w = int32_t(std::ceil(std::max(APageWidthPixels, 0.0f))), h = int32_t(std::ceil(std::max(APageHeightPixels, 0.0f)));
    scene.ViewPort = TRect{0, 0, w, h};
    scene.ClipRect = scene.ViewPort;
    FCanvas->BeginScene(*FPainter, scene);
    // EndScene runs even when playing throws, so the canvas leaves the scene before the exception
    // goes on.
    try {
        AMeta.Play(*FCanvas, 1);
    } catch (...) {
        FCanvas->EndScene();
        throw;
    }
    FCanvas->EndScene();
    return THtPagedExporter::RenderPage(AMeta, APageWidthPixels, APageHeightPixels);
}

void THtPdfExporter::EndDocument()
{
    if (!FWriter)
        BeginDocument();
    if (!FPainter) {
        // No page was rendered: one blank page makes a valid document.
        FPainter = std::make_unique<QPainter>();
        FPainter->begin(FWriter.get());
    }
    FCanvas.reset();
    // Ending the painter completes the PDF in FData. The writer and buffer are released after
    // that, and FData stays for SavetoStream and Document.
    FPainter->end();
    FPainter.reset();
    FWriter.reset();
    FBuffer.reset();
}

void THtPdfExporter::SavetoStream(std::ostream& AStream)
{
    // FData holds a finished document only after EndDocument.
    AStream.write(FData.constData(), std::streamsize(FData.size()));
}

} // namespace qb
