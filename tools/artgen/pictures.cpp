// The tunnel tile, the title scene's three pictures and the intro picture.
#include <algorithm>
#include <cmath>

#include "tools/artgen/palette.h"
#include "tools/artgen/pictures.h"

namespace {

// The largest pixel size (up to wanted) at which text fits in width.
int FittingSize(const Typeface& face, const std::string& text, int wanted, float width) {
    // Steps down one pixel size at a time and stops at 8 even if the text is still too wide.
    int size = wanted;
    while (size > 8 && face.Advance(text, size) > width) --size;
    return size;
}

// Chunky title lettering: a stepped extrusion, a dark outline, a warm gradient and a gloss band.
void DrawTitleText(Canvas& canvas, const Mask& text, float outline, int depth, float top, float bottom) {
    const Mask outlined = Dilate(text, outline);
    // The deepest copy goes first, and each copy is one pixel less far down and right, so the
    // stack reads as a solid slanted extrusion under the outline.
    for (int step = depth; step >= 1; --step) canvas.Fill(Shifted(outlined, step, step), palette::Ink);
    canvas.Fill(outlined, palette::Ink);
    canvas.Fill(text, VerticalGradient(top, palette::Sun, bottom, palette::Orange));
    Mask band(canvas.width, canvas.height);
    // The band spans the full width and, vertically, from 2% to 34% of the text height below top.
    // With top 36 and bottom 92 it covers about y 37.1 to 55.0.
    AddShape(band, RoundBox(canvas.width / 2.0f, top + (bottom - top) * 0.18f, canvas.width, (bottom - top) * 0.16f, 0));
    canvas.Fill(Intersect(text, band), palette::White, 0.45f);
}

std::vector<std::pair<float, float>> Burst(float cx, float cy, float rx, float ry, int spikes, float depth) {
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < spikes * 2; ++i) {
        // 2 * spikes vertices, π / spikes apart, alternate between full radius and 1 - depth. With
        // 5 spikes and depth 0.55 that gives ten vertices 36° apart, the inner ones at 45% of the
        // radius.
        const float angle = i * 3.14159265f / spikes, scale = i % 2 ? 1.0f - depth : 1.0f;
        points.push_back({cx + rx * scale * std::cos(angle), cy + ry * scale * std::sin(angle)});
    }
    return points;
}

}  // namespace

Canvas DrawTunnelTile() {
    // A riveted panel: grooves on the tile's edges meet their neighbours' when the tile repeats.
    Canvas tile(32, 32, palette::Ink, 1.0f);
    Mask panel(32, 32);
    // A half size of 14 leaves a 2-pixel Ink border on each side, so neighbouring tiles meet in
    // 4-pixel grooves.
    AddShape(panel, RoundBox(16, 16, 14, 14, 3));
    tile.Fill(panel, VerticalGradient(2, palette::SkyBlue, 30, palette::DeepSky));
    Mask inner(32, 32);
    AddShape(inner, RoundBox(16, 16, 10, 10, 2));
    // A navy copy one pixel down and right shows as a thin shadow under the inner panel.
    tile.Fill(Shifted(inner, 1, 1), palette::Navy, 0.6f);
    tile.Fill(inner, VerticalGradient(6, palette::Ice, 26, palette::SkyBlue));
    Mask light(32, 32);
    AddShape(light, Circle(16, 16, 4.5f));
    tile.Fill(Dilate(light, 1.5f), palette::Navy);
    tile.Fill(light, palette::Sun);
    tile.Fill(ShapeMask(32, 32, Circle(15, 15, 1.5f)), palette::White);
    // Four rivets, one near each corner.
    for (float x : {5.0f, 27.0f})
        for (float y : {5.0f, 27.0f}) {
            tile.Fill(ShapeMask(32, 32, Circle(x, y, 1.8f)), palette::Navy);
            tile.Fill(ShapeMask(32, 32, Circle(x - 0.5f, y - 0.5f, 0.8f)), palette::White, 0.8f);
        }
    return tile;
}

