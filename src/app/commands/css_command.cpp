// quillboard css: parses a style sheet and prints it back as the parser
// understood it, one rule a line.

#include <ostream>

#include "app/command.h"
#include "app/command_input.h"
#include "css/css_color.h"
#include "css/css_parser.h"
#include "markup/html_encoding.h"

namespace qb::app {

namespace {

// Returns empty for no set, or for a plain "all" set without sizes, so those rules get no prefix.
// Otherwise it lists the keyword of each set media bit and each nonzero limit: screen with
// MinWidth 600 gives "@media screen (min-width: 600px) ".
std::string MediaText(const TCSSMediaSet* set)
{
    if (!set || (set->Medias == MediaBit(cmAll) && !set->HasSizes))
        return std::string();
    std::string out = "@media";
    for (int m = cmAll; m <= cmUnknown; ++m)
        if (set->Medias & MediaBit(TCSSMedia(m)))
            out.append(" ").append(TCSSMediaInfo.Keyword(m));
    auto size = [&](const char* name, int32_t v) {
        if (v != 0)
            out += std::string(" (") + name + ": " + std::to_string(v) + "px)";
    };
    size("min-width", set->MinWidth);
    size("max-width", set->MaxWidth);
    size("min-device-width", set->MinDeviceWidth);
    size("max-device-width", set->MaxDeviceWidth);
    return out + " ";
}

// At most one note is added, checked in this order: vendor, unknown property, then for an enum
// property a keyword the parser did not recognise. For example, "color: red !important;".
std::string DeclarationText(const TCSSValue& v)
{
    std::string out = ToUTF8(v.Name) + ": " + ToUTF8(v.ValueText());
    if (v.Important)
        out += " !important";
    if (v.Vendor)
        out += " (vendor)";
    else if (v.Id() == cspUnknown)
        out += " (unknown property)";
    else if (v.PropID->PropType == cptEnum && v.Slot() == kUnknownKeyword)
        out += " (unknown keyword)";
    return out + ";";
}

// The selectors print with their CalcWeight specificity. The declarations print as written or,
// when compiled is set, from CompiledValues.
std::string SectionLine(const TCSSSection& section, const UString& keyFrames, bool compiled)
{
    std::string line;
    if (!keyFrames.empty())
        line.append("@keyframes ").append(ToUTF8(keyFrames)).append(" ");
    line += MediaText(section.MediaSet);
    for (int32_t i = 0; i < section.Selectors.Count(); ++i) {
        const TCSSSelector* s = section.Selectors.Selector(i);
        if (i > 0)
            line += ", ";
        line.append(ToUTF8(s->AsString())).append(" (").append(std::to_string(s->CalcWeight())).append(")");
    }
    line += " {";
    for (const TCSSValue& v : compiled ? section.CompiledValues : section.Values)
        line.append(" ").append(DeclarationText(v));
    return line + " }";
}

int RunCss(const TCommandContext& context)
{
    TInputArguments arguments = ParseInputArguments(context.Args, {"--compiled"});
    bool compiled = arguments.Has("--compiled");
    UString text = FromUTF8(ReadCommandInput(context, arguments.Source));
    // A leading U+FEFF byte order mark is dropped before parsing, so the first rule starts at its
    // own text.
    if (!text.empty() && text[0] == 0xFEFF)
        text.erase(0, 1);
    TCSSParser parser(std::move(text), true);
    try {
        while (parser.NextSection())
            if (parser.Section)
                context.Out << SectionLine(*parser.Section, parser.KeyFrameName, compiled) << '\n';
    } catch (const ECSSParserError& e) {
        // A parse error ends the loop but keeps the lines already printed. The charset and imports
        // below still print, and the command still returns 0.
        context.Out << "-- parse stopped: " << e.what() << '\n';
    }
    // The charset and imports print after the rules, from what the parser collected while reading
    // them.
    if (!parser.Charset.empty())
        context.Out << "@charset \"" << ToUTF8(parser.Charset) << "\";\n";
    for (const TCSSImport& import : parser.Imports) {
        context.Out << "@import \"" << ToUTF8(import.URL.Name) << "\"";
        for (const TCSSToken& t : import.Media)
            context.Out << ' ' << ToUTF8(t.Name);
        context.Out << ";\n";
    }
    return 0;
}

} // namespace

extern const TCommand CssCommand = {
    "css",
    "[--compiled] [FILE|-]",
    "parse a style sheet and print its rules as understood, one a line: selectors with their "
    "specificity, declarations with their values (longhands with --compiled)",
    RunCss,
};

} // namespace qb::app
