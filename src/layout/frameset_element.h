#pragma once

// Frame sets: `frameset` splits its box into rows or columns by its "rows"
// or "cols" list (pixels, percentages of the frame set, and "*" shares of
// what is left, "2*" twice as much), one per `frame` or nested `frameset`
// child; each `frame` shows the page its "src" names under the frame rules
// (frame_rules.h). The split is laid out as a flex box: the frame set a row
// or column, each child an item of the length the list gives it (children
// past the list get none). A frame set that is not inside another fills
// the viewport.

#include <vector>

#include "layout/frame_rules.h"

namespace qb {

class TFrameElement : public TChildDocumentElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TFrameElement>; }
};

// One length of a "rows" or "cols" list.
struct TFrameLength {
    enum TKind : uint8_t { flPixels, flPercent, flShare };
    float Value = 1;
    TKind Kind = flShare;
};

// Reads a "rows" or "cols" list: "100", "30%", "*", "2*" separated by commas.
std::vector<TFrameLength> ParseFrameLengths(UStringView List);

class TFrameSetElement : public TFrameElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TFrameSetElement>; }

    void ParseAttribute(UStringView Param, UStringView Value) override;
    void AfterInternalParse() override;
    // A frame set lays its frames out; it shows no document of its own.
    void CalcBoxes(TFlow& Flow) override { TElement::CalcBoxes(Flow); }
    bool CalcLayout() override { return TElement::CalcLayout(); }

    // The lengths of the list, and whether they are rows (else columns).
    std::vector<TFrameLength> Rows;
    bool IsRows = true;

    // The place of a frame or frame set among the children that take a
    // length (-1 for others), its laid-out size along the split, and the
    // sum of the sizes before it.
    int32_t FrameIndex(const TElement& Frame) const;
    float FrameSize(const TElement& Frame) const;
    float FrameLeft(const TElement& Frame) const;

private:
    bool FHasList = false;
};

} // namespace qb
