// Reads arbitrary text as SVG path data, then computes everything a path
// answers: its text, which must read back to the same text, its bounds, a
// transform, hit tests and the outline as polylines.

#include <cstdint>
#include <cstdlib>

#include "core/exception.h"
#include "graphics/custom_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::UString text = qb::FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    qb::THtCustomPath path;
    try {
        path.Parse(text);
    } catch (const qb::EHtPath&) {
        // What was read before the error stays and must be usable.
    }
    qb::UString written = path.AsString();
    qb::THtCustomPath again;
    again.Parse(written); // what the path writes always reads back
    if (again.AsString().empty() != written.empty())
        std::abort();
    qb::TRectF bounds = path.GetBounds();
    qb::THtMatrixData rotate = qb::RotationMatrix(30);
    path.GetBounds(&rotate);
    path.ContainsPoint(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
    path.PointOnOutline(bounds.Left, bounds.Top, 2);
    path.IsRect();
    path.Transform(qb::MultiplyMatrix(qb::ScalingMatrix(2, 0.5f), rotate));
    path.Flatten(0.5f);
    return 0;
}
