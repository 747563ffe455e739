#pragma once

// The built-in style sheets, created once per process and read-only after:
// the default sheet, which takes part in every element's cascade, and the
// compatibility sheet, which a document in quirks mode copies into its own.

#include "core/ustring.h"

namespace qb {

class TCSSStyleSheet;

const TCSSStyleSheet& DefaultStyleSheet();
const TCSSStyleSheet& CompatibilityStyleSheet();

// The texts they are parsed from.
UStringView DefaultStyleSheetText();
UStringView CompatibilityStyleSheetText();

} // namespace qb
