// The matrix calls of GL and GLU on the current stack. The modelview and texture matrices apply as vertices
// are given; the projection applies at the draw, so what was gathered is drawn before it changes.
#include <GL/glu.h>

#include "platform/web/gl/layer.h"

namespace {

// The current stack, ready to change: false (with the error recorded) between glBegin and glEnd.
MatrixStack* ChangingStack() {
    if (!OutsideBeginEnd()) return nullptr;
    if (Layer.state.matrixMode == GL_PROJECTION) DrawBatch();
    return &Layer.matrices.Of(Layer.state.matrixMode);
}

void MultiplyCurrent(const Matrix4& matrix) {
    if (MatrixStack* stack = ChangingStack()) stack->Top() = Multiply(stack->Top(), matrix);
}

}  // namespace

void glMatrixMode(GLenum mode) {
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    if (OutsideBeginEnd()) Layer.state.matrixMode = mode;
}

void glLoadIdentity() {
    if (MatrixStack* stack = ChangingStack()) stack->Top() = IdentityMatrix();
}

void glPushMatrix() {
    if (MatrixStack* stack = ChangingStack()) RecordError(stack->Push());
}

void glPopMatrix() {
    if (MatrixStack* stack = ChangingStack()) RecordError(stack->Pop());
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { MultiplyCurrent(RotationMatrix(angle, x, y, z)); }

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        RecordError(GL_INVALID_VALUE);
        return;
    }
    MultiplyCurrent(OrthoMatrix(left, right, bottom, top, zNear, zFar));
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    MultiplyCurrent(PerspectiveMatrix(fovy, aspect, zNear, zFar));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY, GLdouble centreZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    MultiplyCurrent(LookAtMatrix(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ));
}
