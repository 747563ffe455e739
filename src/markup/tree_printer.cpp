/*
 * Renders a node tree as text, one line per node, with the given document-type declarations first.
 * PrintHtmlTree walks the tree through WalkTree. The enter callback writes a node's line and its
 * attribute lines, then raises the shared depth. The leave callback lowers it again, so depth
 * always equals the nesting of the node being entered. Line builds every row, and DoctypeName
 * reduces a declaration to its lowercase name.
 */
#include "markup/tree_printer.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/ascii_text.h"
#include "core/exception.h"
#include "markup/tree_walk.h"

namespace qb {

namespace {

// One line: the depth's indentation, then the pieces.
void Line(std::string& out, int depth, std::initializer_list<std::string_view> pieces)
{
    // Every row starts with "| " followed by two blanks per level: depth 2 gives "| " plus four
    // blanks, then the pieces.
    out += "| ";
    out.append(size_t(depth) * 2, ' ');
    for (std::string_view piece : pieces)
        out += piece;
    out += '\n';
}

std::string Utf8(UStringView s)
{
    return ToUTF8(s);
}

// "DOCTYPE html PUBLIC ..." gives "html".
std::string DoctypeName(UStringView declaration)
{
    // Skips the first word (the keyword) and the blanks after it, then takes the next word and
    // lowercases it: "DOCTYPE HTML PUBLIC" gives "html". A declaration of one word gives an empty
    // name.
    std::string text = Utf8(declaration);
    size_t at = 0;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\n' && text[at] != '\r')
        ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r')
        ++end;
    std::string name = text.substr(at, end - at);
    AsciiLowerInPlace(name);
    return name;
}

} // namespace

std::string PrintHtmlTree(THtNode* Root, std::span<const UString> Declarations, size_t MaxLength)
{
    std::string out;
    for (const UString& declaration : Declarations)
        Line(out, 0, {"<!DOCTYPE ", DoctypeName(declaration), ">"});
    // An untagged root starts at -1, so its own enter raises depth to 0 for its children without
    // printing a line; its leave brings depth back to -1.
    bool printRoot = !Root->Tag().empty();
    int depth = printRoot ? 0 : -1;
    WalkTree(
        Root,
        [&](THtNode* node) {
            if (node == Root && !printRoot) {
                ++depth;
                return true;
            }
            // The check runs before each node, so the text can pass MaxLength by one node's lines
            // before the next node raises. With the default npos it never raises.
            if (out.size() > MaxLength)
                throw EHtException("The tree would be longer than " + std::to_string(MaxLength) + " bytes");
            switch (node->TagType) {
            case htComment:
                Line(out, depth, {"<!-- ", Utf8(node->Content()), " -->"});
                break;
            case htCustom:
                Line(out, depth, {"<!DOCTYPE ", DoctypeName(node->Content()), ">"});
                break;
            case htDirective:
                Line(out, depth, {"<?", Utf8(node->Content()), ">"});
                break;
            case htCData:
                Line(out, depth, {"\"", Utf8(node->Content()), "\""});
                break;
            default:
                if (node->Tag().empty()) {
                    Line(out, depth, {"\"", Utf8(node->Content()), "\""});
                    break;
                }
                Line(out, depth, {"<", Utf8(node->Tag().View()), ">"});
                if (THtAttributes* attributes = node->Attributes()) {
                    std::vector<const THtAttribute*> sorted;
                    for (const THtAttribute& a : attributes->List)
                        sorted.push_back(&a);
                    // The stable sort keeps attributes with equal names in list order. Names
                    // compare by code units, so "B" sorts before "a".
                    std::stable_sort(sorted.begin(), sorted.end(),
                        [](const THtAttribute* a, const THtAttribute* b) { return a->Name.View() < b->Name.View(); });
                    for (const THtAttribute* a : sorted)
                        Line(out, depth + 1, {Utf8(a->Name.View()), "=\"", Utf8(a->Value), "\""});
                }
                // The body of a script or style element is its text.
                if ((node->TagType == htScript || node->TagType == htStyle) && !node->Content().empty())
                    Line(out, depth + 1, {"\"", Utf8(node->Content()), "\""});
            }
            // Raised for every printed node, even one without children, because WalkTree calls
            // leave for each node it enters.
            ++depth;
            return true;
        },
        [&](THtNode*) { --depth; });
    return out;
}

} // namespace qb
