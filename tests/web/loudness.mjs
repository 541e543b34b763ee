// Whether a recording follows a song: the loudness of both in 50 ms windows over time, and for each 5 s piece of the
// song the place in the recording where it matches best (never before the previous piece's, at most a second after:
// the sound may stop for a moment on a busy machine, never run ahead), and how closely the curves agree there
// (Pearson's correlation). The recording is shifted in steps of 5 ms: a beat's loudness falls into other windows
// when the two are half a window apart.
// usage: node loudness.mjs RECORDED.wav SONG.wav [--gaps-accounted]   (16-bit PCM; exits 1 when they do not agree)
// --gaps-accounted: the page itself saw its sound go without on a starved machine; a piece holding such a gap
// matches less, and only the pieces' median is held to its bound.
import { readWav } from './wav.mjs';

const WindowSeconds = 0.05;
const StepsPerWindow = 10;      // the recording's windows start every 5 ms, so that it can be shifted by so little
const PieceWindows = 100;       // 5 s
const LeewaySteps = 200;        // how much later than the previous piece a piece may be heard: 1 s
const MedianCorrelation = 0.95;  // what the pieces reach in the middle
const LeastCorrelation = 0.8;    // and every one of them

// The loudness (RMS of the channels' mean) of windows of a 16-bit PCM WAV file, one starting every 1/steps window.
function loudness(file, steps) {
  const { rate, mono } = readWav(file);
  const perWindow = Math.round(rate * WindowSeconds);
  const curve = [];
  for (let step = 0; Math.round(step * perWindow / steps) + perWindow <= mono.length; step++) {
    const first = Math.round(step * perWindow / steps);
    let sum = 0;
    for (let frame = first; frame < first + perWindow; frame++) sum += mono[frame] * mono[frame];
    curve.push(Math.sqrt(sum / perWindow));
  }
  return curve;
}

// The correlation of the song's windows [from, from + count) with the recording's from `shift` steps on.
function correlation(recorded, song, from, count, shift) {
  let sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (let i = from; i < from + count; i++) {
    const x = recorded[i * StepsPerWindow + shift], y = song[i];
    sa += x; sb += y; saa += x * x; sbb += y * y; sab += x * y;
  }
  const cov = sab - sa * sb / count, va = saa - sa * sa / count, vb = sbb - sb * sb / count;
  return va > 0 && vb > 0 ? cov / Math.sqrt(va * vb) : 0;
}

const [recorded, song] = [loudness(process.argv[2], StepsPerWindow), loudness(process.argv[3], 1)];
const gapsAccounted = process.argv[4] === '--gaps-accounted';
// The first piece anywhere in the recording (it starts after some silence), the others just after the one before.
const pieces = [];
let shift = 0;
for (let from = 0; from + PieceWindows <= song.length; from += PieceWindows) {
  const last = pieces.length ? shift + LeewaySteps : recorded.length - song.length * StepsPerWindow;
  let best = { shift, value: -1 };
  for (let candidate = shift; candidate <= last &&
       (from + PieceWindows - 1) * StepsPerWindow + candidate < recorded.length; candidate++) {
    const value = correlation(recorded, song, from, PieceWindows, candidate);
    if (value > best.value) best = { shift: candidate, value };
  }
  pieces.push(best);
  shift = best.shift;
}
const values = pieces.map((piece) => piece.value).sort((a, b) => a - b);
const median = values[Math.floor(values.length / 2)];
const stepSeconds = WindowSeconds / StepsPerWindow;
const gaps = (pieces[pieces.length - 1].shift - pieces[0].shift) * stepSeconds;
console.log(`loudness over time, ${pieces.length} pieces of 5 s: correlation median ${median.toFixed(3)}, least ` +
            `${values[0].toFixed(3)}; heard from ${(pieces[0].shift * stepSeconds).toFixed(2)} s of the recording, ` +
            `${gaps.toFixed(2)} s of gaps in all`);
console.log(`  pieces: ${pieces.map((piece) => piece.value.toFixed(2)).join(' ')}`);
if (pieces.length < song.length / PieceWindows - 1 || median < MedianCorrelation ||
    (values[0] < LeastCorrelation && !gapsAccounted))
  process.exit(1);
