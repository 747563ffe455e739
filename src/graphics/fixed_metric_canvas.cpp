/*
 * Implements the fixed-metric canvas kind. Fonts get metrics that are constant multiples of their
 * height. A string's width is its range length times half the font height plus letter spacing.
 * Images read only their width and height from the header bytes of PNG, GIF, BMP and JPEG data.
 * The canvas drawing methods do nothing. FixedMetricCanvasKind returns one static kind, and
 * FixedMetricRecordingKind wraps it in a static recording kind, so recorded painting measures the
 * same way.
 */
#include "graphics/fixed_metric_canvas.h"

#include <algorithm>

#include "graphics/font.h"
#include "graphics/meta_canvas.h"

namespace qb {

namespace {

// A font whose metrics are all fixed fractions of its pixel height; at height 20 it has ascent 16,
// descent 4, line height 20, and space, minimum and fixed widths of 10.
class THtFixedMetricFont : public THtFont {
public:
    THtFixedMetricFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight, THtFontStyles AStyle)
        : THtFont(AOwner, AFamily, AHeight, AStyle)
    {
        using K = THtFixedMetricCanvasKind;
        Ascent = K::kAscent * AHeight;
        Descent = K::kDescent * AHeight;
        LineHeight = AHeight;
        SpaceWidth = MinCharWidth = FixedCharWidth = K::kCharWidth * AHeight;
        Fixed = true;
    }
};

// The caller checks that at + 3 lies inside d.
uint32_t BigEndian32(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

uint32_t LittleEndian16(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8;
}

// The size a JPEG's first start-of-frame marker gives; false when none is found.
bool JpegSize(std::span<const uint8_t> d, int32_t& w, int32_t& h)
{
    // Segments start after the two-byte start-of-image marker; each is FF, a marker byte and a
    // big-endian length that counts its own two bytes but not the marker.
    size_t k = 2;
    // Keeping k + 9 below the size leaves the frame header's height and width bytes at k + 5 to k
    // + 8 readable.
    while (k + 9 < d.size()) {
        if (d[k] != 0xFF)
            return false;
        uint8_t marker = d[k + 1];
        size_t length = size_t(d[k + 2]) << 8 | d[k + 3];
        // C0 to CF are start-of-frame markers except C4, C8 and CC, which are other segment kinds.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            h = int32_t(d[k + 5]) << 8 | d[k + 6];
            w = int32_t(d[k + 7]) << 8 | d[k + 8];
            return true;
        }
        if (length < 2)
            return false;
        // Skips the two marker bytes and the segment length to land on the next FF.
        k += 2 + length;
    }
    return false;
}

} // namespace

int32_t RangeLength(UStringView s, int32_t AFirstChar, int32_t ALength)
{
    // A first character below 1 counts as 1, and 64-bit arithmetic keeps the subtraction from
    // overflowing; e.g. s of 5 units, first 4, length 10 gives available 2 and result 2, while
    // first 9 gives 0.
    int64_t first = std::max<int64_t>(AFirstChar, 1);
    int64_t available = std::max<int64_t>(int64_t(s.size()) - (first - 1), 0);
    return int32_t(ALength < 0 ? available : std::min<int64_t>(ALength, available));
}

std::unique_ptr<THtCanvas> THtFixedMetricCanvasKind::CreateCanvas() const
{
    return std::make_unique<THtFixedMetricCanvas>(*this);
}

std::unique_ptr<THtFont> THtFixedMetricCanvasKind::CreateFont(THtFontCollection* AOwner, UStringView AFamily,
    float AHeight, THtFontStyles AStyle) const
{
    return Made<THtFont>(std::make_unique<THtFixedMetricFont>(AOwner, AFamily, AHeight, AStyle));
}

std::unique_ptr<THtImage> THtFixedMetricCanvasKind::CreateImage() const
{
    return Made<THtImage>(std::make_unique<THtFixedMetricImage>());
}

void THtFixedMetricCanvasKind::GetFonts(std::vector<UString>& List) const
{
    // Appends the fixed families without clearing List.
    for (UStringView family : {u"Arial", u"Courier New", u"Times New Roman"})
        List.emplace_back(family);
}

float THtFixedMetricCanvasKind::MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle,
    float Scale, int32_t AFirstChar, int32_t ALength) const
{
    (void)Scale;
    int32_t n = RangeLength(s, AFirstChar, ALength);
    // Every UTF-16 code unit counts; e.g. 4 units at height 20 with letter spacing 1 measure 4 *
    // (10 + 1) = 44.
    return float(n) * (kCharWidth * Font.Height() + TextStyle.LetterSpacing);
}

void THtFixedMetricImage::OnLoaded(std::span<const uint8_t> Data, bool IsThread)
{
    THtImage::OnLoaded(Data, IsThread);
    // The bytes are kept so Data() can return them; the size below comes only from the header.
    FData.assign(Data.begin(), Data.end());
    int32_t w = 0, h = 0;
    bool known = false;
    switch (Format) {
    case hifPNG:
        if (Data.size() >= 24) {
            // PNG keeps the IHDR width and height big-endian at offsets 16 and 20; the top bit is
            // masked so each value fits int32_t.
            w = int32_t(BigEndian32(Data, 16) & 0x7FFFFFFF);
            h = int32_t(BigEndian32(Data, 20) & 0x7FFFFFFF);
            known = true;
        }
        break;
    case hifGIF:
        if (Data.size() >= 10) {
            // GIF keeps the logical screen width and height as little-endian 16-bit values at
            // offsets 6 and 8.
            w = int32_t(LittleEndian16(Data, 6));
            h = int32_t(LittleEndian16(Data, 8));
            known = true;
        }
        break;
    case hifBitmap:
        if (Data.size() >= 26) {
            // BMP keeps a 32-bit little-endian width and height at 18 and 22, built here from two
            // 16-bit halves; a negative width becomes 0, a negative height becomes its absolute
            // value, and INT32_MIN, which has no positive counterpart, becomes 0.
            w = int32_t(LittleEndian16(Data, 18) | LittleEndian16(Data, 20) << 16);
            h = int32_t(LittleEndian16(Data, 22) | LittleEndian16(Data, 24) << 16);
            w = std::max(w, 0);
            h = h == INT32_MIN ? 0 : std::abs(h);
            known = true;
        }
        break;
    case hifJPEG:
        known = JpegSize(Data, w, h);
        break;
    default:
        break;
    }
    // Unknown formats and data too short or unparseable leave the size and the load state
    // unchanged.
    if (known) {
        SetSize(w, h);
        FLoaded = true;
        State = hisLoaded;
    }
}

void THtFixedMetricCanvas::DrawPath(THtPen& Pen, const THtPath& Path)
{
    (void)Pen;
    (void)Path;
}

void THtFixedMetricCanvas::FillPath(THtBrush& Brush, const THtPath& Path)
{
    (void)Brush;
    (void)Path;
}

void THtFixedMetricCanvas::DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
    int32_t AFirstChar, int32_t ALength)
{
    (void)s;
    (void)R;
    (void)Font;
    (void)TextStyle;
    (void)AFirstChar;
    (void)ALength;
}

const THtCanvasKind& FixedMetricCanvasKind()
{
    // Function-local static: built on the first call, then the same object on every call.
    static const THtFixedMetricCanvasKind kind;
    return kind;
}

const THtCanvasKind& FixedMetricRecordingKind()
{
    static const THtMetaCanvasKind kind(FixedMetricCanvasKind());
    return kind;
}

} // namespace qb
