// A page's resources: linked and imported sheets, through the host's handler
// or the default reader and its rules for local files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/temp_dir.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/layout_test_support.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& Path, std::string_view Text)
{
    fs::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

std::unique_ptr<THtDocument> NewDocument()
{
    return std::make_unique<THtDocument>(&FixedMetricCanvasKind());
}

// The width the page's sheets gave #p (200 when none applied).
float WidthOfP(THtDocument& Doc)
{
    Doc.Layout(200, 600);
    return test::BoxOf(Doc, u"p").Width();
}

constexpr std::string_view kBase = "<!DOCTYPE html><style>body{margin:0}</style>";

// A site folder with a page and its sheets, and a secret beside the folder.
class DocumentResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site = fs::path(Dir.Path()) / "site";
        WriteFile(Site / "style.css", "@import url(sub/more.css); #p { width: 50px }");
        WriteFile(Site / "sub/more.css", "#p { height: 7px }");
        WriteFile(fs::path(Dir.Path()) / "secret.css", "#p { width: 13px }");
    }
    std::string Page(std::string_view Link) const
    {
        return std::string(kBase) + "<link rel=\"stylesheet\" href=\"" + std::string(Link) + "\"><p id=p>x</p>";
    }
    std::unique_ptr<THtDocument> LoadFromSite(std::string_view Link)
    {
        WriteFile(Site / "page.html", Page(Link));
        auto doc = NewDocument();
        doc->LoadfromFile(FromUTF8((Site / "page.html").string()));
        return doc;
    }

    app::TempDir Dir;
    fs::path Site;
};

TEST_F(DocumentResources, SheetLinkedFromALocalPageApplies)
{
    auto doc = LoadFromSite("style.css");
    EXPECT_EQ(WidthOfP(*doc), 50);
    // The import is read from the folder of the sheet that names it.
    EXPECT_EQ(test::BoxOf(*doc, u"p").Height(), 7);
    // Media that do not fit leave the sheet out.
    doc = LoadFromSite("style.css\" media=\"print");
    EXPECT_EQ(WidthOfP(*doc), 200);
}

TEST_F(DocumentResources, GeneratedPageReadsNoLocalFile)
{
    auto doc = NewDocument();
    doc->LoadHTML(FromUTF8(Page((Site / "style.css").string())));
    EXPECT_EQ(WidthOfP(*doc), 200);
    doc->LoadHTML(FromUTF8(Page("file://" + (Site / "style.css").string())));
    EXPECT_EQ(WidthOfP(*doc), 200);
    EXPECT_EQ(doc->GetURL(FromUTF8((Site / "style.css").string())), u"");

    // A generated page loaded after a file does not inherit its folder.
    WriteFile(Site / "plain.html", "<p id=p>x</p>");
    doc = NewDocument();
    doc->LoadfromFile(FromUTF8((Site / "plain.html").string()));
    doc->LoadHTML(FromUTF8(Page("style.css")));
    EXPECT_EQ(doc->CurrentFile, u"");
    EXPECT_EQ(WidthOfP(*doc), 200);
}

TEST_F(DocumentResources, NothingOutsideThePageFolder)
{
    fs::create_symlink(fs::path(Dir.Path()) / "secret.css", Site / "link.css");
    fs::create_directory_symlink(fs::path(Dir.Path()), Site / "up");
    for (std::string link : {std::string("../secret.css"), std::string("sub/../../secret.css"), std::string("link.css"),
             std::string("up/secret.css"), (fs::path(Dir.Path()) / "secret.css").string(),
             "file://" + (fs::path(Dir.Path()) / "secret.css").string()}) {
        SCOPED_TRACE(link);
        auto doc = LoadFromSite(link);
        EXPECT_EQ(WidthOfP(*doc), 200);
    }
    // Inside the folder, a file URL and an absolute path are read.
    for (std::string link : {"file://" + (Site / "style.css").string(), (Site / "sub/../style.css").string()}) {
        SCOPED_TRACE(link);
        auto doc = LoadFromSite(link);
        EXPECT_EQ(WidthOfP(*doc), 50);
    }
}

TEST_F(DocumentResources, ReaderRules)
{
    WriteFile(Site / "big.css", std::string(100, ' '));
    fs::create_directory(Site / "folder.css");
    THtResourceReader reader;
    reader.PageFile = FromUTF8((Site / "page.html").string());
    reader.MaxBytes = 99;
    std::string bytes;
    EXPECT_TRUE(reader.Read(u"style.css?v=2", bytes));
    EXPECT_EQ(bytes.substr(0, 7), "@import");
    EXPECT_FALSE(reader.Read(u"big.css", bytes)); // past the cap
    EXPECT_FALSE(reader.Read(u"folder.css", bytes));
    EXPECT_FALSE(reader.Read(u"missing.css", bytes));
    EXPECT_FALSE(reader.Read(u"/form/Button1", bytes));
    EXPECT_FALSE(reader.Read(u"ftp://example.invalid/x.css", bytes));
    // Web addresses only when allowed; no request is made here.
    EXPECT_FALSE(reader.Read(u"http://127.0.0.1:1/x.css", bytes));
    EXPECT_TRUE(reader.Read(u"data:text/css;base64,I3B7fQ==", bytes));
    EXPECT_EQ(bytes, "#p{}");

    // A page from the web reads no local file, even by a file URL.
    reader.PageFile = u"http://example.invalid/site/page.html";
    EXPECT_FALSE(reader.Read(FromUTF8("file://" + (Site / "style.css").string()), bytes));
    EXPECT_FALSE(reader.Read(FromUTF8((Site / "style.css").string()), bytes));
}

TEST_F(DocumentResources, ImportCycleEnds)
{
    WriteFile(Site / "a.css", "@import 'b.css'; #p { width: 40px }");
    WriteFile(Site / "b.css", "@import 'a.css'; @import 'b.css'; #p { height: 9px }");
    auto doc = LoadFromSite("a.css");
    EXPECT_EQ(WidthOfP(*doc), 40);
    EXPECT_EQ(test::BoxOf(*doc, u"p").Height(), 9);
}

TEST_F(DocumentResources, HostSuppliesTheText)
{
    auto doc = NewDocument();
    std::vector<UString> asked;
    doc->OnGetUrl = [&](THtDocument& Sender, UStringView Url, TElement*) {
        EXPECT_EQ(&Sender, doc.get());
        asked.emplace_back(Url);
        if (Url == u"css/x.css")
            return UString(u"@import 'y.css'; #p { width: 30px }");
        return UString(u"@import 'y.css'; #p { height: 4px }");
    };
    doc->LoadHTML(FromUTF8(Page("css/x.css")));
    EXPECT_EQ(WidthOfP(*doc), 30);
    EXPECT_EQ(test::BoxOf(*doc, u"p").Height(), 4);
    // Imports resolve against the sheet; y.css importing itself is read once.
    EXPECT_EQ(asked, (std::vector<UString>{u"css/x.css", u"css/y.css"}));
}

} // namespace
} // namespace qb
