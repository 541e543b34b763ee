// The page's sound, for emscripten's library: an audio context started by the user's gesture, an audio worklet
// (muzu-sound.js) fed with the song mixed by the program whenever it asks, and the audio clock that says which
// mixed frame is heard now. A context that does not run leaves the program's silent clock to keep the time.
mergeInto(LibraryManager.library, {
  $MuzuSound: {
    WorkletFile: 'muzu-sound.js',
    LatencySeconds: 0.2,
    StartLimitMs: 1000,  // a context not running this long after the output opened is taken as not starting
    // The output's states, numbered as page.h numbers them.
    Starting: 0, Playing: 1, Silent: 2,
    context: null,
    node: null,
    loading: null,     // the worklet's module, while it loads
    opened: false,     // the program's output is open
    openedAt: 0,
    rate: 44100,
    failed: false,     // the page has no audio worklet to play through
    handed: 0,         // frames of the program's count handed to the worklet so far
    offset: null,      // the context's frame minus the program's frame, as the worklet last played them
    starved: 0,        // frames the worklet played as silence, once the song began, for want of the song's
    // Called in the user's gesture: makes the audio context, or resumes it, and loads the worklet.
    unlock: function() {
      if (MuzuSound.failed) return;
      try {
        if (!MuzuSound.context) {
          // Output buffers of 0.2 s ride out a busy machine without gaps (with 'playback' Chromium's output still
          // ran dry, a 23 ms gap at a time, on two busy cores); the pictures follow the sound heard whatever its
          // latency.
          MuzuSound.context = new AudioContext({ sampleRate: MuzuSound.rate, latencyHint: MuzuSound.LatencySeconds });
          MuzuSound.context.onstatechange = MuzuSound.connect;
          MuzuSound.loading = MuzuSound.context.audioWorklet.addModule(MuzuSound.WorkletFile)
            .then(function() { MuzuSound.loading = null; MuzuSound.connect(); })
            .catch(function(why) { MuzuSound.giveUp('the audio worklet did not load: ' + why); });
        }
        if (MuzuSound.context.state === 'suspended') MuzuSound.context.resume().catch(function() {});
      } catch (why) {
        // No Web Audio, or no audio worklet: browsers give those only to pages from localhost or https.
        MuzuSound.giveUp('the page cannot play sound here (' + why + ')');
      }
    },
    giveUp: function(why) {
      if (MuzuSound.failed) return;
      MuzuSound.failed = true;
      err('muzu: ' + why);
    },
    // Once the worklet is loaded and the program's output open, the node plays, asking for the song.
    connect: function() {
      var context = MuzuSound.context;
      if (!MuzuSound.opened || MuzuSound.node || MuzuSound.loading || MuzuSound.failed || !context ||
          context.state === 'closed') return;
      MuzuSound.node = new AudioWorkletNode(context, 'muzu-sound', { numberOfInputs: 0, outputChannelCount: [2] });
      MuzuSound.node.port.onmessage = MuzuSound.answer;
      MuzuSound.node.connect(context.destination);
    },
    // The worklet's report: where it plays (context frame against the program's frame) and how much it wants.
    answer: function(message) {
      var report = message.data;
      if (report.frame !== null) MuzuSound.offset = report.contextFrame - report.frame;
      MuzuSound.starved = report.starved;
      if (report.want > 0 && MuzuSound.opened && !ABORT) MuzuSound.send(report.want);
    },
    send: function(frames) {
      var first = _muzu_sound_mixed_frames();
      var mixed = _muzu_sound_mix(frames) >> 1;
      var left = new Float32Array(frames), right = new Float32Array(frames);
      for (var i = 0; i < frames; i++) {
        left[i] = HEAP16[mixed + 2 * i] / 32768;
        right[i] = HEAP16[mixed + 2 * i + 1] / 32768;
      }
      MuzuSound.handed = first + frames;
      MuzuSound.node.port.postMessage({ first: first, left: left, right: right }, [left.buffer, right.buffer]);
    },
    playing: function() {
      return !!(MuzuSound.node && MuzuSound.context.state === 'running' && MuzuSound.offset !== null);
    },
    // The context's time of the sound leaving the output now: its output timestamp carried forward to now, or
    // its current time less the latencies it reports.
    heardSeconds: function() {
      var context = MuzuSound.context;
      var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
      if (stamp && stamp.contextTime > 0)
        return stamp.contextTime + Math.max(0, performance.now() - stamp.performanceTime) / 1000;
      return context.currentTime - (context.outputLatency || 0) - (context.baseLatency || 0);
    },
    close: function() {
      MuzuSound.opened = false;
      if (MuzuSound.node) MuzuSound.node.disconnect();
      MuzuSound.node = null;
      if (MuzuSound.context && MuzuSound.context.state !== 'closed') MuzuSound.context.close().catch(function() {});
    },
  },

  muzu_sound_open__deps: ['$MuzuSound'],
  muzu_sound_open: function(sampleRate) {
    MuzuSound.rate = sampleRate;
    MuzuSound.opened = true;
    MuzuSound.openedAt = performance.now();
    MuzuSound.connect();
  },

  muzu_sound_close__deps: ['$MuzuSound'],
  muzu_sound_close: function() { MuzuSound.close(); },

  muzu_sound_state__deps: ['$MuzuSound'],
  muzu_sound_state: function() {
    if (MuzuSound.playing()) return MuzuSound.Playing;
    var givenUp = MuzuSound.failed || performance.now() - MuzuSound.openedAt > MuzuSound.StartLimitMs;
    return givenUp ? MuzuSound.Silent : MuzuSound.Starting;
  },

  muzu_sound_heard_frame__deps: ['$MuzuSound'],
  muzu_sound_heard_frame: function() {
    if (!MuzuSound.playing()) return -1;
    var frame = MuzuSound.heardSeconds() * MuzuSound.context.sampleRate - MuzuSound.offset;
    return Math.min(Math.max(frame, 0), MuzuSound.handed);
  },
});
