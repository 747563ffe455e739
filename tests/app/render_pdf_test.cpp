// quillboard render --pdf, end to end: the PDF's text as pdftotext reads it
// (poppler-utils) has the page's content in order, each line of text whole
// on one page.

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "tool_run.h"

using namespace qb::app;

namespace {

class RenderPdf : public testing::Test {
protected:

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

    TempDir FDir;
    std::string FOut = FDir.Path() + "/page.pdf";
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

// A long page runs over several pages. Every line is read once, in order,
// and each word lies inside the printable area (A4 less 4 mm margins, in
// points): a line cut between two pages would stick out of one of them.
TEST_F(RenderPdf, LongPageEveryLineWholeOnOnePage)
{
    std::string html = "<body style='margin:0;font:20px/24px sans-serif'>";
    for (int i = 1; i <= 150; ++i)
        html += "<p style='margin:0'>Line " + std::to_string(i) + " ends</p>";
    Render(html, "400");
    std::string boxes = Run("pdftotext -bbox '" + FOut + "' -");
    std::regex item("<page |<word xMin=\"[-0-9.]+\" yMin=\"([-0-9.]+)\" xMax=\"[-0-9.]+\" yMax=\"([-0-9.]+)\">"
                    "([^<]*)</word>");
    const double margin = 4 * 72 / 25.4, pageHeight = 842;
    int pages = 0, last = 0;
    bool number = false;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!m[3].matched) {
            ++pages;
            continue;
        }
        double top = std::stod(m[1]), bottom = std::stod(m[2]);
        EXPECT_GE(top, margin - 0.5) << m[3] << " on page " << pages;
        EXPECT_LE(bottom, pageHeight - margin + 0.5) << m[3] << " on page " << pages;
        if (number) {
            EXPECT_EQ(std::stoi(m[3]), last + 1) << "on page " << pages;
            last = std::stoi(m[3]);
        }
        number = m[3] == "Line";
    }
    EXPECT_GE(pages, 3);
    EXPECT_EQ(last, 150);
}

// A page-break-before starts a new page; the page's title is the PDF's.
TEST_F(RenderPdf, PageBreakBeforeStartsAPage)
{
    Render("<title>Quarterly r\xC3\xA9sum\xC3\xA9</title><p>first</p><p style='page-break-before:always'>second</p>",
        "300");
    ASSERT_EQ(Pages(), 2);
    EXPECT_THAT(Run("pdfinfo '" + FOut + "'"), testing::ContainsRegex("Title: +Quarterly r\xC3\xA9sum\xC3\xA9\n"));
    EXPECT_THAT(Text(1), testing::HasSubstr("first"));
    EXPECT_THAT(Text(2), testing::HasSubstr("second"));
    EXPECT_THAT(Text(2), testing::Not(testing::HasSubstr("first")));
}

TEST_F(RenderPdf, UsageErrors)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"render", "-", "--pdf"}, {"render", "-", "--pdf", FOut, "-o", FDir.Path() + "/x.png"},
             {"render", "-", "--pdf", FOut, "--pdf", FOut}}) {
        TToolRun run = RunTool(args, "<p>x");
        EXPECT_EQ(run.Code, 2) << args.back();
        EXPECT_FALSE(std::filesystem::exists(FOut));
    }
}

} // namespace

namespace {

// Translucent and turned content stays text in the PDF: the opacity group
// takes its opacity on the PDF painter instead of becoming a picture.
TEST_F(RenderPdf, TranslucentAndTransformedTextStaysText)
{
    Render("<div style='opacity:0.5'><p>Faded heading</p><p style='transform:rotate(10deg)'>Turned line</p></div>",
        "400");
    std::string text = Text();
    // Turned text reads in its own order: the words are what counts.
    for (const char* word : {"Faded", "heading", "Turned", "line"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

} // namespace
