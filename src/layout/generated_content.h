#pragma once

// The text of a `content` value: strings, attr(), counter(), counters(),
// and `none`, which drops what came before it.

#include "css/css_value.h"
#include "layout/element.h"

namespace qb {

// Text receives the generated text of E's pseudo-element; false when the
// value is `none` or `normal` alone (no content at all).
bool GeneratedContentText(const TElement& E, const TCSSValue& Content, UString& Text);

} // namespace qb
