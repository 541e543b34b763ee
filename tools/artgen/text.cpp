// Text rasterising with FreeType: anti-aliased glyph coverage added into masks.
#include "tools/artgen/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

// Wraps one FreeType library and one face loaded from a font file, and adds anti-aliased glyph
// coverage into masks. The constructor leaves face null when either step fails, which Loaded
// reports, and the destructor frees only what was set up. AddGlyph rasterises one character at a
// pen position and returns its advance. AddCentred measures the whole string with Advance first,
// then draws left to right from half that width before x. AddGlyphCentred centres a glyph's ink
// rather than its pen box. Each method sets the pixel size itself, because the face keeps
// whichever size was set last.
Typeface::Typeface(const std::string& fontPath) {
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) face = nullptr;
}

Typeface::~Typeface() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
}

float Typeface::AddGlyph(Mask& mask, unsigned code, int pixelSize, float x, float y) const {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return 0;
    const FT_GlyphSlot slot = face->glyph;
    const int left = static_cast<int>(std::lround(x)) + slot->bitmap_left;
    // bitmap_left is the ink's offset right of the pen, and bitmap_top is its height above the
    // baseline; it is subtracted because mask rows grow downward.
    const int top = static_cast<int>(std::lround(y)) - slot->bitmap_top;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row)
        for (unsigned column = 0; column < slot->bitmap.width; ++column) {
            const int px = left + static_cast<int>(column), py = top + static_cast<int>(row);
            // Clipping pixel by pixel lets a glyph that is partly off the mask still draw its
            // visible part.
            if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) continue;
            const float coverage = slot->bitmap.buffer[row * slot->bitmap.pitch + column] / 255.0f;
            // Taking the maximum rather than the sum keeps overlapping glyphs within 0..1.
            mask.Ref(px, py) = std::max(mask.Ref(px, py), coverage);
        }
    // The advance is in 26.6 fixed point, so 640 becomes 10 pixels.
    return slot->advance.x / 64.0f;
}

float Typeface::Advance(const std::string& text, int pixelSize) const {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    float width = 0;
    for (unsigned char c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x / 64.0f;
    return width;
}

void Typeface::AddCentred(Mask& mask, const std::string& text, int pixelSize, float x, float y) const {
    float pen = x - Advance(text, pixelSize) / 2;
    for (unsigned char c : text) pen += AddGlyph(mask, c, pixelSize, pen, y);
}

bool Typeface::AddGlyphCentred(Mask& mask, unsigned code, int pixelSize, float x, float y, float capCentreOffset) const {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // Codes the font has no glyph for (the control characters) stay empty rather than showing a box.
    if (FT_Get_Char_Index(face, code) == 0) return false;
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0 || face->glyph->metrics.width == 0) return false;
    // Centre the ink horizontally; keep one baseline for every glyph so that text lines up.
    const float inkLeft = face->glyph->metrics.horiBearingX / 64.0f;
    const float inkWidth = face->glyph->metrics.width / 64.0f;
    // With inkLeft 2, inkWidth 20 and x 32, the pen goes to 20 and the ink spans 22 to 42, centred
    // on 32.
    AddGlyph(mask, code, pixelSize, x - inkLeft - inkWidth / 2, y + capCentreOffset);
    return true;
}
