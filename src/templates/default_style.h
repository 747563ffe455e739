#pragma once

// The style sheet every report offers its template as the report context's
// attribute "defaultstyle" (for example "<style>{{{defaultstyle}}}</style>").

#include "core/ustring.h"

namespace qb {

// Seventeen lines joined by CR LF, without a line break after the last.
const UString& ReportDefaultStyle();

} // namespace qb
