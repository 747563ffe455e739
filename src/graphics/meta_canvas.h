#pragma once

// The recording canvas: a canvas kind that paints nothing and appends a
// record per drawing operation to a list (THtMetaList). Painting tests
// record what a page paints and read the records; recorded images and paged
// output keep their drawings this way.
//
// A recording kind records for another kind (its reference kind): it measures
// text and makes drawing objects through that kind, so what it records plays
// back on canvases of the reference kind without conversion.

#include <memory>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/meta_list.h"

namespace qb {

class THtPagedExporter;

class THtMetaCanvasKind : public THtCanvasKind {
public:
    explicit THtMetaCanvasKind(const THtCanvasKind& ARefCanvas);

    // The kind this one records for.
    const THtCanvasKind& RefCanvas() const { return *FRef; }

    std::string_view Name() const override { return "recording"; }
    std::unique_ptr<THtCanvas> CreateCanvas() const override;
    const THtCanvasKind& ObjectKind() const override { return FRef->ObjectKind(); }
    std::unique_ptr<THtBrush> CreateBrush(TAlphaColor AColor) const override;
    std::unique_ptr<THtPen> CreatePen(TAlphaColor AColor, float AWidth) const override;
    std::unique_ptr<THtFont> CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
        THtFontStyles AStyle) const override;
    std::unique_ptr<THtImage> CreateImage() const override;
    std::unique_ptr<THtPath> CreatePath(bool AForClip = false) const override;
    // Pages that keep their own recording (THtPageMeta).
    std::unique_ptr<THtPage> CreatePage(float AWidthMM, float AHeightMM, int32_t ANumber,
        int32_t ADPI) const override;
    std::unique_ptr<THtBitmap> CreateBitmap(int32_t AWidth, int32_t AHeight, bool DIB) const override;
    THtFontCollection& SharedFontCollection() const override;
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;
    // The reference kind's flags without text layouts: text always arrives
    // through DrawString.
    THtCanvasFlags GetFlags() const override;
    void GetFonts(std::vector<UString>& List) const override;
    float MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
        int32_t AFirstChar = 1, int32_t ALength = -1) const override;
    bool PointInPath(float X, float Y, const THtPath& Path) const override;
    bool PointOnPath(float X, float Y, const THtPath& Path, float w) const override;

private:
    const THtCanvasKind* FRef;
};

// A page of recorded output with its own drawing.
class THtPageMeta : public THtPage {
public:
    using THtPage::THtPage;

    // A recorded image sharing the page's drawing, round(mm * DPI / 25.4)
    // pixels in size (96 DPI when ADPI is 0); AWidth is not used.
    std::unique_ptr<THtImage> AsImage(int32_t AWidth, int32_t ADPI) override;
    // No encoded form: empty.
    TBytes AsMetaFileBytes() override { return {}; }
    THtMetaList& AsMetaFile() override { return Meta; }
    std::string_view ClassName() const override { return "THtPageMeta"; }

    THtMetaList Meta{true};
};

class THtMetaCanvas : public THtCanvas {
public:
    explicit THtMetaCanvas(const THtMetaCanvasKind& AKind);
    ~THtMetaCanvas() override;

    const THtMetaCanvasKind& MetaKind() const { return static_cast<const THtMetaCanvasKind&>(Kind()); }
    // The list recorded into outside paging; none before the first scene.
    THtMetaList* Meta() const { return FList.get(); }
    // Hands the recorded list to the caller; the next scene starts a new one.
    std::unique_ptr<THtMetaList> ExtractMeta() { return std::move(FList); }

    void BeginScene(const THtCanvasScene& AScene) override;
    void SaveState() override;
    void RestoreState() override;
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(const THtPath& ClipPath) override;
    void BeginLayer(float Opacity) override;
    void EndLayer() override;
    void DrawPath(THtPen& Pen, const THtPath& Path) override;
    void FillPath(THtBrush& Brush, const THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
        const TElementBackground& Background, float Opacity, float Radius) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY) override;
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override;
    // Nothing is recorded for an empty range, a font of opacity 0 or a
    // transparent text colour.
    void DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
        int32_t AFirstChar = 1, int32_t ALength = -1) override;
    void MatrixTransform(const THtMatrixData& M, bool Add) override;
    void DrawLink(const TRectF& R, UStringView Href, bool IsAnchor) override;
    void DrawShadow(const THtPath* Path, const THtShadowProps& Props) override;

    // While paging, drawing is recorded into the last page's list.
    // Replaces "$$|$#" in every text of every page by the number of pages.
    void EndPaging() override;
    // Moves the pages of Source (unified first) behind this canvas's pages.
    void AddPages(THtMetaCanvas& Source);
    THtPageMeta* MetaPage(int32_t Index) const { return static_cast<THtPageMeta*>(GetPage(Index)); }

    // Renders every page (or, with a multi-page orientation, every sheet of
    // HPages x VPages pages) through the exporter.
    void ExportTo(THtPagedExporter& AExporter);
    // The title a PDF export writes into the document's information.
    UString Title;
    // Exports through the exporter registered for "PDF".
    void SavetoPDFStream(std::ostream& Stream) override;
    // The sheets of the last multi-page export.
    const std::vector<std::unique_ptr<THtMetaList>>& Multipages() const { return FMultipages; }

private:
    THtMetaList& Target();
    void BuildSheets(float SheetWidth, float SheetHeight);

    std::unique_ptr<THtMetaList> FList;
    std::vector<std::unique_ptr<THtMetaList>> FMultipages;
    // The save, matrix and restore records that frame each page on a sheet.
    std::vector<std::unique_ptr<THtMetaCanvasRec>> FSheetRecords;
};

} // namespace qb
