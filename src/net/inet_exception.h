#pragma once

#include "core/exception.h"

namespace qb {

// Every failure of the HTTP client: network and TLS errors, limits, and the
// client's own messages ("401: " with the answer).
QB_DECLARE_EXCEPTION(EHtInetException, EHtException);

} // namespace qb
