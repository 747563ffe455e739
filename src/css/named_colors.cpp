// The colour keywords of style text, and the system colour names.

#include <algorithm>
#include <iterator>

#include "core/string_dictionary.h"
#include "css/css_color.h"

namespace qb {

namespace {

struct TNamedColor {
    // The key read by RecordName when the table is built.
    UString Name;
    uint32_t Color; // 0xRRGGBB
};

// The colour keywords of CSS level 3. Of the grey/gray pairs only the
// spellings "grey" and "lightgrey" are kept besides the "gray" ones.
const TNamedColor kNamedColors[] = {
    {u"aliceblue", 0xF0F8FF}, {u"antiquewhite", 0xFAEBD7}, {u"aqua", 0x00FFFF}, {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF}, {u"beige", 0xF5F5DC}, {u"bisque", 0xFFE4C4}, {u"black", 0x000000},
    {u"blanchedalmond", 0xFFEBCD}, {u"blue", 0x0000FF}, {u"blueviolet", 0x8A2BE2}, {u"brown", 0xA52A2A},
    {u"burlywood", 0xDEB887}, {u"cadetblue", 0x5F9EA0}, {u"chartreuse", 0x7FFF00}, {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50}, {u"cornflowerblue", 0x6495ED}, {u"cornsilk", 0xFFF8DC}, {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF}, {u"darkblue", 0x00008B}, {u"darkcyan", 0x008B8B}, {u"darkgoldenrod", 0xB8860B},
    {u"darkgray", 0xA9A9A9}, {u"darkgreen", 0x006400}, {u"darkkhaki", 0xBDB76B}, {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x556B2F}, {u"darkorange", 0xFF8C00}, {u"darkorchid", 0x9932CC}, {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A}, {u"darkseagreen", 0x8FBC8F}, {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F}, {u"darkturquoise", 0x00CED1}, {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493}, {u"deepskyblue", 0x00BFFF}, {u"dimgray", 0x696969}, {u"dodgerblue", 0x1E90FF},
    {u"firebrick", 0xB22222}, {u"floralwhite", 0xFFFAF0}, {u"forestgreen", 0x228B22}, {u"fuchsia", 0xFF00FF},
    {u"gainsboro", 0xDCDCDC}, {u"ghostwhite", 0xF8F8FF}, {u"gold", 0xFFD700}, {u"goldenrod", 0xDAA520},
    {u"gray", 0x808080}, {u"grey", 0x808080}, {u"green", 0x008000}, {u"greenyellow", 0xADFF2F},
    {u"honeydew", 0xF0FFF0}, {u"hotpink", 0xFF69B4}, {u"indianred", 0xCD5C5C}, {u"indigo", 0x4B0082},
    {u"ivory", 0xFFFFF0}, {u"khaki", 0xF0E68C}, {u"lavender", 0xE6E6FA}, {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00}, {u"lemonchiffon", 0xFFFACD}, {u"lightblue", 0xADD8E6}, {u"lightcoral", 0xF08080},
    {u"lightcyan", 0xE0FFFF}, {u"lightgoldenrodyellow", 0xFAFAD2}, {u"lightgray", 0xD3D3D3},
    {u"lightgrey", 0xD3D3D3}, {u"lightgreen", 0x90EE90}, {u"lightpink", 0xFFB6C1}, {u"lightsalmon", 0xFFA07A},
    {u"lightseagreen", 0x20B2AA}, {u"lightskyblue", 0x87CEFA}, {u"lightslategray", 0x778899},
    {u"lightsteelblue", 0xB0C4DE}, {u"lightyellow", 0xFFFFE0}, {u"lime", 0x00FF00}, {u"limegreen", 0x32CD32},
    {u"linen", 0xFAF0E6}, {u"magenta", 0xFF00FF}, {u"maroon", 0x800000}, {u"mediumaquamarine", 0x66CDAA},
    {u"mediumblue", 0x0000CD}, {u"mediumorchid", 0xBA55D3}, {u"mediumpurple", 0x9370DB},
    {u"mediumseagreen", 0x3CB371}, {u"mediumslateblue", 0x7B68EE}, {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC}, {u"mediumvioletred", 0xC71585}, {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA}, {u"mistyrose", 0xFFE4E1}, {u"moccasin", 0xFFE4B5}, {u"navajowhite", 0xFFDEAD},
    {u"navy", 0x000080}, {u"oldlace", 0xFDF5E6}, {u"olive", 0x808000}, {u"olivedrab", 0x6B8E23},
    {u"orange", 0xFFA500}, {u"orangered", 0xFF4500}, {u"orchid", 0xDA70D6}, {u"palegoldenrod", 0xEEE8AA},
    {u"palegreen", 0x98FB98}, {u"paleturquoise", 0xAFEEEE}, {u"palevioletred", 0xDB7093},
    {u"papayawhip", 0xFFEFD5}, {u"peachpuff", 0xFFDAB9}, {u"peru", 0xCD853F}, {u"pink", 0xFFC0CB},
    {u"plum", 0xDDA0DD}, {u"powderblue", 0xB0E0E6}, {u"purple", 0x800080}, {u"red", 0xFF0000},
    {u"rosybrown", 0xBC8F8F}, {u"royalblue", 0x4169E1}, {u"saddlebrown", 0x8B4513}, {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460}, {u"seagreen", 0x2E8B57}, {u"seashell", 0xFFF5EE}, {u"sienna", 0xA0522D},
    {u"silver", 0xC0C0C0}, {u"skyblue", 0x87CEEB}, {u"slateblue", 0x6A5ACD}, {u"slategray", 0x708090},
    {u"snow", 0xFFFAFA}, {u"springgreen", 0x00FF7F}, {u"steelblue", 0x4682B4}, {u"tan", 0xD2B48C},
    {u"teal", 0x008080}, {u"thistle", 0xD8BFD8}, {u"tomato", 0xFF6347}, {u"turquoise", 0x40E0D0},
    {u"violet", 0xEE82EE}, {u"wheat", 0xF5DEB3}, {u"white", 0xFFFFFF}, {u"whitesmoke", 0xF5F5F5},
    {u"yellow", 0xFFFF00}, {u"yellowgreen", 0x9ACD32},
};
// The count is checked at compile time, so adding or removing a colour means changing this number
// too.
static_assert(std::size(kNamedColors) == 142);

// Sorted by name (upper case), with the classic desktop colour index.
struct TSystemColorName {
    UStringView Name;
    int32_t Index;
};
// SystemColorIndex searches this table by halves, so it must stay in CompareUpper's order: digits
// before letters, and a shorter prefix first ("MENU" before "MENUBAR"). Aliases such as 3DFACE and
// BTNFACE share an index.
constexpr TSystemColorName kSystemColors[] = {
    {u"3DDKSHADOW", 21}, {u"3DFACE", 15}, {u"3DHIGHLIGHT", 20}, {u"3DHILIGHT", 20}, {u"3DLIGHT", 22},
    {u"3DSHADOW", 16}, {u"ACTIVEBORDER", 10}, {u"ACTIVECAPTION", 2}, {u"APPWORKSPACE", 12},
    {u"BACKGROUND", 1}, {u"BTNFACE", 15}, {u"BTNHIGHLIGHT", 20}, {u"BTNHILIGHT", 20}, {u"BTNSHADOW", 16},
    {u"BTNTEXT", 18}, {u"CAPTIONTEXT", 9}, {u"DESKTOP", 1}, {u"GRADIENTACTIVECAPTION", 27},
    {u"GRADIENTINACTIVECAPTION", 28}, {u"GRAYTEXT", 17}, {u"HIGHLIGHT", 13}, {u"HIGHLIGHTTEXT", 14},
    {u"HOTLIGHT", 26}, {u"INACTIVEBORDER", 11}, {u"INACTIVECAPTION", 3}, {u"INACTIVECAPTIONTEXT", 19},
    {u"INFOBK", 24}, {u"INFOTEXT", 23}, {u"MENU", 4}, {u"MENUBAR", 30}, {u"MENUHILIGHT", 29}, {u"MENUTEXT", 7},
    {u"SCROLLBAR", 0}, {u"WINDOW", 5}, {u"WINDOWFRAME", 6}, {u"WINDOWTEXT", 8},
};
// Checked like the named colours: changing the table means changing this count.
static_assert(std::size(kSystemColors) == 36);

struct TNamedColorTable : THtPointerDictionary {
    TNamedColorTable()
        : THtPointerDictionary(511, RecordName<TNamedColor, &TNamedColor::Name>)
    {
        // Entries are stored by address; the const_cast exists only for AddPointer's parameter,
        // and NamedColor only reads through the pointers it gets back.
        for (const TNamedColor& c : kNamedColors)
            AddPointer(const_cast<TNamedColor*>(&c));
    }
};

const THtPointerDictionary& NamedColorTable()
{
    // Built once, on the first call; initialising a function-local static this way is thread-safe
    // since C++11.
    static const TNamedColorTable table;
    return table;
}

int CompareUpper(UStringView a, UStringView upper)
{
    size_t n = std::min(a.size(), upper.size());
    for (size_t i = 0; i < n; ++i) {
        // Only ASCII a to z in the first argument are raised to upper case; the second must
        // already be upper case, and other characters compare as they are.
        char16_t c = a[i] >= u'a' && a[i] <= u'z' ? char16_t(a[i] - 32) : a[i];
        if (c != upper[i])
            return c < upper[i] ? -1 : 1;
    }
    // With an equal prefix the shorter name sorts first: "MENU" against "MENUBAR" gives -1.
    return a.size() == upper.size() ? 0 : (a.size() < upper.size() ? -1 : 1);
}

} // namespace

uint32_t NamedColor(UStringView LowerName)
{
    void* found;
    // An unknown name gives 0.
    if (!NamedColorTable().Find(LowerName, found))
        return 0;
    // The top byte is set on every hit, so black comes back as 0xFF000000 and stays distinct from
    // the 0 of an unknown name.
    return 0xFF000000u | static_cast<const TNamedColor*>(found)->Color;
}

int32_t SystemColorIndex(UStringView Name)
{
    // hi is one past the last candidate, so the range is empty once lo reaches hi.
    size_t lo = 0, hi = std::size(kSystemColors);
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        // "window" compares against GRADIENTINACTIVECAPTION, INFOTEXT and SCROLLBAR, each time
        // moving lo up, then against WINDOWFRAME, where the shorter prefix moves hi down, and then
        // matches WINDOW.
        int c = CompareUpper(Name, kSystemColors[mid].Name);
        if (c == 0)
            return kSystemColors[mid].Index;
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    // -1 marks a name that is not a system colour.
    return -1;
}

} // namespace qb
