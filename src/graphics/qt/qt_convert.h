#pragma once

// Conversions between the engine's drawing values and Qt's. Both use the
// row-vector matrix convention (x' = x*m11 + y*m21 + dx) and 0xAARRGGBB
// colours, so most of these are plain copies.

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QBrush>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "core/ustring.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtBrush;
class THtCustomPath;
class THtPen;

inline QString ToQString(UStringView s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

inline UString FromQString(const QString& s)
{
    return UString(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

inline QColor ToQColor(TAlphaColor c)
{
    return QColor::fromRgba(c);
}

inline QRectF ToQRectF(const TRectF& r)
{
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom));
}

inline QRect ToQRect(const TRect& r)
{
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

inline QTransform ToQTransform(const THtMatrixData& m)
{
    return QTransform(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
}

THtMatrixData FromQTransform(const QTransform& t);

// The outline of a recorded path; arcs keep their curves (Qt's arcs take
// parametric angles counter-clockwise, ours clockwise).
QPainterPath ToQPainterPath(const THtCustomPath& Path);

// A Qt pen with the pen's colour, width, style or dash pattern (Qt counts
// dashes in pen widths too), offset, join and cap. A width of 0 or less
// draws nothing.
QPen ToQPen(const THtPen& Pen);

// A solid colour, a linear gradient or a radial gradient with the brush's
// stops, in the coordinates of the shape it fills.
QBrush ToQBrush(const THtBrush& Brush);

} // namespace qb
