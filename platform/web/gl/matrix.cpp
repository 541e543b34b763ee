// The matrix arithmetic of GL's transformation calls: products in float as GL keeps them, builders in double.
#include "platform/web/gl/matrix.h"

#include <cmath>

namespace {

// Angles arrive in degrees, while std::cos, std::sin and std::tan take radians.
const double DegreesToRadians = 3.14159265358979323846 / 180.0;

// A matrix from its elements written row by row, as the formulas read.
Matrix4 FromRows(const std::array<double, 16>& rows) {
    // Formulas are written row by row but GL keeps columns, so element (row, column) of the list
    // moves to [column * 4 + row]: the translation x at rows[3] lands at [12]. Each value is
    // narrowed from double to float only here.
    Matrix4 matrix{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix[column * 4 + row] = static_cast<float>(rows[row * 4 + column]);
    return matrix;
}

void Normalize(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero-length vector is left as it is rather than divided by zero, so it stays zero.
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix4 IdentityMatrix() { return Matrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Element (row, column) of the product is the sum over k of left(row, k) * right(k, column), added
// up in float.
Matrix4 Multiply(const Matrix4& left, const Matrix4& right) {
    Matrix4 product{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += left[k * 4 + row] * right[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    return product;
}

// Each result row is that matrix row dotted with the vector, w included, so translation applies
// only when vector[3] is 1.
Vector4 Transform(const Matrix4& matrix, const Vector4& vector) {
    Vector4 result{};
    for (int row = 0; row < 4; ++row)
        result[row] = matrix[row] * vector[0] + matrix[4 + row] * vector[1] + matrix[8 + row] * vector[2] +
                      matrix[12 + row] * vector[3];
    return result;
}

Matrix4 OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
    // A zero width, height or depth would divide by zero; glOrtho rejects those before calling.
    const double width = right - left, height = top - bottom, depth = zFar - zNear;
    return FromRows({2.0 / width, 0, 0, -(right + left) / width,  //
                     0, 2.0 / height, 0, -(top + bottom) / height,  //
                     0, 0, -2.0 / depth, -(zFar + zNear) / depth,   //
                     0, 0, 0, 1});
}

Matrix4 PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar) {
    // f is the cotangent of half the vertical angle: fovy 90 gives f = 1.
    const double f = 1.0 / std::tan(fovy * DegreesToRadians / 2.0);
    // With zNear 1 and zFar 3, depth is -2, so an eye z of -1 gives clip z -1 over w 1, and z -3
    // gives 3 over 3, that is 1: near maps to -1 and far to +1.
    const double depth = zNear - zFar;
    return FromRows({f / aspect, 0, 0, 0,                                      //
                     0, f, 0, 0,                                               //
                     0, 0, (zFar + zNear) / depth, 2.0 * zFar * zNear / depth,  //
                     0, 0, -1, 0});
}

Matrix4 LookAtMatrix(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
                     double upY, double upZ) {
    double forward[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    double up[3] = {upX, upY, upZ};
    Normalize(forward);
    double side[3];
    // up is then recomputed as side x forward, so the three axes are at right angles even when the
    // given up leans toward forward; an up parallel to forward gives a zero side, left zero by
    // Normalize.
    Cross(forward, up, side);
    Normalize(side);
    Cross(side, forward, up);
    const double eye[3] = {eyeX, eyeY, eyeZ};
    // The negated projection of the eye on an axis, which moves the eye to the origin; the third
    // row uses -forward, hence -along(forward).
    auto along = [&eye](const double axis[3]) { return -(axis[0] * eye[0] + axis[1] * eye[1] + axis[2] * eye[2]); };
    return FromRows({side[0], side[1], side[2], along(side),                //
                     up[0], up[1], up[2], along(up),                        //
                     -forward[0], -forward[1], -forward[2], -along(forward),  //
                     0, 0, 0, 1});
}

Matrix4 RotationMatrix(double angle, double x, double y, double z) {
    double axis[3] = {x, y, z};
    // Tested on the raw values, before Normalize.
    if (x == 0.0 && y == 0.0 && z == 0.0) return IdentityMatrix();  // no axis: GL leaves the matrix as it is
    Normalize(axis);
    x = axis[0], y = axis[1], z = axis[2];
    // For 90 degrees about (0, 0, 1), c is 0, s is 1 and t is 1, so the first row is (0, -1, 0)
    // and the x axis goes to +y.
    const double c = std::cos(angle * DegreesToRadians), s = std::sin(angle * DegreesToRadians), t = 1.0 - c;
    return FromRows({x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0,  //
                     y * x * t + z * s, y * y * t + c, y * z * t - x * s, 0,  //
                     z * x * t - y * s, z * y * t + x * s, z * z * t + c, 0,  //
                     0, 0, 0, 1});
}
