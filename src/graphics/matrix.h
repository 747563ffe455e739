#pragma once

// The 2D affine matrix of canvases and paths. Points are row vectors:
//     x' = x*m11 + y*m21 + dx,   y' = x*m12 + y*m22 + dy.
// "A then B" is the product whose effect is to apply A first. Angles are in
// degrees, clockwise on the screen (y grows downwards).

#include <cstdint>
#include <memory>

#include "core/geometry.h"
#include "core/object.h"
#include "core/object_list.h"
#include "core/ustring.h"

namespace qb {

// Equal within single precision: |a - b| <= max(1e-4, 1e-4 * the smaller magnitude).
bool ApproxEqual(float a, float b);
inline bool ApproxZero(float a)
{
    return ApproxEqual(a, 0);
}

// What a matrix does, kept beside it so that the common cases stay cheap.
enum THtMatrixFlag : uint8_t { mfIdentity, mfTranslation, mfScale, mfNegativeScale, mfRotation };

// A matrix as canvases keep their current, initial, root and saved transforms.
struct THtMatrixData {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    THtMatrixFlag Flags = mfIdentity;

    friend bool operator==(const THtMatrixData&, const THtMatrixData&) = default;
};

// Recomputes Flags from the six components.
void UpdateMatrixFlags(THtMatrixData& M);
THtMatrixData MakeMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
THtMatrixData TranslationMatrix(float dx, float dy);
THtMatrixData ScalingMatrix(float sx, float sy);
THtMatrixData RotationMatrix(float AngleDegrees);
// A then B.
THtMatrixData MultiplyMatrix(const THtMatrixData& A, const THtMatrixData& B);
TPointF TransformPoint(const THtMatrixData& M, TPointF P);
// The bounding box of the mapped rectangle.
TRectF TransformRect(const THtMatrixData& M, const TRectF& R);
// True when the matrix only moves (identity or translation).
inline bool IsTranslationOnly(const THtMatrixData& M)
{
    return M.Flags == mfIdentity || M.Flags == mfTranslation;
}

class THtCustomMatrix : public TObject {
public:
    THtCustomMatrix() = default;
    explicit THtCustomMatrix(const THtMatrixData& AMatrix)
        : Matrix(AMatrix)
    {
        UpdateMatrixFlags(Matrix);
    }
    THtCustomMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
        : Matrix(MakeMatrix(m11, m12, m21, m22, dx, dy))
    {
    }
    static std::unique_ptr<THtCustomMatrix> CreateScaled(float ScaleX, float ScaleY);
    static std::unique_ptr<THtCustomMatrix> CreateRotation(float AAngle);

    void Reset() { Matrix = THtMatrixData(); }
    // Moves after the matrix; an identity becomes a translation (other flags stay).
    void Translate(float dx, float dy);
    // Scales after the matrix: m11, m21, dx by ScaleX and m12, m22, dy by ScaleY.
    void Scale(float ScaleX, float ScaleY);
    // The matrix, then a rotation by Angle degrees.
    void Rotate(float Angle);
    float Determinant() const;
    // Replaces the matrix by its inverse; a matrix whose determinant is below
    // 1e-4 in magnitude becomes the identity. Always reports true.
    bool Inverse();
    bool IsIdentity() const { return Matrix.Flags == mfIdentity; }
    bool HasRotation() const { return Matrix.Flags == mfRotation; }
    std::unique_ptr<THtCustomMatrix> Clone() const { return std::make_unique<THtCustomMatrix>(Matrix); }
    TPointF TransformPoint(TPointF P) const { return qb::TransformPoint(Matrix, P); }
    TRectF TransformRect(const TRectF& R) const { return qb::TransformRect(Matrix, R); }
    // M then the matrix.
    void Multiply(const THtCustomMatrix& M) { MultiplyData(M.Matrix); }
    void MultiplyData(const THtMatrixData& Data) { Matrix = MultiplyMatrix(Data, Matrix); }
    void Assign(const THtCustomMatrix& M) { Matrix = M.Matrix; }
    void GetMatrixData(THtMatrixData& Data) const { Data = Matrix; }
    // As a CSS transform: "matrix(a,b,c,d,e,f)" for a rotation, else
    // " translate(x,y)" and " scale(x,y)" where they do something.
    UString AsString() const;
    // "matrix(a,b,c,d,0,0)" for a rotation, else only the " scale(x,y)" part.
    UString AsStringScaleRotate() const;

    THtMatrixData Matrix;
};

// Saved matrices: SaveState pushes the current matrix and continues with a
// copy; RestoreState drops the current one and takes back the last pushed.
class THtCustomMatrixStack : public THtObjectList {
public:
    THtCustomMatrixStack();

    THtCustomMatrix& CurrentMatrix() { return *FCurrent; }
    // M then the current matrix.
    void Multiply(const THtCustomMatrix& M) { FCurrent->Multiply(M); }
    void SaveState();
    // Does nothing when nothing was saved.
    void RestoreState();

private:
    std::unique_ptr<THtCustomMatrix> FCurrent;
};

} // namespace qb
