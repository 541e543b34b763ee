// The icon: a rounded tile looking down the show's tunnel, rings darkening towards a smiling sun.
#include "tools/artgen/icon.h"

#include <cmath>

#include "tools/artgen/palette.h"

namespace {

const int Size = 256;
const float CentreX = 128, CentreY = 124;

// A caret, ^, its feet at y.
void AddCaret(Mask& mask, float x, float y) {
    AddShape(mask, Capsule(x - 11, y, x, y - 13, 4.5f, 4.5f));
    AddShape(mask, Capsule(x, y - 13, x + 11, y, 4.5f, 4.5f));
}

}  // namespace

Canvas DrawIcon() {
    Canvas icon(Size, Size, palette::Ink, 0.0f);
    const Mask tile = ShapeMask(Size, Size, RoundBox(128, 128, 118, 118, 44));
    icon.Fill(Dilate(tile, 4), palette::Ink);
    // The tunnel's rings, outermost first, each a step further into the fog's blue.
    const Colour rings[] = {palette::Navy, palette::DeepSky, palette::Navy, palette::DeepSky, palette::SkyBlue};
    float radius = 170;
    for (const Colour& ring : rings) {
        icon.Fill(Intersect(tile, ShapeMask(Size, Size, Circle(CentreX, CentreY, radius))), ring);
        icon.Fill(Intersect(tile, ShapeMask(Size, Size, Circle(CentreX - 2, CentreY - 2, radius - 5))), palette::White, 0.12f);
        radius *= 0.76f;
    }
    // The sun at the tunnel's end, smiling.
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 24; ++i) {
        const float angle = i * 3.14159265f / 12, scale = i % 2 ? 0.78f : 1.0f;
        points.push_back({CentreX + 58 * scale * std::cos(angle), CentreY + 58 * scale * std::sin(angle)});
    }
    const Mask sun = ShapeMask(Size, Size, Polygon(points));
    icon.Fill(Dilate(sun, 5), palette::Ink);
    icon.Fill(sun, VerticalGradient(CentreY - 58, palette::Sun, CentreY + 58, palette::Orange));
    Mask face(Size, Size);
    AddCaret(face, CentreX - 19, CentreY - 2);
    AddCaret(face, CentreX + 19, CentreY - 2);
    icon.Fill(face, palette::Ink);
    // The smile: the lower part of a ring.
    const Mask ring = Without(ShapeMask(Size, Size, Circle(CentreX, CentreY + 6, 22)),
                              ShapeMask(Size, Size, Circle(CentreX, CentreY + 6, 13)));
    icon.Fill(Intersect(ring, ShapeMask(Size, Size, RoundBox(CentreX, CentreY + 30, 30, 12, 0))), palette::Ink);
    return icon;
}
