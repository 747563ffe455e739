#pragma once

// Whole files as bytes or as text, with the byte-order marks that tell
// UTF-16 files from files in the ANSI code page.

#include <string>
#include <string_view>

#include "core/exception.h"
#include "core/ustring.h"

namespace qb {

// File errors carry the file name and the system's reason.
QB_DECLARE_EXCEPTION(EStreamError, EHtException);
QB_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QB_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QB_DECLARE_EXCEPTION(EReadError, EStreamError);
QB_DECLARE_EXCEPTION(EWriteError, EStreamError);

// The whole file as a byte string.
std::string ReadFileBytes(UStringView FileName);

// UTF-16 code units from bytes in either order; a dangling odd last byte
// becomes U+FFFD.
UString DecodeUTF16Bytes(std::string_view bytes, bool bigEndian);

// The file as text: UTF-16 little-endian after the mark FF FE, UTF-16
// big-endian after FE FF, UTF-16 little-endian without mark when the second
// byte is 0, otherwise bytes in the ANSI code page (Windows-1252). A UTF-8
// mark is not recognised. A dangling odd byte of UTF-16 becomes U+FFFD.
UString ReadTextFile(UStringView FileName);

// Creates (or replaces) the file with the mark FF FE and the text's UTF-16
// code units, little-endian.
void SaveTextFileUTF16(UStringView text, UStringView FileName);
// Creates (or replaces) the file with the bytes as they are.
void SaveBytesFile(std::string_view bytes, UStringView FileName);

} // namespace qb
