#pragma once

// Walking a recorded path as its outline draws: where each subpath starts,
// and the lines, curves, arcs and ellipses that follow. Bounds, flattening
// and the backends' own path objects are all built by one walk.

#include <optional>

#include "graphics/custom_path.h"

namespace qb {

// Walks the records as the outline draws them, handing each piece to V:
// Start(p) begins a subpath, Line(p), Cubic(p[4]), Quad(p0, q, p1),
// Arc(rec points), Ellipse(rec points), Close().
template<typename Visitor>
void WalkOutline(const THtCustomPath& Path, Visitor& V)
{
    std::optional<TPointF> cur;
    auto reach = [&](TPointF p) {
        if (!cur)
            V.Start(p);
        else if (!(p == *cur))
            V.Line(p);
        cur = p;
    };
    for (const THtPathRec& rec : Path.Recs()) {
        std::span<const TPointF> pts = Path.Points(rec);
        switch (rec.Kind) {
        case prMoveTo:
            V.Start(pts[0]);
            cur = pts[0];
            break;
        case prLineTo:
            reach(pts[0]);
            break;
        case prCurveTo:
            reach(pts[0]);
            for (size_t k = 0; k + 3 < pts.size(); k += 3)
                V.Cubic(&pts[k]);
            cur = pts.back();
            break;
        case prQCurveto: {
            TPointF start = cur ? *cur : pts[0];
            reach(start);
            V.Quad(start, pts[0], pts[1]);
            cur = pts[1];
            break;
        }
        case prArc:
            reach(ArcPoint(pts, pts[2].X));
            V.Arc(pts);
            cur = ArcPoint(pts, pts[2].X + pts[2].Y);
            break;
        case prEllipse:
            V.Ellipse(pts);
            cur.reset();
            break;
        case prCloseFigure:
            V.Close();
            cur.reset();
            break;
        case prStartFigure:
            V.EndFigure();
            cur.reset();
            break;
        }
    }
}

} // namespace qb
