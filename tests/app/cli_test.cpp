#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/command.h"

using namespace qb;
using namespace qb::app;

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun RunWith(std::span<const TCommand> commands, std::vector<std::string> args)
{
    std::istringstream in;
    std::ostringstream out, err;
    int code = RunCommandLine(commands, args, in, out, err);
    return {code, out.str(), err.str()};
}

ToolRun RunTool(std::vector<std::string> args)
{
    return RunWith(Commands(), std::move(args));
}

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
};

TEST(CommandLineTest, HelpListsEveryCommand)
{
    ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Usage: quillboard COMMAND"), std::string::npos);
    for (const TCommand& command : Commands())
        EXPECT_NE(run.out.find("  " + std::string(command.Name)), std::string::npos) << command.Name;
}

TEST(CommandLineTest, UnknownCommandIsAOneLineErrorWithExitTwo)
{
    ToolRun run = RunTool({"frobnicate", "x"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quillboard: unknown command 'frobnicate' (see quillboard --help)\n");
}

TEST(CommandLineTest, NoArgumentsShowsHelpOnStderr)
{
    ToolRun run = RunTool({});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("Commands:"), std::string::npos);
}

TEST(CommandLineTest, ExitCodesOfSubcommands)
{
    ToolRun ok = RunWith(kFakeCommands, {"ok"});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "partial output\n");

    ToolRun fail = RunWith(kFakeCommands, {"fail"});
    EXPECT_EQ(fail.code, 1);
    EXPECT_EQ(fail.err, "JSON is empty\n");

    ToolRun misuse = RunWith(kFakeCommands, {"misuse"});
    EXPECT_EQ(misuse.code, 2);
    EXPECT_EQ(misuse.err, "quillboard misuse: missing FILE\nusage: quillboard misuse FILE\n");
}

TEST(CommandLineTest, SamplePrintsTheBuiltInTexts)
{
    ToolRun feed = RunTool({"sample", "feed"});
    EXPECT_EQ(feed.code, 0);
    EXPECT_EQ(feed.out.rfind("{\n    \"status\": \"ok\",\n", 0), 0u);
    ToolRun tpl = RunTool({"sample", "template"});
    EXPECT_EQ(tpl.code, 0);
    EXPECT_NE(tpl.out.find("{{#NEWS/articles/object}}\n"), std::string::npos);
    EXPECT_EQ(RunTool({"sample", "other"}).code, 2);
    EXPECT_EQ(RunTool({"sample"}).code, 2);
}

TEST(CommandLineTest, CssPrintsRulesAsUnderstood)
{
    std::string path = ::testing::TempDir() + "/qb_css_command.css";
    {
        std::ofstream file(path);
        file << "@media print { p.a > b { color: #f00 !important; colour: red } }\n"
                "i { display: sideways; color: nosuch; margin: 1px 2px }\n"
                "@import url(x.css);";
    }
    ToolRun run = RunTool({"css", path});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
        "@media print p.a > b (18) { color: #f00 !important; colour: red (unknown property); }\n"
        "i (1) { display: sideways (unknown keyword); margin: 1px 2px; }\n"
        "@import \"x.css\";\n");
    ToolRun compiled = RunTool({"css", "--compiled", path});
    EXPECT_NE(compiled.out.find("margin-top: 1px; margin-right: 2px; margin-bottom: 1px; margin-left: 2px;"),
        std::string::npos);
    EXPECT_EQ(RunTool({"css", "--bogus"}).code, 2);
    EXPECT_EQ(RunTool({"css", path + ".missing"}).code, 1);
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
    ToolRun run = RunTool({"style", path, "--props", "display,color,margin-top,width"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("html[1]/body[1]/div[2]/p[1]\tdisplay: block; color: rgb(255, 0, 0); margin-top: 16px; width: 50%;\n"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("html[1]/head[1]/style[1]\tdisplay: none;"), std::string::npos);
    ToolRun defaults = RunTool({"style", path});
    EXPECT_NE(defaults.out.find("html[1]/body[1]/div[2]/p[2]\tdisplay: block; position: static; float: none; width: auto; "
                                "height: auto; margin-top: 16px;"),
        std::string::npos)
        << defaults.out;
    EXPECT_EQ(RunTool({"style", path, "--props", "colour"}).code, 2);
    EXPECT_EQ(RunTool({"style"}).code, 2);
    EXPECT_EQ(RunTool({"style", path + ".missing"}).code, 1);
    std::remove(path.c_str());
}

} // namespace
