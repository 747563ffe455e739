// Matrices: flags, composition order, inversion, mapping points and
// rectangles, their CSS text, and the matrix stack.

#include <gtest/gtest.h>

#include "graphics/matrix.h"

using namespace qb;

namespace {

// A tolerance of 1e-4 absorbs float rounding: a 90-degree rotation leaves cosine terms that are
// near, but not exactly, zero.
void ExpectPoint(TPointF p, float x, float y)
{
    EXPECT_NEAR(p.X, x, 1e-4);
    EXPECT_NEAR(p.Y, y, 1e-4);
}

TEST(MatrixFlags, FollowTheComponents)
{
    struct {
        THtMatrixData M;
        THtMatrixFlag Flag;
    } cases[] = {
        {MakeMatrix(1, 0, 0, 1, 0, 0), mfIdentity},
        {MakeMatrix(1.00001f, 0, 0, 1, 0.00001f, 0), mfIdentity},
        {MakeMatrix(1, 0, 0, 1, 5, 0), mfTranslation},
        {MakeMatrix(2, 0, 0, 1, 0, 0), mfScale},
        {MakeMatrix(-1, 0, 0, 1, 0, 0), mfNegativeScale},
        {MakeMatrix(0, 1, -1, 0, 0, 0), mfRotation},
    };
    // The second case shows that components within a small tolerance of 1 and 0 still count as
    // identity, and the negative scale gets its own flag apart from a plain scale.
    for (const auto& c : cases)
        EXPECT_EQ(c.M.Flags, c.Flag) << c.M.m11 << " " << c.M.m12;
    THtCustomMatrix m;
    m.Translate(0, 0);
    EXPECT_TRUE(m.IsIdentity());
    m.Translate(3, 0);
    EXPECT_EQ(m.Matrix.Flags, mfTranslation);
}

TEST(MatrixComposition, OrderOfOperations)
{
    // Translate, Scale and Rotate act after the matrix; Multiply acts before it.
    THtCustomMatrix m;
    m.Translate(10, 0);
    m.Rotate(90);
    // Trace: (1, 0) is moved to (11, 0), then turned 90 degrees to (0, 11); the later Scale(2, 3)
    // makes that (0, 33).
    ExpectPoint(m.TransformPoint({1, 0}), 0, 11);
    m.Scale(2, 3);
    ExpectPoint(m.TransformPoint({1, 0}), 0, 33);

    THtCustomMatrix n;
    n.Translate(10, 0);
    THtCustomMatrix rotate(RotationMatrix(90));
    n.Multiply(rotate); // rotate first, then move
    // (1, 0) is first turned to (0, 1), then moved by 10 to (10, 1).
    ExpectPoint(n.TransformPoint({1, 0}), 10, 1);
    EXPECT_TRUE(n.HasRotation());

    THtMatrixData a = TranslationMatrix(1, 2), b = ScalingMatrix(2, 2);
    // MultiplyMatrix(a, b) applies a first: the origin goes to (1, 2), then doubles to (2, 4);
    // with b first the origin stays put and is then moved to (1, 2).
    ExpectPoint(TransformPoint(MultiplyMatrix(a, b), {0, 0}), 2, 4);
    ExpectPoint(TransformPoint(MultiplyMatrix(b, a), {0, 0}), 1, 2);
}

TEST(MatrixInverse, UndoesAndSingularBecomesIdentity)
{
    THtCustomMatrix m(2, 1, -1, 3, 10, 20);
    THtCustomMatrix inverse(m.Matrix);
    EXPECT_TRUE(inverse.Inverse());
    for (TPointF p : {TPointF{0, 0}, TPointF{3, -7}, TPointF{100, 50}}) {
        TPointF back = inverse.TransformPoint(m.TransformPoint(p));
        ExpectPoint(back, p.X, p.Y);
    }
    // Determinant 2 * 3 - 1 * (-1) = 7.
    EXPECT_NEAR(m.Determinant(), 7, 1e-5);
    // Determinant 1 * 4.00001 - 2 * 2 = 0.00001 counts as singular; Inverse still returns true and
    // leaves the identity.
    THtCustomMatrix singular(1, 2, 2, 4.00001f, 5, 5);
    EXPECT_TRUE(singular.Inverse());
    EXPECT_TRUE(singular.IsIdentity());
}

TEST(MatrixRectangles, BoundingBoxOfTheMappedCorners)
{
    TRectF r{10, 20, 30, 60};
    EXPECT_EQ(TransformRect(THtMatrixData(), r), r);
    EXPECT_EQ(TransformRect(TranslationMatrix(1, 2), r), (TRectF{11, 22, 31, 62}));
    EXPECT_EQ(TransformRect(ScalingMatrix(2, 0.5f), r), (TRectF{20, 10, 60, 30}));
    // Rotating 90 degrees sends (x, y) to (-y, x): corner (10, 20) becomes (-20, 10) and (30, 60)
    // becomes (-60, 30), so the box spans -60..-20 across and 10..30 down.
    TRectF turned = TransformRect(RotationMatrix(90), r);
    EXPECT_NEAR(turned.Left, -60, 1e-4);
    EXPECT_NEAR(turned.Top, 10, 1e-4);
    EXPECT_NEAR(turned.Right, -20, 1e-4);
    EXPECT_NEAR(turned.Bottom, 30, 1e-4);
    // A mirrored box is reordered so Left stays below Right: 10..30 becomes -30..-10.
    TRectF flipped = TransformRect(ScalingMatrix(-1, 1), r);
    EXPECT_NEAR(flipped.Left, -30, 1e-4);
    EXPECT_NEAR(flipped.Right, -10, 1e-4);
}

TEST(MatrixText, AsCssTransforms)
{
    EXPECT_EQ(ToUTF8(THtCustomMatrix().AsString()), "");
    EXPECT_EQ(ToUTF8(THtCustomMatrix(2, 0, 0, 1.5f, 10, -2.25f).AsString()), " translate(10,-2.25) scale(2,1.5)");
    EXPECT_EQ(ToUTF8(THtCustomMatrix(0, 1, -1, 0, 3, 0).AsString()), "matrix(0,1,-1,0,3,0)");
    // The scale-rotate form drops dx and dy; numbers lose their leading zero and keep four
    // decimals, as .3333 shows.
    EXPECT_EQ(ToUTF8(THtCustomMatrix(0, 1, -1, 0, 3, 0).AsStringScaleRotate()), "matrix(0,1,-1,0,0,0)");
    EXPECT_EQ(ToUTF8(THtCustomMatrix(0.33333f, 0, 0, 1, 7, 0).AsStringScaleRotate()), " scale(.3333,1)");
}

TEST(MatrixStack, SaveAndRestore)
{
    THtCustomMatrixStack stack;
    stack.CurrentMatrix().Translate(5, 0);
    stack.SaveState();
    stack.CurrentMatrix().Scale(2, 2);
    // Scale acts after the saved translation: (1, 1) moves to (6, 1) and then doubles to (12, 2).
    ExpectPoint(stack.CurrentMatrix().TransformPoint({1, 1}), 12, 2);
    stack.RestoreState();
    ExpectPoint(stack.CurrentMatrix().TransformPoint({1, 1}), 6, 1);
    stack.RestoreState(); // nothing saved: unchanged
    ExpectPoint(stack.CurrentMatrix().TransformPoint({1, 1}), 6, 1);
}

} // namespace
