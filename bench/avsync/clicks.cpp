// Clicks at known frames played into a PulseAudio sink and recorded back from its monitor, with each side's own
// account of when a click is played: the calibration of avsync_probe's sound clock.
//   avsync_clicks SINK SECONDS OUT_PREFIX
// Plays one-sample clicks, one every half second from 2 s on with a jitter of up to 44 ms (so no two gaps are
// alike), through a stream that asks for a buffer as the show's output does, and records the monitor from half a
// second on. Writes, all on the monotonic clock:
//   OUT_PREFIX.clicks   the stream's frame of each click;
//   OUT_PREFIX.stream   lines "microseconds frame": the frame played then by pa_stream_get_time, read every 5 ms;
//   OUT_PREFIX.timing   the same from each timing answer of the server as it gave it, uninterpolated: the stream's
//                       read index less the sink's latency, at the answer's own time;
//   OUT_PREFIX.monitor.raw    the sink's monitor, left channel, 16-bit, from its first frame recorded;
//   OUT_PREFIX.monitor.reads  lines "microseconds frames": when each fragment was read and the frames read by then.
#include <pulse/pulseaudio.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/time.h>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int FrameBytes = 4;  // 16-bit stereo
// The show's output asks for a 1024-frame buffer with the latency adjusted to it; so does this stream, as the null
// sink's block size, and so when its monitor gets the sound, follows the smallest latency asked of it.
constexpr std::uint32_t OutputBufferFrames = 1024;
// The monitor is read in small fragments, for a fine read time; without PA_STREAM_ADJUST_LATENCY that asks nothing
// of the sink's latency.
constexpr std::uint32_t ReadFragmentFrames = 128;
constexpr std::int16_t ClickLevel = 24000;

std::int64_t NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

std::int64_t WallUs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// The k-th click: every half second from two seconds on (the stream settled), each moved on by 0 to 1940 frames in
// steps of 20, by a hash of k, so that the gaps between clicks follow no pattern.
std::int64_t ClickFrame(std::int64_t k) {
    std::uint32_t hash = static_cast<std::uint32_t>(k) * 0x9E3779B9u;
    hash = (hash ^ (hash >> 15)) * 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return (k + 4) * Rate / 2 + hash % 98 * 20;
}

struct Calibration {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* playing = nullptr;
    pa_stream* monitor = nullptr;
    std::FILE* clicks = nullptr;
    std::FILE* stream = nullptr;
    std::FILE* timing = nullptr;
    std::FILE* sound = nullptr;
    std::FILE* reads = nullptr;
    std::int64_t framesWritten = 0;
    std::int64_t nextClick = 0;
    std::int64_t framesRead = 0;
    bool failed = false;
};

void Fail(const char* what, pa_context* context) {
    std::fprintf(stderr, "avsync_clicks: %s: %s\n", what, pa_strerror(pa_context_errno(context)));
    std::exit(1);
}

void WriteRequested(pa_stream* stream, size_t bytes, void* data) {
    auto& calibration = *static_cast<Calibration*>(data);
    const std::int64_t frames = static_cast<std::int64_t>(bytes / FrameBytes);
    std::vector<std::int16_t> samples(static_cast<size_t>(frames) * 2, 0);
    const std::int64_t end = calibration.framesWritten + frames;
    for (std::int64_t at = ClickFrame(calibration.nextClick); at < end; at = ClickFrame(++calibration.nextClick)) {
        const auto index = static_cast<size_t>(at - calibration.framesWritten) * 2;
        samples[index] = samples[index + 1] = ClickLevel;
        std::fprintf(calibration.clicks, "%lld\n", static_cast<long long>(at));
    }
    pa_stream_write(stream, samples.data(), samples.size() * sizeof(std::int16_t), nullptr, 0, PA_SEEK_RELATIVE);
    calibration.framesWritten = end;
}

// The server's answer as it gave it: its time is the server's wall clock, moved onto the monotonic clock here.
void TimingAnswered(pa_stream* stream, int success, void* data) {
    auto& calibration = *static_cast<Calibration*>(data);
    const pa_timing_info* info = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (!info || !info->synchronized_clocks || !info->playing) return;
    const std::int64_t monotonicLessWall = NowUs() - WallUs();
    const std::int64_t answeredUs = std::int64_t{info->timestamp.tv_sec} * 1000000 + info->timestamp.tv_usec;
    const std::int64_t playing =
        info->read_index / FrameBytes - static_cast<std::int64_t>(info->sink_usec) * Rate / 1000000;
    std::fprintf(calibration.timing, "%lld %lld\n", static_cast<long long>(answeredUs + monotonicLessWall),
                 static_cast<long long>(playing));
}

void MonitorRead(pa_stream* stream, size_t, void* data) {
    auto& calibration = *static_cast<Calibration*>(data);
    const std::int64_t readUs = NowUs();
    const void* bytes = nullptr;
    size_t length = 0;
    while (pa_stream_readable_size(stream) > 0) {
        if (pa_stream_peek(stream, &bytes, &length) < 0 || length == 0) return;
        const size_t frames = length / FrameBytes;
        std::vector<std::int16_t> left(frames);
        if (bytes) {
            const auto* samples = static_cast<const std::int16_t*>(bytes);
            for (size_t i = 0; i < frames; ++i) left[i] = samples[2 * i];
        }
        std::fwrite(left.data(), sizeof(std::int16_t), frames, calibration.sound);
        calibration.framesRead += static_cast<std::int64_t>(frames);
        pa_stream_drop(stream);
    }
    std::fprintf(calibration.reads, "%lld %lld\n", static_cast<long long>(readUs),
                 static_cast<long long>(calibration.framesRead));
}

