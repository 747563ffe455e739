/*
 * Reads test files from the data directory and decodes them with giflib into a reference: screen
 * size, background index, global colours, and per frame its bounds, pixel indices, colours, delay,
 * disposal and transparent index. Compose then plays the frames on a canvas, applying the previous
 * frame's disposal before drawing each one, and stores a copy of the canvas after every frame for
 * comparison.
 */
#include "gif_test_support.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gif_lib.h>

namespace qb::test {

std::string GifPath(const std::string& name)
{
    return std::string(QB_TEST_DATA_DIR) + "/graphics/" + name;
}

TBytes ReadGifFile(const std::string& name)
{
    std::ifstream file(GifPath(name), std::ios::binary);
    if (!file)
        throw std::runtime_error("missing test file " + name);
    // Reads the whole file into bytes; a missing file throws.
    return TBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

namespace {

// Packs each entry as R | G << 8 | B << 16; a null map gives an empty list.
std::vector<uint32_t> Colors(const ColorMapObject* map)
{
    std::vector<uint32_t> colors;
    if (map)
        for (int i = 0; i < map->ColorCount; ++i)
            colors.push_back(uint32_t(map->Colors[i].Red) | uint32_t(map->Colors[i].Green) << 8
                | uint32_t(map->Colors[i].Blue) << 16);
    return colors;
}

void Compose(TReferenceImage& image)
{
    // The canvas starts fully zero, transparent black.
    std::vector<uint32_t> canvas(size_t(image.Width) * size_t(image.Height), 0);
    std::vector<uint32_t> beforePrevious;
    auto fill = [&](const TReferenceFrame& f, auto valueAt) {
        for (int y = f.Top; y < f.Top + f.Height && y < image.Height; ++y)
            for (int x = f.Left; x < f.Left + f.Width && x < image.Width; ++x)
                canvas[size_t(y) * size_t(image.Width) + size_t(x)] = valueAt(x, y);
    };
    for (size_t k = 0; k < image.Frames.size(); ++k) {
        const TReferenceFrame& frame = image.Frames[k];
        if (k > 0) {
            const TReferenceFrame& previous = image.Frames[k - 1];
            if (previous.Disposal == 2) {
                // Disposal to background writes 0 when the current frame has a transparent index,
                // 0xFFFFFFFF with no global table, and otherwise the global entry at the
                // background index, entry 0 when that index is out of range.
                uint32_t background = frame.TransparentIndex >= 0 ? 0
                    : image.GlobalColors.empty() ? 0xFFFFFFFFu
                    : image.GlobalColors[size_t(image.BackgroundIndex) < image.GlobalColors.size()
                            ? size_t(image.BackgroundIndex) : 0];
                fill(previous, [&](int, int) { return background; });
            } else if (previous.Disposal == 3) {
                fill(previous, [&](int x, int y) { return beforePrevious[size_t(y) * size_t(image.Width) + size_t(x)]; });
            }
        }
        // The canvas is saved before drawing so a following restore-to-previous disposal can put
        // it back.
        beforePrevious = canvas;
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x) {
                uint8_t index = frame.Indices[size_t(y) * size_t(frame.Width) + size_t(x)];
                int cx = frame.Left + x, cy = frame.Top + y;
                // Transparent indices and pixels past the screen edge leave the canvas as it was.
                if (index == frame.TransparentIndex || cx >= image.Width || cy >= image.Height)
                    continue;
                canvas[size_t(cy) * size_t(image.Width) + size_t(cx)] = 0xFF000000u | frame.Colors.at(index);
            }
        image.Composed.push_back(canvas);
    }
}

} // namespace

TReferenceImage DecodeWithGiflib(const std::string& name)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(GifPath(name).c_str(), &error);
    if (!gif)
        throw std::runtime_error("giflib cannot open " + name);
    // The handle is closed before throwing so a failed decode does not keep it open.
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        throw std::runtime_error("giflib cannot decode " + name);
    }
    TReferenceImage image;
    image.Width = gif->SWidth;
    image.Height = gif->SHeight;
    image.BackgroundIndex = gif->SBackGroundColor;
    image.GlobalColors = Colors(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        TReferenceFrame frame;
        frame.Left = saved.ImageDesc.Left;
        frame.Top = saved.ImageDesc.Top;
        frame.Width = saved.ImageDesc.Width;
        frame.Height = saved.ImageDesc.Height;
        // Copies exactly width x height indices from giflib's raster.
        frame.Indices.assign(saved.RasterBits, saved.RasterBits + size_t(frame.Width) * size_t(frame.Height));
        frame.Colors = Colors(saved.ImageDesc.ColorMap ? saved.ImageDesc.ColorMap : gif->SColorMap);
        GraphicsControlBlock gcb;
        // Without a graphic control block the frame keeps TReferenceFrame's default delay,
        // disposal and transparency.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            frame.Delay = gcb.DelayTime;
            frame.Disposal = gcb.DisposalMode;
            frame.TransparentIndex = gcb.TransparentColor;
        }
        image.Frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    Compose(image);
    return image;
}

} // namespace qb::test
