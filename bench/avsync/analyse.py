#!/usr/bin/python3
"""The figures of bench/avsync: each title-scene beat's kick, found in the recorded sound, against its white flash,
found in the watched frames, on one clock.

usage: analyse.py REFERENCE_WAV RUN_PREFIX... [--swaps FRAME_LOG...] [--shift-sound MS] [--page]

REFERENCE_WAV is muzu-capture's audio.wav of the same player: the song's samples from its first row on. Each
RUN_PREFIX names a recording of avsync_probe (.raw, .clock, .frames). A swap log per run (MUZU_FRAME_LOG) moves
each flash to the swap that showed it. --shift-sound delays every kick by MS, as a sound arriving later would.
--page: the runs are the web page's, whose frame log (?frame-log) gives the flashes at the times the page saw the
GPU had drawn them (RUN_PREFIX.frames) and at the times it handed them to the browser (RUN_PREFIX.handed).
"""
import bisect
import statistics
import struct
import sys
import wave

import numpy

RATE = 44100
ROW_FRAMES = RATE * 6 * 5 // (2 * 125)  # speed 6 at 125 BPM: six ticks of 2.5 / 125 s
ROWS = 64
TITLE_ORDERS = (1, 2)
ACCENT_ROWS = (27, 30, 57, 59, 62)
# Beats come as close as one row (120 ms) apart. A run's own offset is found first from the beats that lie four rows
# (480 ms) or more from both neighbours (a flash within 240 ms of one of them can belong to no other); then each beat
# takes the flash within 60 ms of where that offset puts it, however far the whole run lies from its sound.
ROW_US = ROW_FRAMES * 1000000 // RATE
ISOLATED_US = 4 * ROW_US - 30000  # four rows, less what the recording's clock may make of them
RUN_OFFSET_US = 2 * ROW_US
MATCH_US = ROW_US // 2
LEAD_FRAMES = RATE // 100  # a kick is found by the song's samples from 10 ms before it
MATCH_FRAMES = RATE // 25  # over 40 ms
SWAP_LOGGED_LATE_US = 3000
NEAR_FRAMES = RATE // 20  # where the last beat says it is, give or take 50 ms
SEARCH_AHEAD_FRAMES = 30 * RATE  # the first beat, from the recording's start
GAP_FRAMES = RATE
GOOD_FIT = 0.95  # the output may convert the samples, so they need not be the same bits
# A run whose sound clock readings stray further than this from each other cannot time a kick: left out.
CLOCK_SPREAD_MS = 1.0


def beat_rows():
    """The song's rows (counted from its start) that flash in the title scene."""
    return [order * ROWS + row for order in TITLE_ORDERS for row in range(ROWS) if row % 4 == 0 or row in ACCENT_ROWS]


def read_left(path):
    """The left channel of a 16-bit stereo WAV file."""
    with wave.open(path) as reference:
        data = reference.readframes(reference.getnframes())
    return numpy.frombuffer(data, dtype="<i2")[0::2].astype(numpy.float64)


def read_recording(path):
    return numpy.fromfile(path, dtype="<i2").astype(numpy.float64)


def first_sound(samples):
    return int(numpy.flatnonzero(samples)[0])


