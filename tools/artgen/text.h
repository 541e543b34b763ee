// Text as coverage masks, rasterised by FreeType from a font file.
#pragma once

#include <string>

#include "tools/artgen/canvas.h"

class Typeface {
public:
    explicit Typeface(const std::string& fontPath);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    bool Loaded() const { return face != nullptr; }

    // Adds text of the given pixel size to the mask, its baseline at y and its centre at x.
    void AddCentred(Mask& mask, const std::string& text, int pixelSize, float x, float y) const;
    // Adds one character, its box (ink extent) centred at (x, y); returns false for characters without ink.
    bool AddGlyphCentred(Mask& mask, unsigned code, int pixelSize, float x, float y, float capCentreOffset) const;
    // Width of text at the given pixel size, from pen start to pen end.
    float Advance(const std::string& text, int pixelSize) const;

private:
    // Draws the glyph's bitmap with its origin (pen position on the baseline) at (x, y); returns the advance.
    float AddGlyph(Mask& mask, unsigned code, int pixelSize, float x, float y) const;

    struct FT_LibraryRec_* library = nullptr;
    struct FT_FaceRec_* face = nullptr;
};
