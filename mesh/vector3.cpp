// Vector3 operations.
#include "mesh/vector3.h"

#include <cmath>

Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

float Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

void Vector3::Normalize() {
    const float length = Length();
    // A zero-length vector is left unchanged rather than divided by zero.
    if (length == 0.0f) return;
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
}

void Vector3::Cross(const Vector3& a, const Vector3& b) {
    // The result is built in a temporary first, so a or b may be this same vector.
    const Vector3 result(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    *this = result;
}
