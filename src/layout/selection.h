#pragma once

// TDocSelection: the document's one selection. It holds the anchor (where
// selecting began) and the moving end, each an element and a caret position
// (selection_chars.h), answers which elements it covers, selects words,
// paragraphs and the whole page, extracts the selected part as plain text
// and HTML (selection_extract.cpp), replaces the selected text inside one
// text element, and maps its ends to and from flat absolute positions.
// When both ends of a drag lie in table cells it switches to cell mode:
// whole cells of the rectangular block between the two are selected.

#include <cstdint>
#include <vector>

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

// One word of the page: its first and its last box (text boxes break at
// word separators, so a word is whole boxes); none when both are null.
struct THtWord {
    THtLineBlock* StartBlock = nullptr;
    THtLineBlock* EndBlock = nullptr;
};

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
    // The word a double click at CharPos would select, as text; the
    // selection is left as it was (selection_words.cpp).
    UString GetWordAt(TTextElement& T, int32_t CharPos);
    // Replaces the word at CharPos by NewWord, then clears the selection.
    void ReplaceWordAt(TTextElement& T, int32_t CharPos, UStringView NewWord);
    // Selects a word: from its first box's start to its last box's end.
    void SelectWord(const THtWord& W);

    // Keeps the selection as absolute positions (and cell mode), to put it
    // back after the page was laid out anew; nothing saved restores an
    // empty selection.
    void SaveSelection();
    void RestoreSelection();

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
    // On a TouchEnabled document a left press on a handle (AtPoint) starts
    // dragging it instead: the selection is swapped when needed so that the
    // dragged handle is the moving end, TouchMarkerTracking says which, and
    // true tells the caller that the press is used up.
    bool MouseDown(TPointF P, TShiftState Shift);
    // A touch move while no handle is dragged moves nothing (it scrolls).
    void MouseMove(TPointF P, TShiftState State);
    // A release ends handle dragging (with a repaint). Without dragging, on
    // a TouchEnabled document, a release that is no double click, after a
    // press that did not scroll the view (Scrolled), clears the selection
    // unless it lands on a handle.
    void MouseUp(TPointF P, TShiftState Shift, bool Scrolled);
    enum TTouchMarkerTracking : uint8_t { tmNone, tmLeft, tmRight };
    TTouchMarkerTracking TouchMarkerTracking = tmNone;

    // An element is being freed: a selection holding it is cleared.
    void Forget(const TElement* E);

    // The rectangles of selected pictures that a paint collects for the
    // blended overlay (selection_paint.h), in rows: one to the right of the
    // last on its row follows it, one to its left comes before it, others
    // go after the last one starting no lower. Emptied by every paint.
    void AddRect(const TRectF& R);
    const std::vector<TRectF>& Rects() const { return FRects; }
    void ClearRects() { FRects.clear(); }

    // The document points of the start and end handles, as the last paint
    // with TouchEnabled put them; AtPoint: whether P (document
    // coordinates) is on one, and on the left (start) one.
    TPointF LeftPoint{0, 0}, RightPoint{0, 0};
    bool AtPoint(TPointF P, bool& Left) const;

    // A press within this many milliseconds after a double click selects
    // the paragraph; the clock is replaceable for tests.
    static constexpr int64_t kTriplePressMs = 500;
    int64_t (*Clock)() = SteadyMilliseconds;
    static int64_t SteadyMilliseconds();

private:
    void UpdateCellMode();
    bool SelectWordInBox(THtLineBlock* B, int32_t CharPos, bool Left, bool Right);

    THtDocument& FDocument;
    TElement* FStart = nullptr;
    TElement* FEnd = nullptr;
    std::vector<TRectF> FRects;
    int32_t FSavedStart = -1, FSavedEnd = -1;
    bool FSavedCellMode = false;
    int64_t FDoubleClickAt = -1; // when the last double click came; -1: none
    bool FKeepOnMove = false;    // a press selected a paragraph
};

// The table cell of E: E itself or its nearest td or th ancestor.
TElement* CellOf(const TElement* E);

} // namespace qb
