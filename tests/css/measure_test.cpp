/*
 * Tests reading CSS values into measures, converting measures to pixels and to text, and parsing
 * backgrounds and gradients. Read and ReadBackground parse a value into tokens kept in a static
 * list, wrap them in a token sequence and pass that to the reader. Because the list is static,
 * each call overwrites the previous call's tokens, so a calc measure must be converted before the
 * next call. TZoomedStyle supplies the font size and zoom that font-relative and absolute units
 * depend on.
 */
#include <gtest/gtest.h>

#include "css/css_background.h"
#include "css/css_color.h"
#include "css/css_measure.h"
#include "css/element_style.h"
#include "css/token_sequence.h"
#include "css_test_helpers.h"

using namespace qb;
using namespace qb::test;

namespace {

TMeasure Read(const char* value, const TCSSTokens** keep = nullptr)
{
    static TCSSTokens tokens; // measures with calc() refer to their tokens
    TCSSParser parser(FromUTF8(value), true);
    tokens = parser.ParseValue();
    if (keep)
        *keep = &tokens;
    TCSSTokenSequence ts(tokens);
    TMeasure m;
    // A value the reader leaves untouched stays 7, which lets the table tell such cases apart from
    // those that set 0.
    m.FValue = 7; // a previous value
    ReadMeasure(m, ts);
    return m;
}

TEST(CSSMeasure, ReadMeasureTable)
{
    struct Case {
        const char* value;
        float v;
        TMeasureUnit unit;
        TMeasureFlags flags;
    } cases[] = {
        {"12px", 12, muPX, mfNotAuto},
        {"12", 12, muPX, mfNotAuto},
        {"50%", 50, muPercent, mfNotAuto},
        {"1.5em", 1.5f, muEM, mfNotAuto},
        {"0", 0, muPX, mfNotAuto | mfZero},
        {"auto", 0, muPX, 0},
        {"initial", 7, muPX, mfInitial},
        {"inherit", 7, muPX, mfNotAuto | mfInherit},
        {"normal", 0, muNone, mfNotAuto | mfInitial},
        {"none", 7, muPX, 0},
        {"center", 50, muPercent, mfNotAuto | mfCenter},
        {"right", 100, muPercent, mfNotAuto | mfRight},
        {"top", 0, muPercent, mfNotAuto | mfTop | mfZero},
        {"larger", 120, muPercent, mfNotAuto},
        {"x-small", 10, muPX, mfNotAuto},
        {"thick", 3, muPX, mfNotAuto},
        {"bogus", 7, muPX, mfNotAuto},
        {"attr(x)", 7, muPX, 0},
    };
    // Keywords such as initial, inherit, none, bogus and attr(x) keep the earlier 7, auto clears
    // every flag, and position keywords become percentages: center 50, right 100, top 0 with
    // mfZero.
    for (const Case& c : cases) {
        TMeasure m = Read(c.value);
        EXPECT_FLOAT_EQ(m.FValue, c.v) << c.value;
        EXPECT_EQ(m.FMUnit, c.unit) << c.value;
        EXPECT_EQ(m.Flags, c.flags) << c.value;
    }
}

// A style of font size 20 pixels, zoomed twice.
class TZoomedStyle : public TBaseElementStyle {
public:
    TZoomedStyle()
    {
        FIntFontSize = 20;
        FZoom = 2;
    }
};

TEST(CSSMeasure, PixelsByUnit)
{
    TZoomedStyle style;
    // Percentages and unitless numbers take this parent value as their base.
    float parent = 300;
    struct Case {
        float v;
        TMeasureUnit unit;
        float px;
    } cases[] = {
        {10, muPX, 20}, {50, muPercent, 150}, {1, muIN, 192}, {25.4f, muMM, 192}, {72, muPt, 192},
        {2.54f, muCM, 192}, {1.5f, muEM, 60}, {1, muEX, 22}, {6, muPC, 192}, {1.5f, muNone, 450},
        {1, muREM, 26}, // a node without parent: 13 pixels a rem, zoomed
    };
    // Pixels and absolute units are doubled by the zoom, so 1in gives 96 x 2 = 192, 1.5em gives
    // 1.5 x 20 x 2 = 60 and 1ex gives 22; percentages are not zoomed, 50% of 300 giving 150, and a
    // unitless 1.5 multiplies the parent to 450.
    for (const Case& c : cases) {
        TMeasure m = MakeMeasure(c.v, c.unit);
        m.Style = &style;
        m.Parent = &parent;
        EXPECT_FLOAT_EQ(MeasureToPx(m), c.px) << int(c.unit);
    }
    TMeasure percent = MakeMeasure(50, muPercent);
    EXPECT_EQ(MeasureToPx(percent), 0) << "a percentage without a base is 0";
    EXPECT_EQ(MeasureToPx(TMeasure{}), 0) << "auto is 0";
    EXPECT_EQ(MeasureToIntPx(MakeMeasure(2.5f)), 2) << "halves to even";
    EXPECT_EQ(MeasureToIntPx(MakeMeasure(3.5f)), 4);
}

TEST(CSSMeasure, CalcExpressions)
{
    float parent = 200;
    struct Case {
        const char* value;
        float px;
    } cases[] = {
        {"calc(100% - 20px)", 180},
        {"calc(10px + 2 * 5px)", 20},
        {"calc((10px + 2px) * 2)", 24},
        {"calc(-10px + 30px)", 20},
        {"calc(- 10px + 30px)", 20},
        {"calc(50% / 0)", 100}, // division by zero keeps the left operand
        {"calc(10px +)", 10},   // runs out of operands: what is on the stack
        {"calc()", 0},
        {"calc(calc(5px + 5px) * 3)", 30},
    };
    // Each measure is converted right after Read, before the static tokens are overwritten;
    // percentages resolve against 200, so calc(100% - 20px) gives 180.
    for (const Case& c : cases) {
        const TCSSTokens* tokens;
        TMeasure m = Read(c.value, &tokens);
        // A calc value points at the tokens it was read from instead of holding a number.
        ASSERT_EQ(m.Calc, tokens) << c.value;
        m.Parent = &parent;
        EXPECT_FLOAT_EQ(MeasureToPx(m), c.px) << c.value;
    }
    // Deep nesting is evaluated without recursion.
    std::string deep = "calc(";
    // The 100000 open parentheses are never closed; the expression still evaluates to its single
    // operand, 1px.
    for (int i = 0; i < 100000; ++i)
        deep += "(";
    deep += "1px";
    const TCSSTokens* tokens;
    TMeasure m = Read(deep.c_str(), &tokens);
    EXPECT_FLOAT_EQ(MeasureToPx(m), 1);
}

TEST(CSSMeasure, Text)
{
    EXPECT_EQ(U8(MeasureToText(TMeasure{})), "auto");
    EXPECT_EQ(U8(MeasureToText(MakeMeasure(0))), "0");
    // Values print rounded to at most three decimals: 1.23456 gives 1.235.
    EXPECT_EQ(U8(MeasureToText(MakeMeasure(1.23456f, muEM))), "1.235em");
    EXPECT_EQ(U8(MeasureToText(MakeMeasure(50, muPercent))), "50%");
    EXPECT_EQ(U8(MeasureToText(MakeMeasure(1.5f, muNone))), "1.5");
}

TElementBackground ReadBackground(const char* value)
{
    TCSSParser parser(FromUTF8(value), true);
    static TCSSTokens tokens;
    tokens = parser.ParseValue();
    // Hash tokens get their color filled in here before Parse, so #fff reaches the background
    // reader as a color.
    for (TCSSToken& t : tokens)
        if (t.CType == ctHash)
            t.Color = ParseColor(u"#" + t.Name);
    TElementBackground b;
    TCSSTokenSequence ts(tokens);
    b.Parse(ts);
    return b;
}

TEST(CSSBackground, Images)
{
    // Plain URLs are percent-decoded while data URLs are kept as written, and an unsupported
    // function yields no image.
    EXPECT_EQ(U8(ReadBackground("url(a%20b.png) no-repeat").Image), "a b.png");
    EXPECT_EQ(U8(ReadBackground("url(data:image/png;base64,AA%3D)").Image), "data:image/png;base64,AA%3D");
    EXPECT_EQ(U8(ReadBackground("-webkit-gradient(x)").Image), "");
    TElementBackground b = ReadBackground("#fff url(x.png) right 10px cover");
    EXPECT_EQ(U8(b.Image), "x.png");
    EXPECT_EQ(b.BackgroundSize, bsCover);
    EXPECT_EQ(b.PositionX.FMUnit, muPercent);
    EXPECT_FLOAT_EQ(b.PositionX.FValue, 100);
    // right sets x to 100% and the 10px after it sets y.
    EXPECT_FLOAT_EQ(b.PositionY.FValue, 10);
    EXPECT_TRUE(b.Present());
    EXPECT_FALSE(ReadBackground("none").Present());
    // A function holding another function ends at its own parenthesis: what
    // follows it is still read.
    EXPECT_EQ(U8(ReadBackground("image-set(image(a.png) 1x) url(b.png)").Image), "b.png");
    EXPECT_EQ(U8(ReadBackground("rgb(calc(10), 0, 0) url(c.png) cover").Image), "c.png");
    EXPECT_EQ(ReadBackground("rgb(calc(10), 0, 0) url(c.png) cover").BackgroundSize, bsCover);
}

TEST(CSSBackground, Gradients)
{
    TElementBackground one = ReadBackground("linear-gradient(red)");
    ASSERT_EQ(one.Gradient.Colors.size(), 1u);
    EXPECT_FLOAT_EQ(one.Gradient.Colors[0].Pos.FValue, 0);

    // A corner direction gives -45 degrees, while the legacy form top without to gives 180.
    TElementBackground corner = ReadBackground("linear-gradient(to top left, red, blue)");
    EXPECT_FLOAT_EQ(corner.Gradient.Angle, -45);
    EXPECT_EQ(corner.Gradient.Direction, gsTopLeft);
    ASSERT_EQ(corner.Gradient.Colors.size(), 2u);
    EXPECT_EQ(corner.Gradient.Colors[1].Color, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(corner.Gradient.Colors[1].Pos.FValue, 100);

    EXPECT_FLOAT_EQ(ReadBackground("linear-gradient(top, red, blue)").Gradient.Angle, 180);
    EXPECT_FLOAT_EQ(ReadBackground("linear-gradient(90deg, red, blue)").Gradient.Angle, 90);

    // A stop without a position takes the middle of its neighbours, 10 and 90 giving 50; colors
    // are packed with alpha in the top byte, so an alpha of 0.5 gives 0x80.
    TElementBackground stops = ReadBackground("linear-gradient(to right, #000 10%, rgba(0,0,0,0.5), white 90%)");
    ASSERT_EQ(stops.Gradient.Colors.size(), 3u);
    EXPECT_FLOAT_EQ(stops.Gradient.Colors[0].Pos.FValue, 10);
    EXPECT_FLOAT_EQ(stops.Gradient.Colors[1].Pos.FValue, 50);
    EXPECT_EQ(stops.Gradient.Colors[1].Color, 0x80000000u);
    EXPECT_FLOAT_EQ(stops.Gradient.Colors[2].Pos.FValue, 90);

    TElementBackground radial = ReadBackground("radial-gradient(circle at 10% 20%, red, blue)");
    EXPECT_TRUE(radial.Gradient.Radial);
    EXPECT_FLOAT_EQ(radial.Gradient.CenterX.FValue, 10);
    EXPECT_FLOAT_EQ(radial.Gradient.CenterY.FValue, 20);
    EXPECT_EQ(radial.Gradient.Colors.size(), 2u);
}

} // namespace
