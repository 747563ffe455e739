#pragma once

// Text helpers of the HTTP client: the charset of a Content-Type, decoding a
// body by it.

#include <string>
#include <string_view>

#include "core/ustring.h"

namespace qb {

// The lower-cased value after "charset=", cut before the next ";" and trimmed
// of blanks; quotes stay. Empty without "charset=".
std::string CharsetOf(std::string_view AContentType);

// "utf-8" decodes as UTF-8; any other charset, or none, as Windows-1252.
UString DecodeResponseText(std::string_view ABytes, std::string_view ACharset);

} // namespace qb
