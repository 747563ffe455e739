#pragma once

// TDocSelection: the document's one selection. It holds the anchor (where
// selecting began) and the moving end, each an element and a caret position
// (selection_chars.h), answers which elements it covers, selects words,
// paragraphs and the whole page, extracts the selected part as plain text
// and HTML (selection_extract.cpp), replaces the selected text inside one
// text element, and maps its ends to and from flat absolute positions.
// When both ends of a drag lie in table cells it switches to cell mode:
// whole cells of the rectangular block between the two are selected.

#include "core/geometry.h"
#include "core/ustring.h"
#include "layout/document_input.h"

namespace qb {

class THtDocument;
class TElement;
class TTextElement;
class TTableCell;
class TTableElement;
class THtLineBlock;

class TDocSelection {
public:
    explicit TDocSelection(THtDocument& ADocument) : FDocument(ADocument) {}

    TElement* StartElement() const { return FStart; }
    TElement* EndElement() const { return FEnd; }
    // Writing either end re-evaluates cell mode.
    void SetStartElement(TElement* E);
    void SetEndElement(TElement* E);
    void SetStart(TElement* E, int32_t Pos);
    void SetEnd(TElement* E, int32_t Pos);
    int32_t StartPos = 0, EndPos = 0;
    bool CellMode = false;
    bool SingleTable = false; // in cell mode: both cells in one table

    bool Empty() const;
    bool Inverted() const;
    TElement* RealStartElement() const { return Inverted() ? FEnd : FStart; }
    TElement* RealEndElement() const { return Inverted() ? FStart : FEnd; }
    int32_t RealStartPos() const { return Inverted() ? EndPos : StartPos; }
    int32_t RealEndPos() const { return Inverted() ? StartPos : EndPos; }

    bool InSelection(const TElement* E) const;
    // Holds or is part of the selection (what the HTML extraction writes).
    bool PartiallyInSelection(const TElement* E) const;
    bool FullSelected(const TElement* E) const;
    // The selected characters of a text element, [SelStart, SelEnd] of its
    // display text (1-based, inclusive); false when none is selected.
    bool GetSelectionRange(const TTextElement& T, int32_t& SelStart, int32_t& SelEnd) const;

    // Single-table cell mode: the table and the block's rows and columns.
    TTableElement* SelectedTable() const;
    int32_t SelectedRows() const;
    int32_t SelectedCols() const;

    void Clear();
    void Invert();
    void SelectAll();
    bool AllSelected() const;
    // Moves ends that are no line elements onto the nearest text inside.
    void ShrinktoText();

    // Words and paragraphs, from a caret in a text element.
    void SelectWordAt(TTextElement& T, int32_t CharPos);
    void SelectPara(TTextElement& T);

    // Flat positions: each element takes AbsolutePositionDelta positions.
    int32_t AbsoluteStart() const;
    int32_t AbsoluteEnd() const;
    void SetAbsoluteStart(int32_t Value);
    void SetAbsoluteEnd(int32_t Value);

    // The selected part as plain text (line breaks CR LF, cells apart by a
    // space) and as HTML (selection_extract.cpp).
    UString Text() const;
    UString HTML() const;
    // Replaces the selected text when both ends lie in one text element;
    // false when nothing was replaced (cell mode, empty, several elements).
    bool SetText(UStringView NewText);

    // The document's mouse input (document coordinates): a left press
    // without Shift clears the selection and, with selection enabled,
    // starts it at the nearest caret (a double click selects the word
    // there); a move with the left button held moves the end.
    void MouseDown(TPointF P, TShiftState Shift);
    void MouseMove(TPointF P, TShiftState State);

    // An element is being freed: a selection holding it is cleared.
    void Forget(const TElement* E);

private:
    void UpdateCellMode();
    bool SelectWordInBox(THtLineBlock* B, int32_t CharPos, bool Left, bool Right);

    THtDocument& FDocument;
    TElement* FStart = nullptr;
    TElement* FEnd = nullptr;
};

// The table cell of E: E itself or its nearest td or th ancestor.
TElement* CellOf(const TElement* E);

} // namespace qb
