#pragma once

// Prints a node tree one node a line, in the format of the html5lib
// tree-construction tests, so trees can be compared with other parsers':
//
//   | <p>
//   |   class="x"
//   |   "text"
//   |   <!-- comment -->
//
// Each line is "| " and two blanks per depth; an element is "<tag>", its
// attributes follow one level deeper, sorted by name, as name="value"; text
// is "text"; a declaration is "<!DOCTYPE name>". A root without tag is not
// printed; its children are at depth 0.

#include <span>
#include <string>

#include "markup/node.h"

namespace qb {

// The tree in UTF-8, each line ending with a line feed; the declarations
// of the page (document types) come first. The indentation makes the text
// grow with the square of the depth: past MaxLength bytes EHtException is
// raised instead of building gigabytes.
std::string PrintHtmlTree(THtNode* Root, std::span<const UString> Declarations = {},
    size_t MaxLength = std::string::npos);

} // namespace qb
