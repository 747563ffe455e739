/*
 * Implements the Qt canvas kind as a factory: each Create call wraps a new Qt backend brush, pen,
 * font, image or path through Made, or returns a Qt canvas or bitmap directly. Text measuring
 * resolves any font to a Qt font through QtFont, which looks up fonts of other kinds in the
 * process-wide shared collection, and then reads that font's width cache. The shared collection is
 * made on the first SharedFontCollection call and freed by a Qt post routine when the application
 * ends. The kinds are function-local singletons, and RegisterQtCanvas makes the screen kind the
 * default.
 */
#include "graphics/qt/qt_canvas_kind.h"

#include <QCoreApplication>
#include <QPainterPathStroker>

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "graphics/qt/qt_bitmap.h"
#include "graphics/qt/qt_brush.h"
#include "graphics/qt/qt_canvas.h"
#include "graphics/qt/qt_font.h"
#include "graphics/qt/qt_image.h"
#include "graphics/qt/qt_path.h"
#include "graphics/qt/qt_pdf_exporter.h"

namespace qb {

namespace {

// Returns the slot by reference so that SharedFontCollection can fill it and
// ReleaseSharedCollection can empty it; it starts empty.
std::unique_ptr<THtQtFontCollection>& SharedCollectionSlot()
{
    static std::unique_ptr<THtQtFontCollection> collection;
    return collection;
}

// Fonts hold Qt objects that must go before the application does.
void ReleaseSharedCollection()
{
    SharedCollectionSlot().reset();
}

} // namespace

std::unique_ptr<THtCanvas> THtCanvasQtKind::CreateCanvas() const
{
    return std::make_unique<THtCanvasQt>(*this);
}

const THtCanvasKind& THtCanvasQtKind::PrintCanvasKind() const
{
    // Screen canvases print through the print-kind singleton.
    return QtPrintCanvasKind();
}

const THtCanvasKind& THtCanvasQtKind::ObjectKind() const
{
    // The print kind inherits this, so objects made by either kind belong to the screen kind.
    return QtCanvasKind();
}

std::unique_ptr<THtBrush> THtCanvasQtKind::CreateBrush(TAlphaColor AColor) const
{
    return Made<THtBrush>(std::make_unique<THtBrushQt>(AColor));
}

std::unique_ptr<THtPen> THtCanvasQtKind::CreatePen(TAlphaColor AColor, float AWidth) const
{
    return Made<THtPen>(std::make_unique<THtPenQt>(AColor, AWidth));
}

std::unique_ptr<THtFont> THtCanvasQtKind::CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
    THtFontStyles AStyle) const
{
    return Made<THtFont>(std::make_unique<THtFontQt>(AOwner, AFamily, AHeight, AStyle));
}

std::unique_ptr<THtImage> THtCanvasQtKind::CreateImage() const
{
    return Made<THtImage>(std::make_unique<THtImageQt>());
}

std::unique_ptr<THtPath> THtCanvasQtKind::CreatePath(bool AForClip) const
{
    return Made<THtPath>(std::make_unique<THtPathQt>(AForClip));
}

std::unique_ptr<THtBitmap> THtCanvasQtKind::CreateBitmap(int32_t AWidth, int32_t AHeight, bool DIB) const
{
    (void)DIB;
    // The DIB flag makes no difference here.
    return std::make_unique<THtBitmapQt>(AWidth, AHeight);
}

THtFontCollection& THtCanvasQtKind::SharedFontCollection() const
{
    std::unique_ptr<THtQtFontCollection>& slot = SharedCollectionSlot();
    // The post routine is added only when the slot is filled; if it was released at shutdown, a
    // later call makes and registers a new collection.
    if (!slot) {
        // The owner is always the screen kind, even when the print kind calls, and the flag marks
        // the collection as shared.
        slot = std::make_unique<THtQtFontCollection>(QtCanvasKind(), true);
        qAddPostRoutine(ReleaseSharedCollection);
    }
    return *slot;
}

std::unique_ptr<THtFontCollection> THtCanvasQtKind::CreateFontCollection() const
{
    // An unshared collection owned by the caller and bound to this kind, which is the print kind
    // when that is the caller.
    return std::make_unique<THtQtFontCollection>(*this, false);
}

THtCanvasFlags THtCanvasQtKind::GetFlags() const
{
    return {hcfCacheTextWidth, hcfSupportsSimpleLayouts};
}

void THtCanvasQtKind::GetFonts(std::vector<UString>& List) const
{
    std::vector<UString> families = QtFontFamilies();
    List.insert(List.end(), families.begin(), families.end());
}

THtFontQt& THtCanvasQtKind::QtFont(THtFont& Font) const
{
    // Only a font whose kind is exactly the screen singleton is used as it is; fonts of any other
    // kind are matched by RealName, height and style.
    if (Font.CanvasKind() == &QtCanvasKind())
        return static_cast<THtFontQt&>(Font);
    THtFont& own = SharedFontCollection().GetFont(Font.RealName, Font.Height(), Font.Style());
    return static_cast<THtFontQt&>(own);
}

float THtCanvasQtKind::MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
    int32_t AFirstChar, int32_t ALength) const
{
    (void)Scale;
    // AFirstChar counts from 1, and values below 1 act as 1: for "hello" with first 2 and length
    // 3, the text is "ell" and the width gains 3 × LetterSpacing.
    int32_t n = RangeLength(s, AFirstChar, ALength);
    if (n <= 0)
        return 0;
    UStringView text = s.substr(size_t(std::max(AFirstChar, 1) - 1), size_t(n));
    return QtFont(Font).TextWidth(text) + float(n) * TextStyle.LetterSpacing;
}

bool THtCanvasQtKind::PointInPath(float X, float Y, const THtPath& Path) const
{
    return QtPathOf(Path).contains(QPointF(X, Y));
}

bool THtCanvasQtKind::PointOnPath(float X, float Y, const THtPath& Path, float w) const
{
    // Rejects zero, negative and NaN widths.
    if (!(w > 0))
        return false;
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    // Hits the outline of a stroke w wide drawn along the path.
    return stroker.createStroke(QtPathOf(Path)).contains(QPointF(X, Y));
}

std::unique_ptr<THtCanvas> THtCanvasQtPrintKind::CreateCanvas() const
{
    return std::make_unique<THtCanvasQtPrint>(*this);
}

const THtCanvasQtKind& QtCanvasKind()
{
    static const THtCanvasQtKind kind;
    return kind;
}

const THtCanvasQtKind& QtPrintCanvasKind()
{
    static const THtCanvasQtPrintKind kind;
    return kind;
}

const THtCanvasKind& QtRecordingKind()
{
    // Records drawing while measuring and making objects with the screen kind.
    static const THtMetaCanvasKind kind(QtCanvasKind());
    return kind;
}

void RegisterQtCanvas()
{
    SetDefaultCanvasKind(&QtCanvasKind());
    THtPagedExporter::RegisterExporter("pdf", [] { return std::make_unique<THtPdfExporter>(); });
}

} // namespace qb
