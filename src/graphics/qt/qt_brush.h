#pragma once

// The brush and pen of the Qt backend. Their Qt forms are built from the
// fields when drawing, so a brush or pen changed field by field (as the
// recorded drawings and the reusable pen do) always draws as it stands.

#include <QBrush>
#include <QPen>

#include "graphics/brush.h"

namespace qb {

class THtBrushQt : public THtBrush {
public:
    using THtBrush::THtBrush;
    QBrush Brush() const;
};

class THtPenQt : public THtPen {
public:
    using THtPen::THtPen;
    QPen Pen() const;
};

} // namespace qb
