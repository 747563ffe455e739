#pragma once

// The Qt canvas kind: the process default kind once RegisterQtCanvas has
// run. It makes the Qt backend's drawing objects and measures text with Qt's
// fonts; its canvases paint with QPainter on a QImage, a widget or a PDF
// writer. Everything here runs on the main thread, with a QGuiApplication.

#include "graphics/canvas.h"

namespace qb {

class THtFontQt;

class THtCanvasQtKind : public THtCanvasKind {
public:
    std::string_view Name() const override { return "qt"; }
    std::unique_ptr<THtCanvas> CreateCanvas() const override;
    const THtCanvasKind& PrintCanvasKind() const override;
    const THtCanvasKind& ObjectKind() const override;

    std::unique_ptr<THtBrush> CreateBrush(TAlphaColor AColor) const override;
    std::unique_ptr<THtPen> CreatePen(TAlphaColor AColor, float AWidth) const override;
    std::unique_ptr<THtFont> CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
        THtFontStyles AStyle) const override;
    using THtCanvasKind::CreateImage;
    std::unique_ptr<THtImage> CreateImage() const override;
    std::unique_ptr<THtPath> CreatePath(bool AForClip = false) const override;
    std::unique_ptr<THtBitmap> CreateBitmap(int32_t AWidth, int32_t AHeight, bool DIB) const override;

    // One collection for the process, shared by the print kind; it is freed
    // when the QGuiApplication goes.
    THtFontCollection& SharedFontCollection() const override;
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;

    THtCanvasFlags GetFlags() const override;
    void GetFonts(std::vector<UString>& List) const override;
    // Width from the font's width cache, plus the letter spacing of every
    // character; Scale does not change design widths.
    float MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
        int32_t AFirstChar = 1, int32_t ALength = -1) const override;
    bool PointInPath(float X, float Y, const THtPath& Path) const override;
    bool PointOnPath(float X, float Y, const THtPath& Path, float w) const override;

    // The Qt font that draws Font: itself when it is one, else the font of
    // the same family, height and style in the shared collection.
    THtFontQt& QtFont(THtFont& Font) const;
};

// Canvases of the print kind draw paged output (PDF); there are no printers
// here, so Print answers false.
class THtCanvasQtPrintKind : public THtCanvasQtKind {
public:
    std::string_view Name() const override { return "qt-print"; }
    std::unique_ptr<THtCanvas> CreateCanvas() const override;
    const THtCanvasKind& PrintCanvasKind() const override { return *this; }
};

const THtCanvasQtKind& QtCanvasKind();
const THtCanvasQtKind& QtPrintCanvasKind();
// The recording kind of this backend: it measures and makes its objects
// with QtCanvasKind().
const THtCanvasKind& QtRecordingKind();

// Makes the Qt kind the process default and registers the "pdf" exporter.
void RegisterQtCanvas();

} // namespace qb
