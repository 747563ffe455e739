#include "layout/image_element.h"

#include <algorithm>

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
