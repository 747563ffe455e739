#pragma once

// Statements of report objects. Values reach a statement only as named
// parameters: a parameter is written ":name", and a template marker
// "{{name}}" in a statement stands for the parameter ":name" rather than
// being expanded into the statement's text.

#include <vector>

#include "core/ustring.h"

namespace qb {

// The names of the statement's parameters: each word that follows a colon
// (not a double colon), in lower case, each once, in order of appearance.
// Words end at blanks, line breaks and , . + - * / < > = ? ( ) [ ] ; :
std::vector<UString> StatementParameterNames(UStringView SQL);

// The statement with every marker "{{name}}" (also "{{{name}}}" and
// "{{&name}}") replaced by ":name". Raises EHtReportException for a marker
// that is not a plain name of letters, digits and "_".
UString MarkersToParameters(UStringView SQL);

// Whether the text holds a template marker.
bool HasTemplateMarker(UStringView Text);

} // namespace qb
