// Drawing surfaces for the pictures: coverage masks built from shapes or text, and an RGBA canvas they are
// painted onto, written out as a 32-bit TGA (optionally keyed with magenta where nothing was painted).
#pragma once

#include <functional>
#include <string>
#include <vector>

struct Colour {
    float r, g, b;
};
Colour Hex(unsigned rgb);
Colour Mix(Colour a, Colour b, float t);

// A coverage value (0..1) per pixel.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> value;
    Mask(int width, int height) : width(width), height(height), value(static_cast<std::size_t>(width) * height, 0.0f) {}
    float At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : value[static_cast<std::size_t>(y) * width + x];
    }
    float& Ref(int x, int y) { return value[static_cast<std::size_t>(y) * width + x]; }
};

// A signed distance in pixels from a point to a shape's edge (negative inside).
using Shape = std::function<float(float x, float y)>;
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
// A segment from a to b, radius ra at a and rb at b, with round ends.
Shape Capsule(float ax, float ay, float bx, float by, float ra, float rb);
Shape Polygon(std::vector<std::pair<float, float>> points);
Shape RoundBox(float cx, float cy, float halfWidth, float halfHeight, float radius);

// Adds a shape to the mask (union) over the bounding box given, anti-aliased over one pixel.
void AddShape(Mask& mask, const Shape& shape, float left, float top, float right, float bottom);
void AddShape(Mask& mask, const Shape& shape);  // over the whole mask
Mask ShapeMask(int width, int height, const Shape& shape);
// Every pixel within radius of covered pixels, anti-aliased: an outline around the mask.
Mask Dilate(const Mask& mask, float radius);
// The mask moved by (dx, dy), for shadows and rims.
Mask Shifted(const Mask& mask, int dx, int dy);
// a where b does not cover.
Mask Without(const Mask& a, const Mask& b);
Mask Intersect(const Mask& a, const Mask& b);

using Paint = std::function<Colour(float x, float y)>;
Paint Solid(Colour colour);
Paint VerticalGradient(float top, Colour topColour, float bottom, Colour bottomColour);

struct Canvas {
    int width, height;
    std::vector<float> rgba;  // straight colour, top row first
    Canvas(int width, int height, Colour background, float alpha);
    // Paints colour over the canvas with the mask's coverage.
    void Fill(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    void Fill(const Mask& mask, Colour colour, float opacity = 1.0f) { Fill(mask, Solid(colour), opacity); }
    // Fills with an outline of the given width drawn first, underneath.
    void Outlined(const Mask& mask, const Paint& paint, float outlineWidth, Colour outline);
    // Fills the mask in base with a shadow band on the side away from the light (dx, dy towards the shadow).
    void Shaded(const Mask& mask, Colour base, Colour shadow, int dx, int dy);
};

// Writes a 32-bit TGA with the TGA 2.0 footer, bottom row first. Keyed: pixels whose alpha is below one half
// become magenta (255, 0, 255), all others are written opaque; otherwise alpha is written as it is.
bool WriteTGA(const Canvas& canvas, const std::string& path, bool keyed);
// Writes an RGBA PNG with straight alpha, top row first.
bool WritePNG(const Canvas& canvas, const std::string& path);
