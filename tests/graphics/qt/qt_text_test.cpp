// Text on the Qt canvas with real fonts: drawn where it was measured, with
// letter spacing, decorations, right-to-left runs, ellipsis and vertical
// writing modes.

#include <QFontInfo>
#include <gtest/gtest.h>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/font.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_font.h"
#include "qt_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

// Ends in a wide letter, so that the ink ends close to the advance.
const UString kPangram = u"The quick brown fox jumps over the lazy dog, 0123456789 WM";

// Fonts come from the Qt kind's shared collection, so the same family, height and style give the
// same object in every test; a style or opacity set on one must be set back.
THtFont& FontOf(UStringView Family, float Height = 20, THtFontStyles Style = {})
{
    return QtCanvasKind().SharedFontCollection().GetFont(Family, Height, Style);
}

// Measures at scale 1, with a default style apart from the letter spacing.
float Measure(UStringView s, THtFont& font, float LetterSpacing = 0)
{
    THtTextStyle style;
    style.LetterSpacing = LetterSpacing;
    return QtCanvasKind().MeasureString(s, font, style, 1);
}

class FamilyText : public testing::TestWithParam<const char16_t*> {};

TEST_P(FamilyText, InkLiesInTheMeasuredBox)
{
    THtFont& font = FontOf(GetParam());
    float w = Measure(kPangram, font);
    ASSERT_GT(w, 200);
    TImageCanvas canvas(int(w) + 40, 60);
    // The box is exactly the measured advance wide and one line high, placed 10 px in from the
    // top-left.
    TRectF box{10, 10, 10 + w, 10 + font.LineHeight};
    canvas->DrawString(kPangram, box, font, THtTextStyle());
    QRect ink = InkBounds(canvas.Finish());
    ASSERT_FALSE(ink.isEmpty());
    // One pixel of slack on either side allows for antialiased edges.
    EXPECT_GE(ink.left(), 10 - 1);
    EXPECT_LE(ink.right(), box.Right + 1);
    // The last glyph ends close to the advance: no drift along the line.
    EXPECT_GE(ink.right(), box.Right - 4);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), box.Bottom);
}

TEST_P(FamilyText, PiecesDrawnAtTheirMeasuredOffsetsMatchTheWhole)
{
    THtFont& font = FontOf(GetParam());
    const UString first = u"The quick brown fox ", rest = u"jumps over the lazy dog";
    float w = Measure(first + rest, font);
    TImageCanvas whole(int(w) + 20, 40), pieces(int(w) + 20, 40);
    whole->DrawString(first + rest, TRectF{5, 5, 5 + w, 35}, font, THtTextStyle());
    // Each piece starts where the previous piece's measured width ended; if drawing disagreed with
    // measuring, the second piece would shift and its pixels would differ.
    float x = 5;
    for (const UString& piece : {first, rest}) {
        float pw = Measure(piece, font);
        pieces->DrawString(piece, TRectF{x, 5, x + pw, 35}, font, THtTextStyle());
        x += pw;
    }
    // The widths of the pieces add up to the whole within 0.01 px, so measuring is additive across
    // this break at a space.
    EXPECT_NEAR(x - 5, w, 0.01);
    // At most 4 pixels may differ by more than 60 in a channel.
    EXPECT_LE(DifferentPixels(whole.Finish(), pieces.Finish(), 60), 4);
}

TEST_P(FamilyText, ZoomScalesWhatWasMeasured)
{
    THtFont& font = FontOf(GetParam());
    float w = Measure(kPangram, font);
    // At scale 2 a box given in unscaled units lands at twice its coordinates, so the ink must end
    // near 2 * (10 + w).
    TImageCanvas canvas(int(2 * w) + 40, 100, 2);
    canvas->DrawString(kPangram, TRectF{10, 10, 10 + w, 40}, font, THtTextStyle());
    QRect ink = InkBounds(canvas.Finish());
    EXPECT_LE(ink.right(), 2 * (10 + w) + 2);
    EXPECT_GE(ink.right(), 2 * (10 + w) - 8);
}

