#pragma once

// The path of an element as the style and boxes commands print it: tag
// names with their 1-based position among the siblings of the same tag
// ("html[1]/body[1]/div[2]").

#include <string>

#include "markup/node.h"

namespace qb::app {

std::string ElementPath(const THtNode* Node);

} // namespace qb::app
