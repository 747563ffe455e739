/*
 * Both wrappers delegate to the shared converters, the same ones the canvas calls directly.
 */
#include "graphics/qt/qt_brush.h"

#include "graphics/qt/qt_convert.h"

namespace qb {

QBrush THtBrushQt::Brush() const
{
    return ToQBrush(*this);
}

QPen THtPenQt::Pen() const
{
    return ToQPen(*this);
}

} // namespace qb
