#pragma once

// Fonts and font collections. A collection hands out one shared font per
// family, size and weight; a caller sets every property it relies on (colour,
// underline, opacity) before each use. A backend derives its font class and
// fills the metrics in its constructor.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bytes.h"
#include "core/object.h"
#include "core/string_dictionary.h"
#include "core/ustring.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtCanvasKind;
class THtFontCollection;

// One measured text in a font's width cache.
class THtFontWidthRec : public TObject {
public:
    UString s;
    float width = 0;
};

class THtFont : public TObject {
public:
    // Size becomes Height * 72 / 96; RealName the family after DecodeFontFamily.
    THtFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight, THtFontStyles AStyle);
    ~THtFont() override;

    virtual void SetScale(float Value) { FScale = Value; }
    virtual void SetOpacity(float Value) { FOpacity = Value; }
    virtual void SetTextDecorationColor(TAlphaColor Value) { FTextDecorationColor = Value; }
    virtual void SetStyle(THtFontStyles Value) { FStyle = Value; }
    virtual void SetColor(TAlphaColor Value) { FColor = Value; }

    const UString& FontKey() const { return FFontKey; }
    const UString& Family() const { return FFamily; }
    float Height() const { return FHeight; } // pixels
    float Size() const { return FSize; }     // points
    float Scale() const { return FScale; }
    float Opacity() const { return FOpacity; }
    TAlphaColor Color() const { return FColor; }
    TAlphaColor TextDecorationColor() const { return FTextDecorationColor; }
    THtFontStyles Style() const { return FStyle; }
    THtFontCollection* Owner() const { return FOwner; }
    const THtCanvasKind* CanvasKind() const { return FCanvasKind; }
    void SetCanvasKind(const THtCanvasKind* AKind) { FCanvasKind = AKind; }

    // The width cache, from an exact text to its measured width.
    bool FindWidth(UStringView Text, float& Width) const;
    void StoreWidth(UStringView Text, float Width);

    UString RealName;
    float FixedCharWidth = 0, MinCharWidth = 0, SpaceWidth = 0, Ascent = 0, Descent = 0, LineHeight = 0;
    bool Custom = false, Fixed = false;

protected:
    friend class THtFontCollection;

    UString FFontKey;
    TAlphaColor FColor = 0xFF000000;
    TAlphaColor FTextDecorationColor = 0xFF000000;
    float FSize;
    float FHeight;
    UString FFamily;
    float FScale = 1;
    float FOpacity = 1;
    THtFontStyles FStyle;
    std::unique_ptr<THtObjectDictionary> FWidths; // made on first use
    THtFontCollection* FOwner;
    const THtCanvasKind* FCanvasKind = nullptr;
};

class THtFontCollection : public TObject {
public:
    THtFontCollection(const THtCanvasKind& ACanvasKind, bool AShared);
    ~THtFontCollection() override;

    // Reads an existing file and hands its bytes to RegisterCustomFontData; a
    // missing file is ignored.
    virtual void RegisterCustomFont(UStringView FontName, UStringView FontFile);
    // Makes font data known under FontName; the base keeps nothing.
    virtual void RegisterCustomFontData(UStringView FontName, const TBytes& FontData);

    // The font for a family, a pixel size and a style, made on the first
    // request for its key (underline and strike-out do not make a new
    // font); its style is then set to Style.
    THtFont& GetFont(UStringView FontName, float Size, THtFontStyles Style);
    // The families of the fonts made so far, each once.
    void GetFonts(std::vector<UString>& L) const;
    int32_t Count() const { return FFonts.Count(); }

    const THtCanvasKind& CanvasKind() const { return *FCanvasKind; }
    bool Shared() const { return FShared; }

    // The key GetFont stores a font under.
    static UString FontKey(UStringView FontName, float Size, THtFontStyles Style);

protected:
    // The fonts made so far, one per call: start with Index 0; none at the end.
    THtFont* NextFont(int32_t& Index) const;

private:
    const THtCanvasKind* FCanvasKind;
    bool FShared;
    THtObjectDictionary FFonts;
};

} // namespace qb
