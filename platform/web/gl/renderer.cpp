// The real GL side: one program per shader variant, one vertex array over one dynamic buffer, and the
// translation of the layer's state into real state at each draw, through the cache of what was last sent.
#include "platform/web/gl/renderer.h"

#include <cstddef>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "platform/web/gl/layer.h"
#include "platform/web/gl/real_gl.h"
#include "platform/web/gl/real_state.h"
#include "platform/web/gl/shader_sources.h"

namespace {

// The sampler "picture" is left on texture unit 0, where linking puts it: the only unit the layer uses.
struct Program {
    // Zero until LinkProgram creates the program; StopRenderer deletes only non-zero names.
    GLuint name = 0;
    // Each location stays -1 until LinkProgram looks it up, and stays -1 for a uniform the
    // variant's shaders leave out; GL ignores uniform calls at location -1.
    GLint projection = -1;
    GLint fogColour = -1;
    GLint fogEnd = -1;
    GLint fogScale = -1;
    struct {
        // Empty means the program's value is unknown, so the first draw with this program sends
        // it. ForgetRealState does not touch these; only StopRenderer's reset empties them.
        std::optional<Matrix4> projection;
        std::optional<Colour> fogColour;
        std::optional<GLfloat> fogEnd, fogScale;
    } sent;  // the uniforms' values, kept with the program as GL keeps them
};

// Indexed by VariantIndex, so every combination of the three switches has its own program.
struct Renderer {
    Program programs[ShaderVariantCount];
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

// The one renderer. StopRenderer puts it back to its defaults, so a later StartRenderer begins
// with no names and no sent uniforms.
Renderer Drawing;

GLuint CompileShader(GLenum kind, const std::string& source, const char* variant) {
    const GLuint shader = Real.CreateShader(kind);
    const GLchar* text = source.c_str();
    Real.ShaderSource(shader, 1, &text, nullptr);
    Real.CompileShader(shader);
    GLint compiled = GL_FALSE;
    Real.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // On failure the shader is logged, deleted and 0 returned, which LinkProgram treats as not
    // compiled.
    if (compiled == GL_TRUE) return shader;
    char log[1024] = "";
    Real.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL 1.1 layer: the %s shader %s does not compile: %s\n",
                 kind == GL_VERTEX_SHADER ? "vertex" : "fragment", variant, log);
    Real.DeleteShader(shader);
    return 0;
}

bool LinkProgram(int index, Program& program) {
    const ShaderSwitches switches = VariantSwitches(index);
    // Used only in messages: index 5 (1 | 4) reads "(texture on, fog off, flat)".
    const std::string variant = std::string("(texture ") + (switches.texture ? "on" : "off") + ", fog " +
                                (switches.fog ? "on" : "off") + ", " + (switches.flat ? "flat" : "smooth") + ")";
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, VertexShaderSource(switches), variant.c_str());
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentShaderSource(switches), variant.c_str());
    // Both shaders are compiled before the check, so a failure in each is logged; deleting name 0
    // is ignored by GL.
    if (vertex == 0 || fragment == 0) {
        Real.DeleteShader(vertex);
        Real.DeleteShader(fragment);
        return false;
    }
    program.name = Real.CreateProgram();
    Real.AttachShader(program.name, vertex);
    Real.AttachShader(program.name, fragment);
    Real.LinkProgram(program.name);
    // Attached shaders are only marked for deletion and go with the program.
    Real.DeleteShader(vertex);
    Real.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    Real.GetProgramiv(program.name, GL_LINK_STATUS, &linked);
    // program.name is already set, so StopRenderer deletes the unlinked program too.
    if (linked != GL_TRUE) {
        char log[1024] = "";
        Real.GetProgramInfoLog(program.name, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL 1.1 layer: the shaders %s do not link: %s\n", variant.c_str(), log);
        return false;
    }
    program.projection = Real.GetUniformLocation(program.name, "projection");
    program.fogColour = Real.GetUniformLocation(program.name, "fogColour");
    program.fogEnd = Real.GetUniformLocation(program.name, "fogEnd");
    program.fogScale = Real.GetUniformLocation(program.name, "fogScale");
    return true;
}

void SetAttribute(GLuint location, GLint size, std::size_t offset) {
    Real.EnableVertexAttribArray(location);
    // The stride is the whole BatchVertex and the offset is passed as a pointer into the bound
    // array buffer, so each attribute reads its field of every vertex.
    Real.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offset));
}

// GL divides by end - start; with both equal the result is left open: here the fog then starts fully at its end.
GLfloat FogScale(const FixedState::Fog& fog) {
    // Start 10 and end 50 give 1 / 40 = 0.025; the shader then keeps (50 - 30) * 0.025 = 0.5 of
    // the colour at distance 30.
    const GLfloat range = fog.end - fog.start;
    return range != 0.0f ? 1.0f / range : std::numeric_limits<GLfloat>::max();
}

