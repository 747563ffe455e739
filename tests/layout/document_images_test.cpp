// The document's pictures loaded on the main thread: the cache, the image
// element's size and placeholder, the services object, and the rules of
// what a page may read for its pictures (local files, data: addresses, the
// host's objects, the web), against files in a temporary folder and a
// server on 127.0.0.1.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/temp_dir.h"
#include "core/base64.h"
#include "core/url_functions.h"
#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/ht_global.h"
#include "layout/image_element.h"
#include "layout/image_test_support.h"
#include "layout/layout_test_support.h"
#include "net/inet_client.h"
#include "net/local_server.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using test::PngDataUrl;
using test::PngHeader;

constexpr std::u16string_view kBase = u"<!DOCTYPE html><style>body{margin:0}img{display:block}</style>";

void WriteFile(const fs::path& Path, std::string_view Bytes)
{
    fs::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Bytes;
}

std::unique_ptr<THtDocument> Page(UStringView Body, const std::function<void(THtDocument&)>& Prepare = nullptr)
{
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    if (Prepare)
        Prepare(*doc);
    doc->LoadHTML(UString(kBase) + UString(Body));
    doc->Layout(200, 600);
    return doc;
}

TImageElement& Img(THtDocument& Doc, UStringView Id)
{
    return *static_cast<TImageElement*>(test::ById(Doc, Id));
}

// Sizes from a 40 x 20 picture.
TEST(ImageSizing, FromThePictureAndTheStyle)
{
    UString png = u"'" + PngDataUrl(40, 20) + u"'";
    struct TCase {
        const char16_t* Style;
        float W, H;
    } cases[] = {
        {u"", 40, 20},
        {u"width:80px", 80, 40},           // the height keeps the ratio
        {u"height:10px", 20, 10},          // and the width
        {u"width:10px;height:30px", 10, 30},
        {u"max-width:20px", 20, 10},
        {u"max-height:5px", 10, 5},
        {u"zoom:2", 80, 40},
        {u"padding:1px", 42, 22},
    };
    for (const TCase& c : cases) {
        auto doc = Page(u"<img id=i src=" + png + u" style='" + c.Style + u"'>");
        TRectF box = test::BoxOf(*doc, u"i");
        EXPECT_EQ(box.Width(), c.W) << ToUTF8(c.Style);
        EXPECT_EQ(box.Height(), c.H) << ToUTF8(c.Style);
        EXPECT_TRUE(Img(*doc, u"i").Loaded());
    }
}

TEST(ImageSizing, WithoutAPicture)
{
    struct TCase {
        const char16_t* Html;
        float W, H;
    } cases[] = {
        {u"<img id=i src=missing.png>", 16, 16},          // the placeholder
        {u"<img id=i src=missing.png width=30 height=25>", 30, 25},
        {u"<img id=i src=missing.png style='width:50px;height:5px'>", 50, 5},
        {u"<img id=i src=missing.png style='width:300px'>", 300, 16}, // the demo's, offline
        {u"<img id=i src=missing.png style='height:30px'>", 16, 30},
        {u"<img id=i src='data:image/png;base64,AAAA'>", 16, 16}, // no picture in it
        {u"<img id=i src=_resource/LOGO>", 16, 16},       // the program ships none
    };
    for (const TCase& c : cases) {
        auto doc = Page(c.Html);
        TRectF box = test::BoxOf(*doc, u"i");
        EXPECT_EQ(box.Width(), c.W) << ToUTF8(c.Html);
        EXPECT_EQ(box.Height(), c.H) << ToUTF8(c.Html);
        EXPECT_FALSE(Img(*doc, u"i").Loaded());
    }
}

