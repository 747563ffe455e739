#pragma once

// Small helpers shared by the style tests.

#include <memory>
#include <string>

#include "core/ustring.h"
#include "css/css_parser.h"
#include "css/styled_node.h"
#include "markup/html_page.h"

namespace qb::test {

inline std::string U8(UStringView s)
{
    return ToUTF8(s);
}

// Parses HTML into a tree of styled nodes, in the mode its document type asks for.
inline THtmlPage ParseStyled(std::string_view html)
{
    return ParseStyledPage(THtmlText{FromUTF8(html)});
}

// The first element of the tree tagged tag whose id is id (any id when empty).
TStyledHTMLNode* FindElement(THtNode* root, UStringView tag, UStringView id = {});

// The first node of the tree whose id attribute is id, or none.
TStyledHTMLNode* ElementById(THtNode* root, UStringView id);

// Parses the whole text and returns its sections.
std::vector<std::unique_ptr<TCSSSection>> ParseSections(std::string_view css);

} // namespace qb::test
