// The two dancers that circle in front of the eye in the tunnel scene.
#pragma once

// The dancers around the point 5 units ahead of the eye; the farther one first, B first at equal z.
void DrawDancers(float camZ);
void DrawDancerPair(float ax, float az, float bx, float bz);
