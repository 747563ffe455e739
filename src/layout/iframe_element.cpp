/*
 * Gives the iframe its intrinsic size from its width and height attributes, each falling back on
 * its own to 300 x 150. Also paints the placeholder for a frame that has no document: a grey
 * outline and a label with the content size, both drawn with the colour's alpha scaled by Opacity.
 */
#include "layout/iframe_element.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas.h"
#include "graphics/font.h"
#include "layout/document.h"

namespace qb {

namespace {

// A size attribute in whole pixels; 0 when absent or not a number.
float PixelAttribute(const TElement& E, UStringView Name)
{
    // Reads leading digits only and stops at the first other character. So "120px" gives 120,
    // "50%" gives 50, and "abc" or "" gives 0. The 100000 cap keeps long runs of digits finite.
    float v = 0;
    for (char16_t c : E.GetAttribute(Name)) {
        if (c < u'0' || c > u'9')
            break;
        v = std::min(v * 10 + float(c - u'0'), 100000.f);
    }
    return v;
}

// Rounds to the nearest whole pixel: 299.6 gives "300".
UString PixelText(float V) { return FromUTF8(std::to_string(int64_t(std::lround(V)))); }

constexpr TAlphaColor kPlaceholderColour = 0xFFA0A0A0;

} // namespace

bool TIFrameElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    W = PixelAttribute(*this, u"width");
    H = PixelAttribute(*this, u"height");
    // Each missing dimension falls back separately: width="400" alone gives 400 x 150.
    if (W <= 0)
        W = kDefaultWidth;
    if (H <= 0)
        H = kDefaultHeight;
    KeepRatio = false;
    return true;
}

void PaintFramePlaceholder(THtCanvas& Canvas, THtFontCollection& Fonts, const TRectF& Content, float Opacity)
{
    if (Content.Width() <= 0 || Content.Height() <= 0 || Opacity <= 0)
        return;
    // Only the alpha byte is replaced. For example, Opacity 0.5 gives round(127.5) = 128, so the
    // colour is 0x80A0A0A0.
    TAlphaColor colour = Opacity >= 1 ? kPlaceholderColour
                                      : (kPlaceholderColour & 0x00FFFFFF) | (uint32_t(std::lround(255 * Opacity)) << 24);
    Canvas.DrawRectangle(Canvas.GetPen(colour, 1), Content);
    THtFont& font = Fonts.GetFont(u"Arial", 13, {});
    font.SetColor(colour);
    THtTextStyle style;
    style.Color = colour;
    UString label = u"IFRAME " + PixelText(Content.Width()) + u"x" + PixelText(Content.Height());
    // The clip keeps the label inside a small content box; RestoreState removes the clip again.
    Canvas.SaveState();
    Canvas.IntersectClip(Content);
    Canvas.DrawString(label, TRectF{Content.Left + 2, Content.Top + 2, Content.Right, Content.Top + 2 + 13}, font,
        style, 1, int32_t(label.size()));
    Canvas.RestoreState();
}

} // namespace qb
