// Three floats with the few operations normal generation and the camera use.
#pragma once

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vector3& operator+=(const Vector3& other);
    float Length() const;
    void Normalize();
    void Cross(const Vector3& a, const Vector3& b);
};
