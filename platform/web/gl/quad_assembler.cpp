// The quad split of immediate mode: two triangles per quad, the quad's last vertex last in both.
#include "platform/web/gl/quad_assembler.h"

void QuadAssembler::Add(const BatchVertex& vertex, std::vector<BatchVertex>& triangles) {
    corners[pending++] = vertex;
    if (pending < 4) return;
    pending = 0;
    for (int corner : {0, 1, 3, 1, 2, 3}) triangles.push_back(corners[corner]);
}
