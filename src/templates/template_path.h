#pragma once

// The names of markers, read once when the template is parsed: which kind
// of name it is, the steps of a dotted path, and the format in parentheses.
// Rendering then walks the data without cutting strings apart again.

#include <cstdint>
#include <vector>

#include "core/ustring.h"

namespace qb {

class THtNode;

enum THtValueNameKind : uint8_t {
    vnPath,    // a variable or a dotted path into the data
    vnLiteral, // "%name": the marker text itself
    vnIndex,   // "-index": the position in the innermost list
    vnContext, // ".": the current context node
};

// One step of a dotted path before its last name.
struct THtPathStep {
    bool Up = false;    // "..": the context saved one level further out
    bool First = false; // the first step of the walk (may fall back to a variable)
    UString Name;       // the child's tag, for a step down
};

// A value name: "title", "author.name", "..title", "@field",
// "publishedAt(dd.mm.yy)", "%title", "-index", ".".
struct THtValuePath {
    THtValueNameKind Kind = vnPath;
    // The whole name has a full stop; only such names skip the variable lookup.
    bool HasDot = false;
    // The name as written, for the variable lookup.
    UString Name;
    // The steps down to the node whose value or attribute is read.
    std::vector<THtPathStep> Steps;
    // The last name; "@x" reads the name from the context's attribute x.
    // Empty when the path ends in a full stop: the value is empty then.
    UString Last;
    bool Indirect = false;
    bool HasFormat = false;
    bool NumberFormat = false;
    UString Format;

    // Last has a "/": the child is found along a path of tags.
    bool LastIsPath = false;

    // The variable bound to Name, as looked up under VarsVersion.
    mutable uint32_t CachedVersion = 0;
    mutable THtNode* CachedVariable = nullptr;
    mutable bool CachedBound = false;
    // Where Last was found among the attributes of the node read last:
    // nodes of one list usually have the same attributes.
    mutable int32_t CachedAttribute = -1;
};

THtValuePath CompileValuePath(UStringView Name);

// How a section name finds its list of nodes.
struct THtSectionPath {
    // "var/path": the part before the first "/" and the node path after it.
    bool Slash = false;
    UString Head;
    UString Rest;
    // The name has "(": data the report loads on demand, bound under LoadName.
    bool Paren = false;
    UString LoadName;
    // Otherwise the names between full stops.
    std::vector<UString> Segments;
};

THtSectionPath CompileSectionPath(UStringView Name);

} // namespace qb
