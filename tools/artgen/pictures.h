// The show's pictures apart from the dancers, each at the size the show uploads it.
#pragma once

#include "tools/artgen/canvas.h"
#include "tools/artgen/text.h"

// 1024 by 512: 16 by 8 cells of 64 by 64 for codes 33 to 160 (the last cell, the space, stays empty);
// white glyphs with a dark outline, coverage in alpha.
Canvas DrawFontSheet(const Typeface& face);
// 32 by 32, opaque, seamless when repeated.
Canvas DrawTunnelTile();
// 256 by 32, keyed: the bottom strip of the title scene.
Canvas DrawStrip(const Typeface& face);
// 512 by 128, keyed: "vorka muzu?".
Canvas DrawLogo(const Typeface& face);
// 256 by 128, keyed: the badge in the middle of the title scene.
Canvas DrawBadge(const Typeface& face);
// 128 by 128, opaque: the intro picture.
Canvas DrawIntroPicture(const Typeface& face);
