// Feedback-mode capture: GL_3D_COLOR_TEXTURE records parsed into polygons.
#include "tests/support/gl_feedback.h"

#include <GL/gl.h>
#include <stdexcept>

std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw) {
    // Room for 2^20 floats; if a draw writes more, glRenderMode reports overflow with a negative
    // count.
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many floats were written.
    const GLint used = glRenderMode(GL_RENDER);
    if (used < 0) throw std::runtime_error("feedback buffer overflow");

    std::vector<FeedbackPolygon> polygons;
    // GL_3D_COLOR_TEXTURE writes 3 position, 4 colour and 4 texture floats per vertex, the same
    // order as FeedbackVertex.
    const int vertexFloats = 11;
    for (GLint at = 0; at < used;) {
        const GLenum token = static_cast<GLenum>(buffer[at++]);
        if (token == GL_POLYGON_TOKEN) {
            // A polygon token is followed by its vertex count, then by the vertices.
            const int count = static_cast<int>(buffer[at++]);
            FeedbackPolygon polygon(count);
            for (int v = 0; v < count; ++v) {
                const GLfloat* f = &buffer[at + v * vertexFloats];
                polygon[v] = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]};
            }
            at += count * vertexFloats;
            polygons.push_back(polygon);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            // A pass-through token carries one value, which is skipped.
            at += 1;
        } else {
            // Points, lines, bitmaps and any other token stop the capture.
            throw std::runtime_error("unexpected feedback token");
        }
    }
    return polygons;
}

std::vector<FeedbackPolygon> AsQuads(const std::vector<FeedbackPolygon>& polygons) {
    std::vector<FeedbackPolygon> quads;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i].size() == 4) {
            quads.push_back(polygons[i]);
        } else if (polygons[i].size() == 3 && i + 1 < polygons.size() && polygons[i + 1].size() == 3) {
            // (0, 1, 3) then (1, 2, 3), or (0, 1, 2) then (0, 2, 3): rebuild the four corners in order.
            const FeedbackPolygon& a = polygons[i];
            const FeedbackPolygon& b = polygons[++i];
            // Both splits give the corners in order: a[0] = 0, a[1] = 1, b[1] = 2, b[2] = 3, for
            // (0, 1, 3)(1, 2, 3) and for (0, 1, 2)(0, 2, 3) alike.
            quads.push_back({a[0], a[1], b[1], b[2]});
        } else {
            // A lone triangle, or a triangle followed by a quad, cannot be rebuilt into a quad.
            throw std::runtime_error("polygon that is not part of a quad");
        }
    }
    return quads;
}
