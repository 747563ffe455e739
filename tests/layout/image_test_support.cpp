/*
 * Builds just enough of a PNG for the fixed-metric kind to read a size, either as raw bytes or as
 * a base64 data address.
 */
#include "layout/image_test_support.h"

#include "core/base64.h"

namespace qb::test {

std::string PngHeader(int W, int H)
{
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width comes first, then height, each as four bytes with the most significant byte first.
    for (int v : {W, H})
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(char((v >> shift) & 0xFF));
    png.append("\x08\x06\0\0\0\0\0\0\0", 9);
    return png;
}

UString PngDataUrl(int W, int H)
{
    return u"data:image/png;base64," + Base64Encode(PngHeader(W, H), TBase64Lines::Unbroken);
}


} // namespace qb::test
