#pragma once

// TIFrameElement: the `iframe` element, a replaced element that shows the
// page its "src" names (loaded under the frame rules, frame_rules.h) in its
// content box. Without a width or height it is 300 x 150, as in browsers;
// until its document exists it shows a placeholder, a frame labelled
// "IFRAME " with the content box's width x height.

#include "layout/frame_rules.h"

namespace qb {

class THtFontCollection;

class TIFrameElement : public TChildDocumentElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TIFrameElement>; }

    bool IsReplacedElement() const override { return true; }
    // The width and height attributes, else 300 x 150.
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;

    static constexpr float kDefaultWidth = 300, kDefaultHeight = 150;
};

// The placeholder of a frame whose document is not there: its content box
// (canvas coordinates) outlined and labelled "IFRAME WxH" in 13 px Arial.
void PaintFramePlaceholder(THtCanvas& Canvas, THtFontCollection& Fonts, const TRectF& Content, float Opacity);

} // namespace qb
