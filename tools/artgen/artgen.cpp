// artgen: draws the show's font picture and nine pictures as 32-bit TGAs, the same on every run.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "tools/artgen/dancers.h"
#include "tools/artgen/icon.h"
#include "tools/artgen/pictures.h"

namespace {

// Printed to stdout, with exit code 0, only for --help or -h given alone; any other wrong use
// prints it to stderr and exits with 2.
const char* Usage =
    "usage: artgen OUT_DIR [FONT.ttf [TITLE_FONT.ttf]]\n"
    "       artgen --names\n"
    "       artgen --icon OUT.png\n"
    "Draws each of the show's pictures as NAME.tga into OUT_DIR (which must exist), each at the size the\n"
    "show uploads; --names lists the NAMEs, one a line; --icon draws the program's icon, a 256 by 256 PNG.\n"
    "Keyed pictures use magenta (255, 0, 255) for transparent pixels only.\n"
    "FONT.ttf letters everything but the logo, TITLE_FONT.ttf the logo (FONT.ttf when only that is named).\n"
    "They default to DejaVu Sans Bold (package fonts-dejavu-core) and DejaVu Sans Condensed Bold\n"
    "(package fonts-dejavu-extra).\n";

// A font file and the Debian package that provides it (none for a file named on the command line).
struct FontSource {
    const char* path;
    // Null for a font named on the command line, so no package is suggested for it.
    const char* package;
};

const FontSource DefaultFont = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"};
const FontSource TitleFont = {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"};

// Says which font file could not be loaded and, for a default one, which package to install.
void ReportUnloadable(const FontSource& font) {
    // Only a default font, which has a package, gets the hint to install it.
    if (font.package)
        std::fprintf(stderr, "artgen: cannot load the font %s; install the package %s (./setup.sh run) or name a font\n",
                     font.path, font.package);
    else
        std::fprintf(stderr, "artgen: cannot load the font %s\n", font.path);
}

// Writes NAME.tga into the directory, keyed or not, and prints its path and size; a failed write
// is reported and returns false.
bool Save(const Canvas& canvas, const std::string& directory, const std::string& name, bool keyed) {
    const std::string path = directory + "/" + name + ".tga";
    if (WriteTGA(canvas, path, keyed)) {
        std::printf("%s (%d x %d)\n", path.c_str(), canvas.width, canvas.height);
        return true;
    }
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
}

// How each of the show's pictures is drawn, by its name, with the text and the title typefaces.
using Drawing = std::function<Canvas(const Typeface& text, const Typeface& title)>;
// Keys are the names PictureName gives; a show file without an entry is reported by main, and an
// entry that no show file names is never drawn.
const std::map<std::string, Drawing> Drawings = {
    {"bigfont", [](const Typeface& text, const Typeface&) { return DrawFontSheet(text); }},
    {"tunnel", [](const Typeface&, const Typeface&) { return DrawTunnelTile(); }},
    {"muzu1_frame1", [](const Typeface&, const Typeface&) { return DrawDancer(1, 1); }},
    {"muzu1_frame2", [](const Typeface&, const Typeface&) { return DrawDancer(1, 2); }},
    {"muzu2_frame1", [](const Typeface&, const Typeface&) { return DrawDancer(2, 1); }},
    {"muzu2_frame2", [](const Typeface&, const Typeface&) { return DrawDancer(2, 2); }},
    {"kolvo", [](const Typeface& text, const Typeface&) { return DrawStrip(text); }},
    {"logo", [](const Typeface&, const Typeface& title) { return DrawLogo(title); }},
    {"zpk", [](const Typeface& text, const Typeface&) { return DrawBadge(text); }},
    {"a", [](const Typeface& text, const Typeface&) { return DrawIntroPicture(text); }},
};

// The show's files in load order, the font first.
std::vector<const AssetFile*> ShowFiles() {
    // The font file comes first, then PictureFiles in their own order.
    std::vector<const AssetFile*> files = {&FontFile};
    for (const AssetFile& file : PictureFiles) files.push_back(&file);
    return files;
}

// A show's file's picture name: its path without folder and extension ("pics\\logo.zpk" is "logo").
std::string PictureName(const AssetFile& file) {
    std::string name = file.path;
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole name;
    // with no dot rfind gives npos and the substr keeps everything, e.g. "pics\\logo.zpk" to
    // "logo.zpk" to "logo".
    name = name.substr(name.find_last_of("\\/") + 1);
    return name.substr(0, name.rfind('.'));
}

}  // namespace

int main(int argc, char** argv) {
    // --names needs no fonts and writes no files.
    if (argc == 2 && !std::strcmp(argv[1], "--names")) {
        for (const AssetFile* file : ShowFiles()) std::printf("%s\n", PictureName(*file).c_str());
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--icon")) {
        if (WritePNG(DrawIcon(), argv[2])) return 0;
        std::fprintf(stderr, "artgen: cannot write %s\n", argv[2]);
        return 1;
    }
    // Reached with one to three arguments; argc 2 shows usage only when that argument is --help or
    // -h, otherwise argv[1] is the output directory.
    if (argc < 2 || argc > 4 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(Usage, argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string out = argv[1];
    const FontSource textFont = argc >= 3 ? FontSource{argv[2], nullptr} : DefaultFont;
    // Two font arguments name both faces; a single one letters the logo too; with none the two
    // defaults are used.
    const FontSource titleFont = argc == 4 ? FontSource{argv[3], nullptr} : argc == 3 ? textFont : TitleFont;
    const Typeface text(textFont.path);
    const Typeface title(titleFont.path);
    if (!text.Loaded()) ReportUnloadable(textFont);
    // When the title font is the same file as the text font, its failure was already reported
    // above.
    if (!title.Loaded() && std::strcmp(titleFont.path, textFont.path) != 0) ReportUnloadable(titleFont);
    // Nothing is drawn unless both faces load.
    if (!text.Loaded() || !title.Loaded()) return 1;
    bool ok = true;
    for (const AssetFile* file : ShowFiles()) {
        const std::string name = PictureName(*file);
        const auto drawing = Drawings.find(name);
        if (drawing == Drawings.end()) {
            std::fprintf(stderr, "artgen: no drawing for the show's picture %s\n", name.c_str());
            ok = false;
            continue;
        }
        // Save runs before && ok, so every picture is still drawn and written after an earlier one
        // fails; only colour-keyed files are written keyed.
        ok = Save(drawing->second(text, title), out, name, file->alpha == AlphaColourKey) && ok;
    }
    return ok ? 0 : 1;
}