TEST(ImageElement, AttributesAndAddresses)
{
    auto doc = Page(u"<img id=a hspace=3 vspace=4 width=10 height=10><img id=b src=' a%20b.png'>");
    TElement& a = Img(*doc, u"a");
    EXPECT_EQ(a.MarginLeft, 3);
    EXPECT_EQ(a.MarginRight, 3);
    EXPECT_EQ(a.MarginTop, 4);
    EXPECT_EQ(a.MarginBottom, 4);
    EXPECT_EQ(Img(*doc, u"b").Url(), u"a b.png");
    // A data: address is kept as written; its prefix is remembered.
    UString png = PngDataUrl(2, 2);
    auto d = Page(u"<img id=i src='" + png + u"'>");
    EXPECT_EQ(Img(*d, u"i").Url(), png);
    EXPECT_EQ(Img(*d, u"i").InlinePrefix(), u"data:image/png;base64,");
}

// The host's handler is asked once per address, for pictures and failures alike.
TEST(ImageCache, OneRequestPerAddress)
{
    std::map<UString, int> asked;
    auto prepare = [&](THtDocument& Doc) {
        Doc.OnGetImage = [&](THtDocument&, UStringView Url, TElement* E) {
            ++asked[UString(Url)];
            EXPECT_NE(E, nullptr);
            std::string png = PngHeader(7, 3);
            return Url == u"a.png" ? TBytes(png.begin(), png.end()) : TBytes();
        };
    };
    auto doc = Page(u"<img id=a1 src=a.png><img id=a2 src=a.png><img id=n1 src=none.png><img id=n2 src=none.png>",
        prepare);
    EXPECT_EQ(asked[u"a.png"], 1);
    EXPECT_EQ(asked[u"none.png"], 1);
    EXPECT_EQ(Img(*doc, u"a1").Entry(), Img(*doc, u"a2").Entry());
    EXPECT_EQ(Img(*doc, u"a1").Image(), Img(*doc, u"a2").Image());
    EXPECT_EQ(test::BoxOf(*doc, u"a2").Width(), 7);
    EXPECT_TRUE(Img(*doc, u"n2").Entry()->Failed());
    doc->Layout(300, 600);
    EXPECT_EQ(asked[u"none.png"], 1);
    // A reset asks again.
    doc->ResetImageCache();
    doc->Layout(200, 600);
    EXPECT_EQ(asked[u"a.png"], 2);
    EXPECT_EQ(asked[u"none.png"], 2);
    EXPECT_EQ(test::BoxOf(*doc, u"a1").Width(), 7);
    EXPECT_TRUE(doc->AllImagesLoaded());
}

TEST(ImageCache, DataKeysAndChangedSources)
{
    UString a = PngDataUrl(3, 4), b = PngDataUrl(5, 6);
    EXPECT_NE(ImageCacheKey(a), ImageCacheKey(b));
    EXPECT_EQ(ImageCacheKey(u"x.png"), u"x.png");
    // A long payload is not kept whole in its key.
    UString longUrl = u"data:image/png;base64," + UString(5000, u'A');
    EXPECT_LT(ImageCacheKey(longUrl).size(), 130u);
    auto doc = Page(u"<img id=i src='" + a + u"'>");
    EXPECT_EQ(test::BoxOf(*doc, u"i").Width(), 3);
    Img(*doc, u"i").SetUrl(b);
    doc->ApplyPendingChanges();
    EXPECT_EQ(test::BoxOf(*doc, u"i").Width(), 5);
    EXPECT_EQ(doc->Images().Count(), 2);
}

TEST(ImageCache, ObjectsFromTheHostAndLazyLoading)
{
    int asked = 0;
    // Recorded, so that painting runs without a device.
    THtDocument doc(&FixedMetricRecordingKind());
    doc.LazyImageLoading = true;
    doc.OnGetImageObject = [&](THtDocument& D, UStringView, TElement*) {
        ++asked;
        auto png = PngHeader(9, 9);
        return D.CanvasKind().CreateImage(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    };
    doc.LoadHTML(UString(kBase) + u"<img id=i src=obj><div style='height:2000px'></div><img id=far src=far>");
    doc.Layout(200, 600);
    // Not asked for before it is painted, and only what is in view is.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(Img(doc, u"i").ImageRequested());
    doc.Draw(nullptr, TRect{0, 0, 200, 600});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Img(doc, u"far").ImageRequested());
    EXPECT_TRUE(doc.NeedRecalc);
    doc.ApplyPendingChanges();
    EXPECT_EQ(test::BoxOf(doc, u"i").Width(), 9);
}

