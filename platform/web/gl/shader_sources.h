// The generated shader set: one program per combination of texturing, linear fog and flat shading.
#pragma once

#include <string>

struct ShaderSwitches {
    bool texture;  // modulate the colour with the bound 2D texture
    bool fog;      // blend towards the fog colour with linear fog
    bool flat;     // the colour of each triangle's last vertex for the whole triangle
};

constexpr int ShaderVariantCount = 8;
int VariantIndex(const ShaderSwitches& switches);
ShaderSwitches VariantSwitches(int index);

// Where the vertex attributes go.
constexpr int EyePositionAttribute = 0;
constexpr int ColourAttribute = 1;
constexpr int TexCoordAttribute = 2;

std::string VertexShaderSource(const ShaderSwitches& switches);
std::string FragmentShaderSource(const ShaderSwitches& switches);
