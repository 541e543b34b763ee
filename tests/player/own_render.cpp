// Our player driven to the song's end, and the measures that compare two renderings of one song.
#include "tests/player/own_render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Chunk is the number of frames rendered per call. MaxLag is the most frames one rendering may
// trail the other, either way, in the comparison.
constexpr std::size_t Chunk = 1024;
constexpr int MaxLag = 8;

// 10 log10 of a power ratio: a ratio of 1000 gives 30 dB.
double Db(double ratio) { return 10.0 * std::log10(ratio); }

}  // namespace

OwnRender RenderOwn(const std::vector<std::uint8_t>& file, const player::RenderOptions& options) {
    std::string error;
    auto song = player::XmPlayer::Load(file.data(), file.size(), RenderRate, &error);
    if (!song) throw std::runtime_error(error);
    song->SetOptions(options);
    OwnRender result;
    std::vector<float> buffer(2 * Chunk);
    std::vector<player::RowStart> starts;
    long frame = 0;
    // Each chunk's row starts are shifted into song frames by the frames already kept. At the
    // first songAgain the chunk is cut there and rendering stops, so only one pass of the song is
    // kept.
    for (;;) {
        starts.clear();
        song->RenderFloat(buffer.data(), Chunk, &starts);
        std::size_t keep = Chunk;
        for (const player::RowStart& start : starts) {
            if (start.songAgain) {
                keep = start.frame;
                break;
            }
            const RowStart change{start.order, start.row, frame + static_cast<long>(start.frame)};
            // A start that repeats the last order and row, as when a row is played again, is not a
            // change and is dropped.
            if (result.rowChanges.empty() || result.rowChanges.back().order != change.order ||
                result.rowChanges.back().row != change.row)
                result.rowChanges.push_back(change);
        }
        // Interleaved stereo: two floats per kept frame.
        result.stereo.insert(result.stereo.end(), buffer.begin(), buffer.begin() + 2 * static_cast<std::ptrdiff_t>(keep));
        frame += static_cast<long>(keep);
        if (keep < Chunk) break;
    }
    result.endFrame = frame;
    return result;
}

SoundFigures CompareSound(const std::vector<float>& reference, const std::vector<float>& ours) {
    // Only the frames both renderings have are compared.
    const long frames = static_cast<long>(std::min(reference.size(), ours.size()) / 2);
    auto difference = [&](int lag, long step) {
        double error = 0;
        for (long i = MaxLag; i + MaxLag < frames; i += step)
            for (int c = 0; c < 2; ++c) {
                const double d = reference[2 * i + c] - ours[2 * (i + lag) + c];
                error += d * d;
            }
        return error;
    };
    int bestLag = 0;
    // Each lag from -8 to 8 is tried on every fifth frame to save time. A lag wins only if it is
    // strictly better, so ties keep the earlier one. A positive lag means ours trails the
    // reference.
    for (int lag = -MaxLag; lag <= MaxLag; ++lag)
        if (difference(lag, 5) < difference(bestLag, 5)) bestLag = lag;
    double power = 0;
    for (long i = MaxLag; i + MaxLag < frames; ++i) power += reference[2 * i] * reference[2 * i] + reference[2 * i + 1] * reference[2 * i + 1];
    // Two renderings alike to the last bit (silence in both too) are infinitely close.
    const double error = difference(bestLag, 1);
    // The error is then taken on every frame at the chosen lag; for example, an error one
    // thousandth of the power gives 30 dB. worstLoudnessDb starts at 0 and only grows.
    SoundFigures figures{error == 0 ? INFINITY : Db(power / std::max(error, 1e-20)), 0.0};

    // Windows of 100 ms; a tail shorter than a window is not measured.
    const long window = RenderRate / 10;
    // Power 60 dB below full scale is added to both, so that near-silent windows do not count.
    const double floor = 1e-6 * window;
    for (long start = 0; start + window <= frames; start += window) {
        double a = floor, b = floor;
        for (long i = start; i < start + window; ++i)
            for (int c = 0; c < 2; ++c) {
                a += reference[2 * i + c] * reference[2 * i + c];
                b += ours[2 * i + c] * ours[2 * i + c];
            }
        // Taken as an absolute value, so louder and quieter count alike: a = 2b gives about 3.0
        // dB.
        figures.worstLoudnessDb = std::max(figures.worstLoudnessDb, std::abs(Db(a / b)));
    }
    return figures;
}

std::vector<std::string> ThirdPartyModules() {
    // Debian's heroes-sound-tracks, powermanga-data (whose .zik files are XM modules) and ballz-data.
    const char* folders[] = {"/usr/share/games/heroes/mod", "/usr/share/games/powermanga/sounds", "/usr/share/games/ballz"};
    std::vector<std::string> files;
    for (const char* folder : folders) {
        std::error_code error;
        // A folder that does not exist sets error rather than throwing, and yields no entries.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            char id[17] = {};
            // A file shorter than 17 bytes leaves zeros in id and cannot match. The id is compared
            // without any terminating NUL.
            std::ifstream(entry.path(), std::ios::binary).read(id, sizeof id);
            if (std::equal(id, id + sizeof id, "Extended Module: ")) files.push_back(entry.path().string());
        }
    }
    // Sorted so that every run meets the files in the same order.
    std::sort(files.begin(), files.end());
    return files;
}
