// The "pdf" exporter: recorded pages become a PDF that a real reader
// (poppler's pdftotext and pdftoppm) reads back, with text as text and
// shapes where they were drawn.

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "graphics/brush.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/font.h"
#include "graphics/meta_canvas.h"
#include "graphics/paged_exporter.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_pdf_exporter.h"
#include "qt_test_support.h"

using namespace qb;
using namespace qb::test;

namespace {

std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

class PdfExport : public testing::Test {
protected:
    PdfExport()
        : Folder(std::filesystem::temp_directory_path() / ("qb_pdf_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(Folder);
        Previous = DefaultCanvasKind();
        RegisterQtCanvas();
    }
    ~PdfExport() override
    {
        THtPagedExporter::UnregisterExporter("pdf");
        SetDefaultCanvasKind(Previous);
        std::filesystem::remove_all(Folder);
    }

    // Two pages of 100 x 60 mm recorded with the given kind: a line of
    // text and a red square on the first, text on the second.
    std::string WritePdf(const THtCanvasKind& RecordingKind)
    {
        std::unique_ptr<THtCanvas> canvas = RecordingKind.CreateCanvas();
        canvas->BeginScene(THtCanvasScene{});
        canvas->BeginPaging(100, 60, 96);
        THtFont& font = canvas->FontCollection().GetFont(u"Arial", 16, {});
        canvas->DrawString(u"Quillboard exports text", TRectF{20, 20, 300, 40}, font, THtTextStyle());
        canvas->FillRectangle(canvas->GetBrush(0xFFFF0000), 40, 100, 60, 60);
        canvas->NewPage(coDefault);
        canvas->DrawString(u"Second page of $$|$#", TRectF{20, 20, 300, 40}, font, THtTextStyle());
        canvas->EndPaging();
        std::string path = (Folder / "out.pdf").string();
        canvas->SavetoPDF(FromUTF8(path));
        return path;
    }

    std::filesystem::path Folder;
    const THtCanvasKind* Previous = nullptr;
};

TEST_F(PdfExport, ReaderFindsTheTextAndTheShapes)
{
    ASSERT_STRNE(QB_PDFTOTEXT, "") << "pdftotext is missing (poppler-utils)";
    std::string pdf = WritePdf(QtRecordingKind());
    std::string text = RunCommand(std::string(QB_PDFTOTEXT) + " '" + pdf + "' -");
    EXPECT_NE(text.find("Quillboard exports text"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page of 2"), std::string::npos) << text;
    // Pages are separated by form feeds.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;

    // Text is kept as text with its font embedded, not as pictures.
    std::string bytes = ReadSystemFile(pdf);
    EXPECT_NE(bytes.find("/FontFile2"), std::string::npos);
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);

    // The square, rendered back at 96 dpi, lies where it was drawn.
    ASSERT_STRNE(QB_PDFTOPPM, "") << "pdftoppm is missing (poppler-utils)";
    std::string png = (Folder / "page").string();
    RunCommand(std::string(QB_PDFTOPPM) + " -png -r 96 -f 1 -l 1 -singlefile '" + pdf + "' '" + png + "'");
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 378); // 100 mm
    EXPECT_EQ(page.height(), 227); // 60 mm
    EXPECT_TRUE(Near(page.pixel(70, 130), 0xFFFF0000, 10)) << PixelText(page, 70, 130);
    EXPECT_TRUE(Near(page.pixel(35, 130), 0xFFFFFFFF, 10)) << PixelText(page, 35, 130);
    EXPECT_TRUE(Near(page.pixel(105, 130), 0xFFFFFFFF, 10)) << PixelText(page, 105, 130);
}

TEST_F(PdfExport, PagesRecordedForAnotherKindExportToo)
{
    std::string pdf = WritePdf(FixedMetricRecordingKind());
    std::string text = RunCommand(std::string(QB_PDFTOTEXT) + " '" + pdf + "' -");
    EXPECT_NE(text.find("Quillboard exports text"), std::string::npos) << text;
}

TEST(PdfExporter, ADocumentWithoutPagesIsStillADocument)
{
    THtPdfExporter exporter;
    exporter.BeginDocument();
    exporter.EndDocument();
    EXPECT_TRUE(exporter.Document().startsWith("%PDF-"));
    EXPECT_EQ(exporter.Page(), -1);
}

} // namespace
