// artgen: draws the show's font picture and nine pictures as 32-bit TGAs, the same on every run.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artgen/dancers.h"
#include "tools/artgen/pictures.h"

namespace {

const char* Usage =
    "usage: artgen OUT_DIR [FONT.ttf [TITLE_FONT.ttf]]\n"
    "Draws bigfont.tga, tunnel.tga, muzu1_frame1.tga, muzu1_frame2.tga, muzu2_frame1.tga, muzu2_frame2.tga,\n"
    "kolvo.tga, logo.tga, zpk.tga and a.tga into OUT_DIR (which must exist), each at the size the show\n"
    "uploads. Keyed pictures use magenta (255, 0, 255) for transparent pixels only.\n"
    "FONT.ttf letters everything but the logo, TITLE_FONT.ttf the logo (FONT.ttf when only that is named).\n"
    "They default to DejaVu Sans Bold (package fonts-dejavu-core) and DejaVu Sans Condensed Bold\n"
    "(package fonts-dejavu-extra).\n";

// A font file and the Debian package that provides it (none for a file named on the command line).
struct FontFile {
    const char* path;
    const char* package;
};

const FontFile DefaultFont = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"};
const FontFile TitleFont = {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"};

// Says which font file could not be loaded and, for a default one, which package to install.
void ReportUnloadable(const FontFile& font) {
    if (font.package)
        std::fprintf(stderr, "artgen: cannot load the font %s; install the package %s (./setup.sh run) or name a font\n",
                     font.path, font.package);
    else
        std::fprintf(stderr, "artgen: cannot load the font %s\n", font.path);
}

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
    if (argc < 2 || argc > 4 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(Usage, argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string out = argv[1];
    const FontFile textFont = argc >= 3 ? FontFile{argv[2], nullptr} : DefaultFont;
    const FontFile titleFont = argc == 4 ? FontFile{argv[3], nullptr} : argc == 3 ? textFont : TitleFont;
    const Typeface text(textFont.path);
    const Typeface title(titleFont.path);
    if (!text.Loaded()) ReportUnloadable(textFont);
    if (!title.Loaded() && std::strcmp(titleFont.path, textFont.path) != 0) ReportUnloadable(titleFont);
    if (!text.Loaded() || !title.Loaded()) return 1;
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
    ok = Save(DrawIntroPicture(text), out, "a.tga", false) && ok;
    return ok ? 0 : 1;
}
