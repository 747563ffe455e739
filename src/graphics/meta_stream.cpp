/*
 * Encodes and decodes the binary payloads of recorded drawing records. TMetaWriter appends each
 * value in a fixed order, and TMetaReader reads them back in that same order, so any change to one
 * side must be made to the other. The reader checks every read against the remaining bytes and
 * throws EHtMetaStream when data is truncated or a count or value is out of range. Fonts read back
 * come from a shared font collection, while brushes and pens are created fresh through Kind.
 */
#include "graphics/meta_stream.h"

#include <cstring>
#include <vector>

#include "graphics/brush.h"
#include "graphics/canvas_kind.h"
#include "graphics/font.h"

namespace qb {

void TMetaWriter::String(UStringView s)
{
    // The length is in UTF-16 code units and is followed by two bytes per unit; for example, "ab"
    // takes 4 + 4 = 8 bytes.
    Int32(int32_t(s.size()));
    Raw(s.data(), s.size() * 2);
}

void TMetaWriter::RectF(const TRectF& r)
{
    for (float v : {r.Left, r.Top, r.Right, r.Bottom})
        Single(v);
}

void TMetaWriter::Matrix(const THtMatrixData& m)
{
    for (float v : {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy})
        Single(v);
    Byte(m.Flags);
    // Three zero bytes follow the flag byte, so a matrix always takes 6 × 4 + 4 = 28 bytes; the
    // reader skips them without reading them.
    Bytes.append(3, '\0');
}

void TMetaWriter::TextStyle(const THtTextStyle& ts)
{
    Single(ts.WordSpacing);
    Single(ts.LetterSpacing);
    Byte(ts.Overflow);
    Bool(ts.Shadow);
    Bool(ts.RTL);
    // This zero byte keeps the three colors that follow four-byte aligned within the style; the
    // reader reads it and discards it.
    Byte(0);
    Int32(int32_t(ts.Color));
    Int32(int32_t(ts.ShadowColor));
    Int32(int32_t(ts.DecorationColor));
    Single(ts.ShadowX);
    Single(ts.ShadowY);
    Single(ts.ShadowBlur);
    Byte(ts.WritingMode);
    Bytes.append(3, '\0');
}

void TMetaWriter::Font(const THtFont& f)
{
    // A font is stored by its description and not by identity, so the reader gets the matching
    // font from its collection.
    String(f.Family());
    Single(f.Height());
    Int32(int32_t(f.Color()));
    Int32(int32_t(f.TextDecorationColor()));
    Single(f.Opacity());
    Byte(f.Style().ToBits());
}

void TMetaWriter::Brush(const THtBrush& b)
{
    Byte(b.Kind);
    Int32(int32_t(b.Color()));
    for (float v : {b.OffsetX, b.OffsetY, b.CX, b.CY, b.FX, b.FY, b.Radius})
        Single(v);
    // A brush without a matrix writes a default one, so every brush has the same fixed-size layout
    // up to its two lists.
    Matrix(b.Matrix ? b.Matrix->Matrix : THtMatrixData());
    Single(b.Angle);
    RectF(b.GradientRect);
    RectF(b.FillRect);
    Int32(int32_t(b.GradientColors.size()));
    for (TAlphaColor c : b.GradientColors)
        Int32(int32_t(c));
    Int32(int32_t(b.GradientPositions.size()));
    for (float p : b.GradientPositions)
        Single(p);
}

void TMetaWriter::Pen(const THtPen& p)
{
    Byte(p.LineJoin());
    Byte(p.LineCap());
    Int32(int32_t(p.Color()));
    Single(p.Width());
    Byte(p.Style());
    Single(p.DashOffset());
    Byte(p.Mode);
    Int32(int32_t(p.Dashes.size()));
    for (float d : p.Dashes)
        Single(d);
}

void TMetaWriter::Data(std::span<const uint8_t> data)
{
    // The count is in bytes, which is why the reader checks it with an item size of 1.
    Int32(int32_t(data.size()));
    Raw(data.data(), data.size());
}

void TMetaReader::Bad(const char* what)
{
    throw EHtMetaStream(std::string("Recorded drawing is damaged: bad ") + what);
}

void TMetaReader::Need(size_t n)
{
    // Need throws before anything is copied, so a failed read leaves FPos unchanged.
    if (n > Remaining())
        throw EHtMetaStream("Recorded drawing is truncated");
}

void TMetaReader::Raw(void* p, size_t n)
{
    Need(n);
    // A zero-length read returns before memcpy, so an empty string or an empty byte block never
    // touches the buffer.
    if (n == 0)
        return;
    std::memcpy(p, FData.data() + FPos, n);
    FPos += n;
}

int32_t TMetaReader::Int32()
{
    int32_t v;
    Raw(&v, 4);
    return v;
}

float TMetaReader::Single()
{
    float v;
    Raw(&v, 4);
    return v;
}

uint8_t TMetaReader::Byte()
{
    uint8_t v;
    Raw(&v, 1);
    return v;
}

uint16_t TMetaReader::Word()
{
    uint16_t v;
    Raw(&v, 2);
    return v;
}

int32_t TMetaReader::Count(size_t ItemSize)
{
    int32_t n = Int32();
    // Negative counts are rejected, and so are counts whose items cannot fit in the remaining
    // bytes, before any vector is sized. For example, 1000 floats need 4000 bytes, so a damaged
    // count cannot cause a huge allocation.
    if (n < 0 || size_t(n) * ItemSize > Remaining())
        Bad("count");
    return n;
}

UString TMetaReader::String()
{
    int32_t n = Count(2);
    UString s(size_t(n), u'\0');
    Raw(s.data(), size_t(n) * 2);
    return s;
}

TRectF TMetaReader::RectF()
{
    TRectF r;
    r.Left = Single();
    r.Top = Single();
    r.Right = Single();
    r.Bottom = Single();
    return r;
}

THtMatrixData TMetaReader::Matrix()
{
    THtMatrixData m;
    for (float* v : {&m.m11, &m.m12, &m.m21, &m.m22, &m.dx, &m.dy})
        *v = Single();
    // The stored flag byte is read only to check its range, and its value is discarded.
    Enumeration(mfRotation);
    Need(3);
    FPos += 3;
    // The flag is worked out again rather than trusted.
    UpdateMatrixFlags(m);
    return m;
}

THtTextStyle TMetaReader::TextStyle()
{
    THtTextStyle ts;
    ts.WordSpacing = Single();
    ts.LetterSpacing = Single();
    ts.Overflow = Enumeration(toEllipsis);
    ts.Shadow = Bool();
    ts.RTL = Bool();
    Byte();
    ts.Color = TAlphaColor(Int32());
    ts.ShadowColor = TAlphaColor(Int32());
    ts.DecorationColor = TAlphaColor(Int32());
    ts.ShadowX = Single();
    ts.ShadowY = Single();
    ts.ShadowBlur = Single();
    ts.WritingMode = Enumeration(wmSidewaysLR);
    Need(3);
    FPos += 3;
    return ts;
}

THtFont& TMetaReader::Font()
{
    UString family = String();
    float height = Single();
    TAlphaColor color = TAlphaColor(Int32());
    TAlphaColor decoration = TAlphaColor(Int32());
    float opacity = Single();
    uint8_t style = Byte();
    if (style > 63)
        Bad("font style");
    // The font is owned by the collection, and color, opacity and decoration color are set on that
    // shared object itself.
    THtFont& font = Fonts.GetFont(family, height, THtFontStyles::FromBits(style));
    font.SetColor(color);
    font.SetOpacity(opacity);
    font.SetTextDecorationColor(decoration);
    return font;
}

std::unique_ptr<THtBrush> TMetaReader::Brush()
{
    uint8_t kind = Byte();
    TAlphaColor color = TAlphaColor(Int32());
    // These seven values are OffsetX, OffsetY, CX, CY, FX, FY and Radius in write order; only
    // radial brushes use them.
    float g[7];
    for (float& v : g)
        v = Single();
    THtMatrixData matrix = Matrix();
    float angle = Single();
    TRectF gradientRect = RectF();
    TRectF fillRect = RectF();
    int32_t colorCount = Count(4);
    std::vector<TAlphaColor> colors(static_cast<size_t>(colorCount));
    for (TAlphaColor& c : colors)
        c = TAlphaColor(Int32());
    int32_t positionCount = Count(4);
    std::vector<float> positions(static_cast<size_t>(positionCount));
    for (float& p : positions)
        p = Single();
    // Any kind other than gradient or radial keeps only its color. Every field is still read
    // first, so the stream stays in step.
    std::unique_ptr<THtBrush> brush = Kind.CreateBrush(color);
    if (kind == hbGradient) {
        brush->CreateGradient(gradientRect, color, color, angle, fillRect);
        brush->SetGradientColors(positions, colors);
    } else if (kind == hbRadial) {
        std::unique_ptr<THtCustomMatrix> m;
        // A matrix whose recomputed flags are identity is passed as no matrix at all.
        if (matrix.Flags != mfIdentity)
            m = std::make_unique<THtCustomMatrix>(matrix);
        brush->CreateRadialGradient(g[0], g[1], g[2], g[3], g[4], g[5], g[6], std::move(m));
        brush->SetGradientColors(positions, colors);
    }
    return brush;
}

std::unique_ptr<THtPen> TMetaReader::Pen()
{
    THtLineJoin join = Enumeration(ljRound);
    THtLineCap cap = Enumeration(lcRound);
    TAlphaColor color = TAlphaColor(Int32());
    float width = Single();
    THtPenStyle style = Enumeration(hpsClear);
    float dashOffset = Single();
    THtLineDrawMode mode = Enumeration(ldmXOR);
    int32_t dashCount = Count(4);
    std::vector<float> dashes(static_cast<size_t>(dashCount));
    for (float& d : dashes)
        d = Single();
    // Pen settings are applied after creation, with the dash pattern set before the style.
    std::unique_ptr<THtPen> pen = Kind.CreatePen(color, width);
    pen->SetDashPattern(dashes);
    pen->SetStyle(style);
    pen->SetLineJoin(join);
    pen->SetLineCap(cap);
    pen->SetDashOffset(dashOffset);
    pen->Mode = mode;
    return pen;
}

TBytes TMetaReader::Data()
{
    int32_t n = Count(1);
    TBytes data(static_cast<size_t>(n));
    Raw(data.data(), size_t(n));
    return data;
}

} // namespace qb
