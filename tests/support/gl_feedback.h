// GL feedback mode for tests: the vertices GL saw, in window coordinates, grouped by polygon.
#pragma once

#include <functional>
#include <vector>

struct FeedbackVertex {
    float x, y, z;        // window coordinates: pixels from the bottom left, depth 0..1
    float r, g, b, a;     // colour
    float s, t, p, q;     // texture coordinate
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

// Runs draw in feedback mode and returns every polygon GL passed on, in drawing order.
std::vector<FeedbackPolygon> CapturePolygons(const std::function<void()>& draw);

// Mesa hands quads on as two triangles each: the quads again, one per pair (corners 0, 1, 2, 3).
std::vector<FeedbackPolygon> AsQuads(const std::vector<FeedbackPolygon>& polygons);
