/*
 * Tests the command-line front end by running the tool through RunTool and RunToolWith and
 * checking the exit code, standard output and standard error. A fake command table checks how the
 * dispatcher maps outcomes to exit codes: 0 for success, 1 for engine errors and out of memory, 2
 * for usage errors and unknown commands. The other tests run the real help, sample, css and style
 * commands on temporary files and compare their output exactly or by substring.
 */
#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_run.h"
#include "app/command.h"
#include "app/command_input.h"

using namespace qb;
using namespace qb::app;

namespace {

// Each entry gives a name, an argument synopsis, a description and a handler; the synopsis is what
// the usage line after a usage error repeats.
const TCommand kFakeCommands[] = {
    {"ok", "", "succeeds", [](const TCommandContext& c) {
         c.Out << "partial output\n";
         return 0;
     }},
    {"fail", "", "raises an engine error", [](const TCommandContext& c) -> int {
         c.Out << "partial output\n";
         throw EHtException(u"JSON is empty");
     }},
    {"misuse", "FILE", "complains about its arguments", [](const TCommandContext&) -> int {
         throw EUsageError("missing FILE");
     }},
    {"hungry", "[FILE]", "runs out of memory after reading its input", [](const TCommandContext& c) -> int {
         // Reading the input first lets the out-of-memory message name what was being read; with
         // no argument the failure is reported as happening while running.
         if (!c.Args.empty())
             ReadCommandInput(c, c.Args[0]);
         throw std::bad_alloc();
     }},
};

TEST(CommandLineTest, HelpListsEveryCommand)
{
    TToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("Usage: quillboard COMMAND"), std::string::npos);
    // Each command must appear indented by two spaces in the help text.
    for (const TCommand& command : Commands())
        EXPECT_NE(run.Out.find("  " + std::string(command.Name)), std::string::npos) << command.Name;
}

TEST(CommandLineTest, UnknownCommandIsAOneLineErrorWithExitTwo)
{
    TToolRun run = RunTool({"frobnicate", "x"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Out, "");
    // The whole message is compared, and nothing may reach standard output.
    EXPECT_EQ(run.Err, "quillboard: unknown command 'frobnicate' (see quillboard --help)\n");
}

TEST(CommandLineTest, NoArgumentsShowsHelpOnStderr)
{
    TToolRun run = RunTool({});
    EXPECT_EQ(run.Code, 2);
    // With no arguments the help goes to standard error and the exit code marks a usage error.
    EXPECT_NE(run.Err.find("Commands:"), std::string::npos);
}

TEST(CommandLineTest, ExitCodesOfSubcommands)
{
    TToolRun ok = RunToolWith(kFakeCommands, {"ok"});
    EXPECT_EQ(ok.Code, 0);
    EXPECT_EQ(ok.Out, "partial output\n");

    TToolRun fail = RunToolWith(kFakeCommands, {"fail"});
    EXPECT_EQ(fail.Code, 1);
    // An engine error prints its message as it is, with no tool prefix.
    EXPECT_EQ(fail.Err, "JSON is empty\n");

    TToolRun misuse = RunToolWith(kFakeCommands, {"misuse"});
    EXPECT_EQ(misuse.Code, 2);
    // A usage error is prefixed with the tool and command name and followed by a usage line built
    // from the synopsis.
    EXPECT_EQ(misuse.Err, "quillboard misuse: missing FILE\nusage: quillboard misuse FILE\n");

    // Out of memory says what the command was doing, not only "std::bad_alloc".
    TToolRun hungry = RunToolWith(kFakeCommands, {"hungry", "-"}, "<p>");
    EXPECT_EQ(hungry.Code, 1);
    EXPECT_EQ(hungry.Err, "quillboard hungry: out of memory while parsing standard input\n");
    EXPECT_EQ(RunToolWith(kFakeCommands, {"hungry"}).Err, "quillboard hungry: out of memory while running\n");
}

TEST(CommandLineTest, SamplePrintsTheBuiltInTexts)
{
    TToolRun feed = RunTool({"sample", "feed"});
    EXPECT_EQ(feed.Code, 0);
    // rfind with position 0 checks that the output starts with the JSON prefix.
    EXPECT_EQ(feed.Out.rfind("{\n    \"status\": \"ok\",\n", 0), 0u);
    TToolRun tpl = RunTool({"sample", "template"});
    EXPECT_EQ(tpl.Code, 0);
    EXPECT_NE(tpl.Out.find("{{#NEWS/articles/object}}\n"), std::string::npos);
    // An unknown sample name and a missing one are both usage errors.
    EXPECT_EQ(RunTool({"sample", "other"}).Code, 2);
    EXPECT_EQ(RunTool({"sample"}).Code, 2);
}

TEST(CommandLineTest, CssPrintsRulesAsUnderstood)
{
    std::string path = ::testing::TempDir() + "/qb_css_command.css";
    {
        std::ofstream file(path);
        // The sheet mixes an unknown property, an unknown keyword and an unknown colour value. The
        // expected output keeps the first two with notes but drops "color: nosuch" entirely.
        file << "@media print { p.a > b { color: #f00 !important; colour: red } }\n"
                "i { display: sideways; color: nosuch; margin: 1px 2px }\n"
                "@import url(x.css);";
    }
    TToolRun run = RunTool({"css", path});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out,
        "@media print p.a > b (18) { color: #f00 !important; colour: red (unknown property); }\n"
        "i (1) { display: sideways (unknown keyword); margin: 1px 2px; }\n"
        "@import \"x.css\";\n");
    TToolRun compiled = RunTool({"css", "--compiled", path});
    // --compiled prints shorthands expanded, so "margin: 1px 2px" becomes four sides.
    EXPECT_NE(compiled.Out.find("margin-top: 1px; margin-right: 2px; margin-bottom: 1px; margin-left: 2px;"),
        std::string::npos);
    // A bad option is a usage error (2), while a missing file is a failure (1).
    EXPECT_EQ(RunTool({"css", "--bogus"}).Code, 2);
    EXPECT_EQ(RunTool({"css", path + ".missing"}).Code, 1);
    std::remove(path.c_str());
}

