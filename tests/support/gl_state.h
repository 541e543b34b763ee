// A snapshot of the GL state the show's drawing touches, to check that a call left it as it found it.
#pragma once

#include <map>
#include <string>
#include <vector>

// Named values: enables, current colour, both matrices, matrix mode, blend function, fog, texture binding.
using GLStateSnapshot = std::map<std::string, std::vector<double>>;

GLStateSnapshot TakeGLStateSnapshot();

// Both matrices set to the identity, model-view selected.
void SetIdentityMatrices();

// How many pixels of the context's colour buffer have the colour (as TestGLContext::PixelAt reports it).
class TestGLContext;
int CountPixels(const TestGLContext& gl, unsigned int colour);

// What the drawing relies on from start-up: linear fog and blending by source alpha; an opaque black clear.
void SetStartupFogAndBlend();

// A texture of four texels, red and green on its top row, blue and yellow on its bottom row (uploaded
// first row first, as the show uploads its pictures), nearest filtering.
unsigned int MakeQuadrantTexture();

// A 1 by 1 texture of one colour (RGBA bytes).
unsigned int MakeSolidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

// Colours as TestGLContext::PixelAt reports them.
constexpr unsigned int Black = 0x000000FF;
constexpr unsigned int White = 0xFFFFFFFF;
constexpr unsigned int Red = 0xFF0000FF;
constexpr unsigned int Green = 0x00FF00FF;
constexpr unsigned int Blue = 0x0000FFFF;
constexpr unsigned int Yellow = 0xFFFF00FF;
