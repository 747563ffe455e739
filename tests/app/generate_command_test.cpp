// The Generate pipeline and the generate command.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_size_limit.h"
#include "tool_run.h"
#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "markup/data_errors.h"
#include "templates/template_errors.h"

using namespace qb;
using namespace qb::app;

namespace {

// The search resumes one character after each hit, so overlapping matches count: Count("aaa",
// "aa") is 2.
size_t Count(const std::string& text, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// Each test gets its own folder, named after the running test. The folder is emptied on creation
// and removed on destruction, so files left by an earlier run cannot change the result.
class TempFolder {
public:
    TempFolder()
        : Path(std::filesystem::temp_directory_path()
              / ("qb_generate_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }

    // Binary mode writes the bytes exactly, with no newline translation. The stream is a
    // temporary, so it is flushed and closed at the end of the statement, before the path is
    // returned.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path file = Path / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty string, which the SQL check below relies on.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path Path;
};

TEST(GenerateCommandTest, TheDemoPageHasEveryArticle)
{
    // With no options the command uses the built-in demo template and feed.
    TToolRun run = RunTool({"generate"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string& page = run.Out;
    // The template's style block is copied as it is, with CRLF line ends.
    EXPECT_TRUE(page.starts_with("<style>\r\nbody {margin: 10px; font-family: Verdana; font-size: 10pt;}\r\n"
                                 ".author {color: navy; font-weight: bold}\r\n.desc {color: gray; font-size: 10pt}\r\n"
                                 "</style>\r\n\r\n"));
    // The first article in full; the stray closing marker leaves its line break.
    EXPECT_NE(page.find("\r\n<h4>Night ferry returns to the northern islands</h4> \r\n"
                        "<p> By <span class=\"author\">Mira Lindqvist</span> @ 29.05.18 23:31:25 </p>\r\n"
                        "<a href=\"https://www.example.com/harbor-gazette/2018/05/29/night-ferry-returns\">\r\n"
                        "<img src=\"https://images.example.com/harbor-gazette/night-ferry.jpg\" style=\"width: 300px;\"/>\r\n"
                        "</a>\r\n<p class=\"desc\">\r\n"
                        "After two winters without it, the night ferry will again link the harbour with the three "
                        "northern islands from the first of June.\r\n</p>\r\n<hr/>\r\n\r\n"),
        std::string::npos)
        << page;
    // There are four articles, so each per-article marker must occur exactly four times.
    EXPECT_EQ(Count(page, "<h4>"), 4u);
    EXPECT_EQ(Count(page, "<hr/>"), 4u);
    EXPECT_EQ(Count(page, "style=\"width: 300px;\""), 4u);
    EXPECT_EQ(Count(page, "<p class=\"desc\">"), 4u);
    // In feed order, with the feed's irregular texts intact.
    const char* inOrder[] = {"Mira Lindqvist", "29.05.18 23:31:25", "Tomas Ferreira", "29.05.18 21:04:10",
        "spring.\nEarly results", "sooner\xE2\x80\xA6", "Priya Raman", "29.05.18 16:47:02",
        "library's new repair caf\xC3\xA9", "table #3", "more than $5.", "Jonas Okafor", "28.05.18 07:15:00"};
    // at moves to the start of each hit, not past it. Each text must therefore appear at or after
    // the previous one, which enforces feed order.
    size_t at = 0;
    for (const char* text : inOrder) {
        size_t found = page.find(text, at);
        ASSERT_NE(found, std::string::npos) << text;
        at = found;
    }
}

TEST(GenerateCommandTest, WritesThePageToAFile)
{
    TempFolder folder;
    std::string output = (folder.Path / "page.html").string();
    // With -o the page goes only to the file, and the file must match what a plain run prints.
    TToolRun run = RunTool({"generate", "-o", output});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(TempFolder::Read(output), RunTool({"generate"}).Out);

    // The missing parent folder is not created; the write fails with exit code 1.
    run = RunTool({"generate", "-o", (folder.Path / "missing" / "page.html").string()});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("Cannot write"), std::string::npos);

    // A full disk (here a file size limit) keeps the good page whole.
    std::string good = TempFolder::Read(output);
    {
        // The inner scope lifts the limit again before the file is read back. The assertion stops
        // the test from passing when no limit could be set.
        test::TFileSizeLimit full(1000);
        ASSERT_TRUE(full.Active());
        run = RunTool({"generate", "-o", output});
    }
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("Cannot write"), std::string::npos) << run.Err;
    EXPECT_EQ(TempFolder::Read(output), good);
    // Exactly one entry remains: the failed write leaves neither a partial page nor any other file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path), {}), 1) << "no temporary left";
}

TEST(GenerateCommandTest, TakesTemplateDataAndNameFromFiles)
{
    TempFolder folder;
    folder.Write("part.html", "<b>part</b>");
    // The template begins with three extra bytes ahead of the markup. Its section refers to the
    // data through the root name given by --name.
    std::string templateFile = folder.Write("t.html",
        "\xEF\xBB\xBF<ul>{{#FEED.items}}<li>{{name}}</li>{{/FEED.items}}</ul>{{#include}}part.html{{/include}}");
    std::string dataFile = folder.Write("d.json", "{\"items\": [{\"name\": \"caf\xC3\xA9\"}, {\"name\": \"<x>\"}]}");
    TToolRun run = RunTool({"generate", "--template", templateFile, "--data", dataFile, "--name", "FEED"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // Values are HTML-escaped, and the escaped bytes in the first name pass through unchanged.
    EXPECT_EQ(run.Out, "<ul><li>caf\xC3\xA9</li><li>&lt;x&gt;</li></ul><b>part</b>");

    // FF FE is followed by each byte and a zero byte, forming one little-endian code unit per
    // character. This only works because every byte is below 0x100, and the single byte 0xE9 comes
    // out as two UTF-8 bytes.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("{\"items\": [{\"name\": \"\xE9\"}]}")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    run = RunTool({"generate", "--template", templateFile, "--data", folder.Write("d16.json", utf16), "--name", "FEED"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "<ul><li>\xC3\xA9</li></ul><b>part</b>");

    // An empty items array still renders the section body once, with an empty name.
    run = RunTool({"generate", "--template", templateFile, "--data", "-", "--name", "FEED"}, "{\"items\": []}");
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "<ul><li></li></ul><b>part</b>");

    // A mistyped include is an error, not a page that ships with it.
    std::string mistyped = folder.Write("m.html", "<p>{{#include}}prat.html{{/include}}</p>");
    // A bad include fails the whole run, so nothing is written to standard output.
    run = RunTool({"generate", "--template", mistyped, "--data", dataFile, "--name", "FEED"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("include \"prat.html\": no such file"), std::string::npos) << run.Err;
}

TEST(GenerateCommandTest, ReportsBadInput)
{
    // Empty data on standard input fails with exit code 1, not with a usage error.
    TToolRun run = RunTool({"generate", "--data", "-"}, "");
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("JSON is empty"), std::string::npos) << run.Err;

    run = RunTool({"generate", "--data", "/nonexistent/feed.json"});
    EXPECT_EQ(run.Code, 1);

    // These cases all exit with 2 and print the usage line: an unknown option, -o with no value,
    // an empty name, template and data both from standard input, and an extra operand.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"generate", "--bogus"},
             {"generate", "-o"}, {"generate", "--name", ""}, {"generate", "--template", "-", "--data", "-"},
             {"generate", "extra"}}) {
        run = RunTool(args);
        EXPECT_EQ(run.Code, 2) << args.back();
        EXPECT_NE(run.Err.find("usage: quillboard generate"), std::string::npos);
    }
}

TEST(GeneratePipelineTest, EachRunStandsAlone)
{
    UString templateText = MemoText(DemoTemplateLines());
    UString feed = MemoText(DemoFeedLines());
    // A second run with the same input gives the same page, so no state carries over between
    // calls.
    UString first = GenerateHtml(templateText, feed);
    EXPECT_EQ(GenerateHtml(templateText, feed), first);
    // Both an empty feed and a truncated feed fail while the feed is parsed.
    EXPECT_THROW(GenerateHtml(templateText, u""), EHtJSONParserException);
    EXPECT_THROW(GenerateHtml(templateText, u"{\"articles\": [}"), EHtJSONParserException);
    // A template that fails after the feed was bound frees the feed too.
    UString deep;
    // The 200 nested sections are opened and never closed.
    for (int i = 0; i < 200; ++i)
        deep += u"{{#NEWS}}";
    EXPECT_THROW(GenerateHtml(deep, feed), EHtTemplate);
}

TEST(GeneratePipelineTest, ClosingTheSectionByItsFullNameChangesOnlyLineBreaks)
{
    std::vector<UString> lines = DemoTemplateLines();
    UString feed = MemoText(DemoFeedLines());
    UString stray = GenerateHtml(MemoText(lines), feed);
    // Only the stray closing marker on the last template line is swapped for the section's full
    // name.
    lines.back() = u"{{/NEWS/articles/object}}";
    UString closed = GenerateHtml(MemoText(lines), feed);
    EXPECT_NE(stray, closed);
    auto withoutLineBreaks = [](UString text) {
        std::erase(text, u'\r');
        std::erase(text, u'\n');
        return text;
    };
    // Once CR and LF are removed the pages match, so the full-name close only drops line breaks.
    EXPECT_EQ(withoutLineBreaks(stray), withoutLineBreaks(closed));
    EXPECT_LT(closed.size(), stray.size());
}

TEST(GenerateCommandTest, TheOrdersSampleReadsItsDatabase)
{
    // The sample database, made from the sample's own SQL as its script makes it.
    TempFolder folder;
    std::string database = (folder.Path / "orders.sqlite").string();
    // An empty result means the SQL file could not be read.
    std::string sql = TempFolder::Read(std::string(QB_SOURCE_DIR) + "/samples/orders.sql");
    ASSERT_FALSE(sql.empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it; freeing a null pointer is a no-op.
    // The handle is closed before the assertion, so a failure does not leak it.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << message;

    // An empty page file is created first, and -o then overwrites it.
    std::string page = folder.Write("page.html", "");
    TToolRun run = RunTool({"generate", "--template", std::string(QB_SOURCE_DIR) + "/samples/orders_report.html",
        "--db", database, "-o", page});
    ASSERT_EQ(run.Code, 0) << run.Err;
    std::string html = TempFolder::Read(page);
    // The totals come from the rows in the sample SQL.
    EXPECT_NE(html.find("<p>237 orders, 122,880.07 in all.</p>"), std::string::npos) << html;
    EXPECT_EQ(Count(html, "<tr class=\"group\">"), 4u);
    EXPECT_NE(html.find("<tr class=\"group\"><td colspan=\"6\">East (Mei Lin)</td></tr>"), std::string::npos);
    EXPECT_EQ(Count(html, "class=\"total\""), 4u);
    EXPECT_NE(html.find("<td class=\"date\" field=\"MONTH\">All regions</td><td align=\"right\" class=\"integer\" "
                        "field=\"ORDERS\">237</td><td align=\"right\" class=\"float\" field=\"AMOUNT\">122,880.07</td>"),
        std::string::npos);

    // A database that is not there is named, and not made.
    std::string missing = (folder.Path / "missing.sqlite").string();
    run = RunTool({"generate", "--template", std::string(QB_SOURCE_DIR) + "/samples/orders_report.html", "--db",
        missing});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("Cannot open the SQLite database '" + missing + "'"), std::string::npos) << run.Err;
    // Opening the missing database must leave no file at that path.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
