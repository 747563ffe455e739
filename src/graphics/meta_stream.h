#pragma once

// The binary form of recorded drawings: little-endian numbers, UTF-16
// strings with their length, and the fixed layouts of matrices, text styles,
// fonts, brushes and pens. The reader checks every length and count against
// the bytes that remain before it allocates anything.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/bytes.h"
#include "core/exception.h"
#include "core/ustring.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtBrush;
class THtCanvasKind;
class THtFont;
class THtFontCollection;
class THtPen;

// A recorded drawing that cannot be read.
QB_DECLARE_EXCEPTION(EHtMetaStream, EHtException);

class TMetaWriter {
public:
    void Int32(int32_t v) { Raw(&v, 4); }
    void Single(float v) { Raw(&v, 4); }
    void Byte(uint8_t v) { Bytes.push_back(char(v)); }
    void Bool(bool v) { Byte(v ? 1 : 0); }
    void Word(uint16_t v) { Raw(&v, 2); }
    void String(UStringView s);
    void RectF(const TRectF& r);
    void Matrix(const THtMatrixData& m);
    void TextStyle(const THtTextStyle& ts);
    void Font(const THtFont& f);
    void Brush(const THtBrush& b);
    void Pen(const THtPen& p);
    void Data(std::span<const uint8_t> data);

    std::string Bytes;

private:
    // The machine is little-endian, as the format is.
    void Raw(const void* p, size_t n) { Bytes.append(static_cast<const char*>(p), n); }
};

class TMetaReader {
public:
    TMetaReader(std::span<const uint8_t> AData, const THtCanvasKind& AKind, THtFontCollection& AFonts)
        : Kind(AKind)
        , Fonts(AFonts)
        , FData(AData)
    {
    }

    size_t Remaining() const { return FData.size() - FPos; }
    int32_t Int32();
    float Single();
    uint8_t Byte();
    bool Bool() { return Byte() != 0; }
    uint16_t Word();
    // A count of items of at least ItemSize bytes each that must still fit.
    int32_t Count(size_t ItemSize);
    UString String();
    TRectF RectF();
    THtMatrixData Matrix();
    THtTextStyle TextStyle();
    THtFont& Font();
    std::unique_ptr<THtBrush> Brush();
    std::unique_ptr<THtPen> Pen();
    TBytes Data();
    // An enumeration byte that must be at most Last.
    template<typename Enum>
    Enum Enumeration(Enum Last)
    {
        uint8_t v = Byte();
        if (v > uint8_t(Last))
            Bad("value");
        return Enum(v);
    }

    [[noreturn]] static void Bad(const char* what);

    const THtCanvasKind& Kind;
    THtFontCollection& Fonts;

private:
    void Need(size_t n);
    void Raw(void* p, size_t n);

    std::span<const uint8_t> FData;
    size_t FPos = 0;
};

} // namespace qb