INSTANTIATE_TEST_SUITE_P(QtText, FamilyText, testing::Values(u"Arial", u"Times New Roman", u"Courier New"),
    [](const testing::TestParamInfo<const char16_t*>& info) {
        // gtest instance names take only letters, digits and underscores, so spaces are dropped:
        // "Times New Roman" becomes TimesNewRoman.
        std::string name;
        for (const char16_t* c = info.param; *c; ++c)
            if (*c != u' ')
                name += char(*c);
        return name;
    });

TEST(QtFonts, FamiliesResolveToTheirMetricSubstitutes)
{
    THtFontQt& sans = static_cast<THtFontQt&>(FontOf(u"Arial"));
    THtFontQt& serif = static_cast<THtFontQt&>(FontOf(u"serif"));
    THtFontQt& mono = static_cast<THtFontQt&>(FontOf(u"monospace"));
    // Requested families are drawn with metric-compatible Liberation faces, while RealName keeps
    // the family a generic name resolved to; serif, for example, reports Times New Roman.
    EXPECT_EQ(FromQString(QFontInfo(sans.Font()).family()), u"Liberation Sans");
    EXPECT_EQ(serif.RealName, u"Times New Roman");
    EXPECT_EQ(FromQString(QFontInfo(serif.Font()).family()), u"Liberation Serif");
    EXPECT_EQ(FromQString(QFontInfo(mono.Font()).family()), u"Liberation Mono");
    EXPECT_TRUE(mono.Fixed);
    EXPECT_FALSE(sans.Fixed);
    // Monospace gives narrow and wide letters equal advances; the proportional sans does not.
    EXPECT_FLOAT_EQ(Measure(u"iiii", mono), Measure(u"MMMM", mono));
    EXPECT_LT(Measure(u"iiii", sans), Measure(u"MMMM", sans));
    EXPECT_NE(Measure(kPangram, sans), Measure(kPangram, serif));
    // Arial's advance of "0" at 20 px is 11.123 px: design widths, unhinted
    // (Qt keeps them in 64ths of a pixel).
    EXPECT_NEAR(sans.FixedCharWidth, 20 * 1139.0 / 2048, 1.0 / 64);
    EXPECT_GT(sans.Ascent, sans.Descent);
    EXPECT_GE(sans.LineHeight, sans.Ascent + sans.Descent);
    EXPECT_GT(sans.SpaceWidth, 0);
    EXPECT_GT(sans.MinCharWidth, 0);
    EXPECT_LT(sans.MinCharWidth, sans.SpaceWidth + 0.01);
}

TEST(QtFonts, MissingFamiliesFallBackToArial)
{
    for (const char16_t* missing : {u"No Such Family Anywhere", u"Segoe UI", u"cursive"}) {
        THtFont& font = FontOf(missing);
        // Each missing family, generic cursive and Segoe UI included, reports Arial and measures
        // exactly as Arial does.
        EXPECT_EQ(font.RealName, u"Arial") << ToUTF8(missing);
        EXPECT_EQ(Measure(kPangram, font), Measure(kPangram, FontOf(u"Arial")));
    }
    const THtCanvasKind& kind = QtCanvasKind();
    EXPECT_TRUE(kind.HasFont(u"arial"));
    EXPECT_TRUE(kind.HasFont(u"Courier New"));
    EXPECT_TRUE(kind.HasFont(u"Liberation Serif"));
    EXPECT_FALSE(kind.HasFont(u"No Such Family Anywhere"));
}

TEST(QtFonts, MeasuringUsesTheWidthCacheAndTheRange)
{
    THtFont& font = FontOf(u"Arial", 17);
    float width;
    // The cache has no entry until the text is measured; after that, a second measure and the
    // uncached path both give the same width.
    EXPECT_FALSE(font.FindWidth(u"cached words", width));
    float measured = Measure(u"cached words", font);
    ASSERT_TRUE(font.FindWidth(u"cached words", width));
    EXPECT_EQ(width, measured);
    EXPECT_EQ(Measure(u"cached words", font), measured);
    EXPECT_EQ(static_cast<THtFontQt&>(font).MeasureUncached(u"cached words"), measured);
    // Letter spacing adds to every character, also from the cache.
    EXPECT_FLOAT_EQ(Measure(u"cached words", font, 2), measured + 12 * 2);
    // A range of the text; line breaks and no-break spaces measure as spaces.
    THtTextStyle style;
    // Arguments 3 and 12 select "cached words", 12 characters from the third one on; a count of 0
    // measures 0.
    EXPECT_EQ(QtCanvasKind().MeasureString(u"xxcached wordsxx", font, style, 1, 3, 12), measured);
    EXPECT_EQ(QtCanvasKind().MeasureString(u"abc", font, style, 1, 2, 0), 0);
    EXPECT_EQ(Measure(u"cached\nwords", font), measured);
    EXPECT_EQ(Measure(u"cached\u00A0words", font), measured);
}