TEST(HtGlobal, SingleInstanceAndVirtualSources)
{
    THtGlobal& global = HtGlobal();
    try {
        THtGlobal second;
        FAIL() << "a second instance was made";
    } catch (const EHtException& e) {
        EXPECT_STREQ(e.what(), "Only single instance of THtGlobal is allowed");
    }
    EXPECT_TRUE(global.IsVirtualImage(u"_resource/LOGO"));
    EXPECT_TRUE(global.IsVirtualImage(u"_RESOURCE/LOGO:PNG"));
    EXPECT_FALSE(global.IsVirtualImage(u"images/logo.png"));
    TBytes bytes;
    EXPECT_FALSE(global.GetImage(u"_resource/LOGO", bytes));

    struct TSource : THtVirtualImageSource {
        bool GetImage(UStringView Item, TBytes& Data) override
        {
            if (Item != u"dot")
                return false;
            std::string png = PngHeader(4, 2);
            Data.assign(png.begin(), png.end());
            return true;
        }
    };
    global.RegisterVirtualImageSource(u"Pics", std::make_unique<TSource>());
    auto doc = Page(u"<img id=i src=pics/dot><img id=j src=pics/other>");
    EXPECT_EQ(test::BoxOf(*doc, u"i").Width(), 4);
    EXPECT_FALSE(Img(*doc, u"j").Loaded());
    global.RegisterVirtualImageSource(u"pics", nullptr);

    global.Styles.push_back(u"p { color: red }");
    EXPECT_EQ(global.StyleSheet().SectionCount(), 1);
    global.Styles.push_back(u"div { color: red } span { color: red }");
    EXPECT_EQ(global.StyleSheet().SectionCount(), 3);
    // Every page parsed from now on starts from them; its own rules come after.
    global.Styles = {u"div { height: 33px }"};
    auto styled = Page(u"<div id=d></div>");
    auto own = Page(u"<style>div { height: 5px }</style><div id=d></div>");
    global.Styles.clear();
    auto plain = Page(u"<div id=d></div>");
    EXPECT_EQ(test::BoxOf(*styled, u"d").Height(), 33);
    EXPECT_EQ(test::BoxOf(*own, u"d").Height(), 5);
    EXPECT_EQ(test::BoxOf(*plain, u"d").Height(), 0);
}

// What a page may read for its pictures without a host handler.
class ImageSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site = fs::path(Dir.Path()) / "site";
        WriteFile(Site / "pic.png", PngHeader(11, 12));
        WriteFile(Site / "sub/deep.png", PngHeader(13, 14));
        WriteFile(Site / "form/logo", PngHeader(15, 16));
        WriteFile(fs::path(Dir.Path()) / "secret.png", PngHeader(30, 30));
        fs::create_symlink(fs::path(Dir.Path()) / "secret.png", Site / "link.png");
        ASSERT_EQ(mkfifo((Site / "pipe.png").c_str(), 0600), 0);
        // Larger than the cap; sparse, so it costs nothing.
        std::ofstream(Site / "huge.png", std::ios::binary) << PngHeader(17, 18);
        fs::resize_file(Site / "huge.png", THtResourceReader::kMaxResourceBytes + 1);
    }
    // The width of the picture at Src on a page loaded from the site folder.
    float WidthFromSite(const std::string& Src, bool HostAnswersText = false)
    {
        WriteFile(Site / "page.html", "<!DOCTYPE html><style>body{margin:0}</style><img id=i src='" + Src + "'>");
        THtDocument doc(&FixedMetricCanvasKind());
        if (HostAnswersText) // as a view does for style sheets
            doc.OnGetUrl = [](THtDocument&, UStringView, TElement*) { return UString(); };
        doc.LoadfromFile(FromUTF8((Site / "page.html").string()));
        doc.Layout(200, 600);
        return Img(doc, u"i").Loaded() ? test::BoxOf(doc, u"i").Width() : 0;
    }
    app::TempDir Dir;
    fs::path Site;
};

