// Masks, shapes and the canvas: signed-distance shapes rasterised with one pixel of anti-aliasing.
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <png.h>

// Each 8-bit channel is scaled into 0..1; for example 0xFF8000 gives r 1, g 128/255 ≈ 0.502 and b
// 0.
Colour Hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

// t is not clamped here: 0 returns a, 1 returns b, and values outside 0..1 extrapolate.
Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Shape Circle(float cx, float cy, float r) {
    // Exact signed distance: with r 10 about (0, 0), the point (13, 0) gives 3 and (4, 0) gives
    // -6.
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float u = (x - cx) / rx, v = (y - cy) / ry;
        // The distance is taken in the ellipse's unit-circle space and scaled back by the smaller
        // radius. It is zero exactly on the edge, but along the longer axis it grows more slowly
        // than the true distance, so that edge blurs over about rx/ry pixels.
        return (std::sqrt(u * u + v * v) - 1.0f) * std::min(rx, ry);
    };
}

Shape Capsule(float ax, float ay, float bx, float by, float ra, float rb) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        // The floor on the squared length keeps a zero-length segment from dividing by zero. With
        // a equal to b, t comes out 0 and the shape is a circle of radius ra, which Limb relies on
        // when c equals b.
        const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
        // t is the point's projection onto the segment, clamped to its ends. The same t
        // interpolates the radius, so the sides taper linearly from ra to rb.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f);
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - (ra + (rb - ra) * t);
    };
}

Shape Polygon(std::vector<std::pair<float, float>> points) {
    return [points](float x, float y) {
        float best = 1e30f;
        bool inside = false;
        // Each step pairs vertex i with the vertex before it, starting with the last-to-first
        // edge, so the outline is always closed.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            const float ex = xj - xi, ey = yj - yi;
            const float t = std::clamp(((x - xi) * ex + (y - yi) * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
            best = std::min(best, std::hypot(x - (xi + t * ex), y - (yi + t * ey)));
            // Even-odd crossing test along a ray towards +x. The edge must straddle y, which also
            // guarantees that ey is non-zero for the division.
            if ((yi > y) != (yj > y) && x < xi + (y - yi) * ex / ey) inside = !inside;
        }
        // best is the unsigned distance to the nearest edge; the crossing parity only supplies its
        // sign.
        return inside ? -best : best;
    };
}

Shape RoundBox(float cx, float cy, float halfWidth, float halfHeight, float radius) {
    return [=](float x, float y) {
        // q is how far the point lies outside the box shrunk by radius. Outside, the corner
        // distance comes from the positive parts; inside, from the largest component. Subtracting
        // radius rounds the corners: half sizes 10 by 10, radius 2, point offset (13, 0) gives qx
        // 5 and qy -8, so the distance is 5 + 0 - 2 = 3.
        const float qx = std::abs(x - cx) - halfWidth + radius, qy = std::abs(y - cy) - halfHeight + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

void AddShape(Mask& mask, const Shape& shape, float left, float top, float right, float bottom) {
    // The box grows by two pixels each way and is then clamped to the mask, so edge pixels whose
    // anti-aliasing band lies just outside the given bounds are still visited.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 2);
    const int x1 = std::min(mask.width, static_cast<int>(std::ceil(right)) + 2);
    const int y1 = std::min(mask.height, static_cast<int>(std::ceil(bottom)) + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Sampled at the pixel centre: a distance of -0.5 or less gives full coverage, 0 gives
            // one half, and 0.5 or more gives none.
            const float coverage = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            float& value = mask.Ref(x, y);
            // Taking the maximum makes repeated calls a union that never lowers coverage already
            // present.
            value = std::max(value, coverage);
        }
}

void AddShape(Mask& mask, const Shape& shape) {
    AddShape(mask, shape, 0, 0, static_cast<float>(mask.width), static_cast<float>(mask.height));
}

Mask ShapeMask(int width, int height, const Shape& shape) {
    Mask mask(width, height);
    AddShape(mask, shape);
    return mask;
}

Mask Dilate(const Mask& mask, float radius) {
    Mask grown(mask.width, mask.height);
    // Weights fall from 1 to 0 over one pixel around distance radius + 0.5. For radius 7, offset
    // (7, 0) weighs 0.5 and (8, 0) weighs 0, so a reach of 8 includes every non-zero offset.
    const int reach = static_cast<int>(std::ceil(radius)) + 1;
    std::vector<std::pair<std::pair<int, int>, float>> offsets;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const float weight = std::clamp(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.0f, 1.0f);
            if (weight > 0) offsets.push_back({{dx, dy}, weight});
        }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // Fully covered pixels skip the search. Others take the strongest neighbour coverage
            // scaled by its weight, and At returns 0 off the mask, so borders need no special
            // case.
            float best = mask.At(x, y);
            if (best < 1.0f)
                for (const auto& [offset, weight] : offsets) best = std::max(best, mask.At(x + offset.first, y + offset.second) * weight);
            grown.Ref(x, y) = best;
        }
    return grown;
}

Mask Shifted(const Mask& mask, int dx, int dy) {
    Mask moved(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) moved.Ref(x, y) = mask.At(x - dx, y - dy);
    return moved;
}

Mask Without(const Mask& a, const Mask& b) {
    Mask result(a.width, a.height);
    // Both masks are walked by flat index, so they must have the same dimensions. b caps a:
    // coverage 1 under b 0.3 becomes 0.7.
    for (std::size_t i = 0; i < a.value.size(); ++i) result.value[i] = std::min(a.value[i], 1.0f - b.value[i]);
    return result;
}

Mask Intersect(const Mask& a, const Mask& b) {
    Mask result(a.width, a.height);
    for (std::size_t i = 0; i < a.value.size(); ++i) result.value[i] = std::min(a.value[i], b.value[i]);
    return result;
}

Paint Solid(Colour colour) {
    return [colour](float, float) { return colour; };
}

Paint VerticalGradient(float top, Colour topColour, float bottom, Colour bottomColour) {
    // The clamp holds the top colour above top and the bottom colour below bottom.
    return [=](float, float y) { return Mix(topColour, bottomColour, std::clamp((y - top) / (bottom - top), 0.0f, 1.0f)); };
}

Canvas::Canvas(int width, int height, Colour background, float alpha)
    : width(width), height(height), rgba(static_cast<std::size_t>(width) * height * 4) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = background.r;
        rgba[i + 1] = background.g;
        rgba[i + 2] = background.b;
        rgba[i + 3] = alpha;
    }
}

