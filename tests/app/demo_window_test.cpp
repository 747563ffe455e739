// The demo window on Qt's offscreen platform, driven with QTest input:
// Generate shows the page of the two editors' texts, an error keeps the
// page and is reported with the exception's text, and the offscreen run
// writes the window and the page as pictures.

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/demo_offscreen.h"
#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "core/exception.h"
#include "app/demo_window.h"
#include "graphics/qt/qt_canvas_kind.h"
#include "graphics/qt/qt_convert.h"
#include "layout/paging.h"
#include "markup/xml_node.h"
#include "net/local_server.h"
#include "temp_dir.h"
#include "view/html_panel.h"

using namespace qb;
using namespace qb::app;

namespace {

// One application for the whole program, made before the first test and
// destroyed after the last, inside main: Qt's clean-up then runs while the
// process-wide objects made meanwhile (the shared fonts) are still there.
class TApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        FApplication = std::make_unique<QApplication>(FArgc, FArgv);
        RegisterQtCanvas();
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[14] = "qb_demo_tests";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment* const ApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

std::vector<UString> SampleTitles()
{
    auto feed = THtXMLNode::CreatefromJSON(UStringView(MemoText(DemoFeedLines())));
    std::vector<UString> titles;
    THtXMLNode* articles = feed->NodebyName(u"articles");
    for (int32_t i = 0; i < articles->Count(); ++i)
        titles.push_back(articles->GetNode(i)->GetAttribute(u"title"));
    return titles;
}

// The feed with its picture addresses moved to Base (a local server), so
// that no test fetches from outside this machine: each "urlToImage" keeps
// its file name.
QString FeedWithPicturesAt(const std::string& Base)
{
    std::string feed = ToUTF8(MemoText(DemoFeedLines()));
    const std::string member = "\"urlToImage\"";
    for (size_t at = feed.find(member); at != std::string::npos; at = feed.find(member, at + 1)) {
        size_t open = feed.find('"', at + member.size());
        size_t close = feed.find('"', open + 1);
        size_t name = feed.rfind('/', close);
        feed.replace(open + 1, name + 1 - (open + 1), Base);
    }
    return QString::fromStdString(feed);
}

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TDemoWindow>();
        // The sample's pictures are on the web: not fetched here.
        Window->HtPanel1->SetWebLoading(false);
        Window->OnError = [this](const UString& Message) { Errors.push_back(Message); };
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    void PressGenerate() { QTest::mouseClick(Window->Button1, Qt::LeftButton); }
    UString PageText() { return Window->HtPanel1->Doc() ? Window->HtPanel1->Doc()->InnerText() : UString(); }

    std::unique_ptr<TDemoWindow> Window;
    std::vector<UString> Errors;
};

TEST_F(DemoWindowTest, TheWindowHasTheFormsLayout)
{
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Quillboard demo"));
    EXPECT_EQ(Window->size(), QSize(985, 750));
    EXPECT_EQ(Window->HtPanel1->geometry(), QRect(0, 0, 505, 750));
    EXPECT_EQ(Window->HtPanel1->viewport()->size(), QSize(505, 750));
    EXPECT_EQ(Window->Button1->pos(), QPoint(528, 24));
    EXPECT_EQ(Window->Button1->text(), QStringLiteral("Generate"));
    EXPECT_EQ(Window->TemplateMemo->geometry(), QRect(528, 72, 433, 265));
    EXPECT_EQ(Window->DataMemo->geometry(), QRect(528, 368, 433, 353));
    EXPECT_FALSE(Window->HtPanel1->EnableSelection());
    // The editors give back the samples as the pipeline reads them.
    EXPECT_EQ(Window->TemplateMemo->document()->blockCount(), 17);
    EXPECT_EQ(Window->DataMemo->document()->blockCount(), 61);
    EXPECT_EQ(EditorText(*Window->TemplateMemo), MemoText(DemoTemplateLines()));
    EXPECT_EQ(EditorText(*Window->DataMemo), MemoText(DemoFeedLines()));
    Window->CentreOnScreen();
    QPoint offset = Window->frameGeometry().center() - Window->screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
    // A new window fetches the page's pictures from the web.
    EXPECT_TRUE(TDemoWindow().HtPanel1->WebLoading());
}

TEST_F(DemoWindowTest, GenerateShowsTheFourArticles)
{
    EXPECT_EQ(Window->HtPanel1->Doc(), nullptr);
    PressGenerate();
    EXPECT_TRUE(Errors.empty());
    ASSERT_NE(Window->HtPanel1->Doc(), nullptr);
    UString text = PageText();
    std::vector<UString> titles = SampleTitles();
    ASSERT_EQ(titles.size(), 4u);
    size_t at = 0;
    for (const UString& title : titles) {
        // In the feed's order.
        size_t found = text.find(title, at);
        EXPECT_NE(found, UString::npos) << ToUTF8(title);
        at = found == UString::npos ? at : found + title.size();
    }
    EXPECT_EQ(Window->HtPanel1->HTML(), GenerateHtml(MemoText(DemoTemplateLines()), MemoText(DemoFeedLines())));
}

