/*
 * Turns ARGB pixels into RGBA bytes and encodes them in memory with libpng's simplified API;
 * WritePng hands the bytes to the atomic file writer.
 */
#include "app/png_writer.h"

#include <cstring>
#include <vector>

#include <png.h>

#include "core/atomic_file.h"
#include "core/exception.h"

namespace qb::app {

std::string EncodePng(const THtArgbPixels& APixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(APixels.Width);
    image.height = png_uint_32(APixels.Height);
    // 0xAARRGGBB in memory, little-endian: B, G, R, A.
    std::vector<uint8_t> bytes(APixels.Pixels.size() * 4);
    for (size_t i = 0; i < APixels.Pixels.size(); ++i) {
        uint32_t p = APixels.Pixels[i];
        // For 0x80FF0000 the four bytes are FF, 00, 00, 80: red, green, blue, then alpha.
        bytes[i * 4] = uint8_t(p >> 16);
        bytes[i * 4 + 1] = uint8_t(p >> 8);
        bytes[i * 4 + 2] = uint8_t(p);
        bytes[i * 4 + 3] = uint8_t(p >> 24);
    }
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call only measures the encoding so the buffer can be sized; the second writes into
    // it and sets size to the bytes actually used.
    if (png_image_write_get_memory_size(image, size, 0, bytes.data(), 0, nullptr)) {
        std::string png(size, '\0');
        if (png_image_write_to_memory(&image, png.data(), &size, 0, bytes.data(), 0, nullptr)) {
            png.resize(size);
            return png;
        }
    }
    // On failure libpng leaves its reason in image.message, which is copied before the image is
    // freed.
    std::string reason = image.message;
    png_image_free(&image);
    throw EHtException("Cannot encode the PNG picture: " + reason);
}

void WritePng(const std::string& AFileName, const THtArgbPixels& APixels)
{
    WriteFileAtomically(AFileName, EncodePng(APixels));
}

} // namespace qb::app
