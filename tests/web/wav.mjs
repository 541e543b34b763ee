// Reads a 16-bit PCM WAV file into the mean of its channels, -1 to 1 (a recording stopped by a signal may not
// have its sizes written: its data then runs to the end of the file).
import fs from 'node:fs';

export function readWav(file) {
  const bytes = fs.readFileSync(file);
  let at = 12, format = null;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('ascii', at, at + 4);
    let size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') format = { channels: bytes.readUInt16LE(at + 10), rate: bytes.readUInt32LE(at + 12) };
    if (id === 'data') {
      if (size === 0 || size === 0xFFFFFFFF || at + 8 + size > bytes.length) size = bytes.length - at - 8;
      const frames = Math.floor(size / (2 * format.channels));
      const mono = new Float32Array(frames);
      for (let frame = 0; frame < frames; frame++) {
        let value = 0;
        for (let channel = 0; channel < format.channels; channel++)
          value += bytes.readInt16LE(at + 8 + 2 * (frame * format.channels + channel));
        mono[frame] = value / (format.channels * 32768);
      }
      return { rate: format.rate, mono };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file} has no sound data`);
}
