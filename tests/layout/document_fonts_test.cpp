// The page's own fonts (@font-face) on the Qt kind with a real font file:
// text in the page's family measures as that font, not as the fallback.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/temp_dir.h"
#include "core/base64.h"
#include "core/text_files.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "layout/document.h"
#include "layout/layout_test_support.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The widths of the same text in the family the page declares and in one
// no machine has (the fallback).
struct TWidths {
    float Custom, Fallback;
};

TWidths MeasureSpans(THtDocument& Doc)
{
    Doc.Layout(2000, 600);
    return {test::BoxOf(Doc, u"custom").Width(), test::BoxOf(Doc, u"fallback").Width()};
}

UString Page(std::string_view Source, std::string_view Family)
{
    return FromUTF8("<!DOCTYPE html><style>@font-face { font-family: \"" + std::string(Family) + "\"; src: url(" + std::string(Source)
        + ") } body { margin: 0; font-size: 20px } #custom { font-family: \"" + std::string(Family)
        + "\" } #fallback { font-family: NoSuchFamilyAnywhere }</style>"
          "<span id=custom>WWW iii mmm</span><br><span id=fallback>WWW iii mmm</span>");
}

class DocumentFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kFontFile)) << "DejaVu Sans is not installed (fonts-dejavu-core)";
        Site = fs::path(Dir.Path());
        fs::copy_file(kFontFile, Site / "page-font.ttf");
    }
    app::TempDir Dir;
    fs::path Site;
};

TEST_F(DocumentFonts, FontFileBesideALocalPage)
{
    std::ofstream(Site / "page.html") << ToUTF8(Page("page-font.ttf", "Page Font One"));
    THtDocument doc(&QtCanvasKind());
    doc.LoadfromFile(FromUTF8((Site / "page.html").string()));
    TWidths w = MeasureSpans(doc);
    EXPECT_GT(w.Custom, 0);
    EXPECT_GT(std::abs(w.Custom - w.Fallback), 5) << w.Custom << " vs " << w.Fallback;
}

TEST_F(DocumentFonts, DataAddressOnAGeneratedPage)
{
    std::string bytes = ReadFileBytes(FromUTF8(kFontFile));
    std::string url = "data:font/ttf;base64," + ToUTF8(Base64Encode(bytes, TBase64Lines::Unbroken));
    THtDocument doc(&QtCanvasKind());
    doc.LoadHTML(Page(url, "Page Font Two"));
    TWidths w = MeasureSpans(doc);
    EXPECT_GT(std::abs(w.Custom - w.Fallback), 5) << w.Custom << " vs " << w.Fallback;

    // The same file by its path: a generated page reads no local file, so
    // the family falls back.
    THtDocument generated(&QtCanvasKind());
    generated.LoadHTML(Page((Site / "page-font.ttf").string(), "Page Font Three"));
    w = MeasureSpans(generated);
    EXPECT_FLOAT_EQ(w.Custom, w.Fallback);
}

} // namespace
} // namespace qb
