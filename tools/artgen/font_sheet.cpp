// The font picture: one glyph per 64-pixel cell, white over a dark outline, with the coverage as alpha.
#include "tools/artgen/palette.h"
#include "tools/artgen/pictures.h"

Canvas DrawFontSheet(const Typeface& face) {
    const int cell = 64, pixelSize = 44;
    // Glyphs share one baseline, placed so that capitals sit in the middle of their cell.
    const float capCentre = 0.729f * pixelSize / 2;
    Mask glyphs(1024, 512);
    for (unsigned code = 33; code < 160; ++code) {
        const int index = static_cast<int>(code) - 33;
        const float x = (index % 16) * cell + cell / 2.0f, y = (index / 16) * cell + cell / 2.0f;
        face.AddGlyphCentred(glyphs, code, pixelSize, x, y, capCentre);
    }
    Canvas sheet(1024, 512, palette::Ink, 0.0f);
    sheet.Outlined(glyphs, Solid(palette::White), 3.5f, palette::Ink);
    return sheet;
}