TEST(QtText, LetterSpacingMovesTheInkAsMeasured)
{
    THtFont& font = FontOf(u"Arial");
    const UString text = u"spaced out letters";
    THtTextStyle style;
    style.LetterSpacing = 4;
    float w = QtCanvasKind().MeasureString(text, font, style, 1);
    // The 18 characters of "spaced out letters" add 4 each, 72 px in all.
    EXPECT_FLOAT_EQ(w, Measure(text, font) + 4 * float(text.size()));
    TImageCanvas canvas(int(w) + 30, 40);
    canvas->DrawString(text, TRectF{10, 5, 10 + w, 35}, font, style);
    QRect ink = InkBounds(canvas.Finish());
    // The spacing after the last letter is blank.
    EXPECT_LE(ink.right(), 10 + w - 4 + 1);
    EXPECT_GE(ink.right(), 10 + w - 4 - 4);
}

TEST(QtText, BlankTextDrawsOnlyItsDecorations)
{
    THtFont& plain = FontOf(u"Arial");
    TImageCanvas canvas(100, 40);
    // Three draws that must leave no ink: only spaces, a count of 0, and a fully transparent font.
    canvas->DrawString(u"   ", TRectF{0, 0, 100, 30}, plain, THtTextStyle());
    canvas->DrawString(u"text", TRectF{0, 0, 100, 30}, plain, THtTextStyle(), 1, 0);
    plain.SetOpacity(0);
    canvas->DrawString(u"text", TRectF{0, 0, 100, 30}, plain, THtTextStyle());
    // Opacity is set back on the shared font before anything else uses it.
    plain.SetOpacity(1);
    EXPECT_TRUE(InkBounds(canvas.Finish()).isEmpty());

    THtFont& underlined = FontOf(u"Arial", 20, {hfsUnderline});
    underlined.SetTextDecorationColor(0xFFFF0000);
    TImageCanvas decorated(100, 40);
    // Spaces under an underline still draw the line, across the whole box from column 10 to 89,
    // since the right edge at 90 is exclusive.
    decorated->DrawString(u"   ", TRectF{10, 0, 90, 30}, underlined, THtTextStyle());
    const QImage& image = decorated.Finish();
    QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.left(), 10);
    EXPECT_EQ(ink.right(), 89);
    EXPECT_LE(ink.height(), 2);
    // Below the baseline, in the decoration colour.
    EXPECT_GT(ink.top(), underlined.Ascent);
    EXPECT_TRUE(Near(image.pixel(50, ink.top()), 0xFFFF0000, 30)) << PixelText(image, 50, ink.top());
    underlined.SetStyle({});
}

TEST(QtText, StrikeOutCrossesTheLetters)
{
    THtFont& font = FontOf(u"Arial", 20, {hfsStrikeOut});
    float w = Measure(u"____", font);
    TImageCanvas canvas(100, 40);
    // Underscores leave the middle of the line free for the strike-out.
    canvas->DrawString(u"____", TRectF{10, 0, 10 + w, 30}, font, THtTextStyle());
    const QImage& image = canvas.Finish();
    // Underscores lie below the baseline: ink above it is the strike-out.
    bool crossed = false;
    // Scans the column at the middle of the text from y = 2 to just above the baseline;
    // underscores have no ink there, so any non-white pixel is the strike-out.
    for (int y = 2; y < int(font.Ascent) - 1; ++y)
        crossed = crossed || !Near(image.pixel(int(10 + w / 2), y), 0xFFFFFFFF, 60);
    EXPECT_TRUE(crossed);
    // Clears the strike-out on the shared font.
    font.SetStyle({});
}

