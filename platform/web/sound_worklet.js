// The page's audio worklet: plays the song's frames that the program mixes for it, asking for more before it runs
// out, and reports which of the program's frames it plays at which frame of the audio context.
const QueueFrames = 24576;  // kept queued or asked for: about 0.56 s, more than the page's longest busy spell on a busy machine
const AskFrames = 4096;     // asked for at a time
const ReportQuanta = 8;     // where it plays is reported this often, in render quanta of 128 frames

class MuzuSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];  // {first, left, right} in order
    this.readAt = 0;   // in the oldest chunk
    this.queued = 0;   // frames queued
    this.asked = 0;    // frames asked for and not yet come
    this.quanta = 0;
    this.played = 0;   // frames of the song played
    this.starved = 0;  // frames played as silence since the song began, for want of the song's
    this.port.onmessage = (message) => {
      const chunk = message.data;
      this.chunks.push(chunk);
      this.queued += chunk.left.length;
      this.asked = Math.max(0, this.asked - chunk.left.length);
    };
    this.ask(0);
  }

  ask(reportFrame) {
    let want = 0;
    while (this.queued + this.asked + want < QueueFrames) want += AskFrames;
    this.asked += want;
    this.port.postMessage({ want, frame: reportFrame, contextFrame: currentFrame, played: this.played,
                            starved: this.starved });
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const first = this.chunks.length ? this.chunks[0].first + this.readAt : null;
    let done = 0;
    while (done < left.length && this.chunks.length) {
      const chunk = this.chunks[0];
      const count = Math.min(left.length - done, chunk.left.length - this.readAt);
      left.set(chunk.left.subarray(this.readAt, this.readAt + count), done);
      right.set(chunk.right.subarray(this.readAt, this.readAt + count), done);
      done += count;
      this.readAt += count;
      this.queued -= count;
      if (this.readAt === chunk.left.length) {
        this.chunks.shift();
        this.readAt = 0;
      }
    }
    left.fill(0, done);
    right.fill(0, done);
    if (this.played > 0) this.starved += left.length - done;
    this.played += done;
    // A quantum that starts without sound says nothing of where the program's frames play.
    if (++this.quanta % ReportQuanta === 0 || this.queued + this.asked < QueueFrames - AskFrames)
      this.ask(first);
    return true;
  }
}

registerProcessor('muzu-sound', MuzuSound);
