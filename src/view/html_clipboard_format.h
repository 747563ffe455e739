#pragma once

// The "HTML Format" envelope that Windows programs exchange HTML in: a
// header of offsets into the bytes, the source address, and the HTML
// between fragment markers, all UTF-8. Offsets count the bytes actually
// written and are zero-padded to a fixed width, so they hold for any length
// of address or fragment and any characters in them.

#include <string>

#include "core/ustring.h"

namespace qb {

// The envelope of HTML copied from SourceURL. Control characters of the
// address are written percent-encoded, so it stays on its header line.
std::string MakeHtmlClipboardEnvelope(UStringView HTML, UStringView SourceURL);

// The fragment an envelope's StartFragment and EndFragment offsets point
// at; false when they are missing or out of range.
bool HtmlClipboardFragment(std::string_view Envelope, std::string& Fragment);

} // namespace qb
