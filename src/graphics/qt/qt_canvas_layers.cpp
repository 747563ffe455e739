// Opacity groups on QPainter.

#include <QPaintEngine>
#include <algorithm>

#include "graphics/qt/qt_canvas.h"

namespace qb {

namespace {

// The pixels all open layer images may hold together (128 MiB); layers
// past it, as deep nests of translucent elements ask for, take the opacity
// on the painter instead.
constexpr qint64 kMaxLayerPixels = 32 * 1024 * 1024;

} // namespace

void THtCanvasQt::BeginLayer(float Opacity)
{
    auto layer = std::make_unique<TLayer>();
    layer->Opacity = std::clamp(Opacity, 0.f, 1.f);
    layer->Parent = FPainter;
    layer->ParentInitial = FInitial;
    layer->SavedDepth = FPainterSaved.size();
    if (!FPainter) {
        FLayers.push_back(std::move(layer));
        return;
    }
    QPaintDevice* device = FPainter->device();
    layer->OnImage = FPainter->paintEngine() && FPainter->paintEngine()->type() == QPaintEngine::Raster && device;
    auto onPainter = [&] {
        layer->OnImage = false;
        FPainter->save();
        FPainter->setOpacity(FPainter->opacity() * layer->Opacity);
        FLayers.push_back(std::move(layer));
    };
    if (!layer->OnImage) {
        onPainter();
        return;
    }
    // The image covers what can show: the device within the clip.
    QRect area(0, 0, device->width(), device->height());
    if (FPainter->hasClipping())
        area &= FPainter->combinedTransform().mapRect(FPainter->clipBoundingRect()).toAlignedRect();
    area = area.isEmpty() ? QRect(0, 0, 1, 1) : area;
    qint64 pixels = qint64(area.width()) * area.height();
    for (const auto& open : FLayers)
        if (open->OnImage)
            pixels += qint64(open->Image.width()) * open->Image.height();
    if (pixels > kMaxLayerPixels) {
        onPainter();
        return;
    }
    layer->Origin = area.topLeft();
    layer->Image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer->Image.fill(Qt::transparent);
    layer->Painter = std::make_unique<QPainter>(&layer->Image);
    layer->Painter->setRenderHints(FPainter->renderHints());
    FInitial = FInitial * QTransform::fromTranslate(-area.left(), -area.top());
    FPainter = layer->Painter.get();
    FLayers.push_back(std::move(layer));
    ApplyMatrix();
}

void THtCanvasQt::EndLayer()
{
    if (FLayers.empty())
        return;
    std::unique_ptr<TLayer> layer = std::move(FLayers.back());
    FLayers.pop_back();
    // Levels saved inside the layer and left open end with it.
    while (FPainterSaved.size() > layer->SavedDepth) {
        if (FPainterSaved.back() && FPainter)
            FPainter->restore();
        FPainterSaved.pop_back();
    }
    if (!layer->Parent)
        return;
    if (!layer->OnImage) {
        layer->Parent->restore();
        return;
    }
    layer->Painter->end();
    FPainter = layer->Parent;
    FInitial = layer->ParentInitial;
    FPainter->save();
    FPainter->setWorldTransform(QTransform());
    FPainter->setOpacity(FPainter->opacity() * layer->Opacity);
    FPainter->drawImage(layer->Origin, layer->Image);
    FPainter->restore();
    ApplyMatrix();
}

void THtCanvasQt::CloseLayers()
{
    while (!FLayers.empty())
        EndLayer();
}

} // namespace qb