void ContextChanged(pa_context* context, void* data) {
    auto& calibration = *static_cast<Calibration*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) calibration.failed = true;
    pa_threaded_mainloop_signal(calibration.loop, 0);
}

void Connect(Calibration& calibration) {
    calibration.loop = pa_threaded_mainloop_new();
    calibration.context = pa_context_new(pa_threaded_mainloop_get_api(calibration.loop), "avsync_clicks");
    pa_context_set_state_callback(calibration.context, ContextChanged, &calibration);
    if (pa_context_connect(calibration.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Fail("no sound server", calibration.context);
    pa_threaded_mainloop_lock(calibration.loop);
    pa_threaded_mainloop_start(calibration.loop);
    while (pa_context_get_state(calibration.context) != PA_CONTEXT_READY) {
        if (calibration.failed) Fail("the sound server refused the connection", calibration.context);
        pa_threaded_mainloop_wait(calibration.loop);
    }
    pa_threaded_mainloop_unlock(calibration.loop);
}

// Must be called with the main loop locked.
void StartMonitor(Calibration& calibration, const std::string& sink) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, Rate, 2};
    calibration.monitor = pa_stream_new(calibration.context, "avsync clicks heard", &format, nullptr);
    pa_stream_set_read_callback(calibration.monitor, MonitorRead, &calibration);
    pa_buffer_attr buffer{};
    buffer.maxlength = buffer.tlength = buffer.prebuf = buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = ReadFragmentFrames * FrameBytes;
    const std::string monitor = sink + ".monitor";
    if (pa_stream_connect_record(calibration.monitor, monitor.c_str(), &buffer, PA_STREAM_NOFLAGS) < 0)
        Fail("cannot record the sink's monitor", calibration.context);
}

// Must be called with the main loop locked.
void StartClicks(Calibration& calibration, const std::string& sink) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, Rate, 2};
    calibration.playing = pa_stream_new(calibration.context, "avsync clicks", &format, nullptr);
    pa_stream_set_write_callback(calibration.playing, WriteRequested, &calibration);
    pa_buffer_attr buffer{};
    buffer.maxlength = buffer.prebuf = buffer.minreq = buffer.fragsize = static_cast<std::uint32_t>(-1);
    buffer.tlength = OutputBufferFrames * FrameBytes;
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                      PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(calibration.playing, sink.c_str(), &buffer, flags, nullptr, nullptr) < 0)
        Fail("cannot play into the sink", calibration.context);
}

std::FILE* OpenLog(const std::string& path, const char* mode) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) {
        std::fprintf(stderr, "avsync_clicks: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        std::exit(1);
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: avsync_clicks SINK SECONDS OUT_PREFIX\n");
        return 2;
    }
    const std::string sink = argv[1], prefix = argv[3];
    const double seconds = std::atof(argv[2]);
    Calibration calibration;
    calibration.clicks = OpenLog(prefix + ".clicks", "w");
    calibration.stream = OpenLog(prefix + ".stream", "w");
    calibration.timing = OpenLog(prefix + ".timing", "w");
    calibration.sound = OpenLog(prefix + ".monitor.raw", "wb");
    calibration.reads = OpenLog(prefix + ".monitor.reads", "w");
    Connect(calibration);

    // The monitor is recorded once the stream plays: a stream that starts on the idle null sink has it take back up
    // to two seconds of silence rendered ahead, which its monitor has already passed on.
    pa_threaded_mainloop_lock(calibration.loop);
    StartClicks(calibration, sink);
    pa_threaded_mainloop_unlock(calibration.loop);
    const timespec settle{0, 500000000};
    nanosleep(&settle, nullptr);
    pa_threaded_mainloop_lock(calibration.loop);
    StartMonitor(calibration, sink);
    pa_threaded_mainloop_unlock(calibration.loop);

    // The stream's account read every 5 ms, and the server asked anew every 50 ms.
    const std::int64_t end = NowUs() + static_cast<std::int64_t>(seconds * 1e6);
    for (int tick = 0; NowUs() < end; ++tick) {
        pa_threaded_mainloop_lock(calibration.loop);
        pa_usec_t played = 0;
        if (pa_stream_get_state(calibration.playing) == PA_STREAM_READY) {
            if (pa_stream_get_time(calibration.playing, &played) == 0 && played > 0)
                std::fprintf(calibration.stream, "%lld %lld\n", static_cast<long long>(NowUs()),
                             static_cast<long long>(played * Rate / 1000000));
            pa_operation* asked =
                tick % 10 ? nullptr : pa_stream_update_timing_info(calibration.playing, TimingAnswered, &calibration);
            if (asked) pa_operation_unref(asked);
        }
        pa_threaded_mainloop_unlock(calibration.loop);
        const timespec pause{0, 5000000};
        nanosleep(&pause, nullptr);
    }
    pa_threaded_mainloop_lock(calibration.loop);
    pa_stream_disconnect(calibration.playing);
    pa_stream_disconnect(calibration.monitor);
    pa_threaded_mainloop_unlock(calibration.loop);
    pa_threaded_mainloop_stop(calibration.loop);
    for (std::FILE* file : {calibration.clicks, calibration.stream, calibration.timing, calibration.sound,
                            calibration.reads})
        std::fclose(file);
    return 0;
}
