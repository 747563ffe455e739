#include "app/png_writer.h"

#include <cstring>
#include <vector>

#include <png.h>

#include "core/exception.h"

namespace qb::app {

void WritePng(const std::string& AFileName, const THtArgbPixels& APixels)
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
        bytes[i * 4] = uint8_t(p >> 16);
        bytes[i * 4 + 1] = uint8_t(p >> 8);
        bytes[i * 4 + 2] = uint8_t(p);
        bytes[i * 4 + 3] = uint8_t(p >> 24);
    }
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, AFileName.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        throw EHtException("Cannot write \"" + AFileName + "\": " + reason);
    }
}

} // namespace qb::app
