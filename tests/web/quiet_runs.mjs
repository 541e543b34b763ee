// How whole a recording of the song is: its quiet runs of 10 ms or more between its first sound and its last (gaps,
// where the song itself has no quiet run as long), and whether it begins with the song's first row (its first
// 2048 frames from its first sound against the song's from the song's first sound, sample by sample: the page
// plays our player's very samples; a gap soon after the start spoils no more than what follows it).
// usage: node quiet_runs.mjs RECORDED.wav SONG.wav [ACCOUNTED_MS]
// Prints the figures; exits 1 when the beginning is not the song's, or when there are more than 3 gaps that the
// page's own account of its gaps (ACCOUNTED_MS: how long its queue ran dry and its output fell behind the wall
// clock, on a machine too busy to feed it) does not cover.
import { readWav } from './wav.mjs';

const QuietLevel = 4 / 32768;    // a null sink records nothing played as exact zeros; dither stays below this
const QuietRunSeconds = 0.01;
const BeginningFrames = 2048;
const BeginningShift = 2;        // frames either way, for where the first sound is taken to begin
const BeginningCorrelation = 0.9;
const MostGaps = 3;
const AccountLeewayMs = 100;   // the page reads its output's clock to a render callback's length

// The quiet runs of at least QuietRunSeconds from the first sound to the last: [start, length] in frames.
function quietRuns({ rate, mono }) {
  let first = 0, last = mono.length - 1;
  while (first < mono.length && Math.abs(mono[first]) <= QuietLevel) first++;
  while (last > first && Math.abs(mono[last]) <= QuietLevel) last--;
  const runs = [], least = Math.round(rate * QuietRunSeconds);
  for (let frame = first, start = -1; frame <= last + 1; frame++) {
    const quiet = frame <= last && Math.abs(mono[frame]) <= QuietLevel;
    if (quiet && start < 0) start = frame;
    if (!quiet && start >= 0) {
      if (frame - start >= least) runs.push([start, frame - start]);
      start = -1;
    }
  }
  return { first, runs };
}

function correlation(a, b) {
  const n = a.length, mean = (v) => v.reduce((sum, x) => sum + x, 0) / n;
  const ma = mean(a), mb = mean(b);
  let cov = 0, va = 0, vb = 0;
  for (let i = 0; i < n; i++) {
    cov += (a[i] - ma) * (b[i] - mb);
    va += (a[i] - ma) ** 2;
    vb += (b[i] - mb) ** 2;
  }
  return va > 0 && vb > 0 ? cov / Math.sqrt(va * vb) : 0;
}

const [recordedFile, songFile, accountedMs = '0'] = process.argv.slice(2);
const recorded = readWav(recordedFile), song = readWav(songFile);
const heard = quietRuns(recorded), own = quietRuns(song);
const longestOwn = Math.max(0, ...own.runs.map(([, length]) => length));
const gaps = heard.runs.filter(([, length]) => length > longestOwn);
const ms = (frames) => (frames * 1000 / recorded.rate).toFixed(0);
const songBeginning = Array.from(song.mono.subarray(own.first, own.first + BeginningFrames));
let beginning = -1;
for (let shift = -BeginningShift; shift <= BeginningShift; shift++) {
  const from = Math.max(0, heard.first + shift);
  beginning = Math.max(beginning, correlation(Array.from(recorded.mono.subarray(from, from + BeginningFrames)),
                                              songBeginning));
}
console.log(`heard from ${(heard.first / recorded.rate).toFixed(2)} s of the recording: ${gaps.length} gaps of 10 ms ` +
            `or more (${ms(gaps.reduce((sum, [, length]) => sum + length, 0))} ms in all, the longest ` +
            `${ms(Math.max(0, ...gaps.map(([, length]) => length)))} ms; the song's own longest quiet run ` +
            `${ms(longestOwn)} ms); its first 2048 frames against the song's first row: correlation ${beginning.toFixed(3)}`);
for (const [start, length] of gaps.slice(0, 10))
  console.log(`  gap at ${((start - heard.first) / recorded.rate).toFixed(2)} s: ${ms(length)} ms`);
const gapsMs = Number(ms(gaps.reduce((sum, [, length]) => sum + length, 0)));
const accounted = gaps.length > MostGaps && gapsMs <= Number(accountedMs) + AccountLeewayMs;
if (accounted) console.log(`  the page saw its sound go without for ${accountedMs} ms itself: the machine starved it`);
if (beginning < BeginningCorrelation || (gaps.length > MostGaps && !accounted)) process.exit(1);
