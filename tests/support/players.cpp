// libopenmpt and libxmp driven the way the show and other players use them, with default settings.
#include "tests/support/players.h"

#include <algorithm>
#include <sstream>

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <xmp.h>

namespace {

// Frames asked for in each read by the whole-song renderers, and the most CheckOpenmptRowStarts
// renders at once; every buffer holds twice this many floats, a left and a right value per frame.
constexpr std::size_t Chunk = 1024;

// The module stops at the song's end instead of fading into its restart.
void StopAtEnd(openmpt::module& module) { module.ctl_set_text("play.at_end", "stop"); }

}  // namespace

// Building the module is the whole load: libopenmpt writes its loader messages into the stream
// while it parses, and the module is then dropped unplayed.
std::string OpenmptLoadLog(const std::vector<std::uint8_t>& file) {
    std::ostringstream log;
    openmpt::module module(file, log);
    return log.str();
}

std::string LibxmpLoadError(const std::vector<std::uint8_t>& file) {
    xmp_context context = xmp_create_context();
    // libxmp returns 0 for a loaded module and a nonzero error code otherwise; that code goes into
    // the returned text.
    const int result = xmp_load_module_from_memory(context, file.data(), static_cast<long>(file.size()));
    // Only a module that loaded is released, but the context is freed on both paths.
    if (result == 0) xmp_release_module(context);
    xmp_free_context(context);
    return result == 0 ? std::string() : "libxmp load error " + std::to_string(result);
}

// The position is sampled once per chunk, so a row change inside a chunk is only seen at the next
// chunk and noted at that chunk's first frame; this is why chunkFrames must divide the row length,
// e.g. 441-frame rows read in 49-frame chunks change row exactly every ninth read.
std::vector<RowStart> RenderRowStarts(const std::vector<std::uint8_t>& file, int chunkFrames) {
    std::ostringstream log;
    openmpt::module module(file, log);
    StopAtEnd(module);
    std::vector<float> buffer(2 * static_cast<std::size_t>(chunkFrames));
    std::vector<RowStart> starts;
    long frame = 0;
    for (;;) {
        const std::size_t got = module.read_interleaved_stereo(RenderRate, chunkFrames, buffer.data());
        // With play.at_end set to stop, a read of zero frames means the song has ended.
        if (got == 0) break;
        // After a read the position names the row that the chunk started in.
        const int order = module.get_current_order(), row = module.get_current_row();
        // Consecutive chunks in the same order and row are one row, so only a change of either
        // value starts a new entry.
        if (starts.empty() || starts.back().order != order || starts.back().row != row)
            starts.push_back({order, row, frame});
        // frame is advanced after the check, so a recorded frame is the first frame of the chunk
        // in which its row was seen.
        frame += static_cast<long>(got);
    }
    return starts;
}

std::vector<float> RenderMono(const std::vector<std::uint8_t>& file, const std::vector<int>& audibleChannels) {
    std::ostringstream log;
    openmpt::module_ext module(file, log);
    StopAtEnd(module);
    if (!audibleChannels.empty()) {
        // The interactive extension mutes every channel whose index is not listed; listed indices
        // outside the module's channel count match no channel and change nothing.
        auto* interactive = static_cast<openmpt::ext::interactive*>(module.get_interface(openmpt::ext::interactive_id));
        for (int c = 0; c < module.get_num_channels(); ++c)
            interactive->set_channel_mute_status(
                c, std::find(audibleChannels.begin(), audibleChannels.end(), c) == audibleChannels.end());
    }
    std::vector<float> mono, buffer(2 * Chunk);
    while (const std::size_t got = module.read_interleaved_stereo(RenderRate, Chunk, buffer.data()))
        for (std::size_t i = 0; i < got; ++i) mono.push_back((buffer[2 * i] + buffer[2 * i + 1]) / 2);
    return mono;
}

std::vector<float> RenderStereo(const std::vector<std::uint8_t>& file) {
    std::ostringstream log;
    openmpt::module module(file, log);
    StopAtEnd(module);
    std::vector<float> out, buffer(2 * Chunk);
    while (const std::size_t got = module.read_interleaved_stereo(RenderRate, Chunk, buffer.data()))
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * static_cast<std::ptrdiff_t>(got));
    return out;
}

std::vector<float> RenderStereoPlain(const std::vector<std::uint8_t>& file) {
    std::ostringstream log;
    openmpt::module module(file, log);
    StopAtEnd(module);
    // An interpolation filter length of 1 takes the nearest sample frame, and a ramping strength
    // of 0 turns volume ramping off; the rest of the rendering matches RenderStereo.
    module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    module.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, 0);
    std::vector<float> out, buffer(2 * Chunk);
    while (const std::size_t got = module.read_interleaved_stereo(RenderRate, Chunk, buffer.data()))
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * static_cast<std::ptrdiff_t>(got));
    return out;
}

// Each expected row change is tested from both sides: the frame just before it must still play the
// previous row, and the frame at it must play the new one.
std::string CheckOpenmptRowStarts(const std::vector<std::uint8_t>& file, const std::vector<RowStart>& expected,
                                  long endFrame) {
    std::ostringstream log;
    openmpt::module module(file, log);
    StopAtEnd(module);
    std::vector<float> buffer(2 * Chunk);
    long frame = 0;
    // Renders up to `target`; afterwards the position names the row of the last frame rendered.
    auto renderTo = [&](long target) {
        while (frame < target) {
            // Reads are capped at Chunk and at the distance left, so rendering stops exactly on
            // target and never past it.
            const std::size_t want = static_cast<std::size_t>(std::min<long>(target - frame, Chunk));
            const std::size_t got = module.read_interleaved_stereo(RenderRate, want, buffer.data());
            // False means the song ended first; frame then holds how many frames were actually
            // rendered.
            if (got == 0) return false;
            frame += static_cast<long>(got);
        }
        return true;
    };
    auto describe = [](const char* what, const RowStart& start, int order, int row) {
        return std::string(what) + " order " + std::to_string(start.order) + " row " + std::to_string(start.row) +
               " at frame " + std::to_string(start.frame) + ": libopenmpt plays order " + std::to_string(order) +
               " row " + std::to_string(row);
    };
    // The loop starts at 1 because the first entry is the row at frame 0, with no earlier row to
    // check against.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const RowStart& start = expected[i];
        // Nothing is playing here, so -1 fills the played order and row in the message.
        if (!renderTo(start.frame)) return "libopenmpt ended at frame " + std::to_string(frame) + " before " +
                                           describe("", start, -1, -1);
        // Having rendered up to start.frame, the last frame out is start.frame - 1, which must
        // still belong to the previous row.
        if (module.get_current_order() != expected[i - 1].order || module.get_current_row() != expected[i - 1].row)
            return describe("before", start, module.get_current_order(), module.get_current_row());
        // One more frame makes start.frame the last frame rendered, which must now belong to the
        // row that starts there.
        renderTo(start.frame + 1);
        if (module.get_current_order() != start.order || module.get_current_row() != start.row)
            return describe("at", start, module.get_current_order(), module.get_current_row());
    }
    // The song must give exactly endFrame frames: stopping earlier leaves frame short, and any
    // frame past it makes the second render succeed.
    renderTo(endFrame);
    if (frame != endFrame) return "libopenmpt ended at frame " + std::to_string(frame) + ", expected " + std::to_string(endFrame);
    if (renderTo(endFrame + 1)) return "libopenmpt goes on after frame " + std::to_string(endFrame);
    return {};
}
