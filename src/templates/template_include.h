#pragma once

// The files that the "include" section function may read. A template only
// reaches files below the include folder its caller set: never without one,
// never by an absolute name, through "..", or through a link that leads
// out of the folder, and never a file larger than kMaxIncludeSize.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

constexpr int64_t kMaxIncludeSize = 4 * 1024 * 1024;

// The contents of the file Name below Folder, read as bytes in the ANSI code
// page. What cannot be included raises EHtTemplate, its message naming the
// file and the reason.
UString IncludeTemplateFile(UStringView Folder, UStringView Name);

} // namespace qb