TEST(CommandLineTest, StylePrintsComputedValuesByPath)
{
    std::string path = ::testing::TempDir() + "/qb_style_command.html";
    {
        std::ofstream file(path);
        file << "<!DOCTYPE html><html><head><style>div p { color: #f00; margin: 1em 0 }</style></head>"
                "<body><div></div><div><p style=\"width:50%\">x</p><p>y</p></div></body></html>";
    }
    TToolRun run = RunTool({"style", path, "--props", "display,color,margin-top,width"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // Paths number each tag among its siblings from 1, so div[2] is the second div; 1em resolves
    // to 16px here.
    EXPECT_NE(run.Out.find("html[1]/body[1]/div[2]/p[1]\tdisplay: block; color: rgb(255, 0, 0); margin-top: 16px; width: 50%;\n"),
        std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("html[1]/head[1]/style[1]\tdisplay: none;"), std::string::npos);
    TToolRun defaults = RunTool({"style", path});
    // Without --props a default property list is printed, beginning with display and position.
    EXPECT_NE(defaults.Out.find("html[1]/body[1]/div[2]/p[2]\tdisplay: block; position: static; float: none; width: auto; "
                                "height: auto; margin-top: 16px;"),
        std::string::npos)
        << defaults.Out;
    // An unknown property name in --props is a usage error.
    EXPECT_EQ(RunTool({"style", path, "--props", "colour"}).Code, 2);
    EXPECT_EQ(RunTool({"style"}).Code, 2);
    EXPECT_EQ(RunTool({"style", path + ".missing"}).Code, 1);
    std::remove(path.c_str());
}

TEST(CommandLineTest, StyleAppliesTheQuirksSheetWithoutADocumentType)
{
    // The quirks sheet takes the first paragraph's top margin in the body and
    // in cells, and resets the font of tables; a document type turns it off.
    struct Case {
        const char* doctype;
        const char* bodyP;
        const char* cellP;
        const char* table;
    } cases[] = {
        {"", "margin-top: 0px;", "margin-top: 0px;", "font-weight: 400;"},
        {"<!DOCTYPE html>", "margin-top: 16px;", "margin-top: 16px;", "font-weight: 700;"},
    };
    std::string path = ::testing::TempDir() + "/qb_style_quirks.html";
    // The same temporary file is rewritten for each case before the tool runs.
    for (const Case& c : cases) {
        {
            std::ofstream file(path);
            file << c.doctype << "<html><body style=\"font-weight: bold\"><p>a</p><table><tr><td><p>b</p></td></tr>"
                    "</table></body></html>";
        }
        TToolRun run = RunTool({"style", path, "--props", "margin-top,font-weight"});
        ASSERT_EQ(run.Code, 0) << run.Err;
        std::string expected = std::string("html[1]/body[1]/p[1]\t") + c.bodyP;
        EXPECT_NE(run.Out.find(expected), std::string::npos) << c.doctype << "\n" << run.Out;
        expected = std::string("html[1]/body[1]/table[1]/tr[1]/td[1]/p[1]\t") + c.cellP;
        EXPECT_NE(run.Out.find(expected), std::string::npos) << c.doctype << "\n" << run.Out;
        expected = std::string("html[1]/body[1]/table[1]\tmargin-top: 0px; ") + c.table;
        EXPECT_NE(run.Out.find(expected), std::string::npos) << c.doctype << "\n" << run.Out;
    }
}

TEST(CommandLineTest, StylePathsOfManySiblings)
{
    // Each path once rescanned the siblings before it: minutes for a page like this.
    constexpr int kCount = 40000;
    std::string path = ::testing::TempDir() + "/qb_style_siblings.html";
    {
        std::ofstream file(path);
        file << "<!DOCTYPE html><html><body>";
        for (int i = 0; i < kCount; ++i)
            file << "<p>x</p><i></i>";
        file << "</body></html>";
    }
    TToolRun run = RunTool({"style", path, "--props", "display"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find("html[1]/body[1]/p[1]\tdisplay: block;\nhtml[1]/body[1]/i[1]\tdisplay: inline;\n"),
        std::string::npos);
    std::string last = "html[1]/body[1]/p[" + std::to_string(kCount) + "]\tdisplay: block;\nhtml[1]/body[1]/i["
        + std::to_string(kCount) + "]\tdisplay: inline;\n";
    // The last pair is compared as an exact suffix, which checks that each tag's index reaches
    // kCount.
    EXPECT_EQ(run.Out.substr(run.Out.size() - last.size()), last);
    std::remove(path.c_str());
}

} // namespace