Canvas DrawStrip(const Typeface& face) {
    Canvas strip(256, 32, palette::Ink, 0.0f);
    Mask bar(256, 32);
    AddShape(bar, RoundBox(128, 16, 124, 12, 12));
    strip.Fill(Dilate(bar, 2.5f), palette::Ink);
    strip.Fill(bar, VerticalGradient(4, palette::SkyBlue, 28, palette::DeepSky));
    const std::string text = "kolvo  *  2026";
    Mask letters(256, 32);
    // At most 20 pixels, reduced until the text fits in 200.
    face.AddCentred(letters, text, FittingSize(face, text, 20, 200), 128, 23);
    strip.Outlined(letters, Solid(palette::White), 2.0f, palette::Ink);
    for (float x : {16.0f, 240.0f}) {
        const Mask dot = ShapeMask(256, 32, Polygon(Burst(x, 16, 8, 8, 5, 0.55f)));
        strip.Outlined(dot, Solid(palette::Sun), 1.5f, palette::Ink);
    }
    return strip;
}

Canvas DrawLogo(const Typeface& face) {
    Canvas logo(512, 128, palette::Ink, 0.0f);
    const std::string text = "vorka muzu?";
    const int size = FittingSize(face, text, 110, 470);
    Mask letters(512, 128);
    // For size 110, the baseline is 94.25 and the gradient's top is 94.25 - 83.6 = 10.65.
    const float baseline = 64 + 0.55f * size / 2;
    face.AddCentred(letters, text, size, 252, baseline);
    DrawTitleText(logo, letters, 5.0f, 6, baseline - 0.76f * size, baseline);
    return logo;
}

Canvas DrawBadge(const Typeface& face) {
    Canvas badge(256, 128, palette::Ink, 0.0f);
    const Mask burst = ShapeMask(256, 128, Polygon(Burst(128, 64, 120, 58, 18, 0.16f)));
    badge.Fill(Dilate(burst, 4), palette::Ink);
    badge.Fill(burst, VerticalGradient(8, palette::Coral, 120, palette::CoralShadow));
    const Mask disc = ShapeMask(256, 128, Ellipse(128, 64, 92, 42));
    badge.Fill(Dilate(disc, 3), palette::Ink);
    badge.Fill(disc, VerticalGradient(22, palette::White, 106, palette::Ice));
    Mask smiley(256, 128);
    face.AddCentred(smiley, "^_^", 76, 128, 80);
    badge.Outlined(smiley, VerticalGradient(30, palette::DeepSky, 90, palette::Navy), 2.5f, palette::Ink);
    return badge;
}

Canvas DrawIntroPicture(const Typeface& face) {
    // Sun rays behind a big letter, opaque to its edges.
    Canvas intro(128, 128, palette::SkyBlue, 1.0f);
    // Only even rays are drawn: six 30° wedges with equal gaps. Their 200-pixel reach passes the
    // canvas corners, about 90.5 pixels from the centre.
    for (int ray = 0; ray < 12; ray += 2) {
        const float a0 = ray * 3.14159265f / 6, a1 = (ray + 1) * 3.14159265f / 6;
        const Mask wedge = ShapeMask(128, 128, Polygon({{64, 64}, {64 + 200 * std::cos(a0), 64 + 200 * std::sin(a0)},
                                                         {64 + 200 * std::cos(a1), 64 + 200 * std::sin(a1)}}));
        intro.Fill(wedge, palette::Ice, 0.55f);
    }
    const Mask sun = ShapeMask(128, 128, Circle(64, 64, 46));
    intro.Fill(Dilate(sun, 3), palette::Ink);
    intro.Fill(sun, VerticalGradient(18, palette::Sun, 110, palette::Orange));
    Mask letter(128, 128);
    face.AddCentred(letter, "a", 96, 64, 92);
    DrawTitleText(intro, letter, 4.0f, 4, 36, 92);
    Mask frame(128, 128);
    AddShape(frame, RoundBox(64, 64, 64, 64, 0));
    // The full square minus the rounded inner square leaves a 4-pixel Ink border that thickens
    // into the corners because of the 6-pixel radius.
    intro.Fill(Without(frame, ShapeMask(128, 128, RoundBox(64, 64, 60, 60, 6))), palette::Ink);
    return intro;
}