TEST_F(ImageSources, LocalFilesOnlyBesideALocalPage)
{
    EXPECT_EQ(WidthFromSite("pic.png"), 11);
    EXPECT_EQ(WidthFromSite("sub/deep.png"), 13);
    EXPECT_EQ(WidthFromSite("file://" + (Site / "pic.png").string()), 11);
    EXPECT_EQ(WidthFromSite("../secret.png"), 0);
    EXPECT_EQ(WidthFromSite((fs::path(Dir.Path()) / "secret.png").string()), 0);
    EXPECT_EQ(WidthFromSite("sub/../../secret.png"), 0);
    EXPECT_EQ(WidthFromSite("link.png"), 0);  // a link leading out
    EXPECT_EQ(WidthFromSite("pipe.png"), 0);  // no device or pipe (and no hang)
    EXPECT_EQ(WidthFromSite("huge.png"), 0);  // over the cap
    EXPECT_EQ(WidthFromSite("/form/logo"), 0); // the host's objects
    // A host answering text requests still gets pictures read as bytes
    // under the same rules.
    EXPECT_EQ(WidthFromSite("pic.png", true), 11);
    EXPECT_EQ(WidthFromSite("../secret.png", true), 0);
    // A page made in memory reads no local file, not even by full path.
    auto doc = Page(FromUTF8("<img id=i src='" + (Site / "pic.png").string() + "'>"));
    EXPECT_FALSE(Img(*doc, u"i").Loaded());
}

// Backgrounds take their pictures from the same cache, under the same rules.
TEST_F(ImageSources, BackgroundPictures)
{
    auto records = [&](const std::string& Src) {
        return test::PaintedRecords(FromUTF8("<div style='width:30px;height:30px;background:url(" + Src + ")'></div>"),
            200, [&](THtDocument& Doc) { Doc.CurrentFile = FromUTF8((Site / "page.html").string()); });
    };
    EXPECT_NE(records("pic.png").find("image 0 0 11 12 11 12\n"), std::string::npos) << records("pic.png");
    EXPECT_EQ(records("../secret.png").find("image"), std::string::npos);
}

TEST(ImageData, CappedAt16MiBDecoded)
{
    // A picture followed by padding: just under and just over the cap.
    auto urlOf = [](size_t Size) {
        std::string bytes = PngHeader(21, 22);
        bytes.resize(Size, '\0');
        return u"data:image/png;base64," + Base64Encode(bytes, TBase64Lines::Unbroken);
    };
    auto under = Page(u"<img id=i src='" + urlOf(THtResourceReader::kMaxResourceBytes - 3) + u"'>");
    EXPECT_TRUE(Img(*under, u"i").Loaded());
    auto over = Page(u"<img id=i src='" + urlOf(THtResourceReader::kMaxResourceBytes + 3) + u"'>");
    EXPECT_FALSE(Img(*over, u"i").Loaded());
    EXPECT_EQ(test::BoxOf(*over, u"i").Width(), 16);
}

