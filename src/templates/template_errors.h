#pragma once

// Errors of the template engine and of the report document that drives it.

#include "core/exception.h"

namespace qb {

// A template that cannot be parsed or rendered within its limits, and
// misuse of the context stack.
QB_DECLARE_EXCEPTION(EHtTemplate, EHtException);
// A report that cannot be produced: missing parameters, unknown adapters.
QB_DECLARE_EXCEPTION(EHtReportException, EHtException);
// An expression or report script that cannot be read or evaluated.
QB_DECLARE_EXCEPTION(EHtScriptError, EHtException);

} // namespace qb
