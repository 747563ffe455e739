// quillboard render --pdf, end to end: the PDF's text as pdftotext reads it
// (poppler-utils) has the page's content in order, each line of text on one
// page only.

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

class RenderPdf : public testing::Test {
protected:
    RenderPdf()
    {
        char pattern[] = "/tmp/qb-render-pdf-test-XXXXXX";
        FDir = mkdtemp(pattern);
        FOut = FDir + "/page.pdf";
    }
    ~RenderPdf() override { std::filesystem::remove_all(FDir); }

    void Render(const std::string& html, const std::string& width)
    {
        TToolRun run = RunTool({"render", "-", "--pdf", FOut, "--width", width}, html);
        ASSERT_EQ(run.Code, 0) << run.Err;
        ASSERT_TRUE(std::filesystem::exists(FOut));
    }

    static std::string Run(const std::string& command)
    {
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        if (!p)
            return out;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        EXPECT_EQ(pclose(p), 0) << command;
        return out;
    }

    // The text of one page (1-based), or of all pages for 0.
    std::string Text(int page = 0) const
    {
        std::string range = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return Run("pdftotext" + range + " '" + FOut + "' -");
    }

    int Pages() const
    {
        std::smatch m;
        std::string info = Run("pdfinfo '" + FOut + "'");
        return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
    }

    std::string FDir, FOut;
};

TEST_F(RenderPdf, DemoPageGivesTheHeadingsInOrder)
{
    TToolRun generate = RunTool({"generate"});
    ASSERT_EQ(generate.Code, 0) << generate.Err;
    std::vector<std::string> headings;
    std::regex h4("<h4>([^<]*)</h4>");
    for (auto it = std::sregex_iterator(generate.Out.begin(), generate.Out.end(), h4); it != std::sregex_iterator();
         ++it)
        headings.push_back((*it)[1]);
    ASSERT_EQ(headings.size(), 4u);
    Render(generate.Out, "505");
    std::string text = Text();
    size_t at = 0;
    for (const std::string& heading : headings) {
        size_t found = text.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading << "\n" << text;
        at = found + heading.size();
    }
}

// A long page runs over several pages; a line cut between two pages would
// be drawn (clipped) on both and read twice.
TEST_F(RenderPdf, LongPageEveryLineOnOnePage)
{
    std::string html = "<body style='margin:0;font:17px/23px sans-serif'>";
    for (int i = 1; i <= 150; ++i)
        html += "<p style='margin:0 0 " + std::to_string(i % 7) + "px'>Line " + std::to_string(i) + " ends</p>";
    Render(html, "400");
    int pages = Pages();
    ASSERT_GE(pages, 3);
    std::string all;
    int lastOfPage = 0;
    for (int p = 1; p <= pages; ++p) {
        std::string text = Text(p);
        all += text;
        std::regex line("Line (\\d+) ends");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
            int n = std::stoi((*it)[1]);
            EXPECT_EQ(n, lastOfPage + 1) << "page " << p;
            lastOfPage = n;
        }
    }
    EXPECT_EQ(lastOfPage, 150);
}

// A page-break-before starts a new page.
TEST_F(RenderPdf, PageBreakBeforeStartsAPage)
{
    Render("<p>first</p><p style='page-break-before:always'>second</p>", "300");
    ASSERT_EQ(Pages(), 2);
    EXPECT_THAT(Text(1), testing::HasSubstr("first"));
    EXPECT_THAT(Text(2), testing::HasSubstr("second"));
    EXPECT_THAT(Text(2), testing::Not(testing::HasSubstr("first")));
}

TEST_F(RenderPdf, UsageErrors)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"render", "-", "--pdf"}, {"render", "-", "--pdf", FOut, "-o", FDir + "/x.png"},
             {"render", "-", "--pdf", FOut, "--pdf", FOut}}) {
        TToolRun run = RunTool(args, "<p>x");
        EXPECT_EQ(run.Code, 2) << args.back();
        EXPECT_FALSE(std::filesystem::exists(FOut));
    }
}

} // namespace
