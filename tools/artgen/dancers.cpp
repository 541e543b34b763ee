// The dancers: chunky cartoon figures built from outlined, cel-shaded capsules, in two poses each.
#include "tools/artgen/dancers.h"

#include <cmath>

#include "tools/artgen/palette.h"

namespace {

// Every mask and canvas for a dancer is this size, and 256 is its middle.
const int Size = 512;
// Dilation radius, in pixels, of every part's Ink outline.
const float Outline = 7.0f;

struct Point {
    float x, y;
};

// Where the limbs go; the trunk and the head stay put apart from a tilt.
struct Pose {
    // Canvas pixel positions. Shoulders and hips are the fixed constants below, so a pose moves
    // only elbows, hands, knees and feet.
    Point backElbow, backHand, frontElbow, frontHand;
    Point backKnee, backFoot, frontKnee, frontFoot;
    // Horizontal offset of the head's centre from x 256.
    float headShift;
    bool happyEyes;
};

struct Outfit {
    Colour top, topShadow, bottom, bottomShadow, hair, hairShadow, shoes;
    bool skirt;
};

const Point BackShoulder{200, 196}, FrontShoulder{312, 196};
const Point BackHip{228, 318}, FrontHip{284, 318};

// Both capsules share radius r2 at b, so the joint has no seam. Passing c equal to b makes the
// second capsule a circle at b.
Mask Limb(Point a, Point b, Point c, float r1, float r2, float r3) {
    Mask mask(Size, Size);
    AddShape(mask, Capsule(a.x, a.y, b.x, b.y, r1, r2));
    AddShape(mask, Capsule(b.x, b.y, c.x, c.y, r2, r3));
    return mask;
}

// An outlined, cel-shaded part: shadow away from the light (top left), a thin light rim towards it.
void DrawPart(Canvas& canvas, const Mask& mask, Colour base, Colour shadow) {
    // Order matters: Ink outline, then shading, then rim. Each later part's outline covers earlier
    // parts where they overlap, which separates them visually.
    canvas.Fill(Dilate(mask, Outline), palette::Ink);
    canvas.Shaded(mask, base, shadow, -9, -7);
    // The rim is the part of the mask not covered by its copy moved 4 pixels right and down, i.e.
    // its upper-left edge, lightened at 35%.
    canvas.Fill(Without(mask, Shifted(mask, 4, 4)), palette::White, 0.35f);
}

void DrawArm(Canvas& canvas, Point shoulder, Point elbow, Point hand, const Outfit& outfit) {
    DrawPart(canvas, Limb(shoulder, elbow, elbow, 24, 20, 20), outfit.top, outfit.topShadow);
    Mask forearm = Limb(elbow, hand, hand, 17, 15, 15);
    DrawPart(canvas, forearm, palette::Skin, palette::SkinShadow);
    // The hand is a white circle of radius 22 with ice shading.
    DrawPart(canvas, ShapeMask(Size, Size, Circle(hand.x, hand.y, 22)), palette::White, palette::Ice);
}

void DrawLeg(Canvas& canvas, Point hip, Point knee, Point foot, const Outfit& outfit) {
    // A skirt shows thinner bare legs in skin; otherwise thicker trousers in the bottom colour.
    if (outfit.skirt) {
        DrawPart(canvas, Limb(hip, knee, foot, 20, 18, 16), palette::Skin, palette::SkinShadow);
    } else {
        DrawPart(canvas, Limb(hip, knee, foot, 30, 26, 22), outfit.bottom, outfit.bottomShadow);
    }
    // A chunky shoe pointing away from the body's middle.
    const float toe = foot.x < 256 ? -30.0f : 30.0f;
    Mask shoe(Size, Size);
    AddShape(shoe, Capsule(foot.x - toe * 0.3f, foot.y + 4, foot.x + toe, foot.y + 10, 24, 20));
    DrawPart(canvas, shoe, outfit.shoes, Mix(outfit.shoes, palette::Ink, 0.35f));
}

void DrawTrunk(Canvas& canvas, const Outfit& outfit) {
    Mask body(Size, Size);
    // body is used only in the trousers branch.
    AddShape(body, RoundBox(256, 262, 64, 84, 40));
    if (outfit.skirt) {
        // The skirt trapezoid goes first so the smaller bodice box drawn after it covers its top
        // edge.
        DrawPart(canvas, ShapeMask(Size, Size, Polygon({{196, 290}, {316, 290}, {350, 382}, {162, 382}})),
                 outfit.bottom, outfit.bottomShadow);
        DrawPart(canvas, ShapeMask(Size, Size, RoundBox(256, 240, 60, 62, 36)), outfit.top, outfit.topShadow);
    } else {
        DrawPart(canvas, body, outfit.top, outfit.topShadow);
        // A belt and a star on the chest.
        canvas.Fill(ShapeMask(Size, Size, RoundBox(256, 306, 62, 9, 4)), palette::Ink);
    }
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices 0.6283 radians apart, starting straight up at -1.5708 and alternating radii
        // 26 and 11, form a five-pointed star centred at (256, 246).
        const float angle = -1.5708f + i * 0.6283f, radius = i % 2 ? 11.0f : 26.0f;
        star.push_back({256 + radius * std::cos(angle), 246 + radius * std::sin(angle)});
    }
    const Mask starMask = ShapeMask(Size, Size, Polygon(star));
    canvas.Fill(Dilate(starMask, 4), palette::Ink);
    canvas.Fill(starMask, outfit.skirt ? palette::White : palette::Sun);
}

