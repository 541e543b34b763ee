#!/usr/bin/python3
"""The table of bench/avsync/calibrate.sh: when each account says each click was played, against the account of
the stream that played it (pa_stream_get_time), per run and pooled.

usage: calibrate.py RUN_PREFIX...

Each RUN_PREFIX names a run of avsync_clicks (.clicks, .stream, .timing, .monitor.raw, .monitor.reads) and of
avsync_probe beside it (.probe.raw, .probe.clock). Positive: the account puts the click later than the stream does.
"""
import collections
import statistics
import sys

import numpy

from analyse import RATE, clock_points, read_recording, time_of

CLICK_LEVEL = 24000  # as avsync_clicks plays them
MIN_GAP = RATE // 10  # clicks lie at least 0.46 s apart; a click is its first loud sample
ENVELOPE_FRAMES = RATE  # the lower envelope is taken over the reads within a second each side


def heard_clicks(path):
    """The frames of the recording where a click starts."""
    loud = numpy.flatnonzero(numpy.abs(read_recording(path)) >= CLICK_LEVEL / 2)
    return [int(at) for i, at in enumerate(loud) if i == 0 or at - loud[i - 1] > MIN_GAP]


def pair(played, heard):
    """{played frame: heard frame}. Each stretch of sound without a gap lies behind the stream's count by a number of
    frames that at least three clicks share; a click counts where it and the clicks either side of it lie in one
    stretch (its gaps to them, which a hash sets, are heard as played)."""
    lags = collections.Counter(h - p for h in heard for p in played)
    stretches = [lag for lag, clicks in lags.items() if clicks >= 3]
    heard_set = set(heard)
    return {played[i]: played[i] + lag for i in range(1, len(played) - 1) for lag in stretches
            if all(played[i + side] + lag in heard_set for side in (-1, 0, 1))}


def envelope_time(reads, frame):
    """When the monitor's reader could first have had the frame: the lower envelope, over the reads near it, of
    (read time - frames read by then / rate), run on to the frame."""
    near = [(t, n) for t, n in reads if abs(n - frame) <= ENVELOPE_FRAMES]
    return min(t - n * 1e6 / RATE for t, n in near) + frame * 1e6 / RATE


# Each account's time of a click, from the run's logs, the click's frame in the stream and where each recording
# heard it.
ACCOUNTS = (
    ("the server's timing answers, uninterpolated",
     lambda run, played, heard: time_of(run["timing"], played)),
    ("avsync_probe: the sink's latency on its monitor",
     lambda run, played, heard: time_of(run["probe"], heard["probe"])),
    ("the monitor's read times, lower envelope",
     lambda run, played, heard: envelope_time(run["reads"], heard["reads"])),
)


def run_differences(prefix):
    """Each account's time of each click less the stream's, in ms, and how many clicks were left out (the first,
    the last, those the probe did not record and those near a gap in either recording)."""
    played = [int(line) for line in open(prefix + ".clicks")]
    run = {"stream": clock_points(prefix + ".stream"), "timing": clock_points(prefix + ".timing"),
           "probe": clock_points(prefix + ".probe.clock"),
           "reads": [tuple(map(int, line.split())) for line in open(prefix + ".monitor.reads")]}
    pairs = {"probe": pair(played, heard_clicks(prefix + ".probe.raw")),
             "reads": pair(played, heard_clicks(prefix + ".monitor.raw"))}
    both = [p for p in played if p in pairs["probe"] and p in pairs["reads"]]
    differences = {name: [] for name, _ in ACCOUNTS}
    for p in both:
        stream_us = time_of(run["stream"], p)
        heard = {recorder: pairs[recorder][p] for recorder in pairs}
        for name, account in ACCOUNTS:
            differences[name].append((account(run, p, heard) - stream_us) / 1000)
    return differences, len(played) - len(both)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * (len(ordered) - 1) + 0.5))]


def row(label, name, values):
    print(f"| {label} | {name} | {len(values)} | {statistics.median(values):+.1f} | {percentile(values, 0.05):+.1f} | "
          f"{percentile(values, 0.95):+.1f} |")


def main():
    pooled = {name: [] for name, _ in ACCOUNTS}
    print("| run | account, ms after the stream's pa_stream_get_time | clicks | median | p5 | p95 |")
    print("|---|---|---|---|---|---|")
    for i, prefix in enumerate(sys.argv[1:]):
        differences, missed = run_differences(prefix)
        label = f"{i + 1}" + f" ({missed} left out)"
        for name, _ in ACCOUNTS:
            if differences[name]:
                row(label, name, differences[name])
            pooled[name] += differences[name]
    if not any(pooled.values()):
        sys.exit("no click was heard cleanly by both recorders")
    for name, _ in ACCOUNTS:
        row("pooled", name, pooled[name])


if __name__ == "__main__":
    main()
