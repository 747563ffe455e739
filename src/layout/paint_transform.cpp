#include "layout/paint_transform.h"

#include <cmath>
#include <numbers>

#include "css/element_style.h"
#include "layout/element.h"
#include "layout/image_element.h"

namespace qb {

namespace {

// A transform that shrinks areas below this factor flattens the box: it
// shows nothing and cannot be inverted.
constexpr float kFlat = 1e-4f;

// A number as written (scale factors, matrix components).
float Number(const TMeasure& M)
{
    if (!M.Given())
        return 0;
    return M.FMUnit == muPercent ? M.FValue / 100 : M.FValue;
}

// An angle in degrees: a number counts as degrees.
float Degrees(const TMeasure& M) { return M.Given() ? M.FValue : 0; }

float Length(const TMeasure& M, float Base) { return MeasureToPxAgainst(M, Base); }

float Tan(float Degrees) { return float(std::tan(double(Degrees) * std::numbers::pi / 180)); }

float At(const TTransformItem& Item, size_t I, float Base, bool IsLength)
{
    if (I >= Item.Values.size())
        return 0;
    return IsLength ? Length(Item.Values[I], Base) : Number(Item.Values[I]);
}

// The matrix of one transform function on a box W x H.
THtMatrixData FunctionMatrix(const TTransformItem& Item, float W, float H)
{
    const auto& v = Item.Values;
    auto number = [&](size_t i, float absent) { return i < v.size() ? Number(v[i]) : absent; };
    switch (Item.TransformType) {
    case ttTranslate:
    case ttTranslate3d:
        return TranslationMatrix(At(Item, 0, W, true), At(Item, 1, H, true));
    case ttTranslateX:
        return TranslationMatrix(At(Item, 0, W, true), 0);
    case ttTranslateY:
        return TranslationMatrix(0, At(Item, 0, H, true));
    case ttRotate: {
        float a = v.empty() ? 0 : Degrees(v[0]);
        if (v.size() < 3)
            return RotationMatrix(a);
        float cx = At(Item, 1, W, true), cy = At(Item, 2, H, true);
        return MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-cx, -cy), RotationMatrix(a)), TranslationMatrix(cx, cy));
    }
    case ttRotateX: {
        float a = v.empty() ? 0 : Degrees(v[0]);
        return ScalingMatrix(1, float(std::cos(double(a) * std::numbers::pi / 180)));
    }
    case ttSkew: {
        float ax = v.empty() ? 0 : Degrees(v[0]), ay = v.size() > 1 ? Degrees(v[1]) : 0;
        return MakeMatrix(1, Tan(ay), Tan(ax), 1, 0, 0);
    }
    case ttScale:
        return ScalingMatrix(number(0, 1), number(1, number(0, 1)));
    case ttScaleX:
        return ScalingMatrix(number(0, 1), 1);
    case ttScaleY:
        return ScalingMatrix(1, number(0, 1));
    case ttMatrix:
        if (v.size() < 6)
            return THtMatrixData{};
        return MakeMatrix(Number(v[0]), Number(v[1]), Number(v[2]), Number(v[3]), MeasureToPx(v[4]), MeasureToPx(v[5]));
    default:
        return THtMatrixData{};
    }
}

float Origin(const TMeasure& M, float Size)
{
    // The default origin and `center`.
    if (M.Has(mfCenter))
        return Size / 2;
    return M.Given() ? Length(M, Size) : Size / 2;
}

// A transform that scales or moves past these is taken as showing nothing:
// the box would span millions of pages, past what backends rasterise.
constexpr float kMaxFactor = 1e5f, kMaxOffset = 1e7f;

bool Finite(const THtMatrixData& M)
{
    return std::isfinite(M.m11) && std::isfinite(M.m12) && std::isfinite(M.m21) && std::isfinite(M.m22)
        && std::isfinite(M.dx) && std::isfinite(M.dy);
}

bool Bounded(const THtMatrixData& M)
{
    return std::fabs(M.m11) <= kMaxFactor && std::fabs(M.m12) <= kMaxFactor && std::fabs(M.m21) <= kMaxFactor
        && std::fabs(M.m22) <= kMaxFactor && std::fabs(M.dx) <= kMaxOffset && std::fabs(M.dy) <= kMaxOffset;
}

} // namespace

TTransformResult ElementTransform(const TElement& E, const TRectF& R, THtMatrixData& M)
{
    const TBaseElementStyle* s = E.Style();
    if (!s || E.IsText() || !s->HasTransform())
        return trNone;
    if (s->Display() == dsInline && !dynamic_cast<const TImageElement*>(&E))
        return trNone;
    TTransform t;
    s->GetTransform(t, true);
    if (t.Items.empty())
        return trNone;
    float w = R.Width(), h = R.Height();
    float ox = R.Left + Origin(t.OriginX, w), oy = R.Top + Origin(t.OriginY, h);
    THtMatrixData m = TranslationMatrix(-ox, -oy);
    for (auto it = t.Items.rbegin(); it != t.Items.rend(); ++it)
        m = MultiplyMatrix(m, FunctionMatrix(*it, w, h));
    m = MultiplyMatrix(m, TranslationMatrix(ox, oy));
    if (!Finite(m) || !Bounded(m))
        return trInvisible;
    // A box flattened to a line or a point shows nothing.
    if (!(std::fabs(THtCustomMatrix(m).Determinant()) >= kFlat))
        return trInvisible;
    if (m.Flags == mfIdentity)
        return trNone;
    M = m;
    return trMatrix;
}

bool InvertMatrix(const THtMatrixData& M, THtMatrixData& Inverse)
{
    THtCustomMatrix m(M);
    if (!Finite(M) || !(std::fabs(m.Determinant()) >= kFlat))
        return false;
    m.Inverse();
    Inverse = m.Matrix;
    return Finite(Inverse);
}

} // namespace qb