void DrawHead(Canvas& canvas, const Pose& pose, const Outfit& outfit, int dancer) {
    const float cx = 256 + pose.headShift, cy = 112;
    // Hair behind the head: a big bun, or two bunches.
    Mask hairBack(Size, Size);
    if (dancer == 1) {
        AddShape(hairBack, Circle(cx, cy - 66, 36));
    } else {
        AddShape(hairBack, Capsule(cx - 62, cy - 10, cx - 104, cy + 58, 30, 22));
        AddShape(hairBack, Capsule(cx + 62, cy - 10, cx + 104, cy + 58, 30, 22));
    }
    // Drawn before the face, so the face ellipse covers the hair's inner ends.
    DrawPart(canvas, hairBack, outfit.hair, outfit.hairShadow);

    DrawPart(canvas, ShapeMask(Size, Size, Ellipse(cx, cy, 70, 66)), palette::Skin, palette::SkinShadow);
    // Fringe over the forehead.
    const Mask hairFront = Intersect(ShapeMask(Size, Size, Ellipse(cx, cy - 4, 74, 70)),
                                     ShapeMask(Size, Size, Polygon({{cx - 90, cy - 90}, {cx + 90, cy - 90},
                                                                    {cx + 90, cy - 18}, {cx + 34, cy - 36},
                                                                    {cx + 4, cy - 16}, {cx - 30, cy - 38},
                                                                    {cx - 90, cy - 16}})));
    DrawPart(canvas, hairFront, outfit.hair, outfit.hairShadow);
    canvas.Fill(ShapeMask(Size, Size, Ellipse(cx - 30, cy - 58, 18, 7)), palette::White, 0.55f);

    // Face: big eyes (or happy arcs), blush, an open smile.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 27, ey = cy + 10;
        if (pose.happyEyes) {
            Mask arc(Size, Size);
            AddShape(arc, Capsule(ex - 14, ey + 4, ex, ey - 8, 4.5f, 4.5f));
            AddShape(arc, Capsule(ex, ey - 8, ex + 14, ey + 4, 4.5f, 4.5f));
            canvas.Fill(arc, palette::Ink);
        } else {
            canvas.Fill(ShapeMask(Size, Size, Ellipse(ex, ey, 10, 15)), palette::Ink);
            canvas.Fill(ShapeMask(Size, Size, Circle(ex + 3, ey - 6, 4)), palette::White);
        }
        canvas.Fill(ShapeMask(Size, Size, Ellipse(cx + side * 46, cy + 32, 13, 7)), palette::Blush, 0.8f);
    }
    // The box spans from cy + 32 downward, so the mouth is the part of the ellipse below that
    // line: a flat-topped, open smile.
    const Mask mouth = Intersect(ShapeMask(Size, Size, Ellipse(cx, cy + 34, 17, 15)),
                                 ShapeMask(Size, Size, RoundBox(cx, cy + 46, 30, 14, 0)));
    canvas.Fill(Dilate(mouth, 3), palette::Ink);
    canvas.Fill(mouth, palette::Coral);
}

const Outfit Outfits[2] = {
    {palette::Orange, palette::OrangeShadow, palette::Navy, palette::Ink, palette::Navy, palette::Ink,
     palette::Sun, false},
    {palette::SkyBlue, palette::DeepSky, palette::Sun, palette::SunShadow, palette::Coral, palette::CoralShadow,
     palette::Orange, true},
};

// Frame 1 and frame 2 of each dancer: arms up and down, knees swapping.
const Pose Poses[2][2] = {
    {{{140, 130}, {112, 54}, {372, 130}, {400, 54}, {200, 400}, {176, 478}, {312, 400}, {336, 478}, -4, false},
     {{134, 256}, {104, 176}, {380, 250}, {440, 302}, {206, 396}, {196, 480}, {350, 362}, {346, 440}, 10, true}},
    {{{138, 250}, {96, 322}, {374, 130}, {420, 62}, {196, 402}, {150, 474}, {300, 410}, {322, 480}, 8, false},
     {{136, 128}, {92, 62}, {376, 250}, {416, 322}, {162, 366}, {160, 446}, {306, 404}, {326, 480}, -10, true}},
};

}  // namespace

Canvas DrawDancer(int dancer, int frame) {
    // dancer and frame index two-element arrays after subtracting one, so each must be 1 or 2.
    const Outfit& outfit = Outfits[dancer - 1];
    const Pose& pose = Poses[dancer - 1][frame - 1];
    // The background is fully transparent, so Fill lays down pure paint colours wherever a part
    // lands.
    Canvas canvas(Size, Size, palette::Ink, 0.0f);
    // Painter's order, back to front: back arm, both legs, trunk, front arm over the trunk, then
    // the head.
    DrawArm(canvas, BackShoulder, pose.backElbow, pose.backHand, outfit);
    DrawLeg(canvas, BackHip, pose.backKnee, pose.backFoot, outfit);
    DrawLeg(canvas, FrontHip, pose.frontKnee, pose.frontFoot, outfit);
    DrawTrunk(canvas, outfit);
    DrawArm(canvas, FrontShoulder, pose.frontElbow, pose.frontHand, outfit);
    DrawHead(canvas, pose, outfit, dancer);
    return canvas;
}
