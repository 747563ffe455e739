/*
 * Implements the element style's layout side: it starts transitions only when the document allows
 * them, and caches the text values layout needs, stamped with the document's resolve pass so that
 * they are recomputed once per pass.
 */
#include "layout/element_style.h"

#include <algorithm>

#include "css/running_animations.h"
#include "layout/document.h"
#include "layout/text_element.h"

namespace qb {

bool TElementStyle::ApplyTransitions(TRunningAnimations& Running)
{
    auto* e = static_cast<TElement*>(Element());
    THtDocument* doc = e ? e->Document : nullptr;
    if (!doc || !doc->EnableAnimations || doc->Paged || !HasLastProps())
        return false;
    // Nothing to start when none are declared and none are running.
    if (!HasTransitions() && Running.Empty())
        return false;
    return StartTransitions(Running);
}

void TElementStyle::Reset()
{
    TBaseElementStyle::Reset();
    // Pass 0 means none, so the next ResolvedText read resolves again.
    FText.Pass = 0;
}

const TResolvedText& TElementStyle::ResolvedText(THtDocument& Doc) const
{
    if (FText.Pass == Doc.ResolvePass())
        return FText;
    THtFont& font = ResolveStyleFont(Doc, *this);
    FText.Font = &font;
    FText.LetterSpacing = MeasureToPx(LetterSpacing());
    FText.WordSpacing = MeasureToPx(WordSpacing());
    FText.RTL = CalculatedDirection() == cdRTL;
    // A line height below the font's own is raised to it.
    TMeasure lh = LineHeight();
    // For example, 12px against a 16px font gives 16; auto, inherit and initial take the font's
    // own.
    FText.LineHeight = lh.IsAuto() || lh.Has(mfInherit) || lh.Has(mfInitial)
        ? font.LineHeight : std::max(MeasureToPx(lh), font.LineHeight);
    // Stamped last, after every field is filled.
    FText.Pass = Doc.ResolvePass();
    return FText;
}

} // namespace qb
