// The show's pictures: the font, the tunnel and the scene slots, loaded into GL textures at start-up.
#pragma once

#include "platform/win32.h"

// The slots of SceneTextures, by the picture each holds and where the scenes show it. Start-up fills the slots
// below FilledSceneSlots in load order; it makes the textures of the last two, which stay empty.
enum SceneSlot : int {
    DancerASlot = 0,  // the first dancer's two frames: this slot and the next
    DancerBSlot = 2,  // the second dancer's two frames
    KolvoSlot = 4,    // the title's bottom line
    LogoSlot = 5,     // the title's top
    ZpkSlot = 6,      // the title's centre
    IntroSlot = 7,    // the intro's pulsing picture
    FilledSceneSlots = 8,
    SceneSlotCount = 10,
};

extern GLuint FontTexture;
extern GLuint TunnelTexture;
extern GLuint SceneTextures[SceneSlotCount];

void LoadFont();
void LoadPictures();
