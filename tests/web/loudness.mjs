// Whether a recording follows a song: the loudness of both in 50 ms windows over time, the recording shifted to
// where it matches the song best, and how closely the two curves then agree (Pearson's correlation).
// usage: node loudness.mjs RECORDED.wav SONG.wav   (16-bit PCM; exits 1 when they do not agree)
import fs from 'node:fs';

const WindowSeconds = 0.05;
const MinimumCorrelation = 0.95;

// The loudness (RMS of the channels' mean) of each window of a 16-bit PCM WAV file.
function loudness(file) {
  const bytes = fs.readFileSync(file);
  let at = 12, format = null;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('ascii', at, at + 4);
    let size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') format = { channels: bytes.readUInt16LE(at + 10), rate: bytes.readUInt32LE(at + 12) };
    if (id === 'data') {
      // A recording stopped by a signal may not have its sizes written: the data runs to the end of the file.
      if (size === 0 || size === 0xFFFFFFFF || at + 8 + size > bytes.length) size = bytes.length - at - 8;
      const frames = Math.floor(size / (2 * format.channels));
      const perWindow = Math.round(format.rate * WindowSeconds);
      const curve = [];
      for (let first = 0; first + perWindow <= frames; first += perWindow) {
        let sum = 0;
        for (let frame = first; frame < first + perWindow; frame++) {
          let value = 0;
          for (let channel = 0; channel < format.channels; channel++)
            value += bytes.readInt16LE(at + 8 + 2 * (frame * format.channels + channel));
          value /= format.channels * 32768;
          sum += value * value;
        }
        curve.push(Math.sqrt(sum / perWindow));
      }
      return curve;
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file} has no sound data`);
}

function correlation(a, b, shift) {
  const n = Math.min(b.length, a.length - shift);
  let sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (let i = 0; i < n; i++) {
    const x = a[i + shift], y = b[i];
    sa += x; sb += y; saa += x * x; sbb += y * y; sab += x * y;
  }
  const cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
  return va > 0 && vb > 0 ? cov / Math.sqrt(va * vb) : 0;
}

const [recorded, song] = [loudness(process.argv[2]), loudness(process.argv[3])];
// The recording holds the song after some silence; at least all but its last 20 windows are compared.
let best = { shift: 0, value: -1 };
for (let shift = 0; shift + song.length - 20 <= recorded.length; shift++) {
  const value = correlation(recorded, song, shift);
  if (value > best.value) best = { shift, value };
}
const covered = Math.min(song.length, recorded.length - best.shift) / song.length;
console.log(`loudness over time: correlation ${best.value.toFixed(3)} with the song heard from ` +
            `${(best.shift * WindowSeconds).toFixed(2)} s of the recording, ${(100 * covered).toFixed(1)}% of it heard`);
if (best.value < MinimumCorrelation || covered < 0.98) process.exit(1);
