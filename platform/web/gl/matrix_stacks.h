// GL's three matrix stacks (modelview, projection, texture) with their depths and overflow rules.
#pragma once

#include <vector>

#include <GL/gl.h>

#include "platform/web/gl/matrix.h"

constexpr int ModelviewStackDepth = 32;
constexpr int ProjectionStackDepth = 2;
constexpr int TextureStackDepth = 2;

class MatrixStack {
public:
    explicit MatrixStack(int depth);
    Matrix4& Top() { return entries.back(); }
    const Matrix4& Top() const { return entries.back(); }
    int Depth() const { return static_cast<int>(entries.size()); }
    // GL_NO_ERROR, or GL_STACK_OVERFLOW / GL_STACK_UNDERFLOW with the stack left as it was.
    GLenum Push();
    GLenum Pop();

private:
    int maxDepth;
    std::vector<Matrix4> entries;
};

struct MatrixStacks {
    MatrixStack modelview{ModelviewStackDepth};
    MatrixStack projection{ProjectionStackDepth};
    MatrixStack texture{TextureStackDepth};

    // The stack a matrix mode names; modelview for any other value.
    MatrixStack& Of(GLenum mode);
};