// SVG payloads become recorded pictures of the drawing's size, raw or
// Base64; markup that draws nothing leaves the placeholder.
TEST(ImageData, SvgPayloadsBecomeRecordedPictures)
{
    EXPECT_TRUE(IsSvgMarkup(DataPayload(u"data:image/svg+xml,<svg width='5'/>")));
    EXPECT_TRUE(IsSvgMarkup(std::string_view("<?xml version='1.0'?><svg/>")));
    EXPECT_FALSE(IsSvgMarkup(std::string_view("GIF89a")));
    const UString svg = u"<svg xmlns='http://www.w3.org/2000/svg' width='40' height='25'><rect width='40' height='25' fill='red'/></svg>";
    for (const UString& url : {u"data:image/svg+xml," + svg, u"data:image/svg+xml;base64," + Base64EncodeText(svg, TBase64Lines::Unbroken)}) {
        auto doc = Page(u"<img id=i src=\"" + url + u"\">");
        TImageElement& img = Img(*doc, u"i");
        ASSERT_TRUE(img.Loaded()) << ToUTF8(url);
        EXPECT_TRUE(img.Image()->IsMeta());
        TRectF box = test::BoxOf(*doc, u"i");
        EXPECT_EQ(box.Width(), 40);
        EXPECT_EQ(box.Height(), 25);
    }
    auto empty = Page(u"<img id=i src=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>\">");
    EXPECT_FALSE(Img(*empty, u"i").Loaded());
    // A picture whose markup shows an img of SVG markup, 40 levels deep:
    // drawn, the nesting bounded.
    UString markup = u"<svg width='4' height='4'></svg>";
    for (int i = 0; i < 40; ++i)
        markup = u"<svg width='4' height='4'></svg><img src=\"data:image/svg+xml," + URLEncode(markup) + u"\">";
    auto deep = Page(u"<img id=i src=\"data:image/svg+xml," + URLEncode(markup) + u"\">");
    EXPECT_TRUE(Img(*deep, u"i").Loaded());
}

class ImageWeb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FServer = new test::TLocalServer; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }
    static UString PictureUrl(const std::string& Tag, std::string_view Bytes, int Status = 200)
    {
        return FromUTF8(FServer->Url("http", "/text?tag=" + Tag + "&status=" + std::to_string(Status)
            + "&hex=" + test::Hex(Bytes)));
    }
    // How often the server was asked for a path with that tag.
    static int Requests(const std::string& Tag)
    {
        THtInetClient client;
        std::string log = ToUTF8(client.Get(FromUTF8(FServer->Url("http", "/log"))));
        int n = 0;
        for (size_t at = log.find("tag=" + Tag + "&"); at != std::string::npos; at = log.find("tag=" + Tag + "&", at + 1))
            ++n;
        return n;
    }
    static test::TLocalServer* FServer;
};

test::TLocalServer* ImageWeb::FServer = nullptr;

TEST_F(ImageWeb, OnlyWithWebLoadingAndOneFetchPerAddress)
{
    UString url = PictureUrl("shared", PngHeader(23, 24));
    auto page = u"<img id=a src='" + url + u"'><img id=b src='" + url + u"'>";
    auto off = Page(page);
    EXPECT_FALSE(Img(*off, u"a").Loaded());
    EXPECT_EQ(Requests("shared"), 0);
    auto on = Page(page, [](THtDocument& Doc) { Doc.WebLoading = true; });
    EXPECT_EQ(test::BoxOf(*on, u"b").Width(), 23);
    EXPECT_EQ(Img(*on, u"a").Image(), Img(*on, u"b").Image());
    EXPECT_EQ(Requests("shared"), 1);
}

TEST_F(ImageWeb, ErrorsAndBrokenPicturesKeepThePlaceholder)
{
    for (auto [tag, url] : {std::pair{"404", PictureUrl("404", PngHeader(5, 5), 404)},
             std::pair{"broken", PictureUrl("broken", "not a picture at all")}}) {
        auto doc = Page(u"<img id=i src='" + url + u"'>", [](THtDocument& Doc) { Doc.WebLoading = true; });
        EXPECT_FALSE(Img(*doc, u"i").Loaded()) << tag;
        EXPECT_EQ(test::BoxOf(*doc, u"i").Width(), 16) << tag;
        EXPECT_EQ(test::PaintedRecords(u"<img src='" + url + u"'>", 200,
                      [](THtDocument& Doc) { Doc.WebLoading = true; Doc.ResetImageCache(); Doc.Layout(200, 600); }),
            "stroke rect 0 0 16 16 pen FFDDDDDD 1\n")
            << tag;
    }
}

} // namespace
} // namespace qb
