// Small modules for behaviour cases, each played by our player and by libopenmpt at plain settings and compared.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "player/xm_player.h"
#include "tools/xm/xm_writer.h"

constexpr player::RenderOptions Plain{false, false};
constexpr int Channels = 2;

// Instruments every case can use. 1: a looped noise loud enough to show any drift of the read position. 2: a
// looped 8-bit saw with volume and panning envelopes that hold at a sustain point, and a fadeout. 3: a short
// unlooped noise burst, so that its voice stops. 4: instrument 2 without a panning envelope and a quick fadeout.
enum Instrument : std::uint8_t { Noise = 1, Saw = 2, Burst = 3, SawFading = 4 };

xm::Sample NoiseSample(std::size_t frames, unsigned seed);
// The four instruments and one 16-row pattern of two channels, played once.
xm::Module BaseModule();

struct Placed {
    int row, channel;
    xm::Cell cell;
};

struct BehaviourCase {
    const char* group;
    const char* name;
    std::vector<Placed> cells;
    std::function<void(xm::Module&)> change = nullptr;  // anything more the case sets
    std::function<void(std::vector<std::uint8_t>&)> damage = nullptr;  // what the file changes where the writer will not go
    const char* whyApart = nullptr;                     // set where the two players cannot agree, saying why
};

std::vector<std::uint8_t> CaseModule(const BehaviourCase& behaviour);

xm::Cell Play(std::uint8_t note, std::uint8_t instrument, std::uint8_t effect = 0, std::uint8_t param = 0,
              std::uint8_t volume = 0);
xm::Cell Effect(std::uint8_t effect, std::uint8_t param, std::uint8_t volume = 0);

constexpr std::uint8_t C4 = xm::Note(4, 0), E4 = xm::Note(4, 4), G4 = xm::Note(4, 7), B3 = xm::Note(3, 11),
                       B4 = xm::Note(4, 11), C5 = xm::Note(5, 0);

struct Figures {
    std::string timing;  // empty when every row starts where libopenmpt starts it
    double residualDb;
};

Figures Measure(const std::vector<std::uint8_t>& file);

// Measures every case, prints a table of them and expects each to match: rows on libopenmpt's frames and the
// sound within 30 dB, but for cases that say why they cannot.
void ExpectCasesSoundAsInLibopenmpt(const std::vector<BehaviourCase>& cases);
