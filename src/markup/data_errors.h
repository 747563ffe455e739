#pragma once

// Errors of the data readers: malformed JSON, and XML that cannot be read
// into data nodes or a node index that does not exist.

#include "core/exception.h"

namespace qb {

QB_DECLARE_EXCEPTION(EHtJSONParserException, EHtException);
QB_DECLARE_EXCEPTION(EHtXML, EHtException);

} // namespace qb
