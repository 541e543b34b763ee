// Composes plonkk: intro (order 0), title (1-2), tunnel groove with a breakdown (3-4), climax (5-6), ending (7),
// ring-out (8). Every order from 1 to 7 has a drum on each beat (rows divisible by 4) and on the accent rows
// 27, 30, 57, 59, 62; the title's beats are kicks, for the flashes on screen.
#include "tools/songgen/composition.h"

#include <iterator>
#include <utility>

#include "tools/songgen/instruments.h"
#include "tools/songgen/score.h"

namespace {

constexpr int KickCh = 0, SnareCh = 1, HatCh = 2, CrashCh = 3, BassCh = 4, PadCh = 5;  // pads: 5, 6, 7
constexpr int LeadCh = 8, EchoCh = 9, BellCh = 10, StabCh = 11, CounterCh = 12, RiserCh = 13;
// Left to right: pads spread wide, lead a little left with its echo and harmony to the right, the counter-melody
// opposite the bell.
const std::vector<std::uint8_t> Panning = {128, 116, 168, 88, 128, 48, 128, 208, 112, 176, 80, 136, 160, 128};

constexpr int AccentRows[] = {27, 30, 57, 59, 62};
constexpr int Half = 32;  // an order's two halves can be different sections
const std::uint8_t DrumNote = xm::Note(4, 0);

// Intro: instruments enter one by one. Breakdown: the groove's second half without drums or bass, rising into
// the climax. Resolve: the ending's second half, thinned down to the last chord.
enum class Section { Intro, Title, Groove, Breakdown, Climax, Ending, Resolve, RingOut };

struct Chord {
    const char* voices[3];
    const char* bass;
    const char* stab;
};
const Chord Am{{"A-3", "C-4", "E-4"}, "A-1", "A-3"};
const Chord F{{"A-3", "C-4", "F-4"}, "F-1", "F-3"};
const Chord C{{"G-3", "C-4", "E-4"}, "C-2", "C-4"};
const Chord G{{"G-3", "B-3", "D-4"}, "G-1", "G-3"};
const Chord E{{"G#3", "B-3", "E-4"}, "E-1", "E-3"};
const Chord Dm{{"A-3", "D-4", "F-4"}, "D-2", "D-4"};

using Changes = std::vector<std::pair<int, const Chord*>>;  // (row, chord) in row order
const Changes Verse = {{0, &Am}, {16, &F}, {32, &C}, {48, &G}};
const Changes Cadence = {{0, &F}, {16, &G}, {32, &E}, {48, &Dm}, {57, &E}, {62, &Am}};

const Chord& ChordAt(const Changes& changes, int row) {
    const Chord* chord = changes.front().second;
    for (const auto& [start, c] : changes)
        if (start <= row) chord = c;
    return *chord;
}

// The hook: four bars over Am F C G that lean into the accent rows.
const std::vector<Step> Hook = {
    {0, "A-4", 4},  {4, "C-5", 2},  {6, "E-5", 2},  {8, "A-5", 6},  {14, "G-5", 2},                   // Am
    {16, "F-5", 4}, {20, "E-5", 2}, {22, "C-5", 2}, {24, "A-4", 3}, {27, "C-5", 3}, {30, "E-5", 2},  // F
    {32, "G-5", 4}, {36, "E-5", 2}, {38, "C-5", 2}, {40, "E-5", 4}, {44, "D-5", 2}, {46, "C-5", 2},  // C
    {48, "D-5", 6}, {54, "B-4", 3}, {57, "C-5", 2}, {59, "D-5", 3}, {62, "E-5", 2},                  // G
};
// The tunnel's answer to the hook: busier, stepwise, same chords.
const std::vector<Step> Answer = {
    {0, "E-5", 2},  {2, "D-5", 2},  {4, "C-5", 2},  {6, "D-5", 2},  {8, "E-5", 4},  {12, "A-4", 4},
    {16, "F-5", 2}, {18, "E-5", 2}, {20, "C-5", 2}, {22, "A-4", 2}, {24, "C-5", 3}, {27, "D-5", 3}, {30, "C-5", 2},
    {32, "E-5", 2}, {34, "G-5", 2}, {36, "E-5", 2}, {38, "C-5", 2}, {40, "G-4", 4}, {44, "C-5", 4},
    {48, "B-4", 6}, {54, "D-5", 3}, {57, "G-5", 2}, {59, "F-5", 3}, {62, "E-5", 2},
};
// Under the hook in the climax: it moves where the hook holds and rests on chord tones where the hook moves.
const std::vector<Step> CounterLine = {
    {0, "E-4", 6},  {6, "A-4", 2},  {8, "B-4", 2},  {10, "C-5", 2}, {12, "B-4", 2}, {14, "A-4", 2},   // Am
    {16, "A-4", 8}, {24, "F-4", 3}, {27, "A-4", 3}, {30, "C-5", 2},                                    // F
    {32, "C-5", 4}, {36, "G-4", 4}, {40, "G-4", 2}, {42, "A-4", 2}, {44, "B-4", 2}, {46, "G-4", 2},   // C
    {48, "B-4", 2}, {50, "A-4", 2}, {52, "G-4", 2}, {54, "D-4", 3}, {57, "E-4", 2}, {59, "G-4", 3},   // G
    {62, "B-4", 2},
};
// The last phrase, over F G E Dm-E, coming home to A on row 62.
const std::vector<Step> Farewell = {
    {0, "A-5", 4},  {4, "G-5", 2},  {6, "F-5", 2},  {8, "E-5", 4},  {12, "C-5", 4},
    {16, "D-5", 4}, {20, "B-4", 2}, {22, "D-5", 2}, {24, "G-5", 3}, {27, "F-5", 3}, {30, "E-5", 2},
    {32, "B-4", 4}, {36, "E-5", 2}, {38, "G#4", 2}, {40, "B-4", 4}, {44, "D-5", 4},
    {48, "F-5", 6}, {54, "E-5", 3}, {57, "D-5", 2}, {59, "B-4", 3}, {62, "A-4", 2},
};
// The bell's quiet preview of the hook in the intro's second and third bars; the arpeggio takes over in the fourth.
const std::vector<Step> IntroBell = {
    {16, "A-5", 8}, {24, "C-5", 8}, {32, "G-5", 4}, {36, "E-5", 4}, {40, "C-5", 4}, {44, "E-5", 4},
};

Section SectionAt(Section first, Section second, int row) { return row < Half ? first : second; }

// The steps that start in [from, to).
std::vector<Step> Within(const std::vector<Step>& steps, int from, int to) {
    std::vector<Step> kept;
    for (const Step& step : steps)
        if (step.row >= from && step.row < to) kept.push_back(step);
    return kept;
}

std::uint8_t OctaveUp(std::uint8_t note) { return static_cast<std::uint8_t>(note + 12); }

// A diatonic third below in A minor (the notes A B C D E F G).
std::uint8_t ThirdBelow(std::uint8_t note) {
    static const int Scale[] = {0, 2, 3, 5, 7, 8, 10};  // semitones above A
    const int fromA = (note - xm::Note(0, 9) + 120) % 12;
    int degree = 0;
    while (degree < 6 && Scale[degree] != fromA) ++degree;
    const int down = (fromA - Scale[(degree + 5) % 7] + 12) % 12;
    return static_cast<std::uint8_t>(note - down);
}

// What plays in each order: the sections of its two halves and the lead's part.
struct Part {
    Section first, second;
    const std::vector<Step>* melody;  // none in the intro and the ring-out
    bool harmony;                     // a third below instead of the echo
    int arpeggioRows, arpeggioVolume;  // 0 rows: no arpeggio
    bool buildUp;                      // snare roll into the last accents
    Section At(int row) const { return SectionAt(first, second, row); }
};

int PadLevel(Section section, int row) {
    static const int Pump[] = {22, 36, 46, 48};         // ducked on the kick and back up
    static const int ClimaxPump[] = {34, 48, 58, 60};   // the same, fuller
    switch (section) {
        case Section::Intro: return 14 + row / 2 + (row % 4 == 0 ? 6 : 0);  // a slow swell, breathing on the beat
        case Section::Breakdown: return row < 48 ? 28 : 28 + (row - 48);    // open, then lifting with the riser
        case Section::Resolve: return 44;
        case Section::Climax: return ClimaxPump[row % 4];
        default: return Pump[row % 4];
    }
}

void Pads(Score& s, const Changes& changes, const Part& part) {
    for (const auto& [row, chord] : changes)
        for (int v = 0; v < 3; ++v) s.Hit(row, PadCh + v, PadInstrument, NoteByName(chord->voices[v]), 40);
    for (int row = 0; row < s.Rows(); ++row)
        for (int v = 0; v < 3; ++v) s.VolumeColumn(row, PadCh + v, xm::SetVolume(PadLevel(part.At(row), row)));
}

void Bass(Score& s, const Changes& changes, const Part& part) {
    for (int row = 0; row < s.Rows(); ++row) {
        const Chord& chord = ChordAt(changes, row);
        const std::uint8_t root = NoteByName(chord.bass);
        const bool change = row == 0 || &ChordAt(changes, row - 1) != &chord;
        const int inBeat = row % 4;
        switch (part.At(row)) {
            case Section::Intro:  // long roots from the third bar
                if (row >= 32 && row % RowsPerBar == 0) s.Hit(row, BassCh, BassInstrument, root, 34);
                break;
            case Section::Title:  // off-beat roots, out of the kick's way
                if (inBeat == 2) s.Hit(row, BassCh, BassInstrument, OctaveUp(root), 48);
                if (inBeat == 3) s.KeyOff(row, BassCh);
                break;
            case Section::Groove:
            case Section::Ending:  // octave bounce in eighths
                if (inBeat % 2 == 0) s.Hit(row, BassCh, BassInstrument, inBeat == 2 ? OctaveUp(root) : root, 50);
                break;
            case Section::Climax:  // the bounce with a gallop into each beat
                if (inBeat != 1) s.Hit(row, BassCh, BassInstrument, inBeat == 2 ? OctaveUp(root) : root, inBeat == 3 ? 40 : 52);
                break;
            case Section::Breakdown:
                if (row == Half) s.KeyOff(row, BassCh);
                break;
            case Section::Resolve:  // one long root per chord
                if (change) s.Hit(row, BassCh, BassInstrument, root, 50);
                break;
            case Section::RingOut:
                break;
        }
    }
}

void Drum(Score& s, int row, int channel, int instrument, int volume) { s.Hit(row, channel, instrument, DrumNote, volume); }

void Drums(Score& s, const Part& part) {
    for (int row = 0; row < s.Rows(); ++row) {
        const int inBar = row % RowsPerBar;
        const bool beat = row % 4 == 0, backbeat = inBar == 4 || inBar == 12;
        switch (part.At(row)) {
            case Section::Title:
                if (beat) Drum(s, row, KickCh, KickInstrument, 64);
                if (backbeat) Drum(s, row, SnareCh, SnareInstrument, 46);
                if (row % 4 == 2) Drum(s, row, HatCh, OpenHatInstrument, 34);
                break;
            case Section::Groove:
            case Section::Ending:
                if (beat) Drum(s, row, KickCh, KickInstrument, 64);
                if (backbeat) Drum(s, row, SnareCh, SnareInstrument, 46);
                if (beat) Drum(s, row, HatCh, ClosedHatInstrument, 38);
                if (row % 4 == 2) Drum(s, row, HatCh, OpenHatInstrument, 34);
                if (row % 4 == 3) Drum(s, row, HatCh, ClosedHatInstrument, 20);
                break;
            case Section::Breakdown:  // only a tick on each beat, then a roll rising into the climax
                if (beat) Drum(s, row, HatCh, ClosedHatInstrument, 48);
                if (row >= 48) Drum(s, row, SnareCh, SnareInstrument, 8 + 2 * (row - 48));
                break;
            case Section::Climax:
                if (beat) Drum(s, row, KickCh, KickInstrument, 64);
                if (backbeat) Drum(s, row, SnareCh, SnareInstrument, 50);
                if (row % 4 == 2) Drum(s, row, HatCh, OpenHatInstrument, 38);
                else Drum(s, row, HatCh, ClosedHatInstrument, row % 2 ? 24 : 40);
                if (inBar == 0) Drum(s, row, CrashCh, CrashInstrument, 48);
                break;
            case Section::Resolve:  // the kick alone, softer
                if (beat) Drum(s, row, KickCh, KickInstrument, 48);
                break;
            default:
                break;
        }
    }
    if (part.buildUp)  // a snare roll growing into the last accents
        for (int row = 48; row < 57; ++row) Drum(s, row, SnareCh, SnareInstrument, 18 + 3 * (row - 48));
    // Accents: snare and stab on each, the crash on the two that push into the next downbeat.
    for (int row : AccentRows) {
        const Section section = part.At(row);
        if (section == Section::Breakdown) {
            Drum(s, row, SnareCh, SnareInstrument, 8 + 2 * (row - 48) + 6);  // a little above the roll
            continue;
        }
        Drum(s, row, SnareCh, SnareInstrument, section == Section::Climax ? 46 : 54);  // room for the climax's fuller band
        if (row == 30 || row == 62) {  // the crash takes the open hat's place
            Drum(s, row, CrashCh, CrashInstrument, section == Section::Resolve ? 56 : 38);
            s.KeyOff(row, HatCh);
        }
    }
    if (part.second == Section::Resolve) Drum(s, 62, KickCh, KickInstrument, 64);  // the last hit
}

void Stabs(Score& s, const Changes& changes, const Part& part) {
    for (int row : AccentRows) {
        const Section section = part.At(row);
        const int volume = section == Section::Breakdown ? 16 : section == Section::Resolve && row == 62 ? 48 : 34;
        s.Hit(row, StabCh, StabInstrument, NoteByName(ChordAt(changes, row).stab), volume);
    }
}

// Bell arpeggio over each chord in rows [from, to): up and down through its voices an octave and two above,
// its volume moving from `volume` to `endVolume`.
void Arpeggio(Score& s, const Changes& changes, int everyRows, int volume, int endVolume, int from, int to) {
    static const int VoiceOrder[] = {0, 1, 2, 1};
    for (int row = from, step = 0; row < to; row += everyRows, ++step) {
        const Chord& chord = ChordAt(changes, row);
        const std::uint8_t note = NoteByName(chord.voices[VoiceOrder[step % 4]]);
        const int level = volume + (endVolume - volume) * (row - from) / (to - from);
        s.Hit(row, BellCh, BellInstrument, static_cast<std::uint8_t>(note + (step % 8 < 4 ? 12 : 24)), level);
    }
}

// The riser: filtered noise rising in pitch and level through the last bar, into the next order's downbeat.
void Riser(Score& s) {
    s.Hit(48, RiserCh, RiserInstrument, xm::Note(4, 0), 6);
    for (int row = 49; row < 64; ++row) {
        s.VolumeColumn(row, RiserCh, 0x71);  // volume up 1 per tick
        s.Effect(row, RiserCh, 0x01, 0x05);  // pitch up 5/16 semitone per tick
    }
}

void Lead(Score& s, const Part& part) {
    // The lead rests through a breakdown.
    const std::vector<Step> melody = Within(*part.melody, 0, part.second == Section::Breakdown ? Half : s.Rows());
    s.Phrase(LeadCh, LeadInstrument, melody, 50);
    if (part.harmony)
        s.Phrase(EchoCh, LeadInstrument, melody, 28, ThirdBelow);
    else
        s.Phrase(EchoCh, LeadInstrument, melody, 16, {}, 3);  // an echo three rows later, across the stereo field
}

const Part Form[] = {
    {Section::Intro, Section::Intro, nullptr, false, 0, 0, false},
    {Section::Title, Section::Title, &Hook, false, 0, 0, false},
    {Section::Title, Section::Title, &Hook, false, 2, 20, false},
    {Section::Groove, Section::Groove, &Answer, false, 0, 0, false},
    {Section::Groove, Section::Breakdown, &Answer, false, 0, 0, false},
    {Section::Climax, Section::Climax, &Hook, true, 1, 22, false},
    {Section::Climax, Section::Climax, &Hook, true, 1, 22, true},
    {Section::Ending, Section::Resolve, &Farewell, false, 2, 20, false},
    {Section::RingOut, Section::RingOut, nullptr, false, 0, 0, false},
};

// Drums, stabs, pads, bass and lead, with the arpeggio, counter-melody and riser where the part has them.
void Band(Score& s, const Part& part, const Changes& changes) {
    Drums(s, part);
    Stabs(s, changes, part);
    Pads(s, changes, part);
    Bass(s, changes, part);
    Lead(s, part);
    if (part.arpeggioRows) {
        const int end = part.second == Section::Resolve ? Half : s.Rows();
        Arpeggio(s, changes, part.arpeggioRows, part.arpeggioVolume, part.arpeggioVolume, 0, end);
    }
    if (part.first == Section::Climax) s.Phrase(CounterCh, SawInstrument, CounterLine, 46);
    if (part.second == Section::Breakdown) {
        s.Phrase(BellCh, BellInstrument, Within(Hook, Half, s.Rows()), 30);  // the hook, remembered on the bell
        Riser(s);
    }
}

// The master level: held back under the title, groove and ending so that the climax stands above them without
// clipping; the intro makes its swell with its own levels.
int GlobalVolume(Section section) {
    switch (section) {
        case Section::Intro: return 64;
        case Section::Climax: return 60;
        case Section::Title:
        case Section::Groove: return 54;
        default: return 56;
    }
}

xm::Pattern Order(int order) {
    const Part& part = Form[order];
    Score s(part.first == Section::RingOut ? 32 : 64, Panning);
    const Changes& changes = part.first == Section::Ending ? Cadence : Verse;
    switch (part.first) {
        case Section::Intro:
            Pads(s, changes, part);
            Bass(s, changes, part);
            s.Phrase(BellCh, BellInstrument, IntroBell, 34);
            Arpeggio(s, changes, 2, 8, 26, 48, 64);  // the arpeggio fades in with the riser
            Riser(s);
            break;
        case Section::RingOut:
            // The last chord dies away: levels fall, then every held note is released.
            for (int channel : {BassCh, PadCh, PadCh + 1, PadCh + 2, LeadCh, EchoCh}) {
                for (int row = 0; row < 24; row += 2) s.VolumeColumn(row, channel, 0x61);  // down 1 per tick
                s.KeyOff(24, channel);
            }
            break;
        default:
            if (order == 1 || part.first == Section::Climax) s.KeyOff(0, RiserCh);  // the riser lands
            if (order == 1) Drum(s, 0, CrashCh, CrashInstrument, 48);
            Band(s, part, changes);
            break;
    }
    s.Effect(0, RiserCh, 0x10, static_cast<std::uint8_t>(GlobalVolume(part.first)));
    return s.Pattern();
}

}  // namespace

xm::Module ComposeSong() {
    xm::Module m;
    m.name = "plonkk";
    m.tracker = "muzu songgen";
    m.channels = static_cast<int>(Panning.size());
    m.speed = 6;
    m.bpm = 125;
    m.instruments = SongInstruments();
    for (int order = 0; order < static_cast<int>(std::size(Form)); ++order) {
        m.patterns.push_back(Order(order));
        m.orders.push_back(static_cast<std::uint8_t>(order));
    }
    return m;
}
