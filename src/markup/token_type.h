#pragma once

#include <cstdint>

namespace qb {

// The kind of a token, and of a node built from one. Other subsystems test
// the values by number (10 is a comment, 13 a declaration), so the order is fixed.
enum THTMLTokenType : uint8_t {
    htUnknown,   // text node
    htIdent,     // element
    htSpace,
    htString,
    htTagStart,
    htTagEnd,
    htTagClose,
    htEq,
    htScript,    // script element with its raw body
    htStyle,     // style element with its raw body
    htComment,
    htDirective, // <?...?>
    htCData,
    htCustom,    // <!...> declaration, such as a document type
};

} // namespace qb
