// Paged output on the fixed-metric recording canvas: where pages start,
// which lines of text land on which page, and that no cut runs through a
// line of text.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "case_name.h"
#include "layout_test_support.h"

#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "graphics/paged_exporter.h"
#include "layout/paging.h"

using namespace qb;
using namespace qb::test;

namespace {

// One paging case: the markup, the page height in pixels, and the document y where each page is
// expected to start.
struct TPagesCase {
    std::string Name;
    std::u16string Html;
    float PageHeight;
    std::vector<float> Tops;
};

std::ostream& operator<<(std::ostream& os, const TPagesCase& c) { return os << c.Name; }

class PageTopsCases : public testing::TestWithParam<TPagesCase> {};

TEST_P(PageTopsCases, CutsWhereExpected)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(kBaseStyle + GetParam().Html);
    // PageTops returns one top per page, starting at 0, and the whole list must match.
    EXPECT_EQ(PageTops(*doc, GetParam().PageHeight), GetParam().Tops);
}

// Lines are 10px high; a page of 25px holds two whole lines.
const TPagesCase kPageCases[] = {
    {"LinesMoveToTheNextPageWhole", u"a<br>b<br>c<br>d<br>e", 25, {0, 20, 40}},
    {"LinesThatFitExactly", u"a<br>b<br>c<br>d", 20, {0, 20}},
    {"OnePageForShortContent", u"a<br>b", 100, {0}},
    {"BoxesWithoutTextAreCutAnywhere", u"<div style='height:60px'></div>", 25, {0, 25, 50}},
    {"LineTallerThanAPageIsCut", u"<div style='font-size:40px;line-height:40px'>X</div>", 25, {0, 25}},
    {"MovingAboveOneLineAvoidsAnEarlierOne",
        u"<div style='position:absolute;top:5px'>x</div>"
        u"<div style='position:absolute;top:12px;font-size:18px;line-height:18px'>y</div>",
        25, {0, 5}},
    {"WrappedParagraphLines", u"<p style='margin:0;width:20px'>aa bb cc dd ee</p>", 35, {0, 30}},
    {"PageBreakBefore", u"a<div style='page-break-before:always'>b</div>c", 100, {0, 10}},
    {"PageBreakAfter", u"<div style='page-break-after:always'>a</div>b<br>c", 100, {0, 10}},
    {"BreakAtTheTopMakesNoEmptyPage", u"<div style='page-break-before:always'>a</div>b", 100, {0}},
    {"BreakAboveAllContentMakesNoEmptyPage", u"<div style='margin-top:20px;page-break-before:always'>a</div>b",
        100, {0}},
    {"BreakBelowABoxWithoutText", u"<div style='height:5px'></div><div style='page-break-before:always'>a</div>", 100,
        {0, 5}},
    {"PictureMovesToTheNextPageWhole",
        u"<div style='height:15px'></div><img style='display:block' width=10 height=20>", 25, {0, 15}},
    {"AvoidInsideKeepsABoxTogether",
        u"<div style='height:15px'></div><div style='page-break-inside:avoid;height:20px'></div>", 25, {0, 15}},
    {"KeptBoxTallerThanAPageIsCut", u"<div style='page-break-inside:avoid;height:60px'></div>", 25, {0, 25, 50}},
    {"AvoidIsNoForcedBreak", u"a<div style='page-break-before:avoid'>b</div>", 100, {0}},
};

// Worked examples: in MovingAboveOneLineAvoidsAnEarlierOne the lines span 5 to 15 and 12 to 30. A
// cut at 25 would split the second line, and moving up to 12 would split the first, so the cut
// goes to 5, above both. In WrappedParagraphLines each 10-pixel word fills the 20-pixel width
// alone, so five lines span 0 to 50. A 35-pixel page holds three whole lines, and the second page
// starts at 30.
INSTANTIATE_TEST_SUITE_P(Paging, PageTopsCases, testing::ValuesIn(kPageCases),
    [](const testing::TestParamInfo<TPagesCase>& info) { return CaseName(info.index, info.param.Name); });

// The texts drawn on each page, in order.
std::vector<std::string> PageTexts(THtMetaCanvas& Canvas)
{
    std::vector<std::string> pages;
    for (int32_t p = 0; p < Canvas.PageCount(); ++p) {
        // Each page's record list, as text with one record per line.
        std::istringstream records(ToUTF8(Canvas.MetaPage(p)->Meta.AsText()));
        std::string texts;
        for (std::string line; std::getline(records, line);) {
            // Without a quote, open is npos, open + 1 wraps to 0, and close also comes back npos,
            // so the check below skips the line.
            size_t open = line.find('"'), close = line.find('"', open + 1);
            // Only text records with both quotes count, and their contents are joined, so a page
            // with lines a and b reads "ab".
            if (line.starts_with("text ") && close != std::string::npos)
                texts += line.substr(open + 1, close - open - 1);
        }
        pages.push_back(texts);
    }
    return pages;
}

// Millimetres of Pixels CSS pixels.
float MM(float Pixels) { return Pixels * 25.4f / 96; }

// Renders the laid-out document between BeginScene and EndScene, which bracket all drawing. The
// callers downcast the result to THtMetaCanvas.
std::unique_ptr<THtCanvas> PrintPages(THtDocument& Doc, const TPrintSetup& Setup)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    canvas->BeginScene(THtCanvasScene{});
    GeneratePagesForPrint(Doc, *canvas, Setup);
    canvas->EndScene();
    return canvas;
}

