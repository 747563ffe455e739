#pragma once

// Base64 of byte strings, for "data:" addresses, fonts and credentials.

#include <string>
#include <string_view>

#include "core/ustring.h"

namespace qb {

enum class TBase64Lines {
    Wrap76,   // lines of 76 characters separated by CR LF (MIME)
    Unbroken, // one line, for header values and addresses
};

UString Base64Encode(std::string_view bytes, TBase64Lines lines = TBase64Lines::Wrap76);
// The Base64 of the UTF-8 form of s.
UString Base64EncodeText(UStringView s, TBase64Lines lines = TBase64Lines::Wrap76);
// Skips characters outside the alphabet (line breaks, blanks) and stops at
// the first "="; a final group of a single character carries no whole byte
// and is dropped.
std::string Base64Decode(UStringView s);

} // namespace qb
