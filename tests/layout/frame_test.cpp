// Frames: an iframe and the frames of a frame set show the page they name,
// loaded under the rules of the page's resources and the frame rules
// (nesting depth, pages on the ancestor chain, a budget of documents).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/temp_dir.h"
#include "graphics/fixed_metric_canvas.h"
#include "graphics/meta_canvas.h"
#include "layout/document.h"
#include "layout/frameset_element.h"
#include "layout/iframe_element.h"
#include "layout/layout_test_support.h"
#include "layout/paint.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStyle = "<!DOCTYPE html><style>body{margin:0;font-size:10px;line-height:10px;"
                                    "font-family:Arial}iframe{border:0}</style>";

void WriteFile(const fs::path& Path, std::string_view Text)
{
    fs::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
}

THtDocument* ChildOf(THtDocument& Doc, UStringView Id)
{
    auto* frame = dynamic_cast<TChildDocumentElement*>(test::ById(Doc, Id));
    return frame ? frame->ChildDocument() : nullptr;
}

std::string Records(THtDocument& Doc, float Width = 400, float Height = 300)
{
    std::unique_ptr<THtCanvas> canvas = FixedMetricRecordingKind().CreateCanvas();
    auto& meta = static_cast<THtMetaCanvas&>(*canvas);
    meta.BeginScene(THtCanvasScene{});
    PaintDocument(Doc, meta, TRectF{0, 0, Width, Height});
    return ToUTF8(meta.Meta()->AsText());
}

class Frames : public ::testing::Test {
protected:
    void SetUp() override { Site = fs::path(Dir.Path()) / "site"; }
    // Writes a page of the site: the style, then Body.
    fs::path Page(std::string_view Name, std::string_view Body)
    {
        WriteFile(Site / Name, std::string(kStyle) + std::string(Body));
        return Site / Name;
    }
    std::unique_ptr<THtDocument> Load(const fs::path& File, float Width = 400, float Height = 300)
    {
        auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
        doc->LoadfromFile(FromUTF8(File.string()));
        doc->Layout(Width, Height);
        return doc;
    }

    app::TempDir Dir;
    fs::path Site;
};

TEST_F(Frames, IFrameShowsItsPageInItsContentBox)
{
    Page("inner.html", "<p style='margin:0'>inside</p>");
    auto doc = Load(Page("page.html",
        "<p style='margin:0'>top</p><iframe id=f src='inner.html' width=100 height=40 "
        "style='padding:2px;border:3px solid red'>fallback <b>text</b></iframe>"));
    // The frame's size comes from its attributes; what is written inside is not shown.
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"f")), "(0.00 10.00 110.00 50.00)");
    THtDocument* child = ChildOf(*doc, u"f");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->ClientWidth(), 100);
    EXPECT_EQ(child->ClientHeight(), 40);
    EXPECT_EQ(child->GetSelectedText(), u"");
    std::string records = Records(*doc);
    EXPECT_EQ(records.find("fallback"), std::string::npos) << records;
    // Painted translated to the content box (5, 15) and clipped to it.
    EXPECT_NE(records.find("save\nclip 5 15 105 55\nmatrix 1 0 0 1 5 15\ntext 0 0 30 10 \"inside\""),
        std::string::npos)
        << records;
}

TEST_F(Frames, PlaceholderUntilTheDocumentExists)
{
    // No source, one that does not exist, one outside the page's folder.
    WriteFile(fs::path(Dir.Path()) / "secret.html", "<p>secret</p>");
    for (std::string src : {std::string(), std::string("missing.html"), std::string("../secret.html"), (fs::path(Dir.Path()) / "secret.html").string()}) {
        SCOPED_TRACE(src);
        auto doc = Load(Page("page.html", "<iframe id=f src='" + src + "'></iframe>"));
        EXPECT_FALSE(ChildOf(*doc, u"f"));
        EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"f")), "(0.00 0.00 300.00 150.00)");
        std::string records = Records(*doc);
        EXPECT_NE(records.find("\"IFRAME 300x150\" font Arial 13"), std::string::npos) << records;
        EXPECT_EQ(records.find("secret"), std::string::npos) << records;
    }
    // A generated page reads no local file, so its frames stay empty.
    Page("inner.html", "<p>inside</p>");
    auto doc = std::make_unique<THtDocument>(&FixedMetricCanvasKind());
    doc->LoadHTML(FromUTF8("<iframe id=f src='" + (Site / "inner.html").string() + "'></iframe>"));
    doc->Layout(400, 300);
    EXPECT_FALSE(ChildOf(*doc, u"f"));
    // A data: address has no folder: its page reads no local file either.
    doc->LoadHTML(u"<iframe id=f src=\"data:text/html,<p>hi</p><iframe id=g src='" + FromUTF8((Site / "inner.html").string())
        + u"'></iframe>\"></iframe>");
    doc->Layout(400, 300);
    THtDocument* child = ChildOf(*doc, u"f");
    ASSERT_TRUE(child);
    EXPECT_FALSE(ChildOf(*child, u"g"));
}

