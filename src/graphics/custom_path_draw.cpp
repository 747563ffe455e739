// Stroking a recorded path piece by piece, for canvases without paths of their own.

#include "graphics/canvas.h"
#include "graphics/custom_path.h"

namespace qb {

void THtCustomPath::DrawPath(THtCanvas& Canvas, THtPen& Pen) const
{
    // The last point reached; empty when there is no current point, in which case the next line
    // step only sets it and draws nothing.
    std::optional<TPointF> previous;
    auto lineTo = [&](TPointF p) {
        // Zero-length steps are skipped, so a flattened curve's first point, which repeats the
        // current point, draws nothing.
        if (previous && !(p == *previous))
            Canvas.DrawLine(Pen, previous->X, previous->Y, p.X, p.Y);
        previous = p;
    };
    for (const THtPathRec& rec : FRecs) {
        std::span<const TPointF> pts = Points(rec);
        switch (rec.Kind) {
        case prMoveTo:
            previous = pts[0];
            break;
        case prLineTo:
            lineTo(pts[0]);
            break;
        case prArc:
            Canvas.DrawArc(Pen, pts[0].X, pts[0].Y, pts[1].X, pts[1].Y, pts[2].X, pts[2].Y);
            // pts[2] holds the start and sweep angles, so their sum is the arc's end angle, where
            // the next segment continues; e.g. start 90 and sweep 180 continue from the point at
            // 270 degrees.
            previous = ArcPoint(pts, pts[2].X + pts[2].Y);
            break;
        case prEllipse:
            Canvas.DrawEllipse(Pen, pts[0].X, pts[0].Y, pts[1].X, pts[1].Y);
            previous.reset();
            break;
        case prCurveTo:
        case prQCurveto: {
            // Curves as short lines.
            THtCustomPath piece;
            if (previous)
                piece.MoveTo(previous->X, previous->Y);
            piece.Append(rec.Kind, pts);
            for (const THtPolyline& line : piece.Flatten())
                for (TPointF p : line.Points)
                    lineTo(p);
            break;
        }
        case prStartFigure:
        case prCloseFigure:
            break;
        }
    }
}

} // namespace qb
