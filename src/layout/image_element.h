#pragma once

// TImageElement: the `img` element as layout sees it, a replaced element of
// an intrinsic size. Here the size comes from the width and height
// attributes; loading and decoding the picture and painting it belong to the
// image loading of the document, which sets the intrinsic size it finds.

#include "layout/element.h"

namespace qb {

class TImageElement : public TElement {
public:
    THtNodeClass NodeClass() const override { return Class(); }
    static THtNodeClass Class() { return &NewNodeOf<TImageElement>; }

    bool IsReplacedElement() const override { return true; }
    bool GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const override;
    // The size of the picture once it is known (0: from the attributes).
    void SetIntrinsicSize(float W, float H);

private:
    float FWidth = 0, FHeight = 0;
};

} // namespace qb
