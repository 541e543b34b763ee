// The tunnel's geometry, upright picture squares in world space, and the base state every scene starts from.
#pragma once

// A textured tube from the circle (x1, y1, r1) in the plane z1 to the circle (x2, y2, r2) in the plane z2.
// The caller binds the texture and enables 2D texturing.
void DrawTunnelRing(float x1, float y1, float z1, float r1, float x2, float y2, float z2, float r2, int segments);

// One picture of SceneTextures as a square of side 2 * halfSize centred at (x, y, z), facing +z.
void DrawBillboard(int slot, float x, float y, float z, float halfSize);

// The scenes' base GL state and the tunnel camera (from the origin along -z).
void SetTunnelState();
