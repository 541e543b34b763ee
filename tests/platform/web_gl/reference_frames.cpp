// The show drawn by the real GL 1.1 (OSMesa) on the offline backend, every presented frame written to standard
// output for the layer's comparison: reference_frames FOLDER runs the show in FOLDER.
#include <unistd.h>

#include <cstdio>

#include "platform/offline/offline.h"
#include "tests/platform/web_gl/frame_stream.h"

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2 || chdir(arguments[1]) != 0) {
        std::fprintf(stderr, "usage: reference_frames FOLDER (the show's folder)\n");
        return 2;
    }
    offline::Settings settings;
    settings.frameSink = [](const offline::Frame& frame) {
        if (!WriteFrame(stdout, frame.index, frame.width, frame.height, frame.pixels)) std::_Exit(3);
    };
    offline::Configure(settings);
    return offline::RunShow();
}
