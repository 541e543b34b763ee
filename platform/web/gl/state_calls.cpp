// The state calls: capabilities, blending, culling, shading, fog, and the kept-only lighting, texture
// generation, texture environment and polygon modes.
#include "platform/web/gl/layer.h"

namespace {

void SetCapabilityFlag(GLenum capability, bool on) {
    // Null for a capability the layer does not keep; that records GL_INVALID_ENUM and changes
    // nothing.
    bool* flag = CapabilityFlag(Layer.state, capability);
    if (!flag) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    ChangeState(*flag, on);
}

// The three faces accepted by glCullFace, glPolygonMode and glColorMaterial.
bool IsFace(GLenum face) { return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK; }

// Sets one fog value; colour takes four values, the rest one.
void SetFog(GLenum name, const GLfloat* values) {
    // values must point at four floats for GL_FOG_COLOR and at one otherwise. Each case returns
    // the void result of RecordError or ChangeState.
    FixedState::Fog& fog = Layer.state.fog;
    switch (name) {
        case GL_FOG_MODE: {
            // Modes arrive as floats (glFogi converts them). GL enum values below 2^24 survive
            // that float exactly.
            const GLenum mode = static_cast<GLenum>(values[0]);
            if (mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2) return RecordError(GL_INVALID_ENUM);
            return ChangeState(fog.mode, mode);
        }
        case GL_FOG_DENSITY:
            // A negative density records GL_INVALID_VALUE and leaves the density as it was.
            if (values[0] < 0.0f) return RecordError(GL_INVALID_VALUE);
            return ChangeState(fog.density, values[0]);
        case GL_FOG_START: return ChangeState(fog.start, values[0]);
        case GL_FOG_END: return ChangeState(fog.end, values[0]);
        // The colour is passed through ClampedColour before it is stored.
        case GL_FOG_COLOR: return ChangeState(fog.colour, ClampedColour(values[0], values[1], values[2], values[3]));
        default: return RecordError(GL_INVALID_ENUM);
    }
}

}  // namespace

void glEnable(GLenum capability) { SetCapabilityFlag(capability, true); }

void glDisable(GLenum capability) { SetCapabilityFlag(capability, false); }

void glBlendFunc(GLenum source, GLenum destination) {
    ChangeState(Layer.state.colourBuffer.blendSource, source);
    ChangeState(Layer.state.colourBuffer.blendDestination, destination);
}

void glCullFace(GLenum mode) {
    if (!IsFace(mode)) return RecordError(GL_INVALID_ENUM);
    ChangeState(Layer.state.polygon.cullFaceMode, mode);
}

void glFrontFace(GLenum mode) {
    if (mode != GL_CW && mode != GL_CCW) return RecordError(GL_INVALID_ENUM);
    ChangeState(Layer.state.polygon.frontFace, mode);
}

void glShadeModel(GLenum mode) {
    if (mode != GL_FLAT && mode != GL_SMOOTH) return RecordError(GL_INVALID_ENUM);
    ChangeState(Layer.state.lighting.shadeModel, mode);
}

void glPolygonMode(GLenum face, GLenum mode) {
    if (!IsFace(face) || (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL)) return RecordError(GL_INVALID_ENUM);
    // GL_FRONT_AND_BACK passes both tests and sets both modes; GL_FRONT sets only the front and
    // GL_BACK only the back.
    if (face != GL_BACK) ChangeState(Layer.state.polygon.modeFront, mode);
    if (face != GL_FRONT) ChangeState(Layer.state.polygon.modeBack, mode);
}

void glColorMaterial(GLenum face, GLenum mode) {
    const bool isMaterial = mode == GL_AMBIENT || mode == GL_DIFFUSE || mode == GL_SPECULAR || mode == GL_EMISSION ||
                            mode == GL_AMBIENT_AND_DIFFUSE;
    if (!IsFace(face) || !isMaterial) return RecordError(GL_INVALID_ENUM);
    ChangeState(Layer.state.lighting.colourMaterialFace, face);
    ChangeState(Layer.state.lighting.colourMaterialMode, mode);
}

void glFogf(GLenum name, GLfloat value) {
    // Refused here because SetFog would read four values behind the single one.
    if (name == GL_FOG_COLOR) return RecordError(GL_INVALID_ENUM);
    SetFog(name, &value);
}

void glFogi(GLenum name, GLint value) { glFogf(name, static_cast<GLfloat>(value)); }

void glFogfv(GLenum name, const GLfloat* values) { SetFog(name, values); }

void glTexGenf(GLenum coordinate, GLenum name, GLfloat value) {
    // Only S and T with GL_TEXTURE_GEN_MODE are accepted. The mode is kept, as the float cast back
    // to an enum.
    if ((coordinate != GL_S && coordinate != GL_T) || name != GL_TEXTURE_GEN_MODE) return RecordError(GL_INVALID_ENUM);
    ChangeState(coordinate == GL_S ? Layer.state.texture.genModeS : Layer.state.texture.genModeT, static_cast<GLenum>(value));
}

void glTexEnvf(GLenum target, GLenum name, GLfloat value) {
    // Only the environment mode of GL_TEXTURE_ENV is accepted.
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) return RecordError(GL_INVALID_ENUM);
    ChangeState(Layer.state.texture.envMode, static_cast<GLenum>(value));
}