def clock_points(path):
    """(time, frame played then) from the recording's clock, past the stream's start-up."""
    points = [tuple(map(int, line.split())) for line in open(path)]
    return points[len(points) // 50:]


def time_of(points, frame):
    """When the recorded frame was played: the median of what the clock readings within half a second say."""
    lo, hi = bisect.bisect_left(points, frame - RATE // 2, key=lambda p: p[1]), bisect.bisect_right(
        points, frame + RATE // 2, key=lambda p: p[1])
    near = points[lo:hi] or points[max(0, lo - 1):lo + 1]
    return statistics.median(t + (frame - f) * 1e6 / RATE for t, f in near)


def clock_spread(points):
    """How far single clock readings lie from what those around them say: the 95th percentile, in ms."""
    misses = sorted(abs(t - time_of(points, f)) / 1000 for t, f in points[::10])
    return misses[int(0.95 * (len(misses) - 1))]


def best_match(recorded, snippet, start, end):
    """Where in recorded[start:end] the snippet first fits well, and how well (normalised correlation, 1 at best)."""
    start, end = max(0, start), min(len(recorded), end + len(snippet))
    window = recorded[start:end]
    if len(window) < len(snippet):
        return None, 0.0
    size = 1 << (len(window) + len(snippet)).bit_length()
    products = numpy.fft.irfft(numpy.fft.rfft(window, size) * numpy.conj(numpy.fft.rfft(snippet, size)), size)
    products = products[:len(window) - len(snippet) + 1]
    energy = numpy.concatenate(([0.0], numpy.cumsum(window * window)))
    window_norms = numpy.sqrt(numpy.maximum(energy[len(snippet):] - energy[:-len(snippet)], 1e-9))
    fit = products / (window_norms * numpy.sqrt(numpy.sum(snippet * snippet)))
    # The song repeats itself: the first place that fits well, not the best of all, at its own best sample.
    good = numpy.flatnonzero(fit >= GOOD_FIT)
    first = int(good[0]) if len(good) else 0
    best = first + int(numpy.argmax(fit[first:first + LEAD_FRAMES]))
    return start + best, float(fit[best])


def find_row(recorded, reference, row_at, guess, first):
    """Where the reference's sound from 10 ms before row_at lies in the recording: the first good fit from 50 ms
    before guess on, within 50 ms of it, or within a second after it (gaps in the sound delay the rest); for the
    first beat, the first good fit in the recording's first 30 s (the show starting up). Nothing where this beat's own sound had a gap:
    the song repeats itself, and a fit further on would be another beat."""
    snippet = reference[row_at - LEAD_FRAMES:row_at - LEAD_FRAMES + MATCH_FRAMES]
    if first:
        at, fit = best_match(recorded, snippet, 0, SEARCH_AHEAD_FRAMES)
        return at + LEAD_FRAMES if fit >= GOOD_FIT else None
    for ahead in (NEAR_FRAMES, GAP_FRAMES):
        at, fit = best_match(recorded, snippet, guess - LEAD_FRAMES - NEAR_FRAMES, guess - LEAD_FRAMES + ahead)
        if fit >= GOOD_FIT:
            return at + LEAD_FRAMES
    return None


def flash_edges(path):
    edges, resolution = [], ""
    for line in open(path):
        if line.startswith("#"):
            resolution = line[1:].strip()
            continue
        time, white = map(int, line.split())
        if white:
            edges.append(time)
    return edges, resolution


def run_kicks(reference, prefix, shift_ms):
    """Each beat's kick heard in the run's recording, in microseconds of the monotonic clock, how exact the
    recording's clock was (ms), and what the run lost, in words."""
    recorded = read_recording(prefix + ".raw")
    points = clock_points(prefix + ".clock")
    song_start = first_sound(reference)
    guess = 0  # the first beat is searched from the recording's start
    kicks, unheard = [], 0
    for row in beat_rows():
        row_at = song_start + row * ROW_FRAMES
        found = find_row(recorded, reference, row_at, guess + row * ROW_FRAMES, not kicks)
        if found is None:  # the sound had a gap here
            unheard += 1
            continue
        guess = found - row * ROW_FRAMES
        kicks.append(time_of(points, found) + shift_ms * 1000)
    spread = clock_spread(points)
    return kicks, spread, f"{unheard} with no clean sound; sound clock readings within {spread:.2f} ms (p95)"


def run_offset(kicks, flashes):
    """The run's flash - kick in microseconds: the median over its isolated beats of the first flash near them."""
    found = []
    for i, kick_us in enumerate(kicks):
        before = kicks[i - 1] if i > 0 else None
        after = kicks[i + 1] if i + 1 < len(kicks) else None
        if (before is not None and kick_us - before < ISOLATED_US or
                after is not None and after - kick_us < ISOLATED_US):
            continue
        near = [f - kick_us for f in flashes if abs(f - kick_us) <= RUN_OFFSET_US]
        if near:
            found.append(near[0])
    return statistics.median(found) if found else 0.0


def flash_offsets(kicks, flashes, swap_times=None):
    """flash - kick in ms for each kick with a flash near where the run's offset puts it, and how many had none."""
    offsets, unseen = [], 0
    expected = run_offset(kicks, flashes)
    for kick_us in kicks:
        near = [f for f in flashes if abs(f - kick_us - expected) <= MATCH_US]
        if not near:
            unseen += 1
            continue
        flash = near[0]
        if swap_times:
            # The swap that put it on the screen: the last one before it was seen, or just after, as the show logs
            # a swap once it returns and the X server may show the picture before that.
            flash = max((s for s in swap_times if s <= flash + SWAP_LOGGED_LATE_US), default=flash)
        offsets.append((flash - kick_us) / 1000)
    return offsets, unseen


def figures(label, offsets):
    size = sorted(abs(o) for o in offsets)
    p95 = size[min(len(size) - 1, int(0.95 * (len(size) - 1) + 0.5))]
    print(f"  {label}: {len(offsets)} beats")
    print(f"    |flash - kick|: median {statistics.median(size):.1f} ms, p95 {p95:.1f} ms, max {size[-1]:.1f} ms")
    print(f"    flash - kick:   mean {statistics.fmean(offsets):+.1f} ms, median {statistics.median(offsets):+.1f} ms, "
          f"from {min(offsets):+.1f} to {max(offsets):+.1f} ms")


def main():
    args = sys.argv[1:]
    shift = 0.0
    if "--shift-sound" in args:
        at = args.index("--shift-sound")
        shift = float(args[at + 1])
        del args[at:at + 2]
    page = "--page" in args
    if page:
        args.remove("--page")
    swaps = []
    if "--swaps" in args:
        at = args.index("--swaps")
        swaps = args[at + 1:]
        args = args[:at]
    reference = read_left(args[0])
    seen, swapped = [], []
    for i, prefix in enumerate(args[1:]):
        kicks, spread, lost = run_kicks(reference, prefix, shift)
        if spread > CLOCK_SPREAD_MS:
            print(f"  run {i + 1}: left out ({lost})")
            continue
        flashes, resolution = flash_edges(prefix + ".frames")
        run, unseen = flash_offsets(kicks, flashes)
        print(f"  run {i + 1}: {len(run)} beats ({lost}, {unseen} with no flash; screen: {resolution}), signed median "
              f"{statistics.median(run) if run else float('nan'):+.1f} ms")
        seen += run
        if swaps:
            swapped += flash_offsets(kicks, flashes, [int(line) for line in open(swaps[i])])[0]
        if page:
            swapped += flash_offsets(kicks, flash_edges(prefix + ".handed")[0])[0]
    if not seen:
        sys.exit("no flash matched a kick")
    figures("flashes as the page saw them drawn by the GPU" if page else "flashes as seen on the screen", seen)
    if swapped:
        figures("flashes as the page handed them to the browser" if page else
                "flashes at the swaps that showed them (MUZU_FRAME_LOG)", swapped)


if __name__ == "__main__":
    main()
