#pragma once

// A canvas kind with fixed text metrics, for tests of layout and painting
// that must not depend on the fonts a machine has.
//
// Every font of every family measures the same, in units of its height h
// (its pixel size):
//   - every UTF-16 code unit is 0.5 h wide (spaces, tabs and line breaks too;
//     a character outside the basic plane counts twice), plus the text
//     style's letter spacing per code unit; word spacing, kerning and the
//     scale argument change nothing;
//   - ascent 0.8 h, descent 0.2 h, line height h;
//   - space width, minimum and fixed character width 0.5 h (Fixed is true).
// Installed families (GetFonts): "Arial", "Courier New", "Times New Roman".
// Images are not decoded: an image keeps its bytes, and PNG, GIF, BMP and
// JPEG data tell their size from their headers. Canvases of this kind draw
// nothing; tests that check painting record it with
// FixedMetricRecordingKind(), which measures with this kind.

#include "graphics/canvas.h"
#include "graphics/image.h"

namespace qb {

class THtFixedMetricCanvasKind : public THtCanvasKind {
public:
    std::string_view Name() const override { return "fixed-metric"; }
    std::unique_ptr<THtCanvas> CreateCanvas() const override;
    std::unique_ptr<THtFont> CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
        THtFontStyles AStyle) const override;
    std::unique_ptr<THtImage> CreateImage() const override;
    void GetFonts(std::vector<UString>& List) const override;
    float MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
        int32_t AFirstChar = 1, int32_t ALength = -1) const override;

    static constexpr float kCharWidth = 0.5f, kAscent = 0.8f, kDescent = 0.2f;
};

// An image that keeps its encoded bytes and reads its size from the header.
class THtFixedMetricImage : public THtImage {
public:
    TBytes Data() const override { return FData; }
    void OnLoaded(std::span<const uint8_t> Data, bool IsThread) override;

private:
    TBytes FData;
};

// A canvas that draws nothing.
class THtFixedMetricCanvas : public THtCanvas {
public:
    using THtCanvas::THtCanvas;
    void DrawPath(THtPen& Pen, const THtPath& Path) override;
    void FillPath(THtBrush& Brush, const THtPath& Path) override;
    void DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
        int32_t AFirstChar = 1, int32_t ALength = -1) override;
};

const THtCanvasKind& FixedMetricCanvasKind();
// The recording kind that measures and makes its objects with FixedMetricCanvasKind().
const THtCanvasKind& FixedMetricRecordingKind();

// The length of the range of s from the 1-based AFirstChar, ALength long (a
// negative length: to the end), kept inside s.
int32_t RangeLength(UStringView s, int32_t AFirstChar, int32_t ALength);

} // namespace qb
