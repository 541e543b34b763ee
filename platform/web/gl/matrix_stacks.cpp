// The matrix stacks: each starts as one identity matrix; a push copies the top, a pop drops it.
#include "platform/web/gl/matrix_stacks.h"

MatrixStack::MatrixStack(int depth) : maxDepth(depth), entries(1, IdentityMatrix()) { entries.reserve(depth); }

GLenum MatrixStack::Push() {
    if (Depth() >= maxDepth) return GL_STACK_OVERFLOW;
    entries.push_back(entries.back());
    return GL_NO_ERROR;
}

GLenum MatrixStack::Pop() {
    if (Depth() <= 1) return GL_STACK_UNDERFLOW;
    entries.pop_back();
    return GL_NO_ERROR;
}

MatrixStack& MatrixStacks::Of(GLenum mode) {
    if (mode == GL_PROJECTION) return projection;
    if (mode == GL_TEXTURE) return texture;
    return modelview;
}
