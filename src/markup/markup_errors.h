#pragma once

// Errors raised by the node tree and the parsers (text that does not read
// as a number raises core's EConvertError).

#include "core/exception.h"

namespace qb {

// Malformed XML, and the parser's other failures.
QB_DECLARE_EXCEPTION(EHtmlParserException, EHtException);
// An index outside a list of attributes or children.
QB_DECLARE_EXCEPTION(ERangeError, EHtException);
// A reference-counted node list freed while still referenced.
QB_DECLARE_EXCEPTION(EInvalidPointer, EHtException);
// Editing the tree with a node that is not where the call expects it.
QB_DECLARE_EXCEPTION(EHtNodeError, EHtException);
// A node path that would test more nodes than one query may.
QB_DECLARE_EXCEPTION(ENodePathLimit, EHtException);

} // namespace qb
