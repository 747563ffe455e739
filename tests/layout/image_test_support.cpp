#include "layout/image_test_support.h"

#include "core/base64.h"

namespace qb::test {

std::string PngHeader(int W, int H)
{
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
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

std::string Hex(std::string_view Bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : Bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

} // namespace qb::test
