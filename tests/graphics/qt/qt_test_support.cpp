/*
 * Supports the Qt backend tests with a QGuiApplication that lasts for the whole run, a canvas that
 * paints one scene onto a white image, and pixel and file helpers. The pixel helpers all compare
 * through Near, channel by channel and alpha included, so one tolerance means the same thing in
 * InkBounds, DifferentPixels and the tests.
 */
#include "qt_test_support.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "graphics/qt/qt_application.h"
#include "graphics/qt/qt_canvas_kind.h"

namespace qb::test {

namespace {

// One QGuiApplication for the run, gone before the process ends.
class TQtEnvironment : public testing::Environment {
public:
    // gtest calls SetUp once before the first test and TearDown after the last, so the application
    // outlives every test and is gone before static destruction.
    void SetUp() override { FGuard = std::make_unique<TQtGuiApplicationGuard>(); }
    void TearDown() override { FGuard.reset(); }

private:
    std::unique_ptr<TQtGuiApplicationGuard> FGuard;
};

// Registering during static initialisation hands the environment to gtest, which owns it from then
// on.
[[maybe_unused]] testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new TQtEnvironment);

} // namespace

TImageCanvas::TImageCanvas(int Width, int Height, float Scale)
    : FImage(Width, Height, QImage::Format_ARGB32_Premultiplied)
    , FCanvas(std::make_unique<THtCanvasQt>(QtCanvasKind()))
{
    // White is what InkBounds treats as blank.
    FImage.fill(Qt::white);
    THtCanvasScene scene;
    scene.Canvas = static_cast<QPaintDevice*>(&FImage);
    scene.ViewPort = TRect{0, 0, Width, Height};
    scene.ClipRect = scene.ViewPort;
    scene.Scale = Scale;
    FCanvas->BeginScene(scene);
}

TImageCanvas::~TImageCanvas() = default;

const QImage& TImageCanvas::Finish()
{
    FCanvas->EndScene();
    return FImage;
}

bool Near(QRgb Pixel, QRgb Color, int Tolerance)
{
    return std::abs(qRed(Pixel) - qRed(Color)) <= Tolerance && std::abs(qGreen(Pixel) - qGreen(Color)) <= Tolerance &&
        std::abs(qBlue(Pixel) - qBlue(Color)) <= Tolerance && std::abs(qAlpha(Pixel) - qAlpha(Color)) <= Tolerance;
}

QRect InkBounds(const QImage& Image, int Tolerance)
{
    // A default QRect is null, and united() with a null rect returns the other one, so the first
    // inked pixel starts the bounds.
    QRect bounds;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (!Near(Image.pixel(x, y), 0xFFFFFFFF, Tolerance))
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

int DifferentPixels(const QImage& A, const QImage& B, int Tolerance)
{
    int count = 0;
    // Walks the size of A, so B must be at least as large.
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (!Near(A.pixel(x, y), B.pixel(x, y), Tolerance))
                ++count;
    return count;
}

std::string PixelText(const QImage& Image, int X, int Y)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", unsigned(Image.pixel(X, Y)));
    return text;
}

std::string ReadSystemFile(const std::string& Path)
{
    std::ifstream file(Path, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace qb::test
