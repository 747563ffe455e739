/*
 * Records drawing instead of painting it. THtMetaCanvasKind passes object creation, text measuring
 * and hit tests on to its reference kind, so the pens, brushes, fonts and paths it hands out
 * belong to that kind; it makes only canvases and pages of its own. THtMetaCanvas turns each
 * drawing call into a record and appends it to Target(), which is the last page's list while
 * paging and otherwise a list of its own made on demand. State and matrix calls also reach the
 * base canvas, so its current matrix stays in step with what playback rebuilds. Pages are finished
 * by EndPaging, can be taken over from another recording canvas, and are exported one per page or
 * several to a sheet.
 */
#include "graphics/meta_canvas.h"

#include <cmath>
#include <string>

#include "core/text_functions.h"
#include "graphics/brush.h"
#include "graphics/custom_path.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/paged_exporter.h"

namespace qb {

// The kind

THtMetaCanvasKind::THtMetaCanvasKind(const THtCanvasKind& ARefCanvas)
    : FRef(&ARefCanvas)
{
}

std::unique_ptr<THtCanvas> THtMetaCanvasKind::CreateCanvas() const
{
    // Canvases of this kind record; no canvas of the reference kind is made here.
    return std::make_unique<THtMetaCanvas>(*this);
}

// Forwarded: these objects belong to the reference kind, which is what lets the records play back
// on its canvases without conversion.
std::unique_ptr<THtBrush> THtMetaCanvasKind::CreateBrush(TAlphaColor AColor) const
{
    return FRef->CreateBrush(AColor);
}

std::unique_ptr<THtPen> THtMetaCanvasKind::CreatePen(TAlphaColor AColor, float AWidth) const
{
    return FRef->CreatePen(AColor, AWidth);
}

std::unique_ptr<THtFont> THtMetaCanvasKind::CreateFont(THtFontCollection* AOwner, UStringView AFamily, float AHeight,
    THtFontStyles AStyle) const
{
    return FRef->CreateFont(AOwner, AFamily, AHeight, AStyle);
}

std::unique_ptr<THtImage> THtMetaCanvasKind::CreateImage() const
{
    return FRef->CreateImage();
}

std::unique_ptr<THtPath> THtMetaCanvasKind::CreatePath(bool AForClip) const
{
    return FRef->CreatePath(AForClip);
}

std::unique_ptr<THtPage> THtMetaCanvasKind::CreatePage(float AWidthMM, float AHeightMM, int32_t ANumber,
    int32_t ADPI) const
{
    // Unlike the drawing objects, pages are of this kind: each THtPageMeta holds its own record
    // list, and Target() writes into it while paging.
    return std::make_unique<THtPageMeta>(AWidthMM, AHeightMM, ANumber, ADPI);
}

std::unique_ptr<THtBitmap> THtMetaCanvasKind::CreateBitmap(int32_t AWidth, int32_t AHeight, bool DIB) const
{
    return FRef->CreateBitmap(AWidth, AHeight, DIB);
}

THtFontCollection& THtMetaCanvasKind::SharedFontCollection() const
{
    return FRef->SharedFontCollection();
}

std::unique_ptr<THtFontCollection> THtMetaCanvasKind::CreateFontCollection() const
{
    return FRef->CreateFontCollection();
}

THtCanvasFlags THtMetaCanvasKind::GetFlags() const
{
    // Text layouts are withheld so that text reaches this canvas through DrawString, which records
    // it.
    return FRef->GetFlags().Exclude(hcfSupportsTextLayouts);
}

void THtMetaCanvasKind::GetFonts(std::vector<UString>& List) const
{
    FRef->GetFonts(List);
}

float THtMetaCanvasKind::MeasureString(UStringView s, THtFont& Font, const THtTextStyle& TextStyle, float Scale,
    int32_t AFirstChar, int32_t ALength) const
{
    return FRef->MeasureString(s, Font, TextStyle, Scale, AFirstChar, ALength);
}

bool THtMetaCanvasKind::PointInPath(float X, float Y, const THtPath& Path) const
{
    return FRef->PointInPath(X, Y, Path);
}

bool THtMetaCanvasKind::PointOnPath(float X, float Y, const THtPath& Path, float w) const
{
    return FRef->PointOnPath(X, Y, Path, w);
}

// Pages

std::unique_ptr<THtImage> THtPageMeta::AsImage(int32_t AWidth, int32_t ADPI)
{
    (void)AWidth;
    // An ADPI of 0 means 96. For example, a page 210 mm wide at 96 DPI gives round(210 * 96 /
    // 25.4) = 794 pixels.
    int32_t d = ADPI == 0 ? 96 : ADPI;
    auto image = std::make_unique<THtImage>();
    image->SetMeta(&Meta, true, MillimetresToPixels(WidthMM, d), MillimetresToPixels(HeightMM, d));
    return image;
}

// Recording

THtMetaCanvas::THtMetaCanvas(const THtMetaCanvasKind& AKind)
    : THtCanvas(AKind)
{
}

THtMetaCanvas::~THtMetaCanvas()
{
    // Sheets share the pages' records: they go first.
    FMultipages.clear();
}

THtMetaList& THtMetaCanvas::Target()
{
    // Records go to the newest page only while paging with at least one page; drawing done before
    // the first page is made falls through to FList.
    if (FPaged && !fPages.empty())
        return static_cast<THtPageMeta&>(*fPages.back()).Meta;
    // Made on first use and owning its records. ExtractMeta empties FList, so the next call starts
    // a fresh list.
    if (!FList)
        FList = std::make_unique<THtMetaList>(true);
    return *FList;
}

void THtMetaCanvas::BeginScene(const THtCanvasScene& AScene)
{
    THtCanvas::BeginScene(AScene);
    // Called for its side effect: outside paging, the list exists as soon as a scene starts, so
    // Meta() is not null even for a scene that draws nothing.
    Target();
    // A scale of 1 and a viewport at the origin add nothing to the recording.
    if (AScene.Scale != 1)
        ScaleTransform(AScene.Scale, AScene.Scale);
    if (AScene.ViewPort.Left != 0 || AScene.ViewPort.Top != 0)
        TranslateTransform(float(AScene.ViewPort.Left), float(AScene.ViewPort.Top));
}

void THtMetaCanvas::SaveState()
{
    // The base canvas saves its state as well, so the current matrix that MatrixTransform reads
    // follows the same save and restore pairs that playback replays.
    THtCanvas::SaveState();
    Target().Add(std::make_unique<THtMetaStateRec>(true));
}

void THtMetaCanvas::RestoreState()
{
    THtCanvas::RestoreState();
    Target().Add(std::make_unique<THtMetaStateRec>(false));
}

void THtMetaCanvas::BeginLayer(float Opacity)
{
    // A begin record carries the opacity. EndLayer relies on a default-made layer record being an
    // end record.
    auto rec = std::make_unique<THtMetaLayerRec>();
    rec->Begin = true;
    rec->Opacity = Opacity;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::EndLayer()
{
    Target().Add(std::make_unique<THtMetaLayerRec>());
}

void THtMetaCanvas::IntersectClip(const TRectF& R)
{
    // Rectangle clips leave Path empty; THtMetaClipRec::Draw chooses the form by whether Path is
    // set.
    auto rec = std::make_unique<THtMetaClipRec>();
    rec->Clip = R;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::IntersectClip(const THtPath& ClipPath)
{
    auto rec = std::make_unique<THtMetaClipRec>();
    // The path is cloned, so the caller may change or free its own path after the call.
    rec->Path = ClipPath.Clone();
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawPath(THtPen& Pen, const THtPath& Path)
{
    auto rec = std::make_unique<THtMetaPathRec>();
    rec->Path = Path.Clone();
    // A stroke record keeps a cloned pen and no brush; Fill tells playback which of the two to
    // use.
    rec->Pen = Pen.Clone();
    rec->Fill = false;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::FillPath(THtBrush& Brush, const THtPath& Path)
{
    auto rec = std::make_unique<THtMetaPathRec>();
    rec->Path = Path.Clone();
    rec->Brush = Brush.Clone();
    rec->Fill = true;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    auto rec = std::make_unique<THtMetaLineRec>();
    rec->x1 = x1;
    rec->y1 = y1;
    rec->x2 = x2;
    rec->y2 = y2;
    rec->Pen = Pen.Clone();
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    auto rec = std::make_unique<THtMetaImageRec>();
    // Only a pointer to the image is kept, so the image must stay alive until the records are
    // played, saved or unified. The whole image is the source rectangle.
    rec->Image = &Image;
    rec->RSource = TRectF{0, 0, float(Image.Width()), float(Image.Height())};
    rec->RDest = R;
    rec->Opacity = Opacity;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
    const TElementBackground& Background, float Opacity, float Radius)
{
    auto rec = std::make_unique<THtMetaFillImageRec>();
    rec->Image = &Image;
    rec->RSource = TRectF{0, 0, float(Image.Width()), float(Image.Height())};
    rec->RDest = R;
    rec->Opacity = Opacity;
    rec->OriginDeltaX = OriginDeltaX;
    rec->OriginDeltaY = OriginDeltaY;
    rec->Radius = Radius;
    // SetBackground turns the background's measures into pixel values now, so the record no longer
    // depends on the styles they came from.
    rec->SetBackground(Background);
    Target().Add(std::move(rec));
}

void THtMetaCanvas::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    auto rec = std::make_unique<THtMetaEllipseRec>();
    rec->X = X;
    rec->Y = Y;
    rec->w = w;
    rec->h = h;
    rec->Brush = Brush.Clone();
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    auto rec = std::make_unique<THtMetaEllipseRec>();
    rec->X = X;
    rec->Y = Y;
    rec->w = w;
    rec->h = h;
    rec->Pen = Pen.Clone();
    Target().Add(std::move(rec));
}

void THtMetaCanvas::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    // Each rectangle record gets exactly one of brush and pen; the THtMetaRectRec constructor
    // rejects a record with neither.
    Target().Add(std::make_unique<THtMetaRectRec>(X, Y, w, h, Brush.Clone(), nullptr));
}

void THtMetaCanvas::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    Target().Add(std::make_unique<THtMetaRectRec>(X, Y, w, h, nullptr, Pen.Clone()));
}

void THtMetaCanvas::FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY)
{
    // Rounded rectangles reuse the rectangle record, with R turned into an origin and a size; the
    // radii and the Rounded flag are set afterwards.
    auto rec = std::make_unique<THtMetaRectRec>(R.Left, R.Top, R.Width(), R.Height(), Brush.Clone(), nullptr);
    rec->Rx = RadiusX;
    rec->Ry = RadiusY;
    rec->Rounded = true;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    auto rec = std::make_unique<THtMetaRectRec>(R.Left, R.Top, R.Width(), R.Height(), nullptr, Pen.Clone());
    rec->Rx = RadiusX;
    rec->Ry = RadiusY;
    rec->Rounded = true;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
    int32_t AFirstChar, int32_t ALength)
{
    // The range, kept inside the text.
    int64_t first = std::max<int64_t>(AFirstChar, 1);
    // Worked example: a 10-character text with AFirstChar 3 and ALength 20 gives first 3,
    // available 8 and length 8, which takes characters 3 to 10. An AFirstChar of 0 counts as 1,
    // and a negative ALength means up to the end.
    int64_t available = int64_t(s.size()) - (first - 1);
    int64_t length = ALength < 0 ? available : std::min<int64_t>(ALength, available);
    // Alpha is the colour's top byte. A fully transparent colour or font would draw nothing, so no
    // record is made for it.
    if (length <= 0 || Font.Opacity() == 0 || (TextStyle.Color >> 24) == 0)
        return;
    auto rec = std::make_unique<THtMetaTextRec>();
    // Only the selected range is stored; Draw later passes on the whole stored text.
    rec->Text = UString(s.substr(size_t(first - 1), size_t(length)));
    // No-break spaces are stored as plain spaces.
    ReplaceChar(rec->Text, 0xA0, u' ');
    rec->R = R;
    // The font is referenced, not cloned, so it must outlive the records.
    rec->Font = &Font;
    rec->TextStyle = TextStyle;
    rec->RTL = TextStyle.RTL;
    rec->Ellipsis = TextStyle.Overflow == toEllipsis;
    rec->UnderlineColor = Font.TextDecorationColor();
    rec->Opacity = Font.Opacity();
    Target().Add(std::move(rec));
}

void THtMetaCanvas::MatrixTransform(const THtMatrixData& M, bool Add)
{
    // Records replay as a step from the matrix of the moment (so a recording
    // lands wherever it is drawn): a matrix set outright is recorded as the
    // step that leads to it from the current one.
    THtMatrixData step = M;
    if (!Add) {
        // The inverse is taken before the base canvas changes the current matrix. A nearly
        // singular current matrix inverts to the identity, and the step is then M itself.
        THtCustomMatrix undo(CurrentMatrix());
        undo.Inverse();
        // Example: with a current translation of (10,0) and M a translation of (30,5), the step is
        // a translation of (20,5); added on top of (10,0) on replay, it gives (30,5) again.
        step = MultiplyMatrix(M, undo.Matrix);
        UpdateMatrixFlags(step);
    }
    // The base canvas gets the call as given, so its current matrix becomes M; only the record
    // holds the step.
    THtCanvas::MatrixTransform(M, Add);
    auto rec = std::make_unique<THtMetaMatrixRec>();
    rec->M.Matrix = step;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawLink(const TRectF& R, UStringView Href, bool IsAnchor)
{
    auto rec = std::make_unique<THtMetaLinkRec>();
    rec->R = R;
    rec->Href = UString(Href);
    rec->IsAnchor = IsAnchor;
    Target().Add(std::move(rec));
}

void THtMetaCanvas::DrawShadow(const THtPath* Path, const THtShadowProps& Props)
{
    auto rec = std::make_unique<THtMetaShadowRec>();
    // A shadow keeps its path as text, and only when the path has a recorded form; otherwise
    // playback draws the shadow with no path.
    if (Path)
        if (const THtCustomPath* recorded = Path->CustomPath())
            rec->PathData = recorded->AsString();
    rec->Props = Props;
    Target().Add(std::move(rec));
}

// Pages and export

void THtMetaCanvas::EndPaging()
{
    // The count is taken after the base class has closed paging, so it includes the last page.
    THtCanvas::EndPaging();
    UString count = FromASCII(std::to_string(PageCount()));
    for (int32_t p = 0; p < PageCount(); ++p) {
        THtMetaList& list = MetaPage(p)->Meta;
        // Only text records change, and every occurrence of the marker on each page is replaced by
        // the count in decimal.
        for (int32_t k = 0; k < list.Count(); ++k)
            if (auto* text = dynamic_cast<THtMetaTextRec*>(list.GetRec(k)))
                text->Text = ReplaceAll(text->Text, u"$$|$#", count);
    }
}

void THtMetaCanvas::AddPages(THtMetaCanvas& Source)
{
    for (std::unique_ptr<THtPage>& page : Source.fPages) {
        // Unified before the move, so the records no longer point at images that the source may
        // free.
        if (auto* meta = dynamic_cast<THtPageMeta*>(page.get()))
            meta->Meta.Unify();
        // Pages are numbered one by one after those already here, in the order they arrive.
        page->Number = PageCount() + 1;
        fPages.push_back(std::move(page));
    }
    // Only empty slots are left after the moves; clearing them leaves Source with no pages.
    Source.fPages.clear();
}

void THtMetaCanvas::BuildSheets(float SheetWidth, float SheetHeight)
{
    // Sheets from an earlier export are cleared before their framing records, because the sheets
    // point at those records.
    FMultipages.clear();
    FSheetRecords.clear();
    // A page count of zero or less in either direction counts as 1.
    int32_t hp = std::max(FHPages, 1), vp = std::max(FVPages, 1);
    int32_t n = hp * vp;
    float W = float(FPageWidthPixels), H = float(FPageHeightPixels);
    // The scale is 0.5 with four pages to a sheet; otherwise it is the short page side over the
    // long one, so an 800 by 1000 pixel page gives 0.8. A zero-sized page keeps the scale at 1.
    float s = n == 4 ? 0.5f : (std::max(W, H) > 0 ? std::min(W, H) / std::max(W, H) : 1);
    for (int32_t j = 0; j < PageCount(); ++j) {
        // Slots fill row by row, at column a % hp and row a / hp. With hp = vp = 2 on a 1000 by
        // 1400 sheet, page 3 takes slot 3 (column 1, row 1) at offset (500, 700).
        int32_t a = j % n;
        if (a == 0)
            FMultipages.push_back(std::make_unique<THtMetaList>(false));
        THtMetaList& sheet = *FMultipages.back();
        auto save = std::make_unique<THtMetaStateRec>(true);
        auto matrix = std::make_unique<THtMetaMatrixRec>();
        matrix->M.Matrix = MakeMatrix(s, 0, 0, s, SheetWidth / float(hp) * float(a % hp),
            SheetHeight / float(vp) * float(a / hp));
        auto restore = std::make_unique<THtMetaStateRec>(false);
        // Save and restore wrap each page, so its offset matrix and any state the page leaves
        // behind do not carry over into the next slot.
        sheet.Add(save.get());
        sheet.Add(matrix.get());
        THtMetaList& page = MetaPage(j)->Meta;
        for (int32_t k = 0; k < page.Count(); ++k)
            sheet.Add(page.GetRec(k));
        sheet.Add(restore.get());
        // The sheet got raw pointers above; ownership moves here afterwards.
        FSheetRecords.push_back(std::move(save));
        FSheetRecords.push_back(std::move(matrix));
        FSheetRecords.push_back(std::move(restore));
    }
}

void THtMetaCanvas::ExportTo(THtPagedExporter& AExporter)
{
    AExporter.BeginDocument();
    try {
        // Without a multi-page orientation, each page is rendered at its own pixel size.
        if (FMultipageOrientation == coDefault) {
            for (int32_t p = 0; p < PageCount(); ++p) {
                THtPageMeta& page = *MetaPage(p);
                // When the exporter returns false, the export stops; EndDocument still runs.
                if (!AExporter.RenderPage(page.Meta, float(page.WidthPx), float(page.HeightPx)))
                    break;
            }
        } else {
            float W = float(FPageWidthPixels), H = float(FPageHeightPixels);
            // turned is true when the page's orientation differs from the one asked for. For
            // example, an 800 by 1000 portrait page with coLandscape gives a 1000 by 800 sheet.
            bool turned = (H < W) != (FMultipageOrientation == coLandscape);
            float sheetWidth = turned ? H : W, sheetHeight = turned ? W : H;
            BuildSheets(sheetWidth, sheetHeight);
            for (std::unique_ptr<THtMetaList>& sheet : FMultipages)
                if (!AExporter.RenderPage(*sheet, sheetWidth, sheetHeight))
                    break;
        }
    } catch (...) {
        // EndDocument runs on failure as well, and then the exception is passed on.
        AExporter.EndDocument();
        throw;
    }
    AExporter.EndDocument();
}

void THtMetaCanvas::SavetoPDFStream(std::ostream& Stream)
{
    // The exporter is looked up by name at run time; if none is registered, EHtException is
    // raised.
    THtPagedExporter::TFactory factory = THtPagedExporter::FindExporter("PDF");
    if (!factory)
        throw EHtException("PDF exporter not registered (add zuraredu unit into project)");
    std::unique_ptr<THtPagedExporter> exporter = factory();
    // The title is set before exporting, and the output is written only after ExportTo has ended
    // the document.
    exporter->SetTitle(Title);
    ExportTo(*exporter);
    exporter->SavetoStream(Stream);
}

} // namespace qb