TEST(PrintPages, EachPageDrawsItsLinesMovedToItsTop)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(std::u16string(kBaseStyle) + u"a<br>b<br>c<br>d<br>e");
    TPrintSetup setup;
    setup.PageWidthMM = MM(200);
    // 45 minus 10 top and 10 bottom leaves 25 printable pixels. That holds two 10-pixel lines per
    // page, so five lines make three pages.
    setup.PageHeightMM = MM(45);
    setup.MarginLeftMM = MM(10);
    setup.MarginTopMM = setup.MarginBottomMM = MM(10);
    setup.MarginRightMM = 0;
    std::unique_ptr<THtCanvas> canvas = PrintPages(*doc, setup);
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    ASSERT_EQ(meta.PageCount(), 3);
    EXPECT_EQ(PageTexts(meta), (std::vector<std::string>{"ab", "cd", "e"}));
    // The second page shows document pixels 20 to 40 at the top margin.
    std::string second = ToUTF8(meta.MetaPage(1)->Meta.AsText());
    // The page origin moves to the margins, 10 left and 10 top.
    EXPECT_NE(second.find("matrix 1 0 0 1 10 10"), std::string::npos) << second;
    // Then the document shifts up by the second page's top, 20.
    EXPECT_NE(second.find("matrix 1 0 0 1 0 -20"), std::string::npos) << second;
    // Only document rows 20 to 40 are drawn, across the 190 pixels left after the left margin.
    EXPECT_NE(second.find("clip 0 20 190 40"), std::string::npos) << second;
    // HeightPx is the whole page, margins included.
    EXPECT_EQ(meta.MetaPage(1)->HeightPx, 45);
}

// A layout wider than the printable width is scaled down, and a page then
// holds more document pixels.
TEST(PrintPages, WideLayoutScalesDown)
{
    std::unique_ptr<THtDocument> doc = LayoutPage(std::u16string(kBaseStyle) + u"a<br>b<br>c<br>d<br>e<br>f");
    TPrintSetup setup;
    setup.PageWidthMM = MM(200);
    setup.PageHeightMM = MM(25);
    setup.MarginLeftMM = setup.MarginTopMM = setup.MarginRightMM = setup.MarginBottomMM = 0;
    // 400 layout pixels on a 200-pixel page give a scale of .5, so a 25-pixel page holds 50
    // document pixels. That is five lines: abcde, then f.
    setup.LayoutWidth = 400;
    std::unique_ptr<THtCanvas> canvas = PrintPages(*doc, setup);
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    EXPECT_EQ(PageTexts(meta), (std::vector<std::string>{"abcde", "f"}));
    std::string first = ToUTF8(meta.MetaPage(0)->Meta.AsText());
    EXPECT_NE(first.find("matrix .5 0 0 .5 0 0"), std::string::npos) << first;
}

} // namespace

namespace {

// Keeps the number and size of the pages it renders, and writes them.
class TPageCountExporter : public THtPagedExporter {
public:
    std::string_view FileFormat() const override { return "PDF"; }
    void BeginDocument() override {}
    void EndDocument() override {}
    void SavetoStream(std::ostream& AStream) override
    {
        // Writes fPage + 1 and the page size in pixels instead of a file, so the bytes can be
        // compared as text.
        AStream << fPage + 1 << " pages " << FPageWidthPixels << "x" << FPageHeightPixels;
    }
};

// Returns what() of an EHtException thrown by F, or "no exception"; other exception types
// propagate.
std::string Message(const std::function<void()>& F)
{
    try {
        F();
    } catch (const EHtException& e) {
        return e.what();
    }
    return "no exception";
}

TEST(HtmlToPdf, PagesTheTextWithItsStylesThroughTheExporter)
{
    // The default canvas kind and the pdf registration are global, so they are saved and restored
    // here. Every check is an EXPECT, so the restore always runs.
    const THtCanvasKind* previous = DefaultCanvasKind();
    // With no default kind, HTMLtoPDF throws instead of rendering.
    SetDefaultCanvasKind(nullptr);
    EXPECT_EQ(Message([] { HTMLtoPDF(u"<p>a"); }),
        "FMX default canvas class is null: add fmx.htcanvasfmx to uses list");
    SetDefaultCanvasKind(&FixedMetricCanvasKind());
    // With the exporter unregistered, the call throws the registration message.
    THtPagedExporter::UnregisterExporter("pdf");
    EXPECT_EQ(Message([] { HTMLtoPDF(u"<p>a"); }), "PDF exporter not registered (add zuraredu unit into project)");
    THtPagedExporter::RegisterExporter("pdf", [] { return std::make_unique<TPageCountExporter>(); });
    // Every paragraph breaks before itself. The first sits at the top, where a break makes no
    // empty page, so there are three pages.
    TBytes pdf = HTMLtoPDF(u"<p>a</p><p>b</p><p>c</p>", u"p{page-break-before:always}");
    EXPECT_EQ(std::string(pdf.begin(), pdf.end()), "3 pages 794x1123");
    // Without the style, all three paragraphs fit on one page of the same size.
    pdf = HTMLtoPDF(u"<p>a</p><p>b</p><p>c</p>");
    EXPECT_EQ(std::string(pdf.begin(), pdf.end()), "1 pages 794x1123");
    THtPagedExporter::UnregisterExporter("pdf");
    SetDefaultCanvasKind(previous);
}

} // namespace
