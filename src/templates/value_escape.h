#pragma once

// Escaping of values as the template writes them: the references of
// EncodeHtmlAttribute (markup/html_escape.h), appended straight to the
// output. Values are most of a page's text, so the scan for the characters
// to replace looks at eight characters at a time where the processor can.

#include "core/ustring.h"

namespace qb {

void AppendEscapedValue(UString& Out, UStringView Text);

} // namespace qb