TEST_F(DemoWindowTest, PressingTwiceGivesTheSamePage)
{
    PressGenerate();
    UString html = Window->HtPanel1->HTML(), text = PageText();
    QImage first = Window->HtPanel1->grab().toImage();
    PressGenerate();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Window->HtPanel1->HTML(), html);
    EXPECT_EQ(PageText(), text);
    EXPECT_EQ(Window->HtPanel1->grab().toImage(), first);
}

TEST_F(DemoWindowTest, AnEditedTemplateShowsOnTheNextPress)
{
    PressGenerate();
    Window->TemplateMemo->selectAll();
    QTest::keyClicks(Window->TemplateMemo, "{{#NEWS/articles/object}}<p>[{{author}}]</p>{{/NEWS/articles/object}}");
    PressGenerate();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(PageText().find(SampleTitles()[0]), UString::npos);
    EXPECT_NE(PageText().find(u"]"), UString::npos);
}

TEST_F(DemoWindowTest, FailuresAreReportedAndKeepThePage)
{
    PressGenerate();
    THtDocument* shown = Window->HtPanel1->Doc();
    UString html = Window->HtPanel1->HTML();
    struct TCase {
        const char* Name;
        QString Template, Feed;
        const char16_t* Message;
    };
    const TCase cases[] = {
        {"empty feed", {}, QString(), u"JSON is empty"},
        {"blank feed", {}, QStringLiteral("  \n\n  "), u"JSON is empty"},
        {"broken feed", {}, QStringLiteral("{\"articles\": [1, 2"), nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Errors.clear();
        Window->DataMemo->setPlainText(c.Feed);
        PressGenerate();
        ASSERT_EQ(Errors.size(), 1u);
        if (c.Message)
            EXPECT_EQ(Errors[0], c.Message);
        else
            EXPECT_FALSE(Errors[0].empty());
        EXPECT_EQ(Window->HtPanel1->Doc(), shown);
        EXPECT_EQ(Window->HtPanel1->HTML(), html);
    }
}

TEST_F(DemoWindowTest, TheOffscreenRunWritesTheWindowAndThePage)
{
    qb::test::TLocalServer server;
    Window->HtPanel1->SetWebLoading(true);
    Window->DataMemo->setPlainText(FeedWithPicturesAt(server.Url("http", "/missing/")));
    TempDir dir;
    TOffscreenPictures pictures = RunOffscreen(*Window, QString::fromStdString(dir.Path() + "/demo"));
    EXPECT_TRUE(Errors.empty());

    QImage window(pictures.Window), page(pictures.Page);
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(window.size(), QSize(985, 750));
    // The whole page at the panel's width, however tall it is.
    EXPECT_EQ(page.width(), 505);
    ASSERT_NE(Window->HtPanel1->Doc(), nullptr);
    EXPECT_EQ(page.height(), int(std::ceil(PrintContentBottom(*Window->HtPanel1->Doc()))));
    EXPECT_GT(page.height(), 400);

    auto differs = [](const QImage& image, const QRect& area, QRgb from) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) != from;
        return count;
    };
    const QRgb white = 0xFFFFFFFF;
    QRgb background = window.pixel(975, 5);
    // The page: text on white, in the panel's area and in the page picture.
    EXPECT_EQ(window.pixel(3, 3), white);
    EXPECT_GT(differs(window, QRect(0, 0, 490, 200), white), 200);
    EXPECT_GT(differs(page, page.rect(), white), 2000);
    // The button stands out from the window's background.
    EXPECT_GT(differs(window, Window->Button1->geometry(), background), 100);
    // Both editors: their own base colour with the samples' text in it.
    for (QPlainTextEdit* editor : {Window->TemplateMemo, Window->DataMemo}) {
        QRect inner = editor->geometry().adjusted(4, 4, -20, -20);
        QRgb base = window.pixel(inner.right(), inner.bottom());
        EXPECT_NE(base, background);
        EXPECT_GT(differs(window, inner, base), 300);
    }
}

TEST_F(DemoWindowTest, AnOffscreenRunWhoseGenerateFailsWritesNothing)
{
    Window->DataMemo->clear();
    TempDir dir;
    QString folder = QString::fromStdString(dir.Path() + "/demo");
    try {
        RunOffscreen(*Window, folder);
        ADD_FAILURE() << "no exception";
    } catch (const EHtException& e) {
        EXPECT_NE(e.Message().find(u"JSON is empty"), UString::npos);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The window's own reporting is back in place.
    PressGenerate();
    EXPECT_EQ(Errors, std::vector<UString>{u"JSON is empty"});
}

} // namespace
