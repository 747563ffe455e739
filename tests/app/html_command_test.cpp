/*
 * Runs the html subcommand end to end through RunTool and checks its exit code, standard output
 * and standard error. The cases cover a repaired document printed back, the --tree dump, a file
 * read in the charset its meta tag names, and usage and open failures. RunHtml only puts the
 * subcommand name in front of the arguments it is given, with input passed as standard input.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_run.h"

using namespace qb::app;

namespace {

TToolRun RunHtml(std::vector<std::string> args, const std::string& input = "")
{
    // The subcommand name goes first, so each test passes only its options and file names.
    args.insert(args.begin(), "html");
    return RunTool(args, input);
}

} // namespace

TEST(HtmlCommandTest, PrintsTheRepairedDocument)
{
    TToolRun run = RunHtml({}, "<!DOCTYPE html><p>a<p>b &amp; <b><i>c</b>d");
    EXPECT_EQ(run.Code, 0);
    // Each unclosed p is closed before the next one opens, and the i still open when b closes is
    // reopened around "d"; a newline ends the output.
    EXPECT_EQ(run.Out, "<!DOCTYPE html>\n<p>a</p><p>b &amp; <b><i>c</i></b><i>d</i></p>\n");
    EXPECT_EQ(run.Err, "");
    // "-" reads standard input, the same as giving no file.
    EXPECT_EQ(RunHtml({"-"}, "x").Out, "x\n");
}

TEST(HtmlCommandTest, TreeFormat)
{
    TToolRun run = RunHtml({"--tree"}, "<!doctype html><div id=b class=a>t<!--c--></div>");
    EXPECT_EQ(run.Code, 0);
    // The body element is implied, and the attributes come out as class then id although the
    // source gives id first.
    EXPECT_EQ(run.Out,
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
    // 0xE0 is a single windows-1251 byte; the expected output holds it as the two UTF-8 bytes D0
    // B0, and the meta attribute comes back quoted and self-closed.
    std::ofstream(file, std::ios::binary) << "<meta charset=windows-1251><p>\xE0</p>";
    TToolRun run = RunHtml({file.string()});
    std::filesystem::remove(file);
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "<meta charset=\"windows-1251\"/><p>\xD0\xB0</p>\n");
}

TEST(HtmlCommandTest, Errors)
{
    TToolRun missing = RunHtml({"/nonexistent/page.html"});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("cannot open"), std::string::npos);
    // Exit code 2 is for usage errors (an unknown option, or two files); a file that cannot be
    // opened gives 1.
    EXPECT_EQ(RunHtml({"--bogus"}).Code, 2);
    EXPECT_EQ(RunHtml({"a.html", "b.html"}).Code, 2);
}
