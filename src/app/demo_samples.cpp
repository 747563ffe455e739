/*
 * Cuts the built-in template and feed texts into lines for the editors, and joins lines back into
 * one text with CR LF after each line.
 */
#include "app/demo_samples.h"

#include <string_view>

namespace qb::app {

namespace resources {
std::string_view NewsTemplate();
std::string_view NewsFeed();
} // namespace resources

namespace {

std::vector<UString> SplitLines(std::string_view text)
{
    std::vector<UString> lines;
    // A final newline adds no empty line: "a\n" and "a" both give one line, "a\n\n" gives two, and
    // an empty text gives none.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Drops the CR of a CR LF ending so that both kinds of line ending give the same lines.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(FromUTF8(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

std::vector<UString> DemoTemplateLines()
{
    return SplitLines(resources::NewsTemplate());
}

std::vector<UString> DemoFeedLines()
{
    return SplitLines(resources::NewsFeed());
}

UString MemoText(const std::vector<UString>& lines)
{
    UString text;
    for (const UString& line : lines)
        text.append(line).append(u"\r\n");
    return text;
}

} // namespace qb::app
