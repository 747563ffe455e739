#pragma once

// A canvas kind: one object per backend, holding what can be asked without a
// canvas open. Layout measures text and makes drawing objects through it;
// each canvas made by a kind draws with the objects that kind makes.
// Kinds are compared by address: every backend has exactly one of each.
//
// The seam is drawing and measuring only: loading resources and host events
// belong elsewhere.

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/bytes.h"
#include "core/ustring.h"
#include "graphics/canvas_types.h"
#include "graphics/text_run.h"

namespace qb {

class THtBitmap;
class THtBrush;
class THtCanvas;
class THtFont;
class THtFontCollection;
class THtImage;
class THtPage;
class THtPath;
class THtPen;

// A process-wide helper that turns downloaded font data into data a font
// collection accepts. None is registered by default.
class IHtFontService {
public:
    virtual ~IHtFontService() = default;
    // The font data under a new family name; empty when it cannot be converted.
    virtual TBytes ConvertFontData(UStringView NewFamilyName, const TBytes& FontData) = 0;
};

class THtCanvasKind {
public:
    THtCanvasKind();
    virtual ~THtCanvasKind();
    THtCanvasKind(const THtCanvasKind&) = delete;
    THtCanvasKind& operator=(const THtCanvasKind&) = delete;

    virtual std::string_view Name() const = 0;

    // A new canvas of this kind.
    virtual std::unique_ptr<THtCanvas> CreateCanvas() const = 0;
    // The kind that prints; this one unless a backend prints differently.
    virtual const THtCanvasKind& PrintCanvasKind() const { return *this; }
    // The kind whose drawing objects this kind uses (a recording kind uses
    // those of the kind it records for). Objects made by this kind report it.
    virtual const THtCanvasKind& ObjectKind() const { return *this; }

    // The drawing objects; each reports ObjectKind() as its kind.
    virtual std::unique_ptr<THtBrush> CreateBrush(TAlphaColor AColor) const;
    virtual std::unique_ptr<THtPen> CreatePen(TAlphaColor AColor, float AWidth) const;
    virtual std::unique_ptr<THtFont> CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
        THtFontStyles AStyle) const = 0;
    virtual std::unique_ptr<THtImage> CreateImage() const;
    // The base path is a recorded path (THtCustomPath).
    virtual std::unique_ptr<THtPath> CreatePath(bool AForClip = false) const;
    virtual std::unique_ptr<THtPage> CreatePage(float AWidthMM, float AHeightMM, int32_t ANumber,
        int32_t ADPI) const;
    // An off-screen bitmap; none when the kind has no bitmaps.
    virtual std::unique_ptr<THtBitmap> CreateBitmap(int32_t AWidth, int32_t AHeight, bool DIB) const;

    // An image of this kind loaded from encoded bytes.
    std::unique_ptr<THtImage> CreateImage(std::span<const uint8_t> Data) const;

    // The kind's process-wide font collection, made on first use.
    virtual THtFontCollection& SharedFontCollection() const;
    // A new private collection.
    virtual std::unique_ptr<THtFontCollection> CreateFontCollection() const;

    virtual THtCanvasFlags GetFlags() const;
    // Adds the families of the installed fonts.
    virtual void GetFonts(std::vector<UString>& List) const { (void)List; }
    // Whether a family is installed, by GetFonts (asked once, then kept).
    bool HasFont(UStringView FontName) const;

    // The width of ALength characters of s from the 1-based AFirstChar (a
    // negative length: to the end) in Font with the text style, at the
    // device scale Scale, in CSS pixels.
    virtual float MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
        int32_t AFirstChar = 1, int32_t ALength = -1) const = 0;
    virtual void SplitString(UStringView s, THtTextRuns& Runs,
        THtTextRunClass RunClass = NewTextRun<THtTextRun>) const;

    // Generic family names to the families they stand for ("serif" gives
    // "Times New Roman"); other names unchanged.
    static void DecodeFontFamily(UString& Family);

    // Hit tests; the base answers from the path's recorded form.
    virtual bool PointInPath(float X, float Y, const THtPath& Path) const;
    virtual bool PointOnPath(float X, float Y, const THtPath& Path, float w) const;

    static void RegisterFontService(std::shared_ptr<IHtFontService> AFontService);
    static IHtFontService* FontService();

protected:
    // Sets the kind of an object this kind made.
    template<typename T>
    std::unique_ptr<T> Made(std::unique_ptr<T> Object) const
    {
        Object->SetCanvasKind(&ObjectKind());
        return Object;
    }

private:
    mutable std::unique_ptr<THtFontCollection> FSharedFontCollection;
    mutable std::unique_ptr<std::unordered_set<UString>> FFontNameSet;
};

// The kind a document uses when it is given none; none until a backend is
// registered as the default.
const THtCanvasKind* DefaultCanvasKind();
void SetDefaultCanvasKind(const THtCanvasKind* AKind);

} // namespace qb
