// The pictures' palette: warm colours and deep navy that sit well against the show's sky-blue fog and
// white flashes.
#pragma once

#include "tools/artgen/canvas.h"

namespace palette {
inline const Colour Ink = Hex(0x0E1633);         // outlines
inline const Colour Navy = Hex(0x1B2A5C);
inline const Colour SkyBlue = Hex(0x3FBBEF);     // the fog's colour
inline const Colour DeepSky = Hex(0x1F7FC4);
inline const Colour Ice = Hex(0xC8EEFF);
inline const Colour White = Hex(0xFFFFFF);
inline const Colour Sun = Hex(0xFFD23F);
inline const Colour SunShadow = Hex(0xE39A1E);
inline const Colour Orange = Hex(0xFF7F2A);
inline const Colour OrangeShadow = Hex(0xC9501C);
inline const Colour Coral = Hex(0xFF5470);
inline const Colour CoralShadow = Hex(0xC23154);
inline const Colour Skin = Hex(0xFFD9B8);
inline const Colour SkinShadow = Hex(0xE8A884);
inline const Colour Blush = Hex(0xFF8FA0);
}  // namespace palette
