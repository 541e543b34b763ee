// Capabilities by name, clamped colours, the states kept but not drawn, and the attribute groups of GL 1.1: a
// group restores all of its record, and GL_ENABLE_BIT every capability's flag whichever group holds it.
#include "platform/web/gl/fixed_state.h"

#include <GL/gl.h>

namespace {

// These are the capabilities GL_ENABLE_BIT restores. Each has a case in FlagOf, so the lookups in
// RestoreGroups always find a flag.
const GLenum Capabilities[] = {GL_BLEND,     GL_COLOR_MATERIAL, GL_CULL_FACE,      GL_DEPTH_TEST,     GL_FOG,
                               GL_LIGHT0,    GL_LIGHTING,       GL_TEXTURE_2D,     GL_TEXTURE_GEN_S,  GL_TEXTURE_GEN_T};

// One body for both constnesses: a pointer into state, nullptr for a capability not kept.
template <typename State>
auto FlagOf(State& state, GLenum capability) -> decltype(&state.colourBuffer.blend) {
    // The return type follows `state`: bool* for a mutable state, const bool* for a const one.
    switch (capability) {
        case GL_BLEND: return &state.colourBuffer.blend;
        case GL_COLOR_MATERIAL: return &state.lighting.colourMaterial;
        case GL_CULL_FACE: return &state.polygon.cullFace;
        case GL_DEPTH_TEST: return &state.depthBuffer.test;
        case GL_FOG: return &state.fog.enabled;
        case GL_LIGHT0: return &state.lighting.light0;
        case GL_LIGHTING: return &state.lighting.enabled;
        case GL_TEXTURE_2D: return &state.texture.texture2D;
        case GL_TEXTURE_GEN_S: return &state.texture.genS;
        case GL_TEXTURE_GEN_T: return &state.texture.genT;
        // An unlisted capability gets nullptr, so callers of CapabilityFlag must check before
        // writing through it.
        default: return nullptr;
    }
}

// For example, -0.2 becomes 0, 1.5 becomes 1 and 0.4 is unchanged.
GLfloat Clamped(GLfloat value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

}  // namespace

Colour ClampedColour(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    return Colour{Clamped(red), Clamped(green), Clamped(blue), Clamped(alpha)};
}

bool* CapabilityFlag(FixedState& state, GLenum capability) { return FlagOf(state, capability); }

const bool* CapabilityFlag(const FixedState& state, GLenum capability) { return FlagOf(state, capability); }

// Colour material and light 0 show only through lighting, texture generation and environments only on a texture.
std::vector<const char*> KeptButNotDrawn(const FixedState& state) {
    // Each entry describes a call whose state is set but not drawn; the list is empty when there
    // is none. Lighting is listed whenever it is on. Fog is listed only in a mode other than
    // linear, and polygon mode when either face is not filled.
    std::vector<const char*> calls;
    const bool textured = state.texture.texture2D;
    if (state.lighting.enabled) calls.push_back("glEnable(GL_LIGHTING)");
    if (textured && state.texture.genS) calls.push_back("glEnable(GL_TEXTURE_GEN_S)");
    if (textured && state.texture.genT) calls.push_back("glEnable(GL_TEXTURE_GEN_T)");
    if (textured && state.texture.envMode != GL_MODULATE)
        calls.push_back("glTexEnv(GL_TEXTURE_ENV_MODE) other than GL_MODULATE");
    if (state.fog.enabled && state.fog.mode != GL_LINEAR) calls.push_back("glFog(GL_FOG_MODE) other than GL_LINEAR");
    if (state.polygon.modeFront != GL_FILL || state.polygon.modeBack != GL_FILL)
        calls.push_back("glPolygonMode other than GL_FILL");
    return calls;
}

// Every part copies from `saved`, so a flag restored both by GL_ENABLE_BIT and by its own group
// gets the same value. With GL_ENABLE_BIT alone, only the flags come back, and the rest of each
// record keeps its current values.
void RestoreGroups(FixedState& state, const FixedState& saved, GLbitfield mask) {
    if (mask & GL_ENABLE_BIT)
        for (GLenum capability : Capabilities) *CapabilityFlag(state, capability) = *CapabilityFlag(saved, capability);
    if (mask & GL_CURRENT_BIT) state.current = saved.current;
    if (mask & GL_COLOR_BUFFER_BIT) state.colourBuffer = saved.colourBuffer;
    if (mask & GL_DEPTH_BUFFER_BIT) state.depthBuffer = saved.depthBuffer;
    if (mask & GL_FOG_BIT) state.fog = saved.fog;
    if (mask & GL_LIGHTING_BIT) state.lighting = saved.lighting;
    if (mask & GL_POLYGON_BIT) state.polygon = saved.polygon;
    if (mask & GL_TEXTURE_BIT) state.texture = saved.texture;
    // Only the matrix mode comes back, not the matrices.
    if (mask & GL_TRANSFORM_BIT) state.matrixMode = saved.matrixMode;
    if (mask & GL_VIEWPORT_BIT) state.viewport = saved.viewport;
}

// The whole state is saved with the mask, and the mask decides at Pop what comes back. On overflow
// nothing is pushed.
GLenum AttributeStack::Push(const FixedState& state, GLbitfield mask) {
    if (Depth() >= AttributeStackDepth) return GL_STACK_OVERFLOW;
    entries.push_back(Entry{mask, state});
    return GL_NO_ERROR;
}

// On an empty stack the state is left unchanged. The restore runs before pop_back because it reads
// the entry in place.
GLenum AttributeStack::Pop(FixedState& state) {
    if (entries.empty()) return GL_STACK_UNDERFLOW;
    RestoreGroups(state, entries.back().saved, entries.back().mask);
    entries.pop_back();
    return GL_NO_ERROR;
}
