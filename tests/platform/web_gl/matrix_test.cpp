// The layer's matrices against the real GL's and GLU's on OSMesa: each call's matrix, with the show's arguments
// and others, multiplied onto a current matrix that is not the identity.
#include <cmath>
#include <functional>
#include <string>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "platform/web/gl/matrix.h"
#include "tests/support/gl_context.h"

namespace {

struct MatrixCase {
    std::string name;
    std::function<void()> real;  // the calls on the real GL's current matrix
    Matrix4 ours;                // what the layer multiplies onto the current matrix
};

std::vector<MatrixCase> Cases() {
    return {
        {"the screen frame", [] { glOrtho(0.0, 1.0, 1.0, 0.0, -1.0, 1.0); }, OrthoMatrix(0.0, 1.0, 1.0, 0.0, -1.0, 1.0)},
        {"an off-centre box", [] { glOrtho(-3.0, 5.0, -2.0, 7.0, 0.5, 40.0); },
         OrthoMatrix(-3.0, 5.0, -2.0, 7.0, 0.5, 40.0)},
        {"the camera's perspective", [] { gluPerspective(100.0, 4.0 / 3.0, 0.2, 1000.0); },
         PerspectiveMatrix(100.0, 4.0 / 3.0, 0.2, 1000.0)},
        {"a narrow perspective", [] { gluPerspective(30.0, 2.0, 1.0, 10.0); }, PerspectiveMatrix(30.0, 2.0, 1.0, 10.0)},
        {"the tunnel's look", [] { gluLookAt(0, 0, -1234.5, 0, 0, -1235.5, 0, 1, 0); },
         LookAtMatrix(0, 0, -1234.5, 0, 0, -1235.5, 0, 1, 0)},
        {"the start-up camera", [] { gluLookAt(0, 0, 50, 0, 0, 0, 0, 1, 0); }, LookAtMatrix(0, 0, 50, 0, 0, 0, 0, 1, 0)},
        {"a slanted look", [] { gluLookAt(3, -2, 7, -1, 4, 0.5, 0.3, 1, 0.2); },
         LookAtMatrix(3, -2, 7, -1, 4, 0.5, 0.3, 1, 0.2)},
        {"the tunnel's spin", [] { glRotatef(123.4f, 0.0f, 0.0f, 1.0f); }, RotationMatrix(123.4f, 0.0, 0.0, 1.0)},
        {"a turn about a long slanted axis", [] { glRotatef(-47.0f, 1.0f, 2.0f, -3.0f); },
         RotationMatrix(-47.0f, 1.0, 2.0, -3.0)},
    };
}

// A current matrix that is neither the identity nor symmetric, so the order of the product shows.
void LoadStartMatrix() {
    glLoadIdentity();
    glTranslatef(1.0f, -2.0f, 3.0f);
    glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    glScalef(2.0f, 1.0f, 0.5f);
}

Matrix4 ReadMatrix() {
    const std::vector<double> read = CurrentMatrix(GL_MODELVIEW_MATRIX);
    Matrix4 matrix{};
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(read[i]);
    return matrix;
}

void ExpectNear(const Matrix4& ours, const Matrix4& real) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ours[i], real[i], 2e-6 * std::max(1.0f, std::fabs(real[i]))) << "element " << i;
}

TEST(WebGlMatrices, EachCallMultipliesTheMatrixTheRealGlDoes) {
    TestGLContext context(8, 8);
    glMatrixMode(GL_MODELVIEW);
    LoadStartMatrix();
    const Matrix4 start = ReadMatrix();
    for (const MatrixCase& matrixCase : Cases()) {
        SCOPED_TRACE(matrixCase.name);
        LoadStartMatrix();
        matrixCase.real();
        ExpectNear(Multiply(start, matrixCase.ours), ReadMatrix());
    }
}

TEST(WebGlMatrices, TransformAppliesTheMatrixToAColumnVector) {
    const Matrix4 matrix = Multiply(PerspectiveMatrix(90.0, 1.0, 1.0, 3.0), RotationMatrix(90.0, 0, 0, 1));
    const Vector4 moved = Transform(matrix, Vector4{1.0f, 0.0f, -2.0f, 1.0f});
    // Turned to (0, 1, -2), then projected: x and y unchanged at 90 degrees, w = -z.
    EXPECT_NEAR(moved[0], 0.0f, 1e-6);
    EXPECT_NEAR(moved[1], 1.0f, 1e-6);
    EXPECT_NEAR(moved[2], 1.0f, 1e-6);  // (3 + 1) / (1 - 3) * -2 + 2 * 3 * 1 / (1 - 3)
    EXPECT_NEAR(moved[3], 2.0f, 1e-6);
}

}  // namespace
