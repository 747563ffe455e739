/*
 * Expands a template with a JSON feed into an HTML page. Options come as "--option value" pairs in
 * any order, and --name may not be left empty. The template and the feed each come from a file,
 * from standard input for "-", or from the demo's built-in lines when not given. The template's
 * folder is passed on for includes. The page goes to stdout, or to the -o file.
 */
#include <filesystem>
#include <ostream>

#include "app/command.h"
#include "app/data_input.h"
#include "app/demo_samples.h"
#include "app/generate_pipeline.h"
#include "core/atomic_file.h"
#include "markup/html_encoding.h"

namespace qb::app {

namespace {

// The value after an option, which must be there.
const std::string& OptionValue(const TCommandContext& context, size_t& i)
{
    // i + 1 past the end means the option was the last word. Otherwise i is advanced past the
    // value so the loop skips it.
    if (i + 1 >= context.Args.size())
        throw EUsageError(context.Args[i] + " needs a value");
    return context.Args[++i];
}

int RunGenerate(const TCommandContext& context)
{
    std::string templateFile;
    std::string dataFile;
    std::string outputFile;
    TGenerateOptions options;
    for (size_t i = 0; i < context.Args.size(); ++i) {
        const std::string& arg = context.Args[i];
        if (arg == "--template")
            templateFile = OptionValue(context, i);
        else if (arg == "--data")
            dataFile = OptionValue(context, i);
        else if (arg == "--name")
            options.VariableName = FromUTF8(OptionValue(context, i));
        else if (arg == "--db")
            options.DatabaseFile = FromUTF8(OptionValue(context, i));
        else if (arg == "-o")
            outputFile = OptionValue(context, i);
        else
            throw EUsageError("unknown argument '" + arg + "'");
    }
    if (options.VariableName.empty())
        throw EUsageError("--name needs a variable name");
    // Standard input can be read through only once, so it can feed only one of the two.
    if (templateFile == "-" && dataFile == "-")
        throw EUsageError("the template and the data cannot both come from standard input");

    // Without files the demo's own editors' texts: each line followed by CR LF.
    UString templateText;
    if (templateFile.empty()) {
        templateText = MemoText(DemoTemplateLines());
    } else {
        // The template bytes are decoded as HTML text here. The feed bytes go to
        // GenerateHtmlFromBytes undecoded.
        templateText = DecodeHtmlBytes(ReadCommandInput(context, templateFile)).Text;
        // Includes read from the template's own folder.
        if (templateFile != "-") {
            // absolute resolves a relative name against the working directory, so "t/page.tpl"
            // gives its t folder. A template from standard input sets no folder.
            std::filesystem::path folder = std::filesystem::absolute(templateFile).parent_path();
            options.TemplateFolder = FromUTF8(folder.string());
        }
    }
    // Without --data, the demo feed lines are joined by MemoText, as the template's are above.
    std::string html = ToUTF8(dataFile.empty()
            ? GenerateHtml(templateText, MemoText(DemoFeedLines()), options)
            : GenerateHtmlFromBytes(templateText, ReadCommandInput(context, dataFile), options));
    // An -o of "-" means stdout, like no -o at all.
    if (outputFile.empty() || outputFile == "-") {
        context.Out << html;
        return 0;
    }
    WriteFileAtomically(outputFile, html);
    return 0;
}

} // namespace

extern const TCommand GenerateCommand = {
    "generate",
    "[--template FILE] [--data FILE] [--name NAME] [--db FILE.sqlite] [-o FILE]",
    "expand a template with a JSON feed bound as NAME (NEWS) into a page, its statements reading the SQLite "
    "database; without files, the demo's samples",
    RunGenerate,
};

} // namespace qb::app
