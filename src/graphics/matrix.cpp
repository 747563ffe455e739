/*
 * Affine 2-D matrices in row-vector form (x' = x·m11 + y·m21 + dx), each with a Flags class that
 * MultiplyMatrix, TransformRect and the string output use as shortcuts. Builders set Flags through
 * UpdateMatrixFlags; THtCustomMatrix edits its Matrix in place and keeps Flags current, inverts
 * it, and prints it in SVG transform syntax. THtCustomMatrixStack keeps a working matrix in
 * FCurrent and the saved ones in its own list, so SaveState and RestoreState must pair up.
 */
#include "graphics/matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/number_functions.h"

namespace qb {

bool ApproxEqual(float a, float b)
{
    // Absolute tolerance for small values, relative for large: 1000 and 1000.05 count as equal,
    // since the limit is 0.1.
    float smaller = std::min(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::max(1e-4f, 1e-4f * smaller);
}

void UpdateMatrixFlags(THtMatrixData& M)
{
    // Identity is tested first; a diagonal-only matrix with a negative entry is mfNegativeScale,
    // with both entries 1 mfTranslation, else mfScale; any off-diagonal term gives mfRotation.
    if (ApproxEqual(M.m11, 1) && ApproxZero(M.m12) && ApproxZero(M.m21) && ApproxEqual(M.m22, 1)
        && ApproxZero(M.dx) && ApproxZero(M.dy))
        M.Flags = mfIdentity;
    else if (ApproxZero(M.m12) && ApproxZero(M.m21)) {
        if (M.m11 >= 0 && M.m22 >= 0)
            M.Flags = ApproxEqual(M.m11, 1) && ApproxEqual(M.m22, 1) ? mfTranslation : mfScale;
        else
            M.Flags = mfNegativeScale;
    } else
        M.Flags = mfRotation;
}

THtMatrixData MakeMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
{
    // The identity flag is only a starting value that UpdateMatrixFlags replaces.
    THtMatrixData M{m11, m12, m21, m22, dx, dy, mfIdentity};
    UpdateMatrixFlags(M);
    return M;
}

THtMatrixData TranslationMatrix(float dx, float dy)
{
    return MakeMatrix(1, 0, 0, 1, dx, dy);
}

THtMatrixData ScalingMatrix(float sx, float sy)
{
    return MakeMatrix(sx, 0, 0, sy, 0, 0);
}

THtMatrixData RotationMatrix(float AngleDegrees)
{
    // Degrees to radians in double: 90 gives c close to 0, s = 1, so m12 = 1, m21 = -1 and the
    // flag is mfRotation.
    double a = double(AngleDegrees) * std::numbers::pi / 180;
    float c = float(std::cos(a)), s = float(std::sin(a));
    return MakeMatrix(c, s, -s, c, 0, 0);
}

THtMatrixData MultiplyMatrix(const THtMatrixData& A, const THtMatrixData& B)
{
    // An identity operand returns the other one unchanged, flags included.
    if (A.Flags == mfIdentity)
        return B;
    if (B.Flags == mfIdentity)
        return A;
    THtMatrixData R;
    // The product applies A first, then B: translation (10, 0) times scaling 2 gives dx = 20.
    R.m11 = A.m11 * B.m11 + A.m12 * B.m21;
    R.m12 = A.m11 * B.m12 + A.m12 * B.m22;
    R.m21 = A.m21 * B.m11 + A.m22 * B.m21;
    R.m22 = A.m21 * B.m12 + A.m22 * B.m22;
    R.dx = A.dx * B.m11 + A.dy * B.m21 + B.dx;
    R.dy = A.dx * B.m12 + A.dy * B.m22 + B.dy;
    UpdateMatrixFlags(R);
    return R;
}

TPointF TransformPoint(const THtMatrixData& M, TPointF P)
{
    return TPointF{P.X * M.m11 + P.Y * M.m21 + M.dx, P.X * M.m12 + P.Y * M.m22 + M.dy};
}

TRectF TransformRect(const THtMatrixData& M, const TRectF& R)
{
    // Only identity, translation and scale take the shortcuts; negative scales and rotations go
    // through the four corners, where edges may swap.
    switch (M.Flags) {
    case mfIdentity:
        return R;
    case mfTranslation:
        return TRectF{R.Left + M.dx, R.Top + M.dy, R.Right + M.dx, R.Bottom + M.dy};
    case mfScale:
        return TRectF{R.Left * M.m11 + M.dx, R.Top * M.m22 + M.dy, R.Right * M.m11 + M.dx, R.Bottom * M.m22 + M.dy};
    default:
        break;
    }
    TRectF out;
    bool first = true;
    // The bounding box of all four transformed corners; the first corner initialises it.
    for (TPointF corner : {TPointF{R.Left, R.Top}, TPointF{R.Right, R.Bottom}, TPointF{R.Right, R.Top},
             TPointF{R.Left, R.Bottom}}) {
        TPointF p = TransformPoint(M, corner);
        if (first) {
            out = TRectF{p.X, p.Y, p.X, p.Y};
            first = false;
            continue;
        }
        out.Left = std::min(out.Left, p.X);
        out.Top = std::min(out.Top, p.Y);
        out.Right = std::max(out.Right, p.X);
        out.Bottom = std::max(out.Bottom, p.Y);
    }
    return out;
}

std::unique_ptr<THtCustomMatrix> THtCustomMatrix::CreateScaled(float ScaleX, float ScaleY)
{
    return std::make_unique<THtCustomMatrix>(ScalingMatrix(ScaleX, ScaleY));
}

std::unique_ptr<THtCustomMatrix> THtCustomMatrix::CreateRotation(float AAngle)
{
    return std::make_unique<THtCustomMatrix>(RotationMatrix(AAngle));
}

void THtCustomMatrix::Translate(float dx, float dy)
{
    Matrix.dx += dx;
    Matrix.dy += dy;
    // Flags only move up from identity here; a translation that returns to zero keeps
    // mfTranslation.
    if (Matrix.Flags == mfIdentity && !(ApproxZero(dx) && ApproxZero(dy)))
        Matrix.Flags = mfTranslation;
}

void THtCustomMatrix::Scale(float ScaleX, float ScaleY)
{
    // Scaling applies after the current transform, so the offset scales too: dx 10 with ScaleX 2
    // becomes 20.
    Matrix.m11 *= ScaleX;
    Matrix.m21 *= ScaleX;
    Matrix.dx *= ScaleX;
    Matrix.m12 *= ScaleY;
    Matrix.m22 *= ScaleY;
    Matrix.dy *= ScaleY;
    UpdateMatrixFlags(Matrix);
}

void THtCustomMatrix::Rotate(float Angle)
{
    // The rotation applies after the current transform.
    Matrix = MultiplyMatrix(Matrix, RotationMatrix(Angle));
}

float THtCustomMatrix::Determinant() const
{
    return Matrix.m11 * Matrix.m22 - Matrix.m12 * Matrix.m21;
}

bool THtCustomMatrix::Inverse()
{
    double det = double(Matrix.m11) * Matrix.m22 - double(Matrix.m12) * Matrix.m21;
    // A near-singular or NaN determinant resets to identity, and the call still returns true.
    if (!(std::fabs(det) >= 1e-4)) {
        Reset();
        return true;
    }
    const THtMatrixData& m = Matrix;
    THtMatrixData r;
    // For scale 2 with dx 10, this gives m11 0.5 and dx (0 - 2·10) / 4 = -5, which maps 10 back to
    // 0.
    r.m11 = float(m.m22 / det);
    r.m12 = float(-m.m12 / det);
    r.m21 = float(-m.m21 / det);
    r.m22 = float(m.m11 / det);
    r.dx = float((double(m.m21) * m.dy - double(m.m22) * m.dx) / det);
    r.dy = float((double(m.m12) * m.dx - double(m.m11) * m.dy) / det);
    UpdateMatrixFlags(r);
    Matrix = r;
    return true;
}

namespace {

UString Num(float v)
{
    return FloatToStrDigits(4, v);
}

UString Pair(const char* name, float a, float b)
{
    // The name carries the leading blank and opening bracket: " translate(10,5)".
    return FromASCII(name) + Num(a) + u',' + Num(b) + u')';
}

} // namespace

UString THtCustomMatrix::AsString() const
{
    const THtMatrixData& m = Matrix;
    // Any off-diagonal term prints the full matrix; otherwise translate and scale parts are
    // joined, and identity gives an empty string.
    if (m.Flags == mfRotation)
        return u"matrix(" + Num(m.m11) + u',' + Num(m.m12) + u',' + Num(m.m21) + u',' + Num(m.m22) + u','
            + Num(m.dx) + u',' + Num(m.dy) + u')';
    UString s;
    if (!ApproxZero(m.dx) || !ApproxZero(m.dy))
        s += Pair(" translate(", m.dx, m.dy);
    if (!ApproxEqual(m.m11, 1) || !ApproxEqual(m.m22, 1))
        s += Pair(" scale(", m.m11, m.m22);
    return s;
}

UString THtCustomMatrix::AsStringScaleRotate() const
{
    const THtMatrixData& m = Matrix;
    // As AsString with the translation dropped: a rotation prints zero offsets and a pure
    // translation gives an empty string.
    if (m.Flags == mfRotation)
        return u"matrix(" + Num(m.m11) + u',' + Num(m.m12) + u',' + Num(m.m21) + u',' + Num(m.m22) + u",0,0)";
    if (!ApproxEqual(m.m11, 1) || !ApproxEqual(m.m22, 1))
        return Pair(" scale(", m.m11, m.m22);
    return UString();
}

THtCustomMatrixStack::THtCustomMatrixStack()
    : THtObjectList(true)
    , FCurrent(std::make_unique<THtCustomMatrix>())
{
}

void THtCustomMatrixStack::SaveState()
{
    // The current matrix goes onto the list and work continues on its clone.
    std::unique_ptr<THtCustomMatrix> copy = FCurrent->Clone();
    Add(FCurrent.release());
    FCurrent = std::move(copy);
}

void THtCustomMatrixStack::RestoreState()
{
    // With nothing saved, the call does nothing.
    if (Count() == 0)
        return;
    auto* saved = static_cast<THtCustomMatrix*>(Last());
    Delete(Count() - 1);
    FCurrent.reset(saved);
}

} // namespace qb
