#pragma once

// What the Qt backend tests share: a QGuiApplication for the whole run, a
// canvas painting one scene onto a white QImage, and pixel helpers.

#include <QImage>
#include <memory>
#include <string>

#include "graphics/qt/qt_canvas.h"

namespace qb::test {

// A Qt canvas in one scene over a white image of the given size.
class TImageCanvas {
public:
    TImageCanvas(int Width, int Height, float Scale = 1);
    ~TImageCanvas();

    THtCanvasQt& Canvas() { return *FCanvas; }
    THtCanvasQt* operator->() { return FCanvas.get(); }
    // Ends the scene and gives the picture.
    const QImage& Finish();

private:
    QImage FImage;
    std::unique_ptr<THtCanvasQt> FCanvas;
};

// The bounds of the pixels that differ from white by more than Tolerance in
// any channel; empty when there are none.
QRect InkBounds(const QImage& Image, int Tolerance = 40);
// How many pixels differ between two images of the same size by more than
// Tolerance in a channel.
int DifferentPixels(const QImage& A, const QImage& B, int Tolerance = 40);
// "#AARRGGBB" of the pixel, for readable failures.
std::string PixelText(const QImage& Image, int X, int Y);
// Whether every channel of the pixel is within Tolerance of the colour.
bool Near(QRgb Pixel, QRgb Color, int Tolerance = 8);

// The bytes of a font file installed on the system.
std::string ReadSystemFile(const std::string& Path);

} // namespace qb::test
