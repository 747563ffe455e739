#pragma once

// Reads dates and times from data (feeds, attributes, table cells) by a
// layout mask such as "dd.mm.yyyy hh:nn", or by the layout the text's shape
// suggests when there is no mask.

#include "core/date_time.h"
#include "core/ustring.h"

namespace qb {

// The date-time value of value read by mask. Mask letters: dd, d, mm, m
// (one or two digits), mmm (an English or Russian month name, three
// characters), yyyy, yy (00-59 as 2000-2059, 60-99 as 1900-1999), hh, h,
// nn, n, ss, s; any other mask character skips one character of value.
// Characters of value beyond the mask are ignored.
//
// An empty mask or "auto" picks the mask from the length of value and its
// third character: "yyyy-mm-dd", "dd-mmm-yyyy", "dd-mmm-yy", "dd.mm.yyyy",
// "dd.mm.yy", each with or without a time; so "2018-05-29T00:00:00Z" reads
// as 29 May 2018, 00:00:00.
//
// An empty value gives 0, as does a mask that reads neither date nor time.
// Raises EConvertError ("Date/time string '…' does not match mask '…'")
// when a number cannot be read, a field is out of range or the date does
// not exist (31.02.2018).
TDateTime DateByMask(UStringView value, UStringView mask = {});

} // namespace qb
