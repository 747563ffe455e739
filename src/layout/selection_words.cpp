// The selection's words (the word at a caret, replacing words, the page's
// words in order), saving and restoring it as absolute positions, and the
// rectangles of the blended overlay.

#include <chrono>
#include <cmath>

#include "layout/document.h"
#include "layout/flow.h"
#include "layout/selection_chars.h"
#include "layout/table_element.h"
#include "layout/text_element.h"

namespace qb {

namespace {

// A visible box of text that starts a word or continues one: its first
// character is no separator (boxes break at separators).
bool IsWordBox(const THtLineBlock* B)
{
    const TTextElement* t = B ? AsText(B->E) : nullptr;
    if (!t || !B->Flow || B->Count <= 0 || B->Has(trfHidden) || B->IsLineBreak() || B->Start < 1)
        return false;
    const UString& text = t->DisplayText();
    return size_t(B->Start - 1) < text.size() && !IsWordSeparator(text[size_t(B->Start - 1)]);
}

// The word starting at box B: B and the word boxes right after it on its
// line (an inline element's edge between them ends the word).
THtWord WordFrom(THtLineBlock* B)
{
    THtWord w{B, B};
    for (THtLineBlock* n = B->NextBlock; IsWordBox(n) && n->Flow == B->Flow && BoxDocumentRect(*n).Top == BoxDocumentRect(*B).Top;
         n = n->NextBlock)
        w.EndBlock = n;
    return w;
}

// The first word box in document order from box index K of element E on.
THtLineBlock* FirstWordBoxFrom(TElement* E, int32_t K)
{
    for (; E; E = E->NextElement(), K = 0)
        if (AsText(E))
            for (int32_t i = K; i < E->LineBlocks.Count(); ++i)
                if (IsWordBox(E->LineBlocks[i]))
                    return E->LineBlocks[i];
    return nullptr;
}

// The absolute position a cell of a cell-mode selection is saved as: one
// that the walks of SetAbsoluteStart (Start) and SetAbsoluteEnd stop at the
// cell itself for. (The position of the cell's first text would bring the
// end back in the cell before it.)
int32_t SavedCellPosition(const TElement& Cell, bool Start)
{
    return AbsoluteLinePosition(Cell) + (Start ? 1 : 2);
}

} // namespace

// --- Words ---

UString TDocSelection::GetWordAt(TTextElement& T, int32_t CharPos)
{
    TElement* start = FStart;
    TElement* end = FEnd;
    const int32_t startPos = StartPos, endPos = EndPos;
    const bool cellMode = CellMode, singleTable = SingleTable, repaint = FDocument.NeedRepaint;
    FStart = FEnd = nullptr;
    SelectWordAt(T, CharPos);
    UString word = Empty() ? UString() : Text();
    FStart = start;
    FEnd = end;
    StartPos = startPos;
    EndPos = endPos;
    CellMode = cellMode;
    SingleTable = singleTable;
    FDocument.NeedRepaint = repaint;
    return word;
}

void TDocSelection::ReplaceWordAt(TTextElement& T, int32_t CharPos, UStringView NewWord)
{
    Clear();
    SelectWordAt(T, CharPos);
    SetText(NewWord);
    Clear();
}

void TDocSelection::SelectWord(const THtWord& W)
{
    if (!W.StartBlock || !W.EndBlock)
        return;
    CellMode = SingleTable = false;
    StartPos = W.StartBlock->Start;
    FStart = W.StartBlock->E;
    EndPos = W.EndBlock->Start + W.EndBlock->Count;
    SetEndElement(W.EndBlock->E);
    FDocument.NeedRepaint = true;
}

THtWord THtDocument::GetFirstWord()
{
    THtLineBlock* b = FirstWordBoxFrom(this, 0);
    return b ? WordFrom(b) : THtWord{};
}

THtWord THtDocument::GetNextWord(const THtWord& W)
{
    if (!W.EndBlock)
        return {};
    TElement* e = W.EndBlock->E;
    THtLineBlock* b = FirstWordBoxFrom(e, e->LineBlocks.IndexOf(W.EndBlock) + 1);
    return b ? WordFrom(b) : THtWord{};
}

bool THtDocument::ReplaceWord(THtWord& W, UStringView NewText)
{
    if (!W.StartBlock)
        return false;
    const int32_t place = AbsoluteLinePosition(*W.StartBlock->E) + W.StartBlock->Start;
    Selection().Clear();
    Selection().SelectWord(W);
    Selection().SetText(NewText);
    ApplyPendingChanges();
    // The words again, on the new boxes, with their places summed as the
    // walk goes.
    THtWord w = GetFirstWord();
    if (!w.StartBlock) {
        W = THtWord{};
        return false;
    }
    int32_t sum = 0;
    TElement* counted = this; // the elements before this one are summed
    for (; w.StartBlock; w = GetNextWord(w)) {
        for (; counted != w.StartBlock->E; counted = counted->NextElement())
            sum += AbsolutePositionDelta(*counted);
        if (sum + w.StartBlock->Start >= place) {
            W = w;
            return true;
        }
    }
    return false;
}

// --- Saving and restoring ---

void TDocSelection::SaveSelection()
{
    FSavedCellMode = CellMode;
    if (Empty()) {
        FSavedStart = FSavedEnd = -1;
    } else if (CellMode) {
        FSavedStart = SavedCellPosition(*RealStartElement(), true);
        FSavedEnd = SavedCellPosition(*RealEndElement(), false);
    } else {
        FSavedStart = AbsoluteStart();
        FSavedEnd = AbsoluteEnd();
    }
}

void TDocSelection::RestoreSelection()
{
    if (FSavedStart < 0) {
        Clear();
        return;
    }
    CellMode = SingleTable = false;
    SetAbsoluteStart(FSavedStart);
    SetAbsoluteEnd(FSavedEnd);
    if (FSavedCellMode && FStart && FEnd) {
        if (TElement* c = CellOf(FStart))
            FStart = c;
        if (TElement* c = CellOf(FEnd))
            FEnd = c;
        CellMode = AsCell(FStart) && AsCell(FEnd);
        if (CellMode) {
            StartPos = 0;
            EndPos = 1;
            SingleTable = AsCell(FStart)->Table() == AsCell(FEnd)->Table();
        }
    }
    FDocument.NeedRepaint = true;
}

// --- The blended overlay's rectangles ---

void TDocSelection::AddRect(const TRectF& R)
{
    auto overlap = [](const TRectF& A, const TRectF& B) {
        return std::max(0.f, std::min(A.Bottom, B.Bottom) - std::max(A.Top, B.Top));
    };
    if (!FRects.empty()) {
        const TRectF& last = FRects.back();
        if (last.Right <= R.Left && overlap(R, last) > 0) {
            FRects.push_back(R);
            return;
        }
        if (R.Right <= last.Left && overlap(R, last) > 0) {
            FRects.insert(FRects.end() - 1, R);
            return;
        }
    }
    auto at = FRects.begin();
    for (auto i = FRects.begin(); i != FRects.end(); ++i)
        if (i->Top <= R.Top)
            at = i + 1;
    FRects.insert(at, R);
}

bool TDocSelection::AtPoint(TPointF P, bool& Left) const
{
    Left = false;
    if (Empty())
        return false;
    const float a = std::round(30 / std::sqrt(std::max(0.01f, FDocument.CanvasScale)));
    const float x = std::round(P.X), y = std::round(P.Y);
    const float lx = std::round(LeftPoint.X), ly = std::round(LeftPoint.Y);
    const float rx = std::round(RightPoint.X), ry = std::round(RightPoint.Y);
    if (x >= std::min(lx, rx) && x <= std::max(lx, rx) && ly == ry) {
        if (std::fabs(y - ly) > a)
            return false;
        Left = std::fabs(x - lx) < std::fabs(x - rx);
        return true;
    }
    if (std::fabs(x - rx) <= a && std::fabs(y - ry) <= a)
        return true;
    if (std::fabs(x - lx) <= a && std::fabs(y - ly) <= a) {
        Left = true;
        return true;
    }
    return false;
}

int64_t TDocSelection::SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace qb
