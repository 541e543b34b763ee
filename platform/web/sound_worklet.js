// The page's audio worklet: plays the song's frames that the program mixes for it, asking for more before it runs
// out, and reports which of the program's frames it plays at which frame of the audio context, and how far the
// context's clock has fallen behind the wall clock since the song began (the output's own gaps). It runs on the
// browser's audio thread, whose every late render quantum is a gap in the sound: the frames wait in a ring made
// once, copied in and out without making an object per quantum (Firefox collects such garbage on that thread).
const QueueFrames = 24576;  // kept queued or asked for: about 0.56 s, more than the page's longest busy spell on a busy machine
const AskFrames = 4096;     // asked for at a time
const RingFrames = 32768;   // room for the queue and one more request
const ReportQuanta = 16;    // where it plays is reported this often, in render quanta of 128 frames

class MuzuSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.left = new Float32Array(RingFrames);
    this.right = new Float32Array(RingFrames);
    this.firstFrame = null;  // the program's frame of the first frame that came
    this.written = 0;        // frames that came, counted from it
    this.read = 0;           // frames played, counted from it
    this.asked = 0;          // frames asked for and not yet come
    this.quanta = 0;
    this.played = 0;         // frames of the song played
    this.starved = 0;        // frames played as silence since the song began, for want of the song's
    this.began = null;       // [wall clock ms, context frame] as the song began to play
    this.behindMs = 0;       // how far the context's clock has fallen behind the wall clock since then
    this.port.onmessage = (message) => {
      const { first, left, right } = message.data;
      if (this.firstFrame === null) this.firstFrame = first;
      for (let i = 0; i < left.length; i++) {
        const at = (this.written + i) % RingFrames;
        this.left[at] = left[i];
        this.right[at] = right[i];
      }
      this.written += left.length;
      this.asked = Math.max(0, this.asked - left.length);
    };
    this.ask(null);
  }

  ask(reportFrame) {
    let want = 0;
    while (this.written - this.read + this.asked + want < QueueFrames) want += AskFrames;
    this.asked += want;
    this.port.postMessage({ want, frame: reportFrame, contextFrame: currentFrame, played: this.played,
                            starved: this.starved, behindMs: this.behindMs });
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1];
    // A quantum that starts without sound says nothing of where the program's frames play.
    const first = this.written > this.read ? this.firstFrame + this.read : null;
    const count = Math.min(left.length, this.written - this.read);
    for (let i = 0; i < count; i++) {
      const at = (this.read + i) % RingFrames;
      left[i] = this.left[at];
      right[i] = this.right[at];
    }
    left.fill(0, count);
    right.fill(0, count);
    this.read += count;
    if (this.played > 0) this.starved += left.length - count;
    if (this.played === 0 && count > 0) this.began = [Date.now(), currentFrame];
    if (this.began)
      this.behindMs = Math.max(this.behindMs, Date.now() - this.began[0] - (currentFrame - this.began[1]) * 1000 / sampleRate);
    this.played += count;
    if (++this.quanta % ReportQuanta === 0 || this.written - this.read + this.asked < QueueFrames - AskFrames)
      this.ask(first);
    return true;
  }
}

registerProcessor('muzu-sound', MuzuSound);
