#pragma once

// Statements of report objects. Values reach an SQL statement only as named
// parameters: a parameter is written ":name", and a template marker
// "{{name}}" in a statement stands for the parameter ":name" rather than
// being expanded into the statement's text. In the node paths of the xml
// and json adapters a marker is expanded, as one quoted literal.

#include <functional>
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

// The data path of a path adapter (xml, json) with every marker "{{name}}"
// replaced by ValueOf(name) written as one quoted literal, so that a value
// can never add steps, conditions or operators to the path. Raises
// EHtReportException as MarkersToParameters does, and for a value that holds
// both quote characters (no literal can hold it).
UString MarkersToPathLiterals(UStringView Path, const std::function<UString(UStringView)>& ValueOf);
// Value as a literal of a node path: in double quotes, or in single quotes
// when it holds a double quote.
UString QuotedPathLiteral(UStringView Value);

// Whether the text holds a template marker.
bool HasTemplateMarker(UStringView Text);

} // namespace qb
