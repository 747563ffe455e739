#pragma once

// The demo's two sample texts, built into the program: the news template and
// the JSON news feed that its window starts with.

#include <vector>

#include "core/ustring.h"

namespace qb::app {

std::vector<UString> DemoTemplateLines();
std::vector<UString> DemoFeedLines();

// The text of a multi-line editor holding lines: each line followed by CR LF.
UString MemoText(const std::vector<UString>& lines);

} // namespace qb::app
