// Reading colours from the tokens of a declaration.

#include "css/css_color.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

// A colour the token already carries takes priority. Otherwise its text is parsed as "#"+Name.
uint32_t HashTokenColor(const TCSSToken& t)
{
    if (t.Color != 0)
        return t.Color;
    UString text = u"#" + t.Name;
    return ParseColor(text);
}

// rgb(), rgba(), hsl() and the like: the components as they come.
uint32_t ReadColorFunction(TCSSTokenSequence& TS)
{
    // Each number or percentage shifts in as a byte: "rgb(1, 2, 3)" builds 0x010203. The line
    // after the loop then makes it opaque.
    uint32_t color = 0;
    int32_t components = 0;
    bool named = false;
    int32_t depth = 0;
    TS.Next(); // the function's name
    for (; !TS.Eof; TS.Next()) {
        const TCSSToken& t = *TS.T;
        // A nested function (calc) has its own "(" token: only those count.
        if (t.CType == ctOpenPar) {
            ++depth;
            continue;
        }
        if (t.CType == ctClosePar) {
            if (--depth <= 0) {
                TS.Next();
                break;
            }
            continue;
        }
        if (t.CType == ctIdent || t.CType == ctHash) {
            uint32_t c = t.CType == ctHash ? HashTokenColor(t) : t.Color;
            if (t.CType == ctIdent && c == 0) {
                bool isSystem;
                c = ParseColorName(t.Name, isSystem);
            }
            if (c != clNotAColor) {
                color = c;
                named = true;
            }
            continue;
        }
        if (t.CType == ctNumber || t.CType == ctPercentage) {
            double v = t.CType == ctNumber ? t.AsFloat : double(t.AsFloat) * 255 / 100;
            // After three components, or after a colour name, a number sets the alpha instead. A
            // number counts as a fraction of 255, a percentage as a share of 255.
            if (components == 3 || named) {
                double a = t.CType == ctNumber ? double(t.AsFloat) * 255 : v;
                int32_t alpha = RoundEven(a);
                alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
                color = (color & 0xFFFFFFu) | uint32_t(alpha) << 24;
            } else {
                // A percentage is scaled first: 50% gives 127.5, which rounds to 128.
                color = color * 256 + (uint32_t(RoundEven(v)) & 255);
            }
            ++components;
        }
    }
    // Only exactly three components mean opaque. With four, the alpha read from the last one
    // stays.
    if (components == 3)
        color |= 0xFF000000u;
    return color;
}

} // namespace

bool ReadColor(TCSSTokenSequence& TS, uint32_t& Color)
{
    if (TS.Eof)
        return false;
    const TCSSToken& t = *TS.T;
    bool result = true;
    uint32_t c = clNotAColor;
    switch (t.CType) {
    case ctIdent:
        // A colour the identifier already carries is used unless its Flags equals 1. `inherit`
        // returns false and leaves Color untouched.
        if (t.Color != 0 && t.Flags != 1) {
            c = t.Color;
        } else if (t.IsIdent(u"inherit")) {
            return false;
        } else {
            bool isSystem;
            c = ParseColorName(t.Name, isSystem);
        }
        break;
    case ctHash:
        c = HashTokenColor(t);
        result = c != clNotAColor;
        break;
    case ctNumber:
    case ctDimension:
        // A number or dimension is tried as bare hex, "123" giving 0xFF112233. The result is
        // stored, yet the call still reports false.
        c = ParseColor(u"#" + t.Name);
        result = false;
        break;
    case ctFunction:
        c = ReadColorFunction(TS);
        break;
    default:
        return false;
    }
    // clNotAColor is never stored; Color then keeps whatever it held before.
    if (c != clNotAColor)
        Color = c;
    // The conversion hook runs on Color even when nothing new was read.
    if (TS.Conversion)
        TS.Conversion(Color);
    return result;
}

} // namespace qb
