// Composes plonkk: intro (order 0), title (1-2), tunnel groove (3-4), climax (5-6), ending (7), ring-out (8).
// Every order from 1 to 7 has a kick on each beat (rows divisible by 4) and accents on rows 27, 30, 57, 59, 62.
#include "tools/songgen/composition.h"

#include <iterator>
#include <utility>

#include "tools/songgen/instruments.h"
#include "tools/songgen/score.h"

namespace {

constexpr int kKickCh = 0, kSnareCh = 1, kHatCh = 2, kCrashCh = 3, kBassCh = 4, kPadCh = 5;  // pads: 5, 6, 7
constexpr int kLeadCh = 8, kEchoCh = 9, kBellCh = 10, kStabCh = 11;
// Left to right: pads spread wide, lead a little left with its echo and harmony to the right.
const std::vector<std::uint8_t> kPanning = {128, 116, 168, 88, 128, 48, 128, 208, 112, 176, 80, 136};

constexpr int kAccentRows[] = {27, 30, 57, 59, 62};
const std::uint8_t kDrumNote = xm::Note(4, 0);

enum class Section { Intro, Title, Groove, Climax, Ending, RingOut };

struct Chord {
    const char* voices[3];
    const char* bass;
    const char* stab;
};
const Chord kAm{{"A-3", "C-4", "E-4"}, "A-1", "A-3"};
const Chord kF{{"A-3", "C-4", "F-4"}, "F-1", "F-3"};
const Chord kC{{"G-3", "C-4", "E-4"}, "C-2", "C-4"};
const Chord kG{{"G-3", "B-3", "D-4"}, "G-1", "G-3"};
const Chord kE{{"G#3", "B-3", "E-4"}, "E-1", "E-3"};
const Chord kDm{{"A-3", "D-4", "F-4"}, "D-2", "D-4"};

using Changes = std::vector<std::pair<int, const Chord*>>;  // (row, chord) in row order
const Changes kVerse = {{0, &kAm}, {16, &kF}, {32, &kC}, {48, &kG}};
const Changes kCadence = {{0, &kF}, {16, &kG}, {32, &kE}, {48, &kDm}, {57, &kE}, {62, &kAm}};

const Chord& ChordAt(const Changes& changes, int row) {
    const Chord* chord = changes.front().second;
    for (const auto& [start, c] : changes)
        if (start <= row) chord = c;
    return *chord;
}

// The hook: four bars over Am F C G that lean into the accent rows.
const std::vector<Step> kHook = {
    {0, "A-4", 4},  {4, "C-5", 2},  {6, "E-5", 2},  {8, "A-5", 6},  {14, "G-5", 2},                   // Am
    {16, "F-5", 4}, {20, "E-5", 2}, {22, "C-5", 2}, {24, "A-4", 3}, {27, "C-5", 3}, {30, "E-5", 2},  // F
    {32, "G-5", 4}, {36, "E-5", 2}, {38, "C-5", 2}, {40, "E-5", 4}, {44, "D-5", 2}, {46, "C-5", 2},  // C
    {48, "D-5", 6}, {54, "B-4", 3}, {57, "C-5", 2}, {59, "D-5", 3}, {62, "E-5", 2},                  // G
};
// The tunnel's answer to the hook: busier, stepwise, same chords.
const std::vector<Step> kAnswer = {
    {0, "E-5", 2},  {2, "D-5", 2},  {4, "C-5", 2},  {6, "D-5", 2},  {8, "E-5", 4},  {12, "A-4", 4},
    {16, "F-5", 2}, {18, "E-5", 2}, {20, "C-5", 2}, {22, "A-4", 2}, {24, "C-5", 3}, {27, "D-5", 3}, {30, "C-5", 2},
    {32, "E-5", 2}, {34, "G-5", 2}, {36, "E-5", 2}, {38, "C-5", 2}, {40, "G-4", 4}, {44, "C-5", 4},
    {48, "B-4", 6}, {54, "D-5", 3}, {57, "G-5", 2}, {59, "F-5", 3}, {62, "E-5", 2},
};
// The last phrase, over F G E Dm-E, coming home to A on row 62.
const std::vector<Step> kFarewell = {
    {0, "A-5", 4},  {4, "G-5", 2},  {6, "F-5", 2},  {8, "E-5", 4},  {12, "C-5", 4},
    {16, "D-5", 4}, {20, "B-4", 2}, {22, "D-5", 2}, {24, "G-5", 3}, {27, "F-5", 3}, {30, "E-5", 2},
    {32, "B-4", 4}, {36, "E-5", 2}, {38, "G#4", 2}, {40, "B-4", 4}, {44, "D-5", 4},
    {48, "F-5", 6}, {54, "E-5", 3}, {57, "D-5", 2}, {59, "B-4", 3}, {62, "A-4", 2},
};
// The bell's quiet preview of the hook in the intro.
const std::vector<Step> kIntroBell = {
    {0, "A-5", 8},  {8, "E-5", 8},  {16, "F-5", 8},  {24, "C-5", 8},
    {32, "G-5", 4}, {36, "E-5", 4}, {40, "C-5", 4},  {44, "E-5", 4},
    {48, "D-5", 4}, {52, "B-4", 4}, {56, "D-5", 4},  {60, "G-5", 4},
};

std::uint8_t OctaveUp(std::uint8_t note) { return static_cast<std::uint8_t>(note + 12); }

// A diatonic third below in A minor (the notes A B C D E F G).
std::uint8_t ThirdBelow(std::uint8_t note) {
    static const int kScale[] = {0, 2, 3, 5, 7, 8, 10};  // semitones above A
    const int fromA = (note - xm::Note(0, 9) + 120) % 12;
    int degree = 0;
    while (degree < 6 && kScale[degree] != fromA) ++degree;
    const int down = (fromA - kScale[(degree + 5) % 7] + 12) % 12;
    return static_cast<std::uint8_t>(note - down);
}

void Pads(Score& s, const Changes& changes, Section section) {
    for (const auto& [row, chord] : changes)
        for (int v = 0; v < 3; ++v) s.Hit(row, kPadCh + v, kPad, NoteByName(chord->voices[v]), 40);
    // Intro: a swell on every beat; with drums: ducked on the kick and back up, the pumping of dance music.
    static const int kSwell[] = {52, 46, 40, 36};
    static const int kPump[] = {22, 36, 46, 48};
    const int* shape = section == Section::Intro ? kSwell : kPump;
    for (int row = 0; row < s.Rows(); ++row)
        for (int v = 0; v < 3; ++v) s.VolumeColumn(row, kPadCh + v, xm::SetVolume(shape[row % 4]));
}

void Bass(Score& s, const Changes& changes, Section section) {
    for (int row = 0; row < s.Rows(); ++row) {
        const std::uint8_t root = NoteByName(ChordAt(changes, row).bass);
        const int inBeat = row % 4;
        switch (section) {
            case Section::Intro:  // long roots under the second half
                if (row >= 32 && row % kRowsPerBar == 0) s.Hit(row, kBassCh, kBass, root, 34);
                break;
            case Section::Title:  // off-beat roots, out of the kick's way
                if (inBeat == 2) s.Hit(row, kBassCh, kBass, OctaveUp(root), 48);
                if (inBeat == 3) s.KeyOff(row, kBassCh);
                break;
            case Section::Groove:
            case Section::Ending:  // octave bounce in eighths
                if (inBeat % 2 == 0) s.Hit(row, kBassCh, kBass, inBeat == 2 ? OctaveUp(root) : root, 50);
                break;
            case Section::Climax:  // the bounce with a gallop into each beat
                if (inBeat != 1) s.Hit(row, kBassCh, kBass, inBeat == 2 ? OctaveUp(root) : root, inBeat == 3 ? 40 : 52);
                break;
            case Section::RingOut:
                break;
        }
    }
    if (section == Section::Ending) s.Hit(62, kBassCh, kBass, NoteByName(kAm.bass), 56);  // the low A to end on
}

void Drum(Score& s, int row, int channel, int instrument, int volume) { s.Hit(row, channel, instrument, kDrumNote, volume); }

void Drums(Score& s, Section section, bool buildUp) {
    for (int row = 0; row < s.Rows(); ++row) {
        const int inBar = row % kRowsPerBar;
        if (row % 4 == 0) Drum(s, row, kKickCh, kKick, 64);
        if (inBar == 4 || inBar == 12) Drum(s, row, kSnareCh, kSnare, 46);
        switch (section) {
            case Section::Title:
                if (row % 4 == 2) Drum(s, row, kHatCh, kOpenHat, 34);
                break;
            case Section::Groove:
            case Section::Ending:
                if (row % 4 == 0) Drum(s, row, kHatCh, kClosedHat, 38);
                if (row % 4 == 2) Drum(s, row, kHatCh, kOpenHat, 34);
                if (row % 4 == 3) Drum(s, row, kHatCh, kClosedHat, 20);
                break;
            case Section::Climax:
                if (row % 4 == 2) Drum(s, row, kHatCh, kOpenHat, 36);
                else Drum(s, row, kHatCh, kClosedHat, row % 2 ? 22 : 38);
                if (inBar == 0) Drum(s, row, kCrashCh, kCrash, 40);
                break;
            default:
                break;
        }
    }
    if (buildUp)  // a snare roll growing into the last accents
        for (int row = 48; row < 57; ++row) Drum(s, row, kSnareCh, kSnare, 18 + 3 * (row - 48));
    // Accents: snare and stab on each, the crash on the two that push into the next downbeat.
    for (int row : kAccentRows) {
        Drum(s, row, kSnareCh, kSnare, 54);
        if (row == 30 || row == 62) {  // the crash takes the open hat's place
            Drum(s, row, kCrashCh, kCrash, 38);
            s.KeyOff(row, kHatCh);
        }
    }
}

void Stabs(Score& s, const Changes& changes) {
    for (int row : kAccentRows) s.Hit(row, kStabCh, kStab, NoteByName(ChordAt(changes, row).stab), 34);
}

// Bell arpeggio over each chord: up and down through its voices an octave and two above.
void Arpeggio(Score& s, const Changes& changes, int everyRows, int volume) {
    static const int kOrder[] = {0, 1, 2, 1};
    for (int row = 0, step = 0; row < s.Rows(); row += everyRows, ++step) {
        const Chord& chord = ChordAt(changes, row);
        const std::uint8_t note = NoteByName(chord.voices[kOrder[step % 4]]);
        s.Hit(row, kBellCh, kBell, static_cast<std::uint8_t>(note + (step % 8 < 4 ? 12 : 24)), volume);
    }
}

// The riser: filtered noise rising in pitch and level through the intro's last bar.
void Riser(Score& s) {
    s.Hit(48, kStabCh, kRiser, xm::Note(4, 0), 6);
    for (int row = 49; row < 64; ++row) {
        s.VolumeColumn(row, kStabCh, 0x71);  // volume up 1 per tick
        s.Effect(row, kStabCh, 0x01, 0x03);  // pitch up 3/16 semitone per tick
    }
}

void Lead(Score& s, const std::vector<Step>& melody, bool harmony) {
    s.Phrase(kLeadCh, kLead, melody, 50);
    if (harmony)
        s.Phrase(kEchoCh, kLead, melody, 28, ThirdBelow);
    else
        s.Phrase(kEchoCh, kLead, melody, 16, {}, 3);  // an echo three rows later, across the stereo field
}

// What plays in each order.
struct Part {
    Section section;
    const std::vector<Step>* melody;
    bool harmony;  // a third below instead of the echo
    int arpeggioRows, arpeggioVolume;  // 0 rows: no arpeggio
    bool buildUp;  // snare roll into the last accents
};
const Part kForm[] = {
    {Section::Intro, nullptr, false, 0, 0, false},        {Section::Title, &kHook, false, 0, 0, false},
    {Section::Title, &kHook, false, 2, 20, false},        {Section::Groove, &kAnswer, false, 0, 0, false},
    {Section::Groove, &kAnswer, false, 0, 0, true},       {Section::Climax, &kHook, true, 1, 22, false},
    {Section::Climax, &kHook, true, 1, 22, true},         {Section::Ending, &kFarewell, false, 2, 20, true},
    {Section::RingOut, nullptr, false, 0, 0, false},
};

// Drums, stabs, pads, bass and lead, with the arpeggio where the part has one.
void Band(Score& s, const Part& part, const Changes& changes) {
    Drums(s, part.section, part.buildUp);
    Stabs(s, changes);
    Pads(s, changes, part.section);
    Bass(s, changes, part.section);
    Lead(s, *part.melody, part.harmony);
    if (part.arpeggioRows) Arpeggio(s, changes, part.arpeggioRows, part.arpeggioVolume);
}

xm::Pattern Order(int order) {
    const Part& part = kForm[order];
    Score s(part.section == Section::RingOut ? 32 : 64, kPanning);
    const Changes& changes = part.section == Section::Ending ? kCadence : kVerse;
    switch (part.section) {
        case Section::Intro:
            s.Effect(0, kKickCh, 0x10, 0x40);  // global volume
            Pads(s, changes, part.section);
            Bass(s, changes, part.section);
            s.Phrase(kBellCh, kBell, kIntroBell, 34);
            Riser(s);
            break;
        case Section::RingOut:
            // The last chord dies away: levels fall, then every held note is released.
            for (int channel : {kBassCh, kPadCh, kPadCh + 1, kPadCh + 2, kLeadCh, kEchoCh}) {
                for (int row = 0; row < 24; row += 2) s.VolumeColumn(row, channel, 0x61);  // down 1 per tick
                s.KeyOff(24, channel);
            }
            break;
        default:
            if (order == 1) {  // the drums come in and the riser stops
                s.KeyOff(0, kStabCh);
                Drum(s, 0, kCrashCh, kCrash, 48);
            }
            Band(s, part, changes);
            break;
    }
    return s.Pattern();
}

}  // namespace

xm::Module ComposeSong() {
    xm::Module m;
    m.name = "plonkk";
    m.tracker = "muzu songgen";
    m.channels = static_cast<int>(kPanning.size());
    m.speed = 6;
    m.bpm = 125;
    m.instruments = SongInstruments();
    for (int order = 0; order < static_cast<int>(std::size(kForm)); ++order) {
        m.patterns.push_back(Order(order));
        m.orders.push_back(static_cast<std::uint8_t>(order));
    }
    return m;
}
