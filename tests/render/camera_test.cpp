// ApplyCamera's matrices read back from GL against matrices worked out by hand: a perspective of the field of view
// at a fixed 4:3 aspect, near 0.2 and far 1000, and a look-at with +y up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "render/camera.h"
#include "tests/support/gl_context.h"

namespace {

// Column-major, as GL hands its matrices back.
using Matrix = std::vector<double>;

// f = 1 / tan(fieldOfView / 2); the first entry is f / (4/3). The depth terms are (1000 + 0.2) / (0.2 - 1000) and
// 2 * 1000 * 0.2 / (0.2 - 1000).
constexpr double DepthScale = -1.0004000800160033;
constexpr double DepthOffset = -0.40008001600320064;
Matrix Perspective(double fOverAspect, double f) {
    return {fOverAspect, 0, 0, 0, 0, f, 0, 0, 0, 0, DepthScale, -1, 0, 0, DepthOffset, 0};
}
const Matrix Perspective100 = Perspective(0.6293247233829601, 0.83909963117728);   // tan 50° = 1.19175...
const Matrix Perspective60 = Perspective(1.2990381056766582, 1.7320508075688774);  // tan 30° = 1/√3

// Looking down -z from (0, 0, z): the axes stay, the world moves by -z.
Matrix LookDownZFrom(double z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -z, 1}; }

// From (3, 4, -35) towards (4, 4, -36): forward (1, 0, -1)/√2, side (1, 0, 1)/√2, up (0, 1, 0); the translation
// is minus each axis dotted with the eye: -(3 - 35)/√2, -4, -(-3 - 35)/√2.
constexpr double R = 0.7071067811865476;
const Matrix LookAlongDiagonal = {R, 0, -R, 0, 0, 1, 0, 0, R, 0, R, 0, 32 * R, -4, 38 * R, 1};

struct CameraCase {
    const char* name;
    Vector3 eye;
    Vector3 target;
    bool relativeTarget;
    float fieldOfView;
    int viewportWidth;
    int viewportHeight;
    Matrix projection;
    Matrix modelView;
};

class ApplyCameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    TestGLContext context;
};

}  // namespace

TEST_P(ApplyCameraTest, GivesThePerspectiveAndLookAtWorkedOutByHand) {
    const CameraCase& c = GetParam();
    Camera.eye = c.eye;
    Camera.target = c.target;
    Camera.relativeTarget = c.relativeTarget;
    Camera.fieldOfView = c.fieldOfView;
    glViewport(0, 0, c.viewportWidth, c.viewportHeight);
    ApplyCamera();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // GL keeps its matrices in single precision.
    EXPECT_THAT(CurrentMatrix(GL_PROJECTION_MATRIX), ::testing::Pointwise(::testing::DoubleNear(1e-5), c.projection));
    EXPECT_THAT(CurrentMatrix(GL_MODELVIEW_MATRIX), ::testing::Pointwise(::testing::DoubleNear(1e-5), c.modelView));
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, ApplyCameraTest,
    ::testing::Values(
        CameraCase{"StartUpValuesAbsolute", Vector3(0, 0, 50), Vector3(0, 0, 0), false, 100.0f, 640, 480,
                   Perspective100, LookDownZFrom(50)},
        CameraCase{"RelativeTargetAddsTheEye", Vector3(0, 0, -35), Vector3(0, 0, -1), true, 100.0f, 640, 480,
                   Perspective100, LookDownZFrom(-35)},
        CameraCase{"AspectStaysFourToThreeOnAWideViewport", Vector3(0, 0, 50), Vector3(0, 0, 0), false, 100.0f, 1000,
                   200, Perspective100, LookDownZFrom(50)},
        CameraCase{"AspectStaysFourToThreeOnATallViewport", Vector3(3, 4, -35), Vector3(1, 0, -1), true, 60.0f, 200,
                   900, Perspective60, LookAlongDiagonal}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });
