#pragma once

// TTextElement: a text node of the element tree (and a `br`, which is a
// forced line break with the text "\n"). It cuts its text into runs, measures
// them once per font and canvas scale, and turns the visible runs into boxes
// of its container's flow. It has no style of its own: it reads its parent's.

#include "graphics/font.h"
#include "layout/element.h"

namespace qb {

enum THtTextFlag : uint8_t {
    tfFontChanged,
    tfLeftIsBlock,
    tfRightIsBlock,
    tfTextPrepared,
    tfSpaceElement,
    tfSingleWord,
    tfNearBlock,
    tfInSelection,
};

class TTextElement : public TElement {
public:
    TTextElement();

    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<TTextElement>; }

    bool IsText() const override { return true; }
    void SetContent(UString Value) override;
    // The style read by the text: the parent's.
    const TBaseElementStyle* TextStyleSource() const;

    void CalcBoxes(TFlow& Flow) override;
    bool CalcLayout() override { return LineBlocks.Count() > 0; }
    float MinContentWidth() const override { return 0; }
    float MaxContentWidth() const override { return 0; }

    // Takes the font the style asks for; true when a new font was taken.
    bool ApplyFont();
    float LineHeight() const;
    float TextWidth(int32_t AFirstChar, int32_t ALength) const;
    // Cuts box LB after the largest character count whose width fits in
    // Offset (at least one character); the second part is returned.
    THtLineBlock* SplitBlock(THtLineBlock* LB, float Offset);
    THtLineBlock* SplitBlockAtChar(THtLineBlock* LB, int32_t CharPos);
    // The largest count of LB's characters that may end a line with a
    // hyphen (after a soft hyphen, or at a dictionary position under
    // `hyphens: auto`) and fits in Room with the hyphen; 0 when none
    // (hyphenation.cpp).
    int32_t HyphenationPoint(const THtLineBlock* LB, float Room, float HyphenWidth) const;

    const UString& DisplayText() const { return FDisplayText; }
    THtFont* Font() const { return FFont; }
    const THtTextRuns& Runs() const { return FRuns; }
    bool HasTextFlag(THtTextFlag f) const { return FTextFlags & (1u << f); }
    void SetTextFlag(THtTextFlag f, bool on)
    {
        FTextFlags = on ? FTextFlags | (1u << f) : FTextFlags & ~(1u << f);
    }
    float SpaceWidth() const { return FSpaceWidth; }
    THtTextStyle TextStyle;
    bool Empty = true;

private:
    void PrepareText();
    void MeasureRuns();
    // The width of a range of the display text; soft hyphens take no room.
    float MeasureRange(int32_t AFirstChar, int32_t ALength) const;

    UString FDisplayText;
    THtTextRuns FRuns;
    THtFont* FFont = nullptr; // from the document's font collection
    float FMeasuredScale = 0;
    float FSpaceWidth = 0;
    uint32_t FTextFlags = 0;
};

} // namespace qb

namespace qb {

// The font a style asks for, from the document's font collection: the first
// family of the list that the canvas kind has (else the first), at the
// style's pixel size. StyleFont reads it resolved once per layout pass (the
// style of a layout element is a TElementStyle); ResolveStyleFont works it
// out.
THtFont& StyleFont(THtDocument& Doc, const TBaseElementStyle& Style);
THtFont& ResolveStyleFont(THtDocument& Doc, const TBaseElementStyle& Style);

} // namespace qb
