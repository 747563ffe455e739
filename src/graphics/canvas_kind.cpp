/*
 * Base behaviour shared by every canvas kind. Drawing objects are made and stamped with
 * ObjectKind(), and paths always come out as recorded paths, which the hit tests read back. The
 * shared font collection and the installed-font name set are built lazily in mutable members, so
 * const queries can fill them on first use. The font service and the default kind each live in a
 * function-local static, which makes each a single process-wide slot that static functions read
 * and replace.
 */
#include "graphics/canvas_kind.h"

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "graphics/brush.h"
#include "graphics/canvas_objects.h"
#include "graphics/custom_path.h"
#include "graphics/font.h"
#include "graphics/image.h"

namespace qb {

namespace {

// Function-local static, so it is built on the first call; it shares ownership of the registered
// service until it is replaced.
std::shared_ptr<IHtFontService>& FontServiceSlot()
{
    static std::shared_ptr<IHtFontService> service;
    return service;
}

// Holds a pointer it does not own: a kind passed to SetDefaultCanvasKind must outlive its time as
// the default.
const THtCanvasKind*& DefaultKindSlot()
{
    static const THtCanvasKind* kind = nullptr;
    return kind;
}

} // namespace

THtCanvasKind::THtCanvasKind() = default;
THtCanvasKind::~THtCanvasKind() = default;

std::unique_ptr<THtBrush> THtCanvasKind::CreateBrush(TAlphaColor AColor) const
{
    // Made stamps ObjectKind() on the brush, so a recording kind hands out brushes that report the
    // kind it records for.
    return Made(std::make_unique<THtBrush>(AColor));
}

std::unique_ptr<THtPen> THtCanvasKind::CreatePen(TAlphaColor AColor, float AWidth) const
{
    return Made(std::make_unique<THtPen>(AColor, AWidth));
}

std::unique_ptr<THtImage> THtCanvasKind::CreateImage() const
{
    return Made(std::make_unique<THtImage>());
}

std::unique_ptr<THtImage> THtCanvasKind::CreateImage(std::span<const uint8_t> Data) const
{
    std::unique_ptr<THtImage> image = CreateImage();
    // Empty data leaves a fresh, unloaded image and skips OnLoaded entirely.
    if (!Data.empty())
        image->OnLoaded(Data, false);
    return image;
}

std::unique_ptr<THtPath> THtCanvasKind::CreatePath(bool AForClip) const
{
    // Always a recorded path, whatever the kind, so that PointInPath and PointOnPath can read it
    // back; the kind is stamped here as Made would do it.
    std::unique_ptr<THtPath> path = std::make_unique<THtCustomPath>(AForClip);
    path->SetCanvasKind(&ObjectKind());
    return path;
}

std::unique_ptr<THtPage> THtCanvasKind::CreatePage(float AWidthMM, float AHeightMM, int32_t ANumber,
    int32_t ADPI) const
{
    return std::make_unique<THtPage>(AWidthMM, AHeightMM, ANumber, ADPI);
}

std::unique_ptr<THtBitmap> THtCanvasKind::CreateBitmap(int32_t AWidth, int32_t AHeight, bool DIB) const
{
    (void)AWidth;
    (void)AHeight;
    (void)DIB;
    // The base kind has no bitmaps, so callers must handle a null result.
    return nullptr;
}

THtFontCollection& THtCanvasKind::SharedFontCollection() const
{
    // Built on first use inside a const method, hence the mutable member; it passes true where
    // CreateFontCollection passes false.
    if (!FSharedFontCollection)
        FSharedFontCollection = std::make_unique<THtFontCollection>(*this, true);
    return *FSharedFontCollection;
}

std::unique_ptr<THtFontCollection> THtCanvasKind::CreateFontCollection() const
{
    return std::make_unique<THtFontCollection>(*this, false);
}

THtCanvasFlags THtCanvasKind::GetFlags() const
{
    return {hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing};
}

bool THtCanvasKind::HasFont(UStringView FontName) const
{
    // GetFonts is asked only once and the names are stored lower-cased, so fonts installed
    // afterwards are never seen. Lower-casing both sides makes the lookup ignore ASCII case:
    // "MyFont" and "MYFONT" match.
    if (!FFontNameSet) {
        FFontNameSet = std::make_unique<std::unordered_set<UString>>();
        std::vector<UString> fonts;
        GetFonts(fonts);
        for (const UString& name : fonts)
            FFontNameSet->insert(AsciiLower(name));
    }
    return FFontNameSet->contains(AsciiLower(FontName));
}

void THtCanvasKind::SplitString(UStringView s, THtTextRuns& Runs, THtTextRunClass RunClass) const
{
    // The qualified name calls the free function rather than recursing into this member.
    qb::SplitString(s, Runs, RunClass);
}

void THtCanvasKind::DecodeFontFamily(UString& Family)
{
    static const std::pair<UStringView, UStringView> generic[] = {
        {u"monospace", u"Courier New"},
        {u"serif", u"Times New Roman"},
        {u"sans-serif", u"Arial"},
        {u"system-ui", u"Segoe UI"},
        {u"cursive", u"Lucida Calligraphy"},
        {u"fantasy", u"Harrington"},
        {u"times", u"Times New Roman"},
    };
    // The match ignores ASCII case ("SERIF" matches "serif") and the first hit wins; a name that
    // is not in the table is left exactly as given.
    UString lower = AsciiLower(Family);
    for (const auto& [name, family] : generic)
        if (lower == name) {
            Family = UString(family);
            return;
        }
}

bool THtCanvasKind::PointInPath(float X, float Y, const THtPath& Path) const
{
    // A path without a recorded form (CustomPath() null) never contains or touches any point.
    const THtCustomPath* recorded = Path.CustomPath();
    return recorded && recorded->ContainsPoint(X, Y);
}

bool THtCanvasKind::PointOnPath(float X, float Y, const THtPath& Path, float w) const
{
    const THtCustomPath* recorded = Path.CustomPath();
    return recorded && recorded->PointOnOutline(X, Y, w);
}

void THtCanvasKind::RegisterFontService(std::shared_ptr<IHtFontService> AFontService)
{
    // Replaces any earlier service; passing null clears the slot.
    FontServiceSlot() = std::move(AFontService);
}

IHtFontService* THtCanvasKind::FontService()
{
    // Null while no service is registered; the slot keeps ownership, so the pointer is valid only
    // until the next registration.
    return FontServiceSlot().get();
}

const THtCanvasKind* DefaultCanvasKind()
{
    return DefaultKindSlot();
}

void SetDefaultCanvasKind(const THtCanvasKind* AKind)
{
    DefaultKindSlot() = AKind;
}

} // namespace qb
