// Fills a mesh with a closed solid centred on the origin: an axis-aligned cube or a latitude-longitude sphere.
#pragma once

#include "mesh/mesh.h"

// Six quads, counter-clockwise from outside; sets the mesh's kind to quads itself.
void BuildCube(Mesh* mesh, float halfSize);

// A triangle mesh (the mesh must already hold triangles): 2 * rings + 1 rings of `segments` vertices
// between the two poles, fans at the poles, the texture repeated three times around.
void BuildSphere(Mesh* mesh, float radius, int segments, int rings);
