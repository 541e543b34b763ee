// artgen: draws the show's font picture and nine pictures as 32-bit TGAs, the same on every run.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artgen/dancers.h"
#include "tools/artgen/pictures.h"

namespace {

const char* Usage =
    "usage: artgen OUT_DIR [FONT.ttf]\n"
    "Draws bigfont.tga, tunnel.tga, muzu1_frame1.tga, muzu1_frame2.tga, muzu2_frame1.tga, muzu2_frame2.tga,\n"
    "kolvo.tga, logo.tga, zpk.tga and a.tga into OUT_DIR (which must exist), each at the size the show\n"
    "uploads. Keyed pictures use magenta (255, 0, 255) for transparent pixels only.\n"
    "The font defaults to DejaVu Sans Bold.\n";

const char* DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* TitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

bool Save(const Canvas& canvas, const std::string& directory, const char* name, bool keyed) {
    const std::string path = directory + "/" + name;
    if (WriteTGA(canvas, path, keyed)) {
        std::printf("%s (%d x %d)\n", path.c_str(), canvas.width, canvas.height);
        return true;
    }
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(Usage, argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string out = argv[1];
    const Typeface text(argc == 3 ? argv[2] : DefaultFont);
    const Typeface title(argc == 3 ? argv[2] : TitleFont);
    if (!text.Loaded() || !title.Loaded()) {
        std::fprintf(stderr, "artgen: cannot load the font (%s); install fonts-dejavu-core or name a font\n",
                     argc == 3 ? argv[2] : DefaultFont);
        return 1;
    }
    bool ok = Save(DrawFontSheet(text), out, "bigfont.tga", false);
    ok = Save(DrawTunnelTile(), out, "tunnel.tga", false) && ok;
    for (int dancer = 1; dancer <= 2; ++dancer)
        for (int frame = 1; frame <= 2; ++frame) {
            const std::string name = "muzu" + std::to_string(dancer) + "_frame" + std::to_string(frame) + ".tga";
            ok = Save(DrawDancer(dancer, frame), out, name.c_str(), true) && ok;
        }
    ok = Save(DrawStrip(text), out, "kolvo.tga", true) && ok;
    ok = Save(DrawLogo(title), out, "logo.tga", true) && ok;
    ok = Save(DrawBadge(text), out, "zpk.tga", true) && ok;
    ok = Save(DrawIntro(text), out, "a.tga", false) && ok;
    return ok ? 0 : 1;
}
