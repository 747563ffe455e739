// Sheets from the web: fetched by the default reader only when the document
// allows web loading, through the HTTP client, from a server on 127.0.0.1.

#include <gtest/gtest.h>

#include "graphics/fixed_metric_canvas.h"
#include "layout/document.h"
#include "layout/layout_test_support.h"
#include "net/local_server.h"

namespace qb {
namespace {


// One local server serves every test in the suite. It is created before the first test and deleted
// after the last, so the URLs built from it stay valid while the tests run.
class DocumentWeb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FServer = new test::TLocalServer; }
    static void TearDownTestSuite()
    {
        delete FServer;
        FServer = nullptr;
    }
    // Builds a server URL whose query carries the wanted status and the sheet text hex-encoded.
    // The body is then exactly Css, and a non-200 Status gives an error response with the same
    // body.
    static std::string SheetUrl(std::string_view Css, int Status = 200)
    {
        return FServer->Url("http", "/text?status=" + std::to_string(Status) + "&hex=" + test::Hex(Css));
    }
    // Lays out a fresh document, 200 px wide, that links Href, and returns #p's width. That is 60
    // when the sheet applied and 200, the full body width, when it did not.
    static float WidthOfP(bool WebLoading, const std::string& Href)
    {
        THtDocument doc(&FixedMetricCanvasKind());
        doc.WebLoading = WebLoading;
        doc.LoadHTML(FromUTF8("<!DOCTYPE html><style>body{margin:0}</style><link rel=stylesheet href=\"" + Href
            + "\"><p id=p>x</p>"));
        doc.Layout(200, 600);
        return test::BoxOf(doc, u"p").Width();
    }
    static test::TLocalServer* FServer;
};

test::TLocalServer* DocumentWeb::FServer = nullptr;

TEST_F(DocumentWeb, OnlyWithWebLoading)
{
    std::string url = SheetUrl("#p { width: 60px }");
    EXPECT_EQ(WidthOfP(true, url), 60);
    EXPECT_EQ(WidthOfP(false, url), 200);
    // An error page is no sheet.
    EXPECT_EQ(WidthOfP(true, SheetUrl("#p { width: 60px }", 404)), 200);
}

TEST_F(DocumentWeb, ReaderCapsTheSize)
{
    THtResourceReader reader;
    reader.WebLoading = true;
    // With a cap of 100, a body of 100 bytes is read whole and one of 101 bytes is refused, so the
    // cap includes its own value.
    reader.MaxBytes = 100;
    std::string bytes;
    EXPECT_TRUE(reader.Read(FromUTF8(FServer->Url("http", "/bytes?n=100")), bytes));
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_FALSE(reader.Read(FromUTF8(FServer->Url("http", "/bytes?n=101")), bytes));
}

} // namespace
} // namespace qb
