// The real state last sent, each value empty until sent.
#include "platform/web/gl/real_state.h"

#include "platform/web/gl/real_gl.h"

namespace {

// Every value starts empty, so the first set of each one reaches the real context whatever that
// context held; after that, only a changed value is sent.
struct SentState {
    std::optional<GLuint> program, vertexArray, arrayBuffer, texture;
    std::optional<std::array<GLint, 4>> viewport;
    std::optional<bool> blend, depthTest, cullFace;
    std::optional<std::array<GLenum, 2>> blendFunction;
    std::optional<GLenum> cullFaceMode, frontFace;
    std::optional<Colour> clearColour;
};

SentState Sent;

// GL_BLEND and GL_DEPTH_TEST have their own slots; every other capability, GL_CULL_FACE here,
// shares the cullFace slot.
std::optional<bool>& CapabilitySent(GLenum capability) {
    if (capability == GL_BLEND) return Sent.blend;
    return capability == GL_DEPTH_TEST ? Sent.depthTest : Sent.cullFace;
}

}  // namespace

// Emptying every slot makes the next set of each value call the real GL again. glFlush and
// Gl11Start call this, so the first draw after them sends everything.
void ForgetRealState() { Sent = SentState{}; }

void UseRealProgram(GLuint program) {
    if (NeedsSending(Sent.program, program)) Real.UseProgram(program);
}

void BindRealVertexArray(GLuint vertexArray) {
    if (NeedsSending(Sent.vertexArray, vertexArray)) Real.BindVertexArray(vertexArray);
}

void BindRealArrayBuffer(GLuint buffer) {
    if (NeedsSending(Sent.arrayBuffer, buffer)) Real.BindBuffer(GL_ARRAY_BUFFER, buffer);
}

void BindRealTexture(GLuint texture) {
    if (NeedsSending(Sent.texture, texture)) Real.BindTexture(GL_TEXTURE_2D, texture);
}

void SetRealViewport(const std::array<GLint, 4>& viewport) {
    if (NeedsSending(Sent.viewport, viewport)) Real.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void SetRealCapability(GLenum capability, bool on) {
    // The ternary picks Enable or Disable by the wanted value.
    if (NeedsSending(CapabilitySent(capability), on)) on ? Real.Enable(capability) : Real.Disable(capability);
}

void SetRealBlendFunction(GLenum source, GLenum destination) {
    if (NeedsSending(Sent.blendFunction, std::array<GLenum, 2>{source, destination})) Real.BlendFunc(source, destination);
}

void SetRealCullFace(GLenum mode) {
    if (NeedsSending(Sent.cullFaceMode, mode)) Real.CullFace(mode);
}

void SetRealFrontFace(GLenum mode) {
    if (NeedsSending(Sent.frontFace, mode)) Real.FrontFace(mode);
}

void SetRealClearColour(const Colour& colour) {
    if (NeedsSending(Sent.clearColour, colour)) Real.ClearColor(colour[0], colour[1], colour[2], colour[3]);
}
