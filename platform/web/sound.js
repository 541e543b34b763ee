// The page's sound, for emscripten's library: an audio context started by the user's gesture, an audio worklet
// (muzu-sound.js) fed with the song mixed by the program whenever it asks, and the audio clock that says which
// mixed frame is heard now. The song waits at its first frame until the output plays, however long it takes to
// start; only when the page has decided that it cannot play (and said so in the page) does the program's silent
// clock keep the time.
mergeInto(LibraryManager.library, {
  $MuzuSound: {
    WorkletFile: 'muzu-sound.js',
    LatencySeconds: 0.2,
    // How long the page waits, while it is itself free to hear of it, for a context to run: a gesture's context
    // may take seconds on a busy machine; one made without a gesture runs at once where the browser allows it.
    StartLimitMs: 10000,
    UngesturedLimitMs: 1500,
    // Song played before the output's latency is read: by then the output runs steadily and has settled on it.
    LatencyAfterFrames: 22050,
    // The output's states, numbered as page.h numbers them.
    Starting: 0, Playing: 1, Silent: 2,
    context: null,
    node: null,
    loading: null,     // the worklet's module, while it loads
    opened: false,     // the program's output is open
    waitedMs: 0,       // time the page has waited for the output, counting only while it was free to hear of it
    lastAskedAt: 0,
    startLimitMs: 0,   // how long it waits for this context: by whether the browser lets it start
    failure: null,     // why the page cannot play through an audio worklet at all
    silentWhy: null,   // once decided: why the show plays silently (the page says so)
    rate: 44100,
    handed: 0,         // frames of the program's count handed to the worklet so far
    owed: 0,           // frames the worklet asked for and has not had yet
    offset: null,      // the context's frame minus the program's frame, as the worklet last played them
    played: 0,         // frames of the song the worklet has played
    starved: 0,        // frames the worklet played as silence, once the song began, for want of the song's
    firstPlayed: null, // the page's time as it heard that the song began to play
    behindMs: 0,       // how far the output has fallen behind the wall clock since: the time its own gaps cost,
                       // which the worklet never sees as want of the song (the sound server ran dry, the
                       // browser's audio thread came late); the worklet measures it on its own thread
    latency: null,     // the output's latency in seconds, read once the output plays steadily
    // Whether the latency may be read at all, decided with the context. Firefox asks its output for the latency,
    // for outputLatency and getOutputTimestamp alike, while holding its audio graph's lock, until the output has
    // given one; an audio callback that comes meanwhile waits for that lock while the output waits for the
    // callback, and the tab and its sound stop for good (one start in 5 to 12 here on a busy machine, whenever the
    // read comes). Its timestamp would tell no more than currentTime anyway (both of its times are now less that
    // latency), so there the frame the context has rendered is taken as heard.
    latencyReadable: false,
    // Called in the user's gesture: makes the audio context, or resumes it, and loads the worklet.
    unlock: function() {
      if (MuzuSound.failure || MuzuSound.silentWhy) return;
      if (!window.isSecureContext) {
        MuzuSound.failure = 'insecure';
        return;
      }
      try {
        if (!MuzuSound.context) {
          // The browser's own word on autoplay where it gives one, otherwise whether this is a gesture.
          var activation = navigator.userActivation;
          var policy = navigator.getAutoplayPolicy ? navigator.getAutoplayPolicy('audiocontext') : null;
          var allowed = policy ? policy === 'allowed' : !activation || activation.isActive;
          MuzuSound.startLimitMs = policy === 'disallowed' ? 0 :
                                   allowed ? MuzuSound.StartLimitMs : MuzuSound.UngesturedLimitMs;
          // Output buffers of 0.2 s ride out a busy machine without gaps (with 'playback' Chromium's output still
          // ran dry, a 23 ms gap at a time, on two busy cores); the pictures follow the sound heard whatever its
          // latency.
          MuzuSound.context = new AudioContext({ sampleRate: MuzuSound.rate, latencyHint: MuzuSound.LatencySeconds });
          MuzuSound.latencyReadable = navigator.userAgent.indexOf('Firefox/') < 0;
          MuzuSound.context.onstatechange = MuzuSound.connect;
          MuzuSound.loading = MuzuSound.context.audioWorklet.addModule(MuzuSound.WorkletFile)
            .then(function() { MuzuSound.loading = null; MuzuSound.connect(); })
            .catch(function(why) { MuzuSound.failure = 'the sound player (' + MuzuSound.WorkletFile + ') did not load: ' + why; });
        }
        if (MuzuSound.context.state === 'suspended') MuzuSound.context.resume().catch(function() {});
      } catch (why) {
        MuzuSound.failure = 'this browser cannot play the page\'s sound (' + why + ')';
      }
    },
    // What the page says when the show plays silently: why, and what the visitor can do.
    silentNote: function(why) {
      var note = 'The show plays without sound: ';
      if (why === 'insecure')
        return note + 'browsers play a page\'s sound only from an https:// address or from this computer ' +
               '(localhost). Open the show from such an address to hear it.';
      if (why === 'refused')
        return note + 'the browser did not let this page play sound. Allow sound for this site in the browser, or ' +
               'answer the show\'s question with a click or a key other than Esc, and choose Watch again.';
      if (why === 'no output')
        return note + 'the browser\'s sound output did not start. Check that a sound device is there and not ' +
               'taken, then choose Watch again.';
      return note + why + '. Reload the page to try again.';
    },
    // Decides for good that the show plays silently: the context stops, so that no sound starts later, and the
    // page says why.
    goSilent: function(why) {
      MuzuSound.silentWhy = why;
      MuzuSound.stop();
      var text = MuzuSound.silentNote(why);
      console.warn('muzu: ' + text);
      var shown = document.getElementById('silent');
      shown.textContent = text;
      shown.hidden = false;
    },
    // Once the worklet is loaded and the program's output open, the node plays, asking for the song; until the
    // context runs, what it asks for is owed and nothing of the song handed over, so that none of it plays unheard.
    connect: function() {
      var context = MuzuSound.context;
      if (!MuzuSound.opened || MuzuSound.loading || MuzuSound.failure || MuzuSound.silentWhy || !context ||
          context.state === 'closed') return;
      if (!MuzuSound.node) {
        MuzuSound.node = new AudioWorkletNode(context, 'muzu-sound', { numberOfInputs: 0, outputChannelCount: [2] });
        MuzuSound.node.port.onmessage = MuzuSound.answer;
        MuzuSound.node.connect(context.destination);
      }
      if (context.state === 'running' && MuzuSound.owed > 0) {
        MuzuSound.send(MuzuSound.owed);
        MuzuSound.owed = 0;
      }
    },
    // The worklet's report: where it plays (context frame against the program's frame) and how much it wants.
    answer: function(message) {
      var report = message.data;
      if (report.frame !== null) MuzuSound.offset = report.contextFrame - report.frame;
      if (!MuzuSound.played && report.played) MuzuSound.firstPlayed = performance.now();
      MuzuSound.played = report.played;
      MuzuSound.behindMs = report.behindMs;
      MuzuSound.starved = report.starved;
      if (MuzuSound.latency === null && MuzuSound.played >= MuzuSound.LatencyAfterFrames &&
          MuzuSound.latencyReadable)
        setTimeout(MuzuSound.readLatency, 0);
      if (report.want > 0 && MuzuSound.opened && !ABORT && !MuzuSound.silentWhy) {
        MuzuSound.owed += report.want;
        MuzuSound.connect();
      }
    },
    readLatency: function() {
      var context = MuzuSound.context;
      if (MuzuSound.latency !== null || !context || context.state !== 'running') return;
      MuzuSound.latency = (context.outputLatency || 0) + (context.baseLatency || 0);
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
    state: function() {
      if (MuzuSound.silentWhy) return MuzuSound.Silent;
      if (MuzuSound.playing()) return MuzuSound.Playing;
      var now = performance.now();
      MuzuSound.waitedMs += Math.min(100, now - MuzuSound.lastAskedAt);
      MuzuSound.lastAskedAt = now;
      var context = MuzuSound.context;
      if (MuzuSound.failure) MuzuSound.goSilent(MuzuSound.failure);
      else if (!context && MuzuSound.waitedMs > MuzuSound.UngesturedLimitMs) MuzuSound.goSilent('refused');
      else if (context && context.state !== 'running' && MuzuSound.waitedMs >= MuzuSound.startLimitMs)
        MuzuSound.goSilent(MuzuSound.startLimitMs === MuzuSound.StartLimitMs ? 'no output' : 'refused');
      return MuzuSound.silentWhy ? MuzuSound.Silent : MuzuSound.Starting;
    },
    // The frame of the program's count heard now, by the context's clock: its time carried from its last output
    // timestamp, or its current time, less the output's latency. Until the latency has been read (it is not read
    // while the output starts, nor ever where reading it may block) the frame played is taken as heard.
    heardFrame: function() {
      var context = MuzuSound.context, seconds = context.currentTime;
      if (MuzuSound.latency > 0) {
        var stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
        seconds = stamp && stamp.contextTime > 0
          ? stamp.contextTime + Math.max(0, performance.now() - stamp.performanceTime) / 1000
          : seconds - MuzuSound.latency;
      }
      return Math.min(Math.max(seconds * context.sampleRate - MuzuSound.offset, 0), MuzuSound.handed);
    },
    stop: function() {
      if (MuzuSound.node) MuzuSound.node.disconnect();
      MuzuSound.node = null;
      if (MuzuSound.context && MuzuSound.context.state !== 'closed') MuzuSound.context.close().catch(function() {});
    },
    close: function() {
      MuzuSound.opened = false;
      MuzuSound.stop();
    },
  },

  muzu_sound_open__deps: ['$MuzuSound'],
  muzu_sound_open: function(sampleRate) {
    MuzuSound.rate = sampleRate;
    MuzuSound.opened = true;
    MuzuSound.lastAskedAt = performance.now();
    MuzuSound.connect();
  },

  muzu_sound_close__deps: ['$MuzuSound'],
  muzu_sound_close: function() { MuzuSound.close(); },

  muzu_sound_state__deps: ['$MuzuSound'],
  muzu_sound_state: function() { return MuzuSound.state(); },

  muzu_sound_heard_frame__deps: ['$MuzuSound'],
  muzu_sound_heard_frame: function() { return MuzuSound.playing() ? MuzuSound.heardFrame() : -1; },
});
