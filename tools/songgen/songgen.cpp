// songgen: composes the show's song and writes it as an XM file, the same bytes on every run.
#include <cstdio>
#include <exception>

#include "tools/songgen/composition.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.xm>\n", argv[0]);
        return 2;
    }
    try {
        xm::WriteFile(ComposeSong(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "songgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
