// The show's pictures: the font, the tunnel and the scene slots, loaded into GL textures at start-up.
#pragma once

#include "platform/platform.h"

extern GLuint FontTexture;
extern GLuint TunnelTexture;
extern GLuint SceneTextures[10];

void LoadFont();
void LoadPictures();