// The program must be in use.
void SendUniforms(Program& program, const Matrix4& projection, const FixedState::Fog& fog) {
    if (NeedsSending(program.sent.projection, projection))
        Real.UniformMatrix4fv(program.projection, 1, GL_FALSE, projection.data());
    if (NeedsSending(program.sent.fogColour, fog.colour)) Real.Uniform4fv(program.fogColour, 1, fog.colour.data());
    if (NeedsSending(program.sent.fogEnd, fog.end)) Real.Uniform1f(program.fogEnd, fog.end);
    // Derived on every draw but compared after deriving, so an unchanged fog sends nothing.
    const GLfloat fogScale = FogScale(fog);
    if (NeedsSending(program.sent.fogScale, fogScale)) Real.Uniform1f(program.fogScale, fogScale);
}

}  // namespace

bool StartRenderer() {
    for (int index = 0; index < ShaderVariantCount; ++index)
        if (!LinkProgram(index, Drawing.programs[index])) {
            StopRenderer();
            return false;
        }
    // The vertex array is bound before the buffer and the attributes, so it records the buffer and
    // all three attribute layouts.
    Real.GenVertexArrays(1, &Drawing.vertexArray);
    Real.GenBuffers(1, &Drawing.vertexBuffer);
    BindRealVertexArray(Drawing.vertexArray);
    BindRealArrayBuffer(Drawing.vertexBuffer);
    SetAttribute(EyePositionAttribute, 4, offsetof(BatchVertex, eye));
    SetAttribute(ColourAttribute, 4, offsetof(BatchVertex, colour));
    SetAttribute(TexCoordAttribute, 3, offsetof(BatchVertex, texCoord));
    // The only error check here. It covers the vertex array, the buffer and the attribute calls.
    const GLenum error = Real.GetError();
    if (error != GL_NO_ERROR) {
        std::fprintf(stderr, "GL 1.1 layer: the vertex buffer could not be made (GL error 0x%04x)\n", error);
        // Deletes the programs already linked as well.
        StopRenderer();
        return false;
    }
    return true;
}

void StopRenderer() {
    for (Program& program : Drawing.programs)
        if (program.name != 0) Real.DeleteProgram(program.name);
    if (Drawing.vertexBuffer != 0) Real.DeleteBuffers(1, &Drawing.vertexBuffer);
    if (Drawing.vertexArray != 0) Real.DeleteVertexArrays(1, &Drawing.vertexArray);
    Drawing = Renderer{};
}

void DrawBatch() {
    // An empty batch returns before any real call, so state changes with nothing to draw send
    // nothing.
    if (Layer.batch.empty()) return;
    const FixedState& state = Layer.state;
    for (const char* call : KeptButNotDrawn(state))
        SayOnce(std::string("GL 1.1 layer: ") + call + " is kept but not drawn: the page's picture differs here");
    Program& program =
        Drawing.programs[VariantIndex(ShaderSwitches{state.texture.texture2D, state.fog.enabled, state.lighting.shadeModel == GL_FLAT})];
    UseRealProgram(program.name);
    SendUniforms(program, Layer.matrices.projection.Top(), state.fog);

    SetRealViewport(state.viewport);
    SetRealCapability(GL_BLEND, state.colourBuffer.blend);
    SetRealBlendFunction(state.colourBuffer.blendSource, state.colourBuffer.blendDestination);
    SetRealCapability(GL_DEPTH_TEST, state.depthBuffer.test);
    SetRealCapability(GL_CULL_FACE, state.polygon.cullFace);
    SetRealCullFace(state.polygon.cullFaceMode);
    SetRealFrontFace(state.polygon.frontFace);
    BindRealTexture(state.texture.bound);

    // Bound again through the cache because the frame's end forgets the binding.
    BindRealVertexArray(Drawing.vertexArray);
    BindRealArrayBuffer(Drawing.vertexBuffer);
    // The whole buffer is respecified on each draw at the batch's size in bytes.
    Real.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Layer.batch.size() * sizeof(BatchVertex)),
                    Layer.batch.data(), GL_STREAM_DRAW);
    // The batch is a plain triangle list: one count per vertex, three vertices to a triangle.
    Real.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Layer.batch.size()));
    Layer.batch.clear();
}

void ClearBuffers(GLbitfield mask) {
    // The clear colour goes through the cache, so repeated clears in one colour send it once.
    SetRealClearColour(Layer.state.colourBuffer.clearColour);
    Real.Clear(mask);
}
