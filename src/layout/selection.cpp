// TDocSelection: the ends, cell mode, membership, words, paragraphs, select
// all, absolute positions and replacing text.

#include "layout/selection.h"

#include <cstdlib>

#include "layout/document.h"
#include "layout/flow.h"
#include "layout/selection_chars.h"
#include "layout/table_element.h"
#include "layout/text_element.h"

namespace qb {

namespace {

// Maintains the document's selection as two ends, each an element plus a caret position, and
// answers coverage questions from them. Index order decides which end comes first, and the Real*
// accessors hide inversion from the queries. Every write to an end goes through UpdateCellMode,
// which may snap both ends onto table cells and reset positions to 0 and 1. The same selection can
// also turn whole words or paragraphs into ends, be stored and restored as flat absolute
// positions, and have its text replaced within one text element. Changes that alter what is shown
// set the document's NeedRepaint.
TElement* LastDescendant(const TElement* E) { return static_cast<TElement*>(const_cast<TElement*>(E)->Last()); }

// A cell without a row object counts as row 0.
int32_t CellRow(const TTableCell* C) { return C->Row() ? C->Row()->Row : 0; }

// A child that shows something: an element, or text that is not blank.
bool NonEmptyChild(const TElement* C)
{
    // Elements and line breaks always show something; only ordinary text can be blank.
    if (!C->IsText() || C->IsLineBreak())
        return true;
    const TTextElement* t = AsText(C);
    // Text shows only when visible, with at least one visible character, and not flagged Empty.
    return t && t->Visible() && VisibleLength(*t) > 0 && !t->Empty;
}

TElement* FirstNonEmptyChild(const TElement* E)
{
    // Walks the siblings through Next, starting at the first child; null for a childless element.
    for (TElement* c = E->Count() ? E->Child(0) : nullptr; c; c = c->Next())
        if (NonEmptyChild(c))
            return c;
    return nullptr;
}

} // namespace

TElement* CellOf(const TElement* E)
{
    // Starts at E itself and climbs through ElementParent; null when no td or th is found,
    // including for a null E.
    for (const TElement* e = E; e; e = e->ElementParent())
        if (e->Tag() == u"td" || e->Tag() == u"th")
            return const_cast<TElement*>(e);
    return nullptr;
}

// --- Ends and cell mode ---

void TDocSelection::SetStartElement(TElement* E)
{
    FStart = E;
    UpdateCellMode();
}

void TDocSelection::SetEndElement(TElement* E)
{
    FEnd = E;
    UpdateCellMode();
}

void TDocSelection::SetStart(TElement* E, int32_t Pos)
{
    // The position is stored first because SetStartElement may overwrite it when cell mode snaps
    // the end to a cell.
    StartPos = Pos;
    SetStartElement(E);
}

void TDocSelection::SetEnd(TElement* E, int32_t Pos)
{
    // Same order as SetStart: cell mode may reset EndPos to 1.
    EndPos = Pos;
    SetEndElement(E);
}

void TDocSelection::UpdateCellMode()
{
    // With only the end missing, cell mode is kept, so a drag can continue in it; a missing start
    // always turns it off.
    if (!FStart || !FEnd) {
        if (!FStart)
            CellMode = false;
        SingleTable = false;
        return;
    }
    TElement* sc = CellOf(FStart);
    TElement* ec = CellOf(FEnd);
    TTableCell* s = AsCell(sc);
    TTableCell* e = AsCell(ec);
    // Two different cells: the selection becomes a block of cells.
    if (sc != ec && s && e) {
        // A cell of a nested table stands for the outer cell that holds it.
        if (s->Table() != e->Table()) {
            // When one table lies inside the other, the inner end is replaced by the nearest cell
            // that holds its table, so both ends can share the outer table.
            if (Holds(e->Table(), s->Table())) {
                if (TTableCell* outer = AsCell(CellOf(s->Table()->ElementParent())))
                    s = outer;
            } else if (Holds(s->Table(), e->Table())) {
                if (TTableCell* outer = AsCell(CellOf(e->Table()->ElementParent())))
                    e = outer;
            }
        }
        // Both ends are snapped onto the cells with positions 0 and 1, which makes Empty false
        // even for one cell.
        CellMode = true;
        FStart = s;
        FEnd = e;
        SingleTable = s->Table() == e->Table();
        StartPos = 0;
        EndPos = 1;
        return;
    }
    // Coming back into the start cell while already in cell mode keeps a one-cell block instead of
    // leaving cell mode.
    if (sc && sc == ec && CellMode) {
        FStart = FEnd = sc;
        SingleTable = true;
        StartPos = 0;
        EndPos = 1;
        return;
    }
    // Cell mode is cleared only when neither end lies in a cell; one end in a cell keeps the
    // current mode.
    if (!sc && !ec)
        CellMode = false;
    SingleTable = false;
    // A drag from outside into a cell turns cell mode on when a neighbour of the end cell is
    // already fully selected.
    if (e && !sc) {
        TTableCell* n = e->GetNextCell();
        TTableCell* p = e->GetPreviousCell();
        if ((n && FullSelected(n)) || (p && FullSelected(p)))
            CellMode = true;
    }
}

// --- Queries ---

bool TDocSelection::Empty() const
{
    if (!FStart || !FEnd)
        return true;
    // A one-cell block is a selection even though both ends are the same element.
    if (CellMode && SingleTable && FStart == FEnd)
        return false;
    return FStart == FEnd && StartPos == EndPos;
}

bool TDocSelection::Inverted() const
{
    if (Empty())
        return false;
    // Element order comes from Index; within one element the positions decide.
    return FEnd->Index < FStart->Index || (FStart == FEnd && EndPos < StartPos);
}

bool TDocSelection::InSelection(const TElement* E) const
{
    if (!E || Empty())
        return false;
    const TElement* rs = RealStartElement();
    const TElement* re = RealEndElement();
    // Outside a single-table block, the selection is the Index range between the real ends.
    if (!(CellMode && SingleTable)) {
        if (E->Index < rs->Index)
            return false;
        // After the end only descendants of the end cell count, and only in cell mode.
        if (E->Index > re->Index)
            return CellMode && Holds(re, E);
        // A replaced element with start position 1 has the caret after it, so it is not covered.
        if (E == rs && E->IsReplacedElement() && RealStartPos() == 1)
            return false;
        // An end text whose end position lies before its first character contributes nothing.
        if (E == re && AsText(E) && RealEndPos() < FirstChar(*E))
            return false;
        return true;
    }
    const TTableCell* s = AsCell(rs);
    const TTableCell* t = AsCell(re);
    if (!s || !t)
        return false;
    const TTableElement* tb = s->Table();
    const int32_t r0 = CellRow(s), r1 = CellRow(t);
    // Column elements of the table are covered by their TagIndex lying in the block's columns.
    if (E->Tag() == u"col" && E->ElementParent() == tb)
        return s->Col <= E->TagIndex() && E->TagIndex() <= t->Col;
    // Outside the cells' range only the table itself can be covered, and only when the block spans
    // it all. Example: in a 3 by 4 table, the start cell at row 0, col 0 and an end cell at row 2,
    // col 3 with spans 1 give 2+1 == 3 and 3+1 == 4.
    if (E->Index < s->Index || (E->Index > t->Index && !Holds(t, E))) {
        return E == tb && s->Col == 0 && r0 == 0 && r1 + t->RowSpan == tb->RowCount()
            && tb->ColCount() == t->Col + t->ColSpan;
    }
    if (const auto* row = dynamic_cast<const TTableRow*>(E); row && row->Table == tb)
        return r0 <= row->Row && row->Row <= r1;
    // The nearest cell of this table, from E upwards, decides; the column bound includes the end
    // cell's ColSpan.
    for (const TElement* e = E; e; e = e->ElementParent())
        if (const TTableCell* c = AsCell(e); c && c->Table() == tb) {
            const int32_t r = CellRow(c);
            return r0 <= r && r <= r1 && s->Col <= c->Col && c->Col <= t->Col + t->ColSpan - 1;
        }
    return false;
}

bool TDocSelection::PartiallyInSelection(const TElement* E) const
{
    if (!E || Empty())
        return false;
    if (InSelection(E))
        return true;
    // Text has no descendants, so InSelection already gave the answer.
    if (E->IsText())
        return false;
    if (CellMode) {
        // A col element is judged by the table that holds it.
        const TElement* table = E->Tag() == u"col" ? E->ElementParent() : E;
        while (table && table->Tag() != u"table")
            table = table->ElementParent();
        // In cell mode a table, or its col elements, is partly selected whenever one end cell
        // belongs to it.
        if (table && (E->Tag() == u"table" || E->Tag() == u"col")) {
            const TTableCell* s = AsCell(FStart);
            const TTableCell* t = AsCell(FEnd);
            if ((s && s->Table() == table) || (t && t->Table() == table))
                return true;
        }
    }
    // E's subtree spans Index values from E to its last descendant; it is partly selected when the
    // start or the end falls inside that span.
    const double last = LastDescendant(E)->Index;
    const double rs = RealStartElement()->Index, re = RealEndElement()->Index;
    return (E->Index <= rs && rs <= last) || (E->Index < re && re <= last);
}

bool TDocSelection::FullSelected(const TElement* E) const
{
    if (!E || Empty())
        return false;
    const TElement* rs = RealStartElement();
    const TElement* re = RealEndElement();
    // A replaced element at the end is always counted whole.
    if (E == re && E->IsReplacedElement())
        return true;
    if (CellMode) {
        if (SingleTable)
            return InSelection(E);
        // With cells in several tables, a table whose top left cell starts the block is whole when
        // the end lies outside it or is its last cell.
        if (const TTableCell* s = AsCell(rs); s && s->Table() == E && CellRow(s) == 0 && s->Col == 0) {
            const TElement* lastCell = nullptr;
            // The last cell is the first cell met climbing from the table's last descendant.
            for (const TElement* e = LastDescendant(E); e && e != E; e = e->ElementParent())
                if (AsCell(e)) {
                    lastCell = e;
                    break;
                }
            if (!Holds(E, re) || re == lastCell)
                return true;
        }
        // Otherwise an element is whole when it lies between the ends or inside the end cell.
        return (rs->Index <= E->Index && E->Index <= re->Index) || (E->Index > re->Index && Holds(re, E));
    }
    if (E->IsText()) {
        // Text is whole when the start is at or before its first character and the end is past its
        // last.
        const bool afterStart = E->Index > rs->Index || (E == rs && RealStartPos() <= FirstChar(*E));
        const bool beforeEnd = E->Index < re->Index || (E == re && LastChar(*E) < RealEndPos());
        return afterStart && beforeEnd;
    }
    // A selection that begins at the very start of E's first text counts as
    // beginning at E itself.
    double start = rs->Index;
    // Applies only when the start is the first showing child of its parent and at or before its
    // first character.
    if (rs->IsText() && Holds(E, rs) && rs->ElementParent() && FirstNonEmptyChild(rs->ElementParent()) == rs
        && RealStartPos() <= FirstChar(*rs)) {
        // Climbs through single-child inline wrappers, and li, as long as each has only one child.
        const TElement* c = rs->ElementParent();
        while (c != E && c->ElementParent() && c->ElementParent()->Count() == 1
            && TagIn(c->ElementParent(), {u"b", u"i", u"u", u"s", u"span", u"li", u"a"}))
            c = c->ElementParent();
        // E counts as started when the climb reached one of these tags, or stopped at E's first
        // showing child; a cell or row qualifies only in cell mode.
        if ((c == E && TagIn(E, {u"b", u"i", u"u", u"s", u"a", u"span", u"li", u"p", u"blockquote", u"div"}))
            || (c->ElementParent() == E && FirstNonEmptyChild(E) == c
                && (CellMode || !TagIn(c, {u"td", u"tr"}))))
            start = E->Index;
    }
    const TElement* last = LastDescendant(E);
    return start <= E->Index
        && (last->Index < re->Index || (last == re && LastChar(*re) < RealEndPos()));
}

bool TDocSelection::GetSelectionRange(const TTextElement& T, int32_t& SelStart, int32_t& SelEnd) const
{
    if (!InSelection(&T))
        return false;
    // By default the whole display text is selected; only the end elements narrow it.
    SelStart = 1;
    SelEnd = int32_t(T.DisplayText().size());
    // End positions are exclusive: StartPos 3 and EndPos 6 select characters 3 to 5.
    if (!Inverted()) {
        if (&T == FStart)
            SelStart = StartPos;
        if (&T == FEnd)
            SelEnd = EndPos - 1;
    } else {
        if (&T == FStart)
            SelEnd = StartPos - 1;
        if (&T == FEnd)
            SelStart = EndPos;
    }
    // Ends that meet or cross leave no characters, so false is returned.
    return SelStart <= SelEnd;
}

TTableElement* TDocSelection::SelectedTable() const
{
    if (!CellMode || !SingleTable)
        return nullptr;
    const TTableCell* s = AsCell(FStart);
    return s ? s->Table() : nullptr;
}

int32_t TDocSelection::SelectedRows() const
{
    if (!SelectedTable())
        return 0;
    const TTableCell* s = AsCell(RealStartElement());
    const TTableCell* t = AsCell(RealEndElement());
    // Counts rows between the two cells' rows, ignoring the end cell's RowSpan: rows 1 and 3 give
    // 3.
    return s && t ? CellRow(t) - CellRow(s) + 1 : 0;
}

int32_t TDocSelection::SelectedCols() const
{
    if (!SelectedTable())
        return 0;
    // A one-cell block counts as one column, whatever its ColSpan.
    if (FStart == FEnd)
        return 1;
    const TTableCell* s = AsCell(RealStartElement());
    const TTableCell* t = AsCell(RealEndElement());
    // Start col 1 and an end cell at col 2 with ColSpan 2 give 2 + 2 - 1 = 3.
    return s && t ? t->Col + t->ColSpan - s->Col : 0;
}

// --- Commands ---

void TDocSelection::Clear()
{
    // A repaint is requested only when something was selected before.
    const bool had = !Empty();
    FStart = FEnd = nullptr;
    StartPos = EndPos = 0;
    CellMode = SingleTable = false;
    if (had)
        FDocument.NeedRepaint = true;
}

void TDocSelection::Forget(const TElement* E)
{
    // Unlike Clear, no repaint is requested.
    if (E && (E == FStart || E == FEnd)) {
        FStart = FEnd = nullptr;
        StartPos = EndPos = 0;
        CellMode = SingleTable = false;
    }
}

void TDocSelection::Invert()
{
    // Both ends swap without running UpdateCellMode.
    std::swap(FStart, FEnd);
    std::swap(StartPos, EndPos);
}

void TDocSelection::SelectAll()
{
    TElement* body = FDocument.Body();
    if (!body)
        return;
    // The first element that shows: style and script elements and hidden
    // subtrees before it are left out.
    TElement* first = body->NextElement();
    // An invisible element is skipped together with its whole subtree by jumping past its last
    // descendant.
    while (first && !first->Visible())
        first = LastDescendant(first)->NextElement();
    TElement* last = LastDescendant(body);
    // Nothing is selected when nothing shows or the body has no descendants.
    if (!first || last == body)
        return;
    CellMode = SingleTable = false;
    FStart = first;
    // Text starts at its first character; other elements at 0.
    StartPos = AsText(first) ? FirstChar(*first) : 0;
    FEnd = last;
    // The end is one past the last character; a non-text end takes 1.
    EndPos = AsText(last) ? LastChar(*last) + 1 : 1;
    FDocument.NeedRepaint = true;
}

bool TDocSelection::AllSelected() const
{
    TElement* body = FDocument.Body();
    if (Empty() || !body)
        return false;
    TElement* first = body->NextElement();
    while (first && !first->Visible())
        first = LastDescendant(first)->NextElement();
    // Uses the same first visible element as SelectAll and the body's last descendant as the end.
    return RealStartElement() == first && RealStartPos() <= 1
        && RealEndElement() == LastDescendant(body) && RealEndPos() >= LastChar(*FEnd);
}

void TDocSelection::ShrinktoText()
{
    if (Empty() || CellMode)
        return;
    // The moves below assume that FStart comes first.
    if (Inverted())
        Invert();
    TElement* body = FDocument.Body();
    // A selection of the bare body is widened to end after the body's last descendant.
    if (FStart == body && FEnd == body) {
        FEnd = LastDescendant(body);
        EndPos = LastChar(*FEnd) + 1;
    }
    // A start past the last character of its text moves to the next line element, at position 1.
    if (FStart != FEnd && AsText(FStart) && LastChar(*FStart) < StartPos)
        if (TElement* n = NextLineElement(FStart)) {
            FStart = n;
            StartPos = 1;
        }
    // Each end steps toward the other until it lands on a line element or the ends meet.
    while (FStart != FEnd && !IsLineElement(FStart) && FStart->NextElement()) {
        FStart = FStart->NextElement();
        StartPos = AsText(FStart) ? FirstChar(*FStart) : 0;
    }
    while (FEnd != FStart && !IsLineElement(FEnd) && FEnd->PreviousElement()) {
        FEnd = FEnd->PreviousElement();
        EndPos = LastChar(*FEnd) + 1;
    }
    // The ends moved directly, so cell mode is evaluated again.
    UpdateCellMode();
}

// --- Words and paragraphs ---

bool TDocSelection::SelectWordInBox(THtLineBlock* B, int32_t CharPos, bool Left, bool Right)
{
    // Only text boxes hold words.
    auto* t = AsText(B->E);
    if (!t)
        return false;
    const UString& text = t->DisplayText();
    // Maps a 1-based index within the box to the display text; with Start 10, i = 1 reads text[9].
    // Out-of-range reads act as a space.
    auto at = [&](int32_t i) -> char16_t { // i: 1-based in the box
        const size_t k = size_t(B->Start + i - 2);
        return k < text.size() ? text[k] : u' ';
    };
    // A word continues only into a text box of the same flow whose top is the same in document
    // coordinates.
    auto sameLine = [](const THtLineBlock* A, const THtLineBlock* N) {
        return N && !N->IsLineBreak() && N->IsText() && A->Flow == N->Flow
            && BoxDocumentRect(*A).Top == BoxDocumentRect(*N).Top;
    };
    if (CharPos <= B->Start + B->Count - 1 && B->Count > 0) {
        if (Left && Right) {
            const char16_t c = at(CharPos - B->Start + 1);
            // A caret on whitespace selects no word.
            if (c == u'\t' || c == u' ' || c == u'\u00A0')
                return false;
            if (CharPos > B->Start) {
                const char16_t p = at(CharPos - B->Start);
                // Whitespace just before the caret means the word starts here, so the left end is
                // not searched.
                if (p == u'\t' || p == u' ' || p == u'\u00A0')
                    Left = false;
            }
        }
        if (Left) {
            // The scan stops on a separator or at 0. StartPos is the character after it: Start 10
            // with a separator at i = 3 gives 13.
            int32_t i = CharPos - B->Start + 1;
            while (i >= 1 && !IsWordSeparator(at(i)))
                --i;
            // Reaching the box start continues the word in the previous box on the same line, from
            // its last character.
            if (i == 0 && sameLine(B, B->PreviousBlock) && AsText(B->PreviousBlock->E)) {
                THtLineBlock* p = B->PreviousBlock;
                SelectWordInBox(p, p->Start + p->Count - 1, true, false);
            } else {
                FStart = B->E;
                StartPos = B->Start + i;
            }
        }
        if (Right) {
            int32_t i = CharPos - B->Start + 1;
            // EndPos is exclusive and lands on the separator: Start 10 with a separator at i = 5
            // gives 14.
            while (i <= B->Count && !IsWordSeparator(at(i)))
                ++i;
            if (i > B->Count && sameLine(B, B->NextBlock) && AsText(B->NextBlock->E)) {
                SelectWordInBox(B->NextBlock, B->NextBlock->Start, false, true);
            } else {
                FEnd = B->E;
                EndPos = B->Start + i - 1;
            }
        }
        return true;
    }
    // A caret past this box's characters tries the next box of the same flow.
    if (Left && Right && B->NextBlock && !B->NextBlock->IsLineBreak() && B->NextBlock->Flow == B->Flow)
        return SelectWordInBox(B->NextBlock, B->NextBlock->Start, true, true);
    return false;
}

void TDocSelection::SelectWordAt(TTextElement& T, int32_t CharPos)
{
    // The caret is clamped into the element's characters; with no boxes both bounds are 0, so the
    // return below is taken.
    CharPos = std::min(std::max(CharPos, FirstChar(T)), LastChar(T));
    if (CharPos <= 0)
        return;
    THtLineBlock* b = CharBlock(T, CharPos);
    if (!b)
        return;
    // Hidden boxes hold no word: the visible one before them does.
    int32_t k = T.LineBlocks.IndexOf(b);
    while (k > 0 && T.LineBlocks[k]->Has(trfHidden))
        --k;
    b = T.LineBlocks[k];
    // Cell mode is cleared directly, since the ends below are set without UpdateCellMode.
    CellMode = SingleTable = false;
    SelectWordInBox(b, CharPos, true, true);
    FDocument.NeedRepaint = true;
}

void TDocSelection::SelectPara(TTextElement& T)
{
    TElement* para = T.ElementParent();
    // The paragraph is the nearest block ancestor among these tags.
    while (para && !TagIn(para, {u"td", u"th", u"p", u"li", u"h1", u"h2", u"h3", u"h4", u"h5", u"pre", u"dd", u"dt",
                           u"blockquote"}))
        para = para->ElementParent();
    if (!para)
        return;
    // The first line element after the paragraph's own start in document order.
    TElement* start = NextLineElement(para);
    if (!start)
        return;
    CellMode = SingleTable = false;
    FStart = start;
    StartPos = 1;
    // The end becomes the last line element still inside the paragraph. A paragraph with no line
    // element of its own keeps an existing end, or uses the start.
    if (Holds(para, start)) {
        for (TElement* e = start; e && Holds(para, e); e = NextLineElement(e))
            FEnd = e;
    } else if (!FEnd) {
        FEnd = start;
    }
    EndPos = AsText(FEnd) ? LastChar(*FEnd) + 1 : 1;
    FDocument.NeedRepaint = true;
}

// --- Absolute positions ---

namespace {

// The flat position of a caret.
int32_t AbsoluteCaret(const TElement& E, int32_t Pos)
{
    const TTextElement* t = AsText(&E);
    // Non-text elements add the position unchanged; text adds the visible offset, so hidden boxes
    // take no positions.
    return AbsoluteLinePosition(E) + (t ? VisibleCharIndex(*t, Pos) : Pos);
}

} // namespace

int32_t TDocSelection::AbsoluteStart() const
{
    // An empty selection reports 0.
    return Empty() ? 0 : AbsoluteCaret(*RealStartElement(), RealStartPos());
}

int32_t TDocSelection::AbsoluteEnd() const
{
    return Empty() ? 0 : AbsoluteCaret(*RealEndElement(), RealEndPos());
}

void TDocSelection::SetAbsoluteStart(int32_t Value)
{
    int32_t a = Value;
    // Walks every element from the document, subtracting each element's delta until the remainder
    // falls inside one. With visible lengths 5 and 4, a Value of 7 leaves 2 for the second text,
    // since 2 - 4 < 0. A Value past the end changes nothing.
    for (TElement* e = &FDocument; e; e = e->NextElement()) {
        const int32_t b = AbsolutePositionDelta(*e);
        // Outside cell mode a remainder equal to the delta puts the caret at that element's end.
        if (a - b < 0 || (!CellMode && a == b)) {
            if (const TTextElement* t = AsText(e))
                StartPos = std::max(CharIndexOfVisible(*t, a), FirstChar(*t));
            else
                StartPos = std::abs(a);
            SetStartElement(e);
            return;
        }
        a -= b;
    }
}

void TDocSelection::SetAbsoluteEnd(int32_t Value)
{
    int32_t a = Value;
    TElement* last = nullptr;
    for (TElement* e = &FDocument; e; e = e->NextElement()) {
        const int32_t b = AbsolutePositionDelta(*e);
        last = e;
        // Outside cell mode the end may land right at, or one past, the end of an element with
        // positions.
        if (a - b < 0 || (!CellMode && a - b <= 1 && b > 0)) {
            if (const TTextElement* t = AsText(e))
                EndPos = CharIndexOfVisible(*t, a);
            else
                EndPos = a < b ? b - a : a - b;
            SetEndElement(e);
            return;
        }
        a -= b;
    }
    // A Value past the document's end puts the end at the last element's last character.
    if (last) {
        EndPos = LastChar(*last);
        SetEndElement(last);
    }
}

// --- Replacing text ---

bool TDocSelection::SetText(UStringView NewText)
{
    if (CellMode || Empty())
        return false;
    // The steps below assume that FStart comes first.
    if (Inverted())
        Invert();
    // An end at position 0 of the element right after a text start is read as the end of that
    // text.
    if (EndPos == 0 && FEnd->PreviousElement() == FStart && AsText(FStart)) {
        FEnd = FStart;
        EndPos = LastChar(*FStart) + 1;
    }
    TTextElement* t = AsText(FStart);
    if (!t || FStart != FEnd)
        return false;
    UString s = t->Content();
    // The 1-based start is clamped to 1 through size+1 and made 0-based.
    const size_t at = size_t(std::clamp(StartPos, 1, int32_t(s.size()) + 1) - 1);
    // Content "hello" with StartPos 2 and EndPos 4 gives at 1 and n 2, so "el" is replaced; n
    // never exceeds the remaining characters or drops below 0.
    const size_t n = size_t(std::max(0, std::min(EndPos - StartPos, int32_t(s.size() - at))));
    s.replace(at, n, NewText);
    t->SetContent(std::move(s));
    // Layout must be recalculated for the new text.
    FDocument.NeedRecalc = true;
    FDocument.Repaint();
    return true;
}

} // namespace qb
