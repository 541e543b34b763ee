// Vector3's operations: sums, length, normalising (the zero vector stays zero) and the cross product.
#include <gtest/gtest.h>

#include "mesh/vector3.h"

TEST(Vector3, DefaultsToOriginAndAddsComponentwise) {
    Vector3 v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    // operator+= returns the left operand, so chained sums accumulate into v: (1, 2, 3) + (0.5,
    // -2, 1) = (1.5, 0, 4).
    const Vector3& result = (v += Vector3(1, 2, 3)) += Vector3(0.5f, -2, 1);
    EXPECT_EQ(&result, &v);
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 4.0f);
}

TEST(Vector3, NormalizeScalesToUnitLengthAndLeavesZeroAlone) {
    // This is a 3-4-5 triangle: the length is 5, so normalising gives 3/5 = 0.6 and 4/5 = 0.8.
    Vector3 v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_FLOAT_EQ(v.Length(), 1.0f);

    Vector3 zero;
    // A zero-length vector stays all zeros instead of turning into NaN.
    zero.Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST(Vector3, CrossFollowsTheRightHandRule) {
    Vector3 v(9, 9, 9);
    v.Cross(Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 1.0f);
    // (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4) = (-3, 6, -3).
    v.Cross(Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_EQ(v.x, -3.0f);
    EXPECT_EQ(v.y, 6.0f);
    EXPECT_EQ(v.z, -3.0f);
    // The result may alias an operand.
    Vector3 a(0, 1, 0);
    // (0, 1, 0) × (0, 0, 1) = (1, 0, 0) only if both operands are read before the result is
    // written.
    a.Cross(a, Vector3(0, 0, 1));
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_EQ(a.z, 0.0f);
}
