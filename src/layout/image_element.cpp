#include "layout/image_element.h"

#include <algorithm>
#include <span>

#include "core/ascii_text.h"
#include "core/base64.h"
#include "core/char_classes.h"
#include "graphics/image.h"
#include "layout/document.h"

namespace qb {

namespace {

// A size attribute in pixels; 0 when absent or not a number.
float SizeAttribute(const THtNode& E, UStringView Name)
{
    const UString& text = E.GetAttribute(Name);
    float v = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        v = std::min(v * 10 + float(c - u'0'), 100000.f);
    }
    return v;
}

} // namespace

bool IsDataImage(UStringView Text)
{
    return Text.size() >= 10 && AsciiSameText(Text.substr(0, 10), u"data:image");
}

bool DecodeDataUrl(UStringView Url, std::string& Bytes, size_t MaxBytes)
{
    Bytes.clear();
    if (Url.size() < 5 || !AsciiSameText(Url.substr(0, 5), u"data:"))
        return false;
    size_t comma = Url.find(u',');
    if (comma == UStringView::npos)
        return false;
    UStringView header = Url.substr(5, comma - 5), data = Url.substr(comma + 1);
    bool base64 = header.size() >= 7 && AsciiSameText(header.substr(header.size() - 7), u";base64");
    if (base64) {
        // Four characters give three bytes at the most: refused before decoding.
        if (data.size() / 4 * 3 > MaxBytes + 2)
            return false;
        Bytes = Base64Decode(data);
        return Bytes.size() <= MaxBytes;
    }
    // Percent-encoded bytes; other characters stand for themselves (as UTF-8).
    for (size_t i = 0; i < data.size(); ++i) {
        if (Bytes.size() >= MaxBytes)
            return false;
        char16_t c = data[i];
        int hi, lo;
        if (c == u'%' && i + 2 < data.size() && (hi = HexDigitValue(data[i + 1])) >= 0 && (lo = HexDigitValue(data[i + 2])) >= 0) {
            Bytes += char(hi * 16 + lo);
            i += 2;
        } else if (c < 0x80) {
            Bytes += char(c);
        } else {
            Bytes += ToUTF8(data.substr(i, 1));
        }
    }
    return true;
}

std::unique_ptr<THtImage> DecodeDataImage(const THtCanvasKind& Kind, UStringView Url)
{
    std::string bytes;
    if (!DecodeDataUrl(Url, bytes) || bytes.empty())
        return nullptr;
    auto data = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Kind.CreateImage(data);
}

TImageElement::~TImageElement() = default;

void TImageElement::SetDataSource(UStringView Url)
{
    if (Url == FSource && (FImage || Url.empty()))
        return;
    FSource = UString(Url);
    FImage.reset();
    FWidth = FHeight = 0;
    if (!Document)
        return;
    FImage = DecodeDataImage(Document->CanvasKind(), Url);
    if (FImage) {
        FWidth = float(std::max(0, FImage->Width()));
        FHeight = float(std::max(0, FImage->Height()));
    }
}

bool TImageElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    W = FWidth > 0 ? FWidth : SizeAttribute(*this, u"width");
    H = FHeight > 0 ? FHeight : SizeAttribute(*this, u"height");
    KeepRatio = W > 0 && H > 0;
    return true;
}

void TImageElement::SetIntrinsicSize(float W, float H)
{
    FWidth = W;
    FHeight = H;
    StyleChanged(true);
}

} // namespace qb
