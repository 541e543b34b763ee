// The recorder of bench/avsync: the null sink's sound as it is played and the screen's white frames as they are
// shown, both on the monotonic clock the show's frame log uses.
//   avsync_probe SINK REGION_FILE SECONDS OUT_PREFIX
// REGION_FILE, once it exists, holds "X Y WIDTH HEIGHT": the screen's area to watch; the sound is recorded from the
// start.
// Writes OUT_PREFIX.raw (the left channel, 16-bit, 44100 Hz, from the first frame recorded), OUT_PREFIX.clock (lines
// "microseconds frame": the recorded frame being played at that time, by the sound server's own timing) and
// OUT_PREFIX.frames (lines "microseconds 0|1": each change of the watched area to or from all white, half way
// between the middle of the read that first saw it and that of the read before).
#include <pulse/pulseaudio.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;

std::int64_t NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

struct Recording {
    pa_threaded_mainloop* loop = nullptr;
    pa_stream* stream = nullptr;
    std::FILE* sound = nullptr;
    std::FILE* clock = nullptr;
    std::int64_t framesRead = 0;
    bool failed = false;
};

void Fail(const char* what, pa_context* context) {
    std::fprintf(stderr, "avsync_probe: %s: %s\n", what, pa_strerror(pa_context_errno(context)));
    std::exit(1);
}

// Each fragment read: its frames go to the file, and the frame played now is noted from the stream's latency
// (negative on a monitor: what was read is played later).
void ReadFragment(pa_stream* stream, size_t, void* data) {
    auto& recording = *static_cast<Recording*>(data);
    const void* bytes = nullptr;
    size_t length = 0;
    while (pa_stream_readable_size(stream) > 0) {
        if (pa_stream_peek(stream, &bytes, &length) < 0 || length == 0) return;
        const size_t frames = length / 4;
        std::vector<std::int16_t> left(frames);
        if (bytes) {
            const auto* samples = static_cast<const std::int16_t*>(bytes);
            for (size_t i = 0; i < frames; ++i) left[i] = samples[2 * i];
        }
        std::fwrite(left.data(), sizeof(std::int16_t), frames, recording.sound);
        recording.framesRead += static_cast<std::int64_t>(frames);
        pa_stream_drop(stream);
    }
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream, &latency, &negative) != 0) return;
    const std::int64_t latencyUs = negative ? -static_cast<std::int64_t>(latency) : static_cast<std::int64_t>(latency);
    const std::int64_t playing = recording.framesRead + latencyUs * Rate / 1000000;
    std::fprintf(recording.clock, "%lld %lld\n", static_cast<long long>(NowUs()), static_cast<long long>(playing));
}

void ContextChanged(pa_context* context, void* data) {
    auto& recording = *static_cast<Recording*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) recording.failed = true;
    pa_threaded_mainloop_signal(recording.loop, 0);
}

void StartRecording(Recording& recording, const std::string& sink) {
    recording.loop = pa_threaded_mainloop_new();
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(recording.loop), "avsync_probe");
    pa_context_set_state_callback(context, ContextChanged, &recording);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) Fail("no sound server", context);
    pa_threaded_mainloop_lock(recording.loop);
    pa_threaded_mainloop_start(recording.loop);
    while (pa_context_get_state(context) != PA_CONTEXT_READY) {
        if (recording.failed) Fail("the sound server refused the connection", context);
        pa_threaded_mainloop_wait(recording.loop);
    }
    const pa_sample_spec format{PA_SAMPLE_S16LE, Rate, 2};
    recording.stream = pa_stream_new(context, "avsync", &format, nullptr);
    pa_stream_set_read_callback(recording.stream, ReadFragment, &recording);
    // The server's own fragment size: a small one would make the null sink run with a small latency, and the
    // show's stream would run dry in it.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    const std::string monitor = sink + ".monitor";
    if (pa_stream_connect_record(recording.stream, monitor.c_str(), nullptr, flags) < 0)
        Fail("cannot record the sink's monitor", context);
    pa_threaded_mainloop_unlock(recording.loop);
}

// True when every eighth pixel of the image is near white.
bool AllWhite(XImage* image) {
    for (int y = 0; y < image->height; y += 8)
        for (int x = 0; x < image->width; x += 8) {
            const unsigned long pixel = XGetPixel(image, x, y);
            if (((pixel >> 16) & 0xFF) < 230 || ((pixel >> 8) & 0xFF) < 230 || (pixel & 0xFF) < 230) return false;
        }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: avsync_probe SINK REGION_FILE SECONDS OUT_PREFIX\n");
        return 2;
    }
    const std::string sink = argv[1], regionFile = argv[2], prefix = argv[4];
    const double seconds = std::atof(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "avsync_probe: cannot open the display\n");
        return 1;
    }
    Recording recording;
    recording.sound = std::fopen((prefix + ".raw").c_str(), "wb");
    recording.clock = std::fopen((prefix + ".clock").c_str(), "w");
    std::FILE* frames = std::fopen((prefix + ".frames").c_str(), "w");
    if (!recording.sound || !recording.clock || !frames) {
        std::fprintf(stderr, "avsync_probe: cannot write %s.*: %s\n", prefix.c_str(), std::strerror(errno));
        return 1;
    }
    StartRecording(recording, sink);

    // Two lines through the watched area: a row at 40% of its height and a column at 30% of its width.
    const Window root = DefaultRootWindow(display);
    const std::int64_t end = NowUs() + static_cast<std::int64_t>(seconds * 1e6);
    int shown = -1;
    std::int64_t polls = 0, firstPollUs = 0, lastReadUs = 0;
    int x = 0, y = 0, width = 0, height = 0;
    for (std::int64_t now = NowUs(); now < end; now = NowUs()) {
        if (width <= 0 || height <= 0) {
            if (std::FILE* region = std::fopen(regionFile.c_str(), "r")) {
                if (std::fscanf(region, "%d %d %d %d", &x, &y, &width, &height) != 4) width = height = 0;
                std::fclose(region);
            }
            const timespec wait{0, 5000000};
            nanosleep(&wait, nullptr);
            continue;
        }
        XImage* row = XGetImage(display, root, x, y + height * 2 / 5, width, 1, AllPlanes, ZPixmap);
        XImage* column = XGetImage(display, root, x + width * 3 / 10, y, 1, height, AllPlanes, ZPixmap);
        const std::int64_t read = NowUs();
        if (polls++ == 0) firstPollUs = now;
        const int white = row && column && AllWhite(row) && AllWhite(column);
        if (row) XDestroyImage(row);
        if (column) XDestroyImage(column);
        const std::int64_t readUs = (now + read) / 2;
        if (white != shown && lastReadUs)
            std::fprintf(frames, "%lld %d\n", static_cast<long long>((lastReadUs + readUs) / 2), white);
        shown = white;
        lastReadUs = readUs;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    // How often the screen was read, for the figures' resolution.
    if (polls > 1)
        std::fprintf(frames, "# %lld reads, one every %.2f ms\n", static_cast<long long>(polls),
                     (NowUs() - firstPollUs) / 1000.0 / static_cast<double>(polls - 1));
    pa_threaded_mainloop_lock(recording.loop);
    pa_stream_disconnect(recording.stream);
    pa_threaded_mainloop_unlock(recording.loop);
    pa_threaded_mainloop_stop(recording.loop);
    std::fclose(recording.sound);
    std::fclose(recording.clock);
    std::fclose(frames);
    return 0;
}
