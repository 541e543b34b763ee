// GLSL ES 3.00 sources of GL 1.1's fixed pipeline as the show uses it. Vertices arrive in eye space (the
// modelview matrix is applied as they are given), so batches run across modelview changes; the projection is
// a uniform. Fog uses |z| in eye space as its distance, as GL's implementations do, interpolated per fragment.
#include "platform/web/gl/shader_sources.h"

namespace {

std::string Header(const ShaderSwitches& switches) {
    std::string header = "#version 300 es\nprecision highp float;\n";
    header += switches.flat ? "#define SHADING flat\n" : "#define SHADING smooth\n";
    if (switches.texture) header += "#define TEXTURE\n";
    if (switches.fog) header += "#define FOG\n";
    header += "#define EYE_POSITION_LOCATION " + std::to_string(EyePositionAttribute) + "\n";
    header += "#define COLOUR_LOCATION " + std::to_string(ColourAttribute) + "\n";
    header += "#define TEX_COORD_LOCATION " + std::to_string(TexCoordAttribute) + "\n";
    return header;
}

const char* const VertexBody = R"(
layout(location = EYE_POSITION_LOCATION) in vec4 eyePosition;
layout(location = COLOUR_LOCATION) in vec4 colour;
layout(location = TEX_COORD_LOCATION) in vec3 texCoord;
uniform mat4 projection;
SHADING out vec4 vertexColour;
out vec3 vertexTexCoord;
out float fogDistance;
void main() {
    gl_Position = projection * eyePosition;
    vertexColour = clamp(colour, 0.0, 1.0);
    vertexTexCoord = texCoord;
    fogDistance = abs(eyePosition.z);
}
)";

const char* const FragmentBody = R"(
SHADING in vec4 vertexColour;
in vec3 vertexTexCoord;
in float fogDistance;
uniform sampler2D picture;
uniform vec4 fogColour;
uniform float fogEnd;
uniform float fogScale;
out vec4 fragmentColour;
void main() {
    vec4 colour = vertexColour;
#ifdef TEXTURE
    colour *= textureProj(picture, vertexTexCoord);
#endif
#ifdef FOG
    float kept = clamp((fogEnd - fogDistance) * fogScale, 0.0, 1.0);
    colour.rgb = mix(fogColour.rgb, colour.rgb, kept);
#endif
    fragmentColour = colour;
}
)";

}  // namespace

int VariantIndex(const ShaderSwitches& switches) {
    return (switches.texture ? 1 : 0) | (switches.fog ? 2 : 0) | (switches.flat ? 4 : 0);
}

ShaderSwitches VariantSwitches(int index) { return ShaderSwitches{(index & 1) != 0, (index & 2) != 0, (index & 4) != 0}; }

std::string VertexShaderSource(const ShaderSwitches& switches) { return Header(switches) + VertexBody; }

std::string FragmentShaderSource(const ShaderSwitches& switches) { return Header(switches) + FragmentBody; }