TEST(QtText, RightToLeftRunsStayInTheirBox)
{
    THtFont& font = FontOf(u"Arial");
    // Hebrew letters, laid out right to left by the RTL style.
    const UString hebrew = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
    THtTextStyle style;
    style.RTL = true;
    float w = QtCanvasKind().MeasureString(hebrew, font, style, 1);
    ASSERT_GT(w, 40);
    TImageCanvas canvas(int(w) + 40, 40);
    canvas->DrawString(hebrew, TRectF{20, 5, 20 + w, 35}, font, style);
    QRect ink = InkBounds(canvas.Finish());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 20 - 1);
    EXPECT_LE(ink.right(), 20 + w + 1);
    // The ink spans all but 6 px of the box, so the run is laid out across the box and not bunched
    // at one side.
    EXPECT_GT(ink.width(), w - 6);
}

TEST(QtText, EllipsisKeepsLongTextInsideItsBox)
{
    THtFont& font = FontOf(u"Arial");
    THtTextStyle style;
    TImageCanvas clipped(400, 40), elided(400, 40);
    clipped->DrawString(kPangram, TRectF{10, 5, 110, 35}, font, style);
    style.Overflow = toEllipsis;
    elided->DrawString(kPangram, TRectF{10, 5, 110, 35}, font, style);
    // Without an overflow mode the text runs past the 100 px box, with ink beyond 200; with
    // toEllipsis it ends within a pixel of the right edge at 110 yet still fills most of the box.
    EXPECT_GT(InkBounds(clipped.Finish()).right(), 200);
    QRect ink = InkBounds(elided.Finish());
    EXPECT_LE(ink.right(), 111);
    EXPECT_GT(ink.right(), 80);
}

struct TVerticalCase {
    const char* Name;
    TCSSWritingMode Mode;
};

void PrintTo(const TVerticalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class VerticalText : public testing::TestWithParam<TVerticalCase> {};

TEST_P(VerticalText, RunsAlongTheBox)
{
    THtFont& font = FontOf(u"Arial");
    const UString text = u"Vertical";
    float w = Measure(text, font);
    THtTextStyle style;
    style.WritingMode = GetParam().Mode;
    TImageCanvas canvas(60, int(w) + 40);
    // The box on the page: one line wide, the text's length high.
    TRectF box{10, 10, 10 + font.LineHeight, 10 + w};
    canvas->DrawString(text, box, font, style);
    QRect ink = InkBounds(canvas.Finish());
    ASSERT_FALSE(ink.isEmpty());
    // Ink more than twice as tall as it is wide shows that the text ran down the box, not across
    // it.
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_GE(ink.left(), box.Left - 1);
    EXPECT_LE(ink.right(), box.Right + 1);
    EXPECT_GE(ink.top(), box.Top - 1);
    EXPECT_LE(ink.bottom(), box.Bottom + 1);
}

INSTANTIATE_TEST_SUITE_P(QtText, VerticalText,
    testing::Values(TVerticalCase{"VerticalRL", wmVerticalRL}, TVerticalCase{"VerticalLR", wmVerticalLR},
        TVerticalCase{"SidewaysRL", wmSidewaysRL}, TVerticalCase{"SidewaysLR", wmSidewaysLR}),
    [](const testing::TestParamInfo<TVerticalCase>& info) { return std::string(info.param.Name); });

TEST(QtText, FontsOfAnotherKindDrawThroughTheSharedCollection)
{
    // A recorded page measured elsewhere still draws with the family asked for.
    THtFontCollection other(FixedMetricCanvasKind(), false);
    // A font from a collection of another kind still draws on the Qt canvas.
    THtFont& font = other.GetFont(u"Courier New", 20, {});
    TImageCanvas canvas(300, 40);
    canvas->DrawString(u"mono", TRectF{0, 0, 100, 30}, font, THtTextStyle());
    EXPECT_FALSE(InkBounds(canvas.Finish()).isEmpty());
}

} // namespace
