// The GL 1.1 state the show sets, kept by the layer in its attribute groups, and the attribute stack that
// saves and restores them.
#pragma once

#include <array>
#include <vector>

#include <GL/gl.h>

using Colour = std::array<GLfloat, 4>;

// A colour as GL keeps the colours it clamps (clear and fog colours): each value within [0, 1].
Colour ClampedColour(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);

// Starts at GL 1.1's initial values, one record per attribute group. Lighting, colour material, texture
// generation, polygon modes, fog modes other than linear and texture environments other than modulate are kept
// (so the attribute stack restores them) but not drawn: the show never draws while any of them would show, and
// KeptButNotDrawn names those that would.
struct FixedState {
    struct Current {
        Colour colour{1, 1, 1, 1};
        std::array<GLfloat, 4> texCoord{0, 0, 0, 1};
    };
    struct ColourBuffer {
        bool blend = false;
        GLenum blendSource = GL_ONE;
        GLenum blendDestination = GL_ZERO;
        Colour clearColour{0, 0, 0, 0};
    };
    struct DepthBuffer {
        bool test = false;
    };
    struct Fog {
        bool enabled = false;
        Colour colour{0, 0, 0, 0};
        GLenum mode = GL_EXP;
        GLfloat density = 1.0f;
        GLfloat start = 0.0f;
        GLfloat end = 1.0f;
    };
    struct Lighting {
        bool enabled = false;
        bool light0 = false;
        bool colourMaterial = false;
        GLenum colourMaterialFace = GL_FRONT_AND_BACK;
        GLenum colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
        GLenum shadeModel = GL_SMOOTH;
    };
    struct Polygon {
        bool cullFace = false;
        GLenum cullFaceMode = GL_BACK;
        GLenum frontFace = GL_CCW;
        GLenum modeFront = GL_FILL;
        GLenum modeBack = GL_FILL;
    };
    struct Texture {
        bool texture2D = false;
        bool genS = false;
        bool genT = false;
        GLenum genModeS = GL_EYE_LINEAR;
        GLenum genModeT = GL_EYE_LINEAR;
        GLenum envMode = GL_MODULATE;
        GLuint bound = 0;
    };

    Current current;            // GL_CURRENT_BIT
    ColourBuffer colourBuffer;  // GL_COLOR_BUFFER_BIT
    DepthBuffer depthBuffer;    // GL_DEPTH_BUFFER_BIT
    Fog fog;                    // GL_FOG_BIT
    Lighting lighting;          // GL_LIGHTING_BIT
    Polygon polygon;            // GL_POLYGON_BIT
    Texture texture;            // GL_TEXTURE_BIT
    GLenum matrixMode = GL_MODELVIEW;       // GL_TRANSFORM_BIT
    std::array<GLint, 4> viewport{0, 0, 0, 0};  // GL_VIEWPORT_BIT: the context's until glViewport
};

// The flag glEnable and glDisable set for a capability; nullptr for one this layer does not keep.
bool* CapabilityFlag(FixedState& state, GLenum capability);
const bool* CapabilityFlag(const FixedState& state, GLenum capability);

// The calls whose state a draw made now would leave out, so that it would look other than GL 1.1 draws it:
// empty when the draw looks as GL 1.1's.
std::vector<const char*> KeptButNotDrawn(const FixedState& state);

// Copies from saved into state the attribute groups in mask.
void RestoreGroups(FixedState& state, const FixedState& saved, GLbitfield mask);

constexpr int AttributeStackDepth = 16;

class AttributeStack {
public:
    // GL_NO_ERROR, or GL_STACK_OVERFLOW / GL_STACK_UNDERFLOW with nothing changed.
    GLenum Push(const FixedState& state, GLbitfield mask);
    GLenum Pop(FixedState& state);
    int Depth() const { return static_cast<int>(entries.size()); }

private:
    struct Entry {
        GLbitfield mask;
        FixedState saved;
    };
    std::vector<Entry> entries;
};