TEST_F(Frames, NestAtMostFourDeep)
{
    for (int i = 0; i < 7; ++i)
        Page("p" + std::to_string(i) + ".html", "<iframe id=f src='p" + std::to_string(i + 1) + ".html'></iframe>");
    auto doc = Load(Site / "p0.html");
    THtDocument* d = doc.get();
    int depth = 0;
    while (THtDocument* child = ChildOf(*d, u"f")) {
        d = child;
        ++depth;
    }
    EXPECT_EQ(depth, kMaxFrameDepth);
    EXPECT_EQ(FrameDepth(*d), kMaxFrameDepth);
}

TEST_F(Frames, APageOnTheAncestorChainIsNotLoadedAgain)
{
    // A page framing itself, by another name of the same file too.
    auto doc = Load(Page("self.html", "<iframe id=f src='self.html'></iframe><iframe id=g src='./sub/../self.html'></iframe>"));
    EXPECT_FALSE(ChildOf(*doc, u"f"));
    EXPECT_FALSE(ChildOf(*doc, u"g"));
    // Two pages framing each other: one level, then the chain stops.
    Page("b.html", "<iframe id=f src='a.html'></iframe>");
    doc = Load(Page("a.html", "<iframe id=f src='b.html'></iframe>"));
    THtDocument* b = ChildOf(*doc, u"f");
    ASSERT_TRUE(b);
    EXPECT_FALSE(ChildOf(*b, u"f"));
    // The same page twice side by side is no chain: both load.
    Page("leaf.html", "<p>leaf</p>");
    doc = Load(Page("two.html", "<iframe id=f src='leaf.html'></iframe><iframe id=g src='leaf.html'></iframe>"));
    EXPECT_TRUE(ChildOf(*doc, u"f"));
    EXPECT_TRUE(ChildOf(*doc, u"g"));
}

TEST_F(Frames, ATopLevelPageHoldsABudgetOfFrameDocuments)
{
    // Each page frames the next ten times: 10 + 100 + 1000 + 10000 documents
    // without a budget.
    std::string frames[4];
    for (int level = 0; level < 4; ++level)
        for (int i = 0; i < 10; ++i)
            frames[level] += "<iframe width=1 height=1 src='l" + std::to_string(level + 1) + ".html'></iframe>";
    for (int level = 1; level < 4; ++level)
        Page("l" + std::to_string(level) + ".html", frames[level]);
    Page("l4.html", "<p>x</p>");
    auto doc = Load(Page("l0.html", frames[0]));
    int32_t count = 0;
    std::function<void(THtDocument&)> walk = [&](THtDocument& d) {
        for (TElement* e = d.NextElement(); e; e = e->NextElement())
            if (auto* f = dynamic_cast<TChildDocumentElement*>(e); f && f->ChildDocument()) {
                ++count;
                walk(*f->ChildDocument());
            }
    };
    walk(*doc);
    EXPECT_EQ(count, kMaxFrameDocuments);
}

TEST_F(Frames, FrameSetSplitsRowsAndColumns)
{
    Page("a.html", "<p>a</p>");
    Page("b.html", "<p>b</p>");
    auto doc = Load(Page("set.html",
                         "<frameset rows='30,*,30'><frame id=top src='a.html'>"
                         "<frameset id=middle cols='25%,2*,*'><frame id=l src='b.html'><frame id=m><frame id=r></frameset>"
                         "<frame id=bottom src='b.html'></frameset>"),
        400, 300);
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"top")), "(0.00 0.00 400.00 30.00)");
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"middle")), "(0.00 30.00 400.00 240.00)");
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"bottom")), "(0.00 270.00 400.00 30.00)");
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"l")), "(0.00 30.00 100.00 240.00)");
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"m")), "(100.00 30.00 200.00 240.00)");
    EXPECT_EQ(test::PrintRect(test::BoxOf(*doc, u"r")), "(300.00 30.00 100.00 240.00)");
    ASSERT_TRUE(ChildOf(*doc, u"top"));
    // Painted, each frame's document is laid out for the frame's content box.
    std::string records = Records(*doc);
    EXPECT_EQ(ChildOf(*doc, u"top")->ClientHeight(), 30);
    EXPECT_EQ(ChildOf(*doc, u"l")->ClientWidth(), 100);
    EXPECT_NE(records.find("clip 0 30 100 270\nmatrix 1 0 0 1 0 30\n"), std::string::npos) << records;
    EXPECT_TRUE(ChildOf(*doc, u"l"));
    EXPECT_FALSE(ChildOf(*doc, u"m"));
    auto* middle = dynamic_cast<TFrameSetElement*>(test::ById(*doc, u"middle"));
    ASSERT_TRUE(middle);
    EXPECT_FALSE(middle->IsRows);
    EXPECT_EQ(middle->FrameIndex(*test::ById(*doc, u"r")), 2);
    EXPECT_EQ(middle->FrameLeft(*test::ById(*doc, u"r")), 300);
}

TEST(FrameLengths, ListsAreRead)
{
    auto l = ParseFrameLengths(u" 30 , 2* ,*,25%, x");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].Kind, TFrameLength::flPixels);
    EXPECT_EQ(l[0].Value, 30);
    EXPECT_EQ(l[1].Kind, TFrameLength::flShare);
    EXPECT_EQ(l[1].Value, 2);
    EXPECT_EQ(l[2].Value, 1);
    EXPECT_EQ(l[3].Kind, TFrameLength::flPercent);
    EXPECT_EQ(l[4].Value, 0);
}

} // namespace
} // namespace qb