void Canvas::Fill(const Mask& mask, const Paint& paint, float opacity) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float a = mask.At(x, y) * opacity;
            // Skipping zero coverage also keeps outAlpha above zero for the divisions below.
            if (a <= 0) continue;
            const Colour c = paint(x + 0.5f, y + 0.5f);
            float* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Straight-alpha "over": colour weighted by what each layer contributes.
            const float outAlpha = a + p[3] * (1 - a);
            const float below = p[3] * (1 - a);
            // Over a fully transparent pixel, below is 0 and the result is exactly the paint
            // colour at alpha a, so the background colour never tints anti-aliased edges.
            p[0] = (c.r * a + p[0] * below) / outAlpha;
            p[1] = (c.g * a + p[1] * below) / outAlpha;
            p[2] = (c.b * a + p[2] * below) / outAlpha;
            p[3] = outAlpha;
        }
}

void Canvas::Outlined(const Mask& mask, const Paint& paint, float outlineWidth, Colour outline) {
    // The outline is a full fill of the dilated mask underneath, so only its outlineWidth band
    // past the mask's edge stays visible.
    Fill(Dilate(mask, outlineWidth), outline);
    Fill(mask, paint);
}

void Canvas::Shaded(const Mask& mask, Colour base, Colour shadow, int dx, int dy) {
    Fill(mask, shadow);
    // The copy moved by (dx, dy) leaves uncovered a strip on the side opposite the shift, and that
    // strip keeps the shadow colour; DrawPart's (-9, -7) leaves it along the lower right.
    Fill(Intersect(mask, Shifted(mask, dx, dy)), base);
}

namespace {

// Clamps, then rounds to the nearest value: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

bool WriteTGA(const Canvas& canvas, const std::string& path, bool keyed) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    // Width and height are stored as 16-bit little-endian values.
    bytes[12] = canvas.width & 255;
    bytes[13] = canvas.width >> 8;
    bytes[14] = canvas.height & 255;
    bytes[15] = canvas.height >> 8;
    bytes[16] = 32;
    // The top-left-origin bit is clear, so rows are written starting from the canvas's last row.
    bytes[17] = 8;  // eight alpha bits, rows bottom first
    for (int y = canvas.height - 1; y >= 0; --y)
        for (int x = 0; x < canvas.width; ++x) {
            const float* p = &canvas.rgba[(static_cast<std::size_t>(y) * canvas.width + x) * 4];
            std::uint8_t r = Byte(p[0]), g = Byte(p[1]), b = Byte(p[2]), a = Byte(p[3]);
            if (keyed) {
                const bool clear = p[3] < 0.5f;
                // Magenta marks transparency only: an opaque pixel of that colour moves one step away.
                if (!clear && r == 255 && g == 0 && b == 255) b = 254;
                if (clear) r = 255, g = 0, b = 255;
                a = clear ? 0 : 255;
            }
            // TGA stores each pixel as blue, green, red, alpha.
            bytes.insert(bytes.end(), {b, g, r, a});
        }
    // TGA 2.0 footer: no extension or developer area, then the signature.
    const char signature[] = "TRUEVISION-XFILE.";
    // The eight zero bytes are the extension and developer area offsets. sizeof includes the
    // signature's terminating NUL, which completes the footer.
    bytes.insert(bytes.end(), 8, 0);
    bytes.insert(bytes.end(), signature, signature + sizeof signature);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failed close also reports failure, since buffered bytes may not have reached the file.
    return std::fclose(file) == 0 && written;
}

bool WritePNG(const Canvas& canvas, const std::string& path) {
    std::vector<std::uint8_t> bytes(canvas.rgba.size());
    // The canvas is already RGBA with the top row first, which matches PNG_FORMAT_RGBA once each
    // float becomes a byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = Byte(canvas.rgba[i]);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width);
    image.height = static_cast<png_uint_32>(canvas.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets the library derive rows from the width. png_image_free runs whether
    // or not the write succeeded.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}
