// Composing the animation: each frame is drawn over what the frames before it
// left, after the previous frame's disposal has been applied.

#include <algorithm>
#include <cstring>

#include "graphics/gif_image.h"

namespace qb {

namespace {

TGifRect ClipTo(const TGifRect& ARect, int32_t AWidth, int32_t AHeight)
{
    // Each edge is clamped on its own, so a rectangle wholly off the canvas ends with equal edges;
    // for example, Left 120 and Right 150 on a width of 100 both become 100, and loops over it run
    // zero times.
    return {std::clamp(ARect.Left, 0, AWidth), std::clamp(ARect.Top, 0, AHeight),
        std::clamp(ARect.Right, 0, AWidth), std::clamp(ARect.Bottom, 0, AHeight)};
}

uint32_t* PixelRow(TGifBitmap& ABitmap, int32_t ARow)
{
    // A scan line is read as 32-bit pixels; every caller here passes the composed canvas, which
    // SetFrameIndex creates as pf32bit.
    return reinterpret_cast<uint32_t*>(ABitmap.GetScanLine(ARow));
}

void FillRect(TGifBitmap& ABitmap, const TGifRect& ARect, uint32_t AValue)
{
    TGifRect r = ClipTo(ARect, ABitmap.Width(), ABitmap.Height());
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        std::fill_n(PixelRow(ABitmap, y) + r.Left, r.Width(), AValue);
}

} // namespace

TGifBitmap* THtGifImage::Bitmap()
{
    if (Empty())
        return nullptr;
    // The first access composes frame 0 if nothing has been drawn yet.
    if (!FBitmap)
        SetFrameIndex(0);
    return FBitmap.get();
}

void THtGifImage::SetFrameIndex(int32_t AIndex)
{
    if (Empty())
        return;
    AIndex = std::clamp(AIndex, 0, FFrames.Count() - 1);
    // Composition only runs forward because each frame builds on all earlier ones, so asking for
    // an earlier frame restarts from scratch: at frame 5, asking for 2 clears and redraws frames
    // 0, 1 and 2.
    if (AIndex < FFrameIndex)
        FFrameIndex = -1;
    if (!FBitmap) {
        CheckScreenSize(Width(), Height());
        auto bitmap = std::make_unique<TGifBitmap>();
        bitmap->SetPixelFormat(THtGIFPixelFormat::pf32bit);
        bitmap->SetSize(Width(), Height());
        FBitmap = std::move(bitmap);
        FFrameIndex = -1;
    }
    // Assign also copies the frame's pixel format and palette, so in this case the result takes
    // the frame's format rather than pf32bit.
    if (FFrames.Count() == 1) {
        // A still image is its frame's own bitmap.
        if (TGifBitmap* frameBitmap = FFrames[0]->Bitmap())
            FBitmap->Assign(frameBitmap);
        return;
    }
    if (FFrameIndex == -1) {
        // The canvas starts fully transparent, and the saved area is dropped so no earlier restore
        // rectangle can apply.
        FBitmap->Fill(0);
        FSavedArea = TSavedArea{};
    }
    while (FFrameIndex < AIndex) {
        ++FFrameIndex;
        DrawFrame(FFrameIndex);
    }
}

void THtGifImage::DrawFrame(int32_t AIndex)
{
    THtGIFFrame* frame = FFrames[AIndex];
    TGifBitmap* source = frame->Bitmap();
    if (!source)
        return;
    TGifBitmap& canvas = *FBitmap;

    if (AIndex > 0) {
        const THtGIFFrame* previous = FFrames[AIndex - 1];
        // The previous frame's disposal is carried out just before this frame draws over the
        // canvas.
        switch (previous->Disposal()) {
        case TFrameDisposalMethod::fdmBackground:
            // FillRect clips the previous frame's rectangle to the canvas. A transparent current
            // frame clears the area to 0 so it shows through; otherwise the area is filled with
            // the background colour.
            FillRect(canvas, previous->BoundsRect(), frame->Transparent() ? 0 : EffectiveBackgroundColor());
            break;
        case TFrameDisposalMethod::fdmPreviousFrame:
            // Put back what the previous frame covered, as it was before that frame.
            if (FSavedArea.FrameIndex == AIndex - 1) {
                const TGifRect& r = FSavedArea.Rect;
                for (int32_t y = r.Top; y < r.Bottom; ++y)
                    std::memcpy(PixelRow(canvas, y) + r.Left,
                        FSavedArea.Pixels.data() + size_t(y - r.Top) * size_t(r.Width()),
                        size_t(r.Width()) * sizeof(uint32_t));
            }
            break;
        default:
            break;
        }
    }

    TGifRect area = ClipTo(frame->BoundsRect(), canvas.Width(), canvas.Height());
    // This frame's area is saved before it draws, so the next frame's disposal can put it back.
    if (frame->Disposal() == TFrameDisposalMethod::fdmPreviousFrame) {
        FSavedArea.FrameIndex = AIndex;
        FSavedArea.Rect = area;
        FSavedArea.Pixels.resize(size_t(area.Width()) * size_t(area.Height()));
        for (int32_t y = area.Top; y < area.Bottom; ++y)
            std::memcpy(FSavedArea.Pixels.data() + size_t(y - area.Top) * size_t(area.Width()),
                PixelRow(canvas, y) + area.Left, size_t(area.Width()) * sizeof(uint32_t));
    }

    // The palette is converted to the canvas layout with red in the low byte. Indices past the
    // palette stay 0 and therefore draw transparent black.
    uint32_t colors[256] = {};
    const std::vector<TGIFColor>& palette = source->Palette();
    for (size_t i = 0; i < palette.size() && i < 256; ++i)
        colors[i] = 0xFF000000u | uint32_t(palette[i].Blue) << 16 | uint32_t(palette[i].Green) << 8
            | palette[i].Red;
    const bool transparent = source->Transparent();
    const int32_t transparentIndex = source->TransparentIndex();
    const int32_t left = frame->Left();
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
        // The source row is the canvas row minus the frame's top, and area.Left − left skips the
        // columns that clipping cut from the frame's left edge.
        const uint8_t* src = source->GetScanLine(y - frame->Top()) + (area.Left - left);
        uint32_t* dst = PixelRow(canvas, y) + area.Left;
        const int32_t width = area.Width();
        if (transparent) {
            // Pixels holding the transparent index leave the canvas pixel underneath unchanged.
            for (int32_t x = 0; x < width; ++x)
                if (src[x] != transparentIndex)
                    dst[x] = colors[src[x]];
        } else {
            for (int32_t x = 0; x < width; ++x)
                dst[x] = colors[src[x]];
        }
    }
}

} // namespace qb
