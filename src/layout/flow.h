#pragma once

// TFlow: the inline formatting flow of an element's children. The children
// add their boxes in document order (AddBlock), which also sums up the
// minimum and maximum content widths; CalcLines breaks the chain into lines,
// lays out block lines and floats, and places each line's boxes.

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "css/css_enums.h"
#include "layout/line_block.h"

namespace qb {

class TElement;

struct TLineInfo {
    float Y = 0;
    float Height = 0;
    int32_t Width = 0;
    int32_t LeftOffset = 0, RightOffset = 0;
    int32_t TopMargin = 0, BottomMargin = 0;
    float Ascent = 0, Descent = 0;   // of the text boxes
    float Leading = 0, Trailing = 0; // including atomic boxes
    THAlign Align = thStart;
    THtLineBlock* FirstBox = nullptr;
    bool IsBlock = false;
    bool HasContent = false;
};

class TFlow {
public:
    explicit TFlow(TElement* AOwner);
    ~TFlow();
    TFlow(const TFlow&) = delete;
    TFlow& operator=(const TFlow&) = delete;

    // Empties the chain and the width accumulators.
    void Reset();
    // Appends a box to the chain; false when a collapsible blank was refused.
    bool AddBlock(THtLineBlock* ABlock);
    // Ends the content widths: trailing blanks leave them.
    void UpdateMinMax();
    // Breaks the chain into lines and places them; true when some box asked
    // for another layout pass.
    bool CalcLines();
    // The lines of a flex container (flex_layout.cpp).
    bool CalcFlexLines();
    // The content widths of a flex container from its items' widths.
    void UpdateFlexMinMax();
    // Clears the lines to one empty line (before a layout pass).
    void ResetLines();

    int32_t LineCount() const { return FLineCount; }
    // Raises "flow line index out of range" outside the lines.
    TLineInfo& GetLine(int32_t Index);
    const TLineInfo& GetLine(int32_t Index) const;
    bool IsLineStart() const { return !FirstBlock; }
    void UpdateContentRect(const TRectF& R);

    TElement* Owner;
    float MaxContentWidth = 0, MinWidth = 0;
    // The minimum width of the content alone, before the owner's own width
    // joins MinWidth (a flex item's smallest size follows its content).
    float ContentMinWidth = 0;
    float TextIndent = 0;
    float ContentWidth = 0;
    float StartY = 0;
    float MaxY = 0; // bottom extent reached
    float CurX = 0, CurY = 0;
    int32_t Line = 0;
    THtLineBlock* FirstBlock = nullptr;
    THtLineBlock* LastBlock = nullptr;
    TRectF ContentRect;
    // The bottom of the last block line's border box that had a height:
    // margins run on from there through empty blocks.
    float LastBorderBottom = 0;

private:
    friend class TLineBreaker;
    void NextLine();
    // Places the boxes FirstBox..LastBox as the current line.
    bool CalcCurrentLine(THtLineBlock* FirstBox, THtLineBlock* LastBox, float LineSpace, bool IsLastLine);
    bool PlaceBlockLine(THtLineBlock* Box, float LineSpace);
    void TakeMetrics(TLineInfo& L, THtLineBlock* B);
    void PlaceVertically(const TLineInfo& L, THtLineBlock* B);
    void CollapseLastBottomMargin();
    float AvailableWidth(float Height) const;
    // The width of a tab box at X: up to its next tab stop.
    float TabWidth(THtLineBlock* Tab, THtLineBlock* LastBox, float X) const;
    void Justify(THtLineBlock* FirstBox, THtLineBlock* LastBox, float LineSpace, const TLineInfo& L);

    std::vector<TLineInfo> FLines;
    int32_t FLineCount = 1;
    float FCurMinRun = 0, FCurMaxLine = 0, FFloatMax = 0;
    float FLastFloatTop = 0;
};

} // namespace qb
