// The layer's parts that make no GL call: the matrix stacks' depths and overflow rules, the attribute groups,
// the quad split that keeps GL 1.1's provoking vertex, and texture rows losing their alpha.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/web/gl/fixed_state.h"
#include "platform/web/gl/matrix_stacks.h"
#include "platform/web/gl/texture_rows.h"
#include "platform/web/gl/quad_assembler.h"

namespace {

// Differs from the identity only in element 12, so each pushed level can be recognised by that one
// value.
Matrix4 Marked(float value) {
    Matrix4 matrix = IdentityMatrix();
    matrix[12] = value;
    return matrix;
}

// Each stack starts at depth 1, where Pop underflows. It is then filled to its depth, checked to
// refuse one more push, and emptied, checking each level's matrix as it comes back.
TEST(WebGlMatrixStacks, EachStackTakesItsDepthAndRefusesMoreOrLessLeavingItsTop) {
    const struct {
        GLenum mode;
        int depth;
    } stacks[] = {{GL_MODELVIEW, 32}, {GL_PROJECTION, 2}, {GL_TEXTURE, 2}};
    for (const auto& kind : stacks) {
        SCOPED_TRACE(kind.depth);
        MatrixStacks matrices;
        MatrixStack& stack = matrices.Of(kind.mode);
        EXPECT_EQ(stack.Pop(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
        EXPECT_EQ(stack.Depth(), 1);
        // Marking the top before each push leaves a copy carrying the level below it, so after the
        // loop the stack holds Marked(1) to Marked(depth - 1) with a copy of the last on top.
        for (int level = 1; level < kind.depth; ++level) {
            stack.Top() = Marked(static_cast<float>(level));
            ASSERT_EQ(stack.Push(), static_cast<GLenum>(GL_NO_ERROR));
        }
        // A different mark on the top before the failing push shows that the overflow leaves both
        // the top and the depth as they were.
        stack.Top() = Marked(99.0f);
        EXPECT_EQ(stack.Push(), static_cast<GLenum>(GL_STACK_OVERFLOW));
        EXPECT_EQ(stack.Depth(), kind.depth);
        EXPECT_EQ(stack.Top(), Marked(99.0f));
        // Each pop uncovers the level below in reverse order. For the projection stack (depth 2)
        // the sequence is [M1, M99], one pop giving M1, then an underflow that keeps M1.
        for (int level = kind.depth - 1; level >= 1; --level) {
            ASSERT_EQ(stack.Pop(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_EQ(stack.Top(), Marked(static_cast<float>(level)));
        }
        EXPECT_EQ(stack.Pop(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
        EXPECT_EQ(stack.Top(), Marked(1.0f));
    }
}

// Changing the top after Push must not reach the saved copy, so the value under it still reads
// Marked(1) after Pop.
TEST(WebGlMatrixStacks, ThePushedCopyIsIndependentOfTheTop) {
    MatrixStack stack(ModelviewStackDepth);
    stack.Top() = Marked(1.0f);
    stack.Push();
    EXPECT_EQ(stack.Top(), Marked(1.0f));
    stack.Top() = Marked(2.0f);
    stack.Pop();
    EXPECT_EQ(stack.Top(), Marked(1.0f));
}

// Everything the show changes, changed away from GL's initial values.
FixedState EverythingChanged() {
    // Default-constructed, so the test below treats it as GL's initial values.
    FixedState state;
    state.current.colour = {0.1f, 0.2f, 0.3f, 0.4f};
    state.current.texCoord = {0.5f, 0.6f, 0, 1};
    state.colourBuffer = {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {1, 1, 1, 1}};
    state.depthBuffer.test = true;
    state.fog = {true, {0.2f, 0.7f, 0.9f, 1}, GL_LINEAR, 0.5f, 20, 80};
    state.lighting = {true, true, true, GL_FRONT, GL_DIFFUSE, GL_FLAT};
    state.polygon = {true, GL_FRONT, GL_CW, GL_LINE, GL_POINT};
    state.texture = {true, true, true, GL_SPHERE_MAP, GL_SPHERE_MAP, GL_DECAL, 7};
    state.matrixMode = GL_PROJECTION;
    state.viewport = {1, 2, 3, 4};
    return state;
}

// The values of one state, listed in a fixed order, with the group each belongs to (for comparing).
struct Value {
    // Used only in failure messages, to say which value differs.
    const char* name;
    // Holds the glEnable-able values under GL_ENABLE_BIT as well as their own group, as GL 1.1
    // groups them.
    GLbitfield groups;  // a value comes back when the mask holds any of these
    // Reads one element of array values and widens everything to double, so every value compares
    // the same way.
    std::function<double(const FixedState&)> read;
};

std::vector<Value> Values() {
    // Shortened only to keep the list below readable.
    const GLbitfield enable = GL_ENABLE_BIT;
    return {
        {"colour", GL_CURRENT_BIT, [](const FixedState& s) { return s.current.colour[2]; }},
        {"texCoord", GL_CURRENT_BIT, [](const FixedState& s) { return s.current.texCoord[1]; }},
        {"blend", GL_COLOR_BUFFER_BIT | enable, [](const FixedState& s) { return s.colourBuffer.blend; }},
        {"blendSource", GL_COLOR_BUFFER_BIT, [](const FixedState& s) { return s.colourBuffer.blendSource; }},
        {"blendDestination", GL_COLOR_BUFFER_BIT, [](const FixedState& s) { return s.colourBuffer.blendDestination; }},
        {"clearColour", GL_COLOR_BUFFER_BIT, [](const FixedState& s) { return s.colourBuffer.clearColour[0]; }},
        {"depthTest", GL_DEPTH_BUFFER_BIT | enable, [](const FixedState& s) { return s.depthBuffer.test; }},
        {"fog", GL_FOG_BIT | enable, [](const FixedState& s) { return s.fog.enabled; }},
        {"fogColour", GL_FOG_BIT, [](const FixedState& s) { return s.fog.colour[1]; }},
        {"fogMode", GL_FOG_BIT, [](const FixedState& s) { return s.fog.mode; }},
        {"fogStart", GL_FOG_BIT, [](const FixedState& s) { return s.fog.start; }},
        {"fogEnd", GL_FOG_BIT, [](const FixedState& s) { return s.fog.end; }},
        {"lighting", GL_LIGHTING_BIT | enable, [](const FixedState& s) { return s.lighting.enabled; }},
        {"light0", GL_LIGHTING_BIT | enable, [](const FixedState& s) { return s.lighting.light0; }},
        {"colourMaterial", GL_LIGHTING_BIT | enable, [](const FixedState& s) { return s.lighting.colourMaterial; }},
        {"colourMaterialMode", GL_LIGHTING_BIT, [](const FixedState& s) { return s.lighting.colourMaterialMode; }},
        {"shadeModel", GL_LIGHTING_BIT, [](const FixedState& s) { return s.lighting.shadeModel; }},
        {"cullFace", GL_POLYGON_BIT | enable, [](const FixedState& s) { return s.polygon.cullFace; }},
        {"cullFaceMode", GL_POLYGON_BIT, [](const FixedState& s) { return s.polygon.cullFaceMode; }},
        {"frontFace", GL_POLYGON_BIT, [](const FixedState& s) { return s.polygon.frontFace; }},
        {"polygonMode", GL_POLYGON_BIT, [](const FixedState& s) { return s.polygon.modeBack; }},
        {"texture2D", GL_TEXTURE_BIT | enable, [](const FixedState& s) { return s.texture.texture2D; }},
        {"texGenS", GL_TEXTURE_BIT | enable, [](const FixedState& s) { return s.texture.genS; }},
        {"texGenT", GL_TEXTURE_BIT | enable, [](const FixedState& s) { return s.texture.genT; }},
        {"texGenMode", GL_TEXTURE_BIT, [](const FixedState& s) { return s.texture.genModeT; }},
        {"texEnvMode", GL_TEXTURE_BIT, [](const FixedState& s) { return s.texture.envMode; }},
        {"boundTexture", GL_TEXTURE_BIT, [](const FixedState& s) { return s.texture.bound; }},
        {"matrixMode", GL_TRANSFORM_BIT, [](const FixedState& s) { return s.matrixMode; }},
        {"viewport", GL_VIEWPORT_BIT, [](const FixedState& s) { return s.viewport[3]; }},
    };
}

// Each mask pushes the initial state, overwrites it all with changed values and pops. A value must
// return to its initial value exactly when one of its groups is in the mask. With GL_ENABLE_BIT
// alone, blend comes back false but blendSource stays GL_SRC_ALPHA.
TEST(WebGlAttributeStack, EachGroupRestoresItsOwnValuesAndNoOthers) {
    const GLbitfield masks[] = {GL_CURRENT_BIT,  GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_ENABLE_BIT,
                                GL_FOG_BIT,      GL_LIGHTING_BIT,     GL_POLYGON_BIT,      GL_TEXTURE_BIT,
                                GL_TRANSFORM_BIT, GL_VIEWPORT_BIT,    GL_FOG_BIT | GL_VIEWPORT_BIT, 0xFFFFF};
    const FixedState initial;
    const FixedState changed = EverythingChanged();
    for (GLbitfield mask : masks) {
        SCOPED_TRACE(mask);
        AttributeStack stack;
        FixedState state;
        ASSERT_EQ(stack.Push(state, mask), static_cast<GLenum>(GL_NO_ERROR));
        state = changed;
        ASSERT_EQ(stack.Pop(state), static_cast<GLenum>(GL_NO_ERROR));
        for (const Value& value : Values()) {
            const bool restored = (value.groups & mask) != 0;
            // Unrestored values must keep the changed ones, so a Pop that restored too much fails
            // as well as one that restored too little.
            EXPECT_EQ(value.read(state), value.read(restored ? initial : changed)) << value.name;
        }
    }
}

// Each level saves its own fog.end, and each pop first overwrites it with 100, so a pop that
// restored nothing would read 100 instead of the level.
TEST(WebGlAttributeStack, NestsSixteenDeepAndRefusesMoreOrLessLeavingTheStateAlone) {
    AttributeStack stack;
    FixedState state;
    for (int level = 0; level < AttributeStackDepth; ++level) {
        state.fog.end = static_cast<GLfloat>(level);
        ASSERT_EQ(stack.Push(state, GL_FOG_BIT), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The push one past the full depth must fail.
    EXPECT_EQ(stack.Push(state, GL_FOG_BIT), static_cast<GLenum>(GL_STACK_OVERFLOW));
    for (int level = AttributeStackDepth - 1; level >= 0; --level) {
        state.fog.end = 100.0f;
        ASSERT_EQ(stack.Pop(state), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(state.fog.end, static_cast<GLfloat>(level));
    }
    state.fog.end = 100.0f;
    // Popping an empty stack must fail and leave the state untouched, so fog.end keeps the 100
    // just written.
    EXPECT_EQ(stack.Pop(state), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    EXPECT_EQ(state.fog.end, 100.0f);
}

// A state is reported only where it would change the picture. Texture generation and the decal
// mode count only with texturing on. The fog mode counts only with fog on, and its initial GL_EXP
// is what the exponential case reports once fog is enabled. The back polygon mode is reported on
// its own.
TEST(WebGlKeptState, ADrawSaysWhichKeptStatesItLeavesOutAndOnlyWhereTheyWouldShow) {
    const struct {
        const char* what;
        void (*change)(FixedState&);
        std::vector<std::string> left;
    } cases[] = {
        {"initial", [](FixedState&) {}, {}},
        {"lighting", [](FixedState& s) { s.lighting.enabled = true; }, {"glEnable(GL_LIGHTING)"}},
        {"colour material alone", [](FixedState& s) { s.lighting.colourMaterial = s.lighting.light0 = true; }, {}},
        {"texture generation untextured", [](FixedState& s) { s.texture.genS = s.texture.genT = true; }, {}},
        {"texture generation",
         [](FixedState& s) { s.texture.texture2D = s.texture.genS = s.texture.genT = true; },
         {"glEnable(GL_TEXTURE_GEN_S)", "glEnable(GL_TEXTURE_GEN_T)"}},
        {"decal untextured", [](FixedState& s) { s.texture.envMode = GL_DECAL; }, {}},
        {"decal",
         [](FixedState& s) {
             s.texture.texture2D = true;
             s.texture.envMode = GL_DECAL;
         },
         {"glTexEnv(GL_TEXTURE_ENV_MODE) other than GL_MODULATE"}},
        {"exponential fog off", [](FixedState& s) { s.fog.mode = GL_EXP; }, {}},
        {"exponential fog", [](FixedState& s) { s.fog.enabled = true; }, {"glFog(GL_FOG_MODE) other than GL_LINEAR"}},
        {"linear fog",
         [](FixedState& s) {
             s.fog.enabled = true;
             s.fog.mode = GL_LINEAR;
         },
         {}},
        {"back faces as lines", [](FixedState& s) { s.polygon.modeBack = GL_LINE; }, {"glPolygonMode other than GL_FILL"}},
    };
    // Each case starts from the initial state plus its one change, so cases cannot leak into each
    // other.
    for (const auto& kept : cases) {
        FixedState state;
        kept.change(state);
        const std::vector<const char*> left = KeptButNotDrawn(state);
        // Copied into strings so the comparison is of text, not of pointers; the order of the
        // names matters too.
        EXPECT_EQ(std::vector<std::string>(left.begin(), left.end()), kept.left) << kept.what;
    }
}

// Stores the vertex's number in eye[0] so Numbers can read it back after the split.
BatchVertex Numbered(int number) {
    return BatchVertex{{static_cast<GLfloat>(number), 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1}};
}

std::vector<int> Numbers(const std::vector<BatchVertex>& vertices) {
    std::vector<int> numbers;
    for (const BatchVertex& vertex : vertices) numbers.push_back(static_cast<int>(vertex.eye[0]));
    return numbers;
}

// Ten vertices make two quads, 0-3 and 4-7. Each becomes (a, b, d) and (b, c, d), so both
// triangles end on the quad's last vertex, GL 1.1's provoking vertex for flat-shaded quads.
// Vertices 8 and 9 form no quad and are dropped at End.
TEST(WebGlQuadSplit, EachQuadEndsBothTrianglesOnItsLastVertexAndDropsAnIncompleteOne) {
    QuadAssembler quads;
    std::vector<BatchVertex> triangles;
    quads.Begin();
    for (int number = 0; number < 10; ++number) quads.Add(Numbered(number), triangles);
    quads.End();
    EXPECT_EQ(Numbers(triangles), (std::vector<int>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));

    // The two vertices left over are not the start of the next glBegin's first quad.
    quads.Begin();
    // Appended to the same vector, so the new triangles start at index 12 and the total is 12 + 6
    // = 18.
    for (int number = 10; number < 14; ++number) quads.Add(Numbered(number), triangles);
    quads.End();
    const std::vector<int> numbers = Numbers(triangles);
    ASSERT_EQ(numbers.size(), 18u);
    // Had 8 and 9 been kept, this batch would start with 8, 9, 11.
    EXPECT_EQ(std::vector<int>(numbers.begin() + 12, numbers.end()), (std::vector<int>{10, 11, 13, 11, 12, 13}));
}

TEST(WebGlTextureRows, AlphaIsDroppedAndEachRowKeepsTheAlignmentsPadding) {
    // Two pixels a row: 8 bytes of RGBA, 6 of RGB padded to 8 at an alignment of 4 (to 6 at 1 or 2).
    const std::uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    // The arguments are width, height and row alignment. Two RGB pixels make 6 bytes, rounded up
    // to 8 at an alignment of 4 with zero padding; at 1 the rows stay 6 bytes.
    EXPECT_EQ(WithoutAlpha(rgba, 2, 2, 4), (std::vector<std::uint8_t>{1, 2, 3, 5, 6, 7, 0, 0, 11, 12, 13, 15, 16, 17, 0, 0}));
    EXPECT_EQ(WithoutAlpha(rgba, 2, 2, 1), (std::vector<std::uint8_t>{1, 2, 3, 5, 6, 7, 11, 12, 13, 15, 16, 17}));
    // One pixel a row, padded to 8 bytes on the way in, 8 on the way out.
    const std::uint8_t padded[] = {1, 2, 3, 4, 0, 0, 0, 0, 11, 12, 13, 14};
    // The input is read with an 8-byte row stride but has no padding after its last row, while the
    // output pads every row, giving 16 bytes.
    EXPECT_EQ(WithoutAlpha(padded, 1, 2, 8), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0, 0, 0, 11, 12, 13, 0, 0, 0, 0, 0}));
}

}  // namespace
