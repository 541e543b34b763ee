// The font picture: one glyph per 64-pixel cell, white over a dark outline, with the coverage as alpha.
#include "tools/artgen/palette.h"
#include "tools/artgen/pictures.h"

Canvas DrawFontSheet(const Typeface& face) {
    // As large as fits: the text advances by about three quarters of a cell, so narrower glyphs look spaced out.
    const int cell = 64, pixelSize = 48;
    // Glyphs share one baseline, placed so that capitals sit just above the middle of their cell and
    // descenders with their outline stay inside it.
    const float capCentre = 0.729f * pixelSize / 2 - 2;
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
