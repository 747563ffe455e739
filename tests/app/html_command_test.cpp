#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"

using namespace qb::app;

namespace {

struct THtmlRun {
    int code;
    std::string out;
    std::string err;
};

THtmlRun RunHtml(std::vector<std::string> args, const std::string& input = "")
{
    args.insert(args.begin(), "html");
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = RunCommandLine(args, in, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(HtmlCommandTest, PrintsTheRepairedDocument)
{
    THtmlRun run = RunHtml({}, "<!DOCTYPE html><p>a<p>b &amp; <b><i>c</b>d");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "<!DOCTYPE html>\n<p>a</p><p>b &amp; <b><i>c</i></b><i>d</i></p>\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunHtml({"-"}, "x").out, "x\n");
}

TEST(HtmlCommandTest, TreeFormat)
{
    THtmlRun run = RunHtml({"--tree"}, "<!doctype html><div id=b class=a>t<!--c--></div>");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
        "| <!DOCTYPE html>\n"
        "| <body>\n"
        "|   <div>\n"
        "|     class=\"a\"\n"
        "|     id=\"b\"\n"
        "|     \"t\"\n"
        "|     <!-- c -->\n");
}

TEST(HtmlCommandTest, ReadsFilesInTheirEncoding)
{
    std::filesystem::path file = std::filesystem::temp_directory_path() / "qb_html_command_test.html";
    std::ofstream(file, std::ios::binary) << "<meta charset=windows-1251><p>\xE0</p>";
    THtmlRun run = RunHtml({file.string()});
    std::filesystem::remove(file);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "<meta charset=\"windows-1251\"/><p>\xD0\xB0</p>\n");
}

TEST(HtmlCommandTest, Errors)
{
    THtmlRun missing = RunHtml({"/nonexistent/page.html"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
    EXPECT_EQ(RunHtml({"--bogus"}).code, 2);
    EXPECT_EQ(RunHtml({"a.html", "b.html"}).code, 2);
}
