/*
 * Base canvas behaviour: scene set-up of the root matrix, a stack of saved matrices, transforms
 * composed onto the current matrix, and one reusable pen and brush. It also covers paged output
 * that collects pages from the kind, and PDF saving to a file. The operations left to backends are
 * no-ops or empty answers here: cached drawing, printing, text objects, links, shadows and blur.
 * BeginScene resets the current matrix and empties the saved-state stack, so it comes before
 * painting; SaveState and RestoreState pair around local transforms. BeginPaging likewise clears
 * earlier pages and opens the first.
 */
#include "graphics/canvas.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/text_files.h"
#include "graphics/brush.h"
#include "graphics/font.h"

namespace qb {

THtCanvas::THtCanvas(const THtCanvasKind& AKind)
    : FFontCollection(&AKind.SharedFontCollection())
    , FKind(&AKind)
{
}

THtCanvas::~THtCanvas() = default;

void THtCanvas::BeginScene(const THtCanvasScene& AScene)
{
    FScene = AScene;
    FStateStackIndex = -1;
    FCurrentMatrix = THtMatrixData();
    InitialMatrix = THtMatrixData();
    // The root translation is the viewport origin plus the scene offset. For example, Left 10 with
    // OffsetX 5 gives dx 15.
    RootMatrix = TranslationMatrix(float(AScene.ViewPort.Left) + AScene.OffsetX,
        float(AScene.ViewPort.Top) + AScene.OffsetY);
    if (!ApproxEqual(AScene.Scale, 1)) {
        THtMatrixData& m = RootMatrix;
        // All six entries are scaled, translation included, so the offset ends up in device
        // pixels. At scale 2, dx 15 becomes 30 and m11 becomes 2.
        for (float* v : {&m.m11, &m.m12, &m.m21, &m.m22, &m.dx, &m.dy})
            *v *= AScene.Scale;
        UpdateMatrixFlags(m);
    }
}

void THtCanvas::CachedDraw(void* PlatformCanvas, const TRect& R, float DocOffsetX, float DocOffsetY,
    TAlphaColor BackgroundColor, float ADocScale)
{
    (void)PlatformCanvas;
    (void)R;
    (void)DocOffsetX;
    (void)DocOffsetY;
    (void)BackgroundColor;
    (void)ADocScale;
}

void THtCanvas::SaveState()
{
    // The vector only grows. Entries above the index are reused by later saves, so restoring never
    // frees them.
    if (FStateStackIndex + 1 >= int32_t(FStateStack.size()))
        FStateStack.emplace_back();
    ++FStateStackIndex;
    FStateStack[size_t(FStateStackIndex)].M = FCurrentMatrix;
}

void THtCanvas::RestoreState()
{
    // An unbalanced RestoreState leaves the index at -1 instead of going lower.
    if (FStateStackIndex < 0)
        return;
    FCurrentMatrix = FStateStack[size_t(FStateStackIndex)].M;
    --FStateStackIndex;
}

void THtCanvas::ScaleTransform(float XScale, float YScale)
{
    // Near-identity scales and zero offsets are skipped, leaving the matrix exactly as it was.
    if (ApproxEqual(XScale, 1) && ApproxEqual(YScale, 1))
        return;
    MatrixTransform(ScalingMatrix(XScale, YScale), true);
}

void THtCanvas::TranslateTransform(float XOffset, float YOffset)
{
    if (ApproxZero(XOffset) && ApproxZero(YOffset))
        return;
    MatrixTransform(TranslationMatrix(XOffset, YOffset), true);
}

void THtCanvas::RotateTransform(float Angle)
{
    MatrixTransform(RotationMatrix(Angle), true);
}

void THtCanvas::MatrixTransform(const THtMatrixData& M, bool Add)
{
    FCurrentMatrix = Add ? MultiplyMatrix(M, FCurrentMatrix) : M;
}

float THtCanvas::CurrentScale() const
{
    // The result is the sum of the absolute values of m11 and m12. A scale of 2 gives 2, while a
    // 45 degree rotation at scale 1 gives about 1.414.
    return std::fabs(FCurrentMatrix.m11) + std::fabs(FCurrentMatrix.m12);
}

THtPen& THtCanvas::GetPen(TAlphaColor AColor, float AWidth)
{
    // The first call creates the pen through the kind. Later calls reset join, cap, style, dashes
    // and fill, so settings from an earlier user do not carry over.
    if (!FPen) {
        FPen = Kind().CreatePen(AColor, AWidth);
        return *FPen;
    }
    FPen->SetColor(AColor);
    FPen->SetWidth(AWidth);
    FPen->SetLineJoin(ljMiter);
    FPen->SetLineCap(lcFlat);
    FPen->SetStyle(hpsSolid);
    FPen->SetDashPattern({});
    FPen->Fill.reset();
    return *FPen;
}

THtBrush& THtCanvas::GetBrush(TAlphaColor AColor)
{
    if (!FSolidBrush)
        FSolidBrush = Kind().CreateBrush(AColor);
    else
        FSolidBrush->SetColor(AColor);
    return *FSolidBrush;
}

void THtCanvas::SetImageColorMatrix(const THtColorMatrix& CM)
{
    if (!FImageColorMatrix)
        FImageColorMatrix = std::make_unique<THtColorMatrix>();
    *FImageColorMatrix = CM;
}

void THtCanvas::Clear(TAlphaColor AColor)
{
    FillRectangle(GetBrush(AColor), 0, 0, 100000, 400000);
}

void THtCanvas::BeginPaging(float APageWidthMM, float APageHeightMM, int32_t ADPI)
{
    FPageWidthMM = APageWidthMM;
    FPageHeightMM = APageHeightMM;
    FDPI = ADPI;
    FPageWidthPixels = MillimetresToPixels(APageWidthMM, ADPI);
    FPageHeightPixels = MillimetresToPixels(APageHeightMM, ADPI);
    FPaged = true;
    fPages.clear();
    NewPage(coDefault);
}

void THtCanvas::NewPage(TCSSOrientation Orientation)
{
    float w = FPageWidthMM, h = FPageHeightMM;
    // Orientation swaps the page sides when needed. A 210 by 297 page asked for landscape becomes
    // 297 by 210. Page numbers passed to the kind start at 1.
    if ((Orientation == coPortrait && h < w) || (Orientation == coLandscape && h > w))
        std::swap(w, h);
    fPages.push_back(Kind().CreatePage(w, h, int32_t(fPages.size()) + 1, FDPI));
}

THtPage* THtCanvas::GetPage(int32_t Index) const
{
    // An index out of range gives null.
    if (Index < 0 || Index >= PageCount())
        return nullptr;
    return fPages[size_t(Index)].get();
}

bool THtCanvas::Print(bool PrintDialog, UStringView Title)
{
    (void)PrintDialog;
    (void)Title;
    return false;
}

void THtCanvas::SavetoPDF(UStringView FileName)
{
    // Truncation replaces any existing file. A failure to open throws EFCreateError, and a failure
    // at the final flush throws EWriteError.
    std::ofstream file(std::filesystem::path(ToUTF8(FileName)), std::ios::binary | std::ios::trunc);
    if (!file)
        throw EFCreateError("Cannot create file \"" + ToUTF8(FileName) + "\"");
    SavetoPDFStream(file);
    if (!file.flush())
        throw EWriteError("Cannot write file \"" + ToUTF8(FileName) + "\"");
}

int32_t THtCanvas::Scale(float X) const
{
    // X = 10.4 at scale 1.5 gives 15.6, rounded to 16. Results outside ±2e9 give 0 instead of
    // overflowing int32_t.
    double v = std::nearbyint(double(X) * FScene.Scale);
    return v > -2e9 && v < 2e9 ? int32_t(v) : 0;
}

std::unique_ptr<THtTextObject> THtCanvas::CreateTextObject(UStringView s, THtFont& Font,
    const THtTextStyle& TextStyle, const TRectF& R, int32_t AFirstChar, int32_t ALength)
{
    (void)s;
    (void)Font;
    (void)TextStyle;
    (void)R;
    (void)AFirstChar;
    (void)ALength;
    return nullptr;
}

void THtCanvas::DrawTextObject(THtTextObject& TextObject, const TRectF& R, THtFont& Font)
{
    (void)TextObject;
    (void)R;
    (void)Font;
}

void THtCanvas::DrawLink(const TRectF& R, UStringView Href, bool IsAnchor)
{
    (void)R;
    (void)Href;
    (void)IsAnchor;
}

void THtCanvas::DrawShadow(const THtPath* Path, const THtShadowProps& Props)
{
    (void)Path;
    (void)Props;
}

void THtCanvas::BlurRect(const TRectF& R, const THtPath* BorderPath, float BlurRadius)
{
    (void)R;
    (void)BorderPath;
    (void)BlurRadius;
}

} // namespace qb
