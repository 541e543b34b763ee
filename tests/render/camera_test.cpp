// ApplyCamera's matrices read back from GL against gluPerspective and gluLookAt with the same values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "render/camera.h"
#include "tests/support/gl_context.h"

namespace {

struct CameraCase {
    const char* name;
    Vector3 eye;
    Vector3 target;
    bool relativeTarget;
    float fieldOfView;
    double centre[3];  // where the look-at must aim
    int viewportWidth;
    int viewportHeight;
};

std::vector<double> ReferenceMatrix(unsigned int which, const CameraCase& c) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(c.fieldOfView, 4.0 / 3.0, 0.2, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre[0], c.centre[1], c.centre[2], 0.0, 1.0, 0.0);
    return CurrentMatrix(which);
}

class ApplyCameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    TestGLContext context;
};

}  // namespace

TEST_P(ApplyCameraTest, MatchesPerspectiveAndLookAt) {
    const CameraCase& c = GetParam();
    Camera.eye = c.eye;
    Camera.target = c.target;
    Camera.relativeTarget = c.relativeTarget;
    Camera.fieldOfView = c.fieldOfView;
    glViewport(0, 0, c.viewportWidth, c.viewportHeight);
    ApplyCamera();
    const std::vector<double> projection = CurrentMatrix(GL_PROJECTION_MATRIX);
    const std::vector<double> modelView = CurrentMatrix(GL_MODELVIEW_MATRIX);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_THAT(projection, ::testing::Pointwise(::testing::DoubleNear(1e-12), ReferenceMatrix(GL_PROJECTION_MATRIX, c)));
    EXPECT_THAT(modelView, ::testing::Pointwise(::testing::DoubleNear(1e-12), ReferenceMatrix(GL_MODELVIEW_MATRIX, c)));
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, ApplyCameraTest,
    ::testing::Values(
        CameraCase{"StartUpValuesAbsolute", Vector3(0, 0, 50), Vector3(0, 0, 0), false, 100.0f, {0, 0, 0}, 640, 480},
        CameraCase{"RelativeTargetAddsTheEye", Vector3(0, 0, -35), Vector3(0, 0, -1), true, 100.0f, {0, 0, -36},
                   640, 480},
        CameraCase{"AspectStaysFourToThreeOnAWideViewport", Vector3(0, 0, 50), Vector3(0, 0, 0), false, 100.0f,
                   {0, 0, 0}, 1000, 200},
        CameraCase{"AspectStaysFourToThreeOnATallViewport", Vector3(3, 4, -35), Vector3(1, 0, -1), true, 60.0f,
                   {4, 4, -36}, 200, 900}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });
