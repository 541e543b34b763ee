// 4 by 4 matrices as GL keeps them (floats, column-major) and the GL and GLU matrices the show multiplies in.
#pragma once

#include <array>

using Matrix4 = std::array<float, 16>;  // element (row r, column c) at [c * 4 + r]
using Vector4 = std::array<float, 4>;

Matrix4 IdentityMatrix();
// left * right: the matrix that applies right first, as glMultMatrix makes current * argument.
Matrix4 Multiply(const Matrix4& left, const Matrix4& right);
Vector4 Transform(const Matrix4& matrix, const Vector4& vector);

// glOrtho's parallel projection.
Matrix4 OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
// gluPerspective's projection: fovy in degrees, aspect width over height.
Matrix4 PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar);
// gluLookAt's view: the eye at the origin looking down -z with up along +y, translation included.
Matrix4 LookAtMatrix(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
                     double upY, double upZ);
// glRotate's rotation by angle degrees, counter-clockwise about the axis (x, y, z) as seen from its tip.
Matrix4 RotationMatrix(double angle, double x, double y, double z);
