#pragma once

// Character positions of text elements as the selection reads them. A caret
// in a text element is a 1-based index into its display text (before that
// character; one past the last stands after it); in any other element 0
// stands before it and 1 after it. The boxes of a text element cover its
// display text in order (Start, Count); hidden boxes take no visible room.

#include <initializer_list>

#include "core/geometry.h"
#include "core/ustring.h"

namespace qb {

class TElement;
class TTextElement;
class THtLineBlock;
class TTableCell;

// A text element (not a line break) or nullptr.
TTextElement* AsText(const TElement* E);
// Whether Outer is Inner or one of its ancestors.
bool Holds(const TElement* Outer, const TElement* Inner);
bool TagIn(const TElement* E, std::initializer_list<const char16_t*> Tags);
TTableCell* AsCell(const TElement* E);
// An element that takes room in a line as a whole or in characters: text,
// line breaks and replaced elements.
bool IsLineElement(const TElement* E);
// The first line element after E in document order; none at the end.
TElement* NextLineElement(const TElement* E);

int32_t FirstChar(const TElement& E);
int32_t LastChar(const TElement& E);
int32_t LastVisibleChar(const TTextElement& T);
int32_t VisibleLength(const TTextElement& T);
UString VisibleText(const TTextElement& T);
// The 1-based visible index of a character index, and back.
int32_t VisibleCharIndex(const TTextElement& T, int32_t ACharIndex);
int32_t CharIndexOfVisible(const TTextElement& T, int32_t V);
// The last box starting at or before CharIndex (the first when none).
THtLineBlock* CharBlock(const TTextElement& T, int32_t CharIndex);
// The positions an element takes in the flat numbering of the document.
int32_t AbsolutePositionDelta(const TElement& E);
// The sum of the deltas of all elements before E in document order.
int32_t AbsoluteLinePosition(const TElement& E);
// The caret of box LB (a box of T) nearest to the document x coordinate X.
int32_t NearestSpace(const TTextElement& T, float X, const THtLineBlock& LB);
// The document rectangle of a box.
TRectF BoxDocumentRect(const THtLineBlock& LB);
// The highlight of the selected characters [SelStart, SelEnd] in box LB
// of T: from X0 to X1 measured from the box's left edge; false when the
// box holds none of them (or less than a pixel).
bool SelectedPartOfBox(const TTextElement& T, const THtLineBlock& LB, int32_t SelStart, int32_t SelEnd, float& X0,
    float& X1);
// Word separators for double clicks.
bool IsWordSeparator(char16_t c);

} // namespace qb
