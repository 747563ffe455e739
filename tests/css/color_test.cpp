/*
 * Checks the colour helpers against tables of inputs and expected 32-bit colours, with alpha in
 * the top byte, so rgba(255,0,0,0.5) is 0x80FF0000. It covers ParseColor on names, hex, rgba and
 * bare digits, and ParseColorName with system colours that an installed IHtSystemColors source can
 * override. It also covers the text forms and ReadColor over a parsed token sequence.
 */
#include <gtest/gtest.h>

#include "css/css_color.h"
#include "css/system_colors.h"
#include "css/token_sequence.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

// ParseColor returns 1 for text it cannot read, so the rows expecting 1 are the rejections.
TEST(CSSColor, ParseColorTable)
{
    struct Case {
        const char16_t* text;
        uint32_t color;
    } cases[] = {
        {u"", 0xFF000000},
        {u"transparent", 0x00FFFFFF},
        {u"none", 0x1FFFFFFF},
        {u"Transparent", 1}, // neither a name nor hexadecimal
        {u"#fc0", 0xFFFFCC00},
        {u"#FFCC00", 0xFFFFCC00},
        {u"#ffcc001", 0xFFFFCC00}, // an eighth digit is ignored
        {u"#ff000080", 0xFF000080}, // nine characters: alpha first
        {u"#12345", 1},
        {u"#12g", 1},
        {u"#", 1},
        {u"rgba(255,0,0,0.5)", 0x80FF0000},
        {u"rgba(red, 0.25)", 0x40FF0000},
        {u"rgba(300,0,0,1)", 0xFFFF0000},
        {u"darkblue", 0xFF00008B},
        {u"indianred", 0xFFCD5C5C},
        {u"indigo", 0xFF4B0082},
        {u"RED", 0xFFFF0000},
        {u"grey", 0xFF808080},
        {u"lightgrey", 0xFFD3D3D3},
        {u"303030", 0xFF303030},
        {u"fc0", 0xFFFFCC00},
        {u"nosuchcolour", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColor(c.text), c.color) << U8(c.text);
    // Dropped spellings are not colour names, and "darkgrey" is not hexadecimal either.
    for (const char16_t* dropped : {u"darkgrey", u"darkslategrey", u"dimgrey", u"lightslategrey", u"slategrey"})
        EXPECT_EQ(ParseColor(dropped), 1u) << U8(dropped);
}

TEST(CSSColor, SystemColorsComeFromTheInstalledSource)
{
    bool isSystem = false;
    EXPECT_EQ(ParseColorName(u"windowtext", isSystem), 0xFF000000u);
    EXPECT_TRUE(isSystem);
    EXPECT_EQ(ParseColorName(u"WindowText", isSystem), 0xFF000000u);
    EXPECT_EQ(ParseColorName(u"BtnFace", isSystem), 0xFF000000u | DefaultSystemColor(sciBtnFace));

    // While this palette is installed, windowtext takes its 0x123456 with full alpha added. After
    // SetSystemColors(nullptr) the default black comes back.
    struct Palette : IHtSystemColors {
        uint32_t SystemColor(int32_t Index) const override { return Index == sciWindowText ? 0x123456 : 0; }
    } palette;
    SetSystemColors(&palette);
    EXPECT_EQ(ParseColor(u"windowtext"), 0xFF123456u);
    SetSystemColors(nullptr);
    EXPECT_EQ(ParseColor(u"windowtext"), 0xFF000000u);
    EXPECT_EQ(ParseColorName(u"red", isSystem), 0xFFFF0000u);
    EXPECT_FALSE(isSystem);
}

TEST(CSSColor, ColorText)
{
    // Opaque colours come out as six-digit hex and translucent ones as rgba. ColorToRGBText gives
    // alpha to three decimals, 0x80 being 128/255 = 0.502.
    EXPECT_EQ(U8(ColorToCSS(0x80FF0000)), "rgba(255,0,0,0.5)");
    EXPECT_EQ(U8(ColorToCSS(0xFF00FF00)), "#00FF00");
    EXPECT_EQ(U8(ColorToCSS(0x00FFFFFF)), "rgba(255,255,255,0.0)");
    // ColorToHex drops the alpha byte: 0x12ABCDEF gives ABCDEF.
    EXPECT_EQ(U8(ColorToHex(0x12ABCDEF)), "ABCDEF");
    EXPECT_EQ(U8(ColorToRGBText(0xFF0A0B0C)), "rgb(10, 11, 12)");
    EXPECT_EQ(U8(ColorToRGBText(0x80FF0000)), "rgba(255, 0, 0, 0.502)");
}

// Parses one CSS value into tokens and runs ReadColor on them. It returns the colour and, when
// result is given, whether ReadColor accepted it.
uint32_t ReadFirst(const char* value, bool* result = nullptr)
{
    TCSSParser parser(FromUTF8(value), true);
    TCSSTokens tokens = parser.ParseValue();
    // Hash tokens get their Color set here from the name with the '#' put back in front, before
    // ReadColor sees them.
    for (TCSSToken& t : tokens)
        if (t.CType == ctHash)
            t.Color = ParseColor(u"#" + t.Name);
    TCSSTokenSequence ts(tokens);
    // Sentinel start value, so a case that leaves the target untouched shows up as this value
    // rather than as zero.
    uint32_t color = 0xDEADBEEF;
    bool ok = ReadColor(ts, color);
    if (result)
        *result = ok;
    return color;
}

TEST(CSSColor, ReadColorFromTokens)
{
    struct Case {
        const char* value;
        uint32_t color;
        bool result;
    } cases[] = {
        {"rgb(10%, 20%, 30%)", 0xFF1A334C, true},
        {"hsl(120, 50%, 50%)", 0xFF788080, true}, // read as components, not converted
        {"rgba(255,0,0,0.5)", 0x80FF0000, true},
        {"rgb(255 0 0 / 50%)", 0x80FF0000, true},
        {"rgba(red, 0.5)", 0x80FF0000, true},
        {"#abc", 0xFFAABBCC, true},
        {"blue", 0xFF0000FF, true},
        {"303030", 0xFF303030, false}, // a bare number: read, but not accepted as a colour value
        {"nosuch", 0xDEADBEEF, true},  // not a colour: the target is left alone
    };
    for (const Case& c : cases) {
        bool result = false;
        EXPECT_EQ(ReadFirst(c.value, &result), c.color) << c.value;
        EXPECT_EQ(result, c.result) << c.value;
    }
    bool result = true;
    EXPECT_EQ(ReadFirst("inherit", &result), 0xDEADBEEFu);
    EXPECT_FALSE(result);
}

TEST(CSSColor, ConversionSeesEveryColour)
{
    TCSSParser parser(u"red", true);
    TCSSTokens tokens = parser.ParseValue();
    // The conversion moves the red byte into blue: red 0xFFFF0000 masks to 0xFF0000, shifts down
    // to 0xFF, and becomes 0xFF0000FF.
    TCSSTokenSequence ts(tokens, [](uint32_t& c) { c = 0xFF000000u | ((c & 0xFF0000u) >> 16); });
    uint32_t color = 0;
    ReadColor(ts, color);
    EXPECT_EQ(color, 0xFF0000FFu);
}

} // namespace
