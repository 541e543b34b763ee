// The page's side of the web backend, for emscripten's library: the canvas, the page's events, the in-page
// message box, and the waits in which the program gives the browser its turn (resumed through asyncify).
mergeInto(LibraryManager.library, {
  $MuzuPage__deps: ['$callUserCallback', '$runtimeKeepalivePush', '$runtimeKeepalivePop', '$MuzuSound',
                    '$MuzuFrameLog'],
  $MuzuPage: {
    events: [],         // [kind, value] of events the program has not taken yet
    wakeWait: null,     // ends the program's wait; set while it waits
    boxOpen: false,     // a message box takes the keys
    fullscreen: false,  // the show asked for fullscreen and has not left it
    refused: false,     // the browser refused fullscreen: the show's screen is the page
    listening: false,
    fence: null,        // after the latest frame handed to the browser: signalled once the GPU has drawn it
    DrawnLimitMs: 250,  // how long the program waits for the GPU at most
    // The kinds of event, numbered as page.h numbers them.
    KeyDown: 1, KeyUp: 2, FullscreenLeft: 3, Resized: 4, Shown: 5,
    // Windows' virtual-key codes of the keys the show may use, by KeyboardEvent.code.
    virtualKey: function(event) {
      var named = { Escape: 27, Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9, Space: 32 };
      if (named[event.code]) return named[event.code];
      var found = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
      return found ? (found[1] || found[2]).charCodeAt(0) : 0;
    },
    post: function(kind, value) {
      MuzuPage.events.push([kind, value]);
      MuzuPage.wake();
    },
    // Whether the GPU has drawn the latest frame handed over (a lost context draws nothing more).
    drawn: function() {
      MuzuFrameLog.look();
      var fence = MuzuPage.fence;
      if (!fence || !GLctx || GLctx.isContextLost()) return true;
      var status = GLctx.getSyncParameter(fence, GLctx.SYNC_STATUS);
      return status === null || status === GLctx.SIGNALED;
    },
    wake: function() {
      var wake = MuzuPage.wakeWait;
      MuzuPage.wakeWait = null;
      if (wake) wake();
    },
    // Sleeps the program through asyncify until `begin(resume)` calls resume; runs the rest of the program
    // from there, within the event that resumed it (so a click's gesture reaches what the show does next).
    sleep: function(begin) {
      return Asyncify.handleSleep(function(wakeUp) {
        runtimeKeepalivePush();
        var resumed = false;
        begin(function(value) {
          if (resumed) return;
          resumed = true;
          runtimeKeepalivePop();
          callUserCallback(function() { wakeUp(value); });
        });
      });
    },
    listen: function() {
      if (MuzuPage.listening) return;
      MuzuPage.listening = true;
      var key = function(kind) {
        return function(event) {
          // A box takes its own keys; once the show has ended, the page's buttons take them.
          if (MuzuPage.boxOpen || ABORT) return;
          var code = MuzuPage.virtualKey(event);
          if (!code) return;
          event.preventDefault();
          if (kind === MuzuPage.KeyDown && event.repeat) return;
          MuzuPage.post(kind, code);
        };
      };
      window.addEventListener('keydown', key(MuzuPage.KeyDown));
      window.addEventListener('keyup', key(MuzuPage.KeyUp));
      document.addEventListener('fullscreenchange', function() {
        if (!document.fullscreenElement && MuzuPage.fullscreen) {
          MuzuPage.fullscreen = false;
          MuzuPage.post(MuzuPage.FullscreenLeft, 0);
        }
      });
      window.addEventListener('resize', function() {
        if (MuzuPage.windowed) MuzuPage.centre();
        MuzuPage.post(MuzuPage.Resized, 0);
      });
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'visible') MuzuPage.post(MuzuPage.Shown, 0);
      });
    },
    // The box: caption, text, and buttons of [label, answer]; Return answers with the first, Esc with the last.
    ask: function(caption, text, buttons, answered) {
      var box = document.createElement('div');
      box.className = 'muzu-box';
      box.setAttribute('role', 'dialog');
      box.setAttribute('aria-modal', 'true');
      var title = document.createElement('div');
      title.className = 'muzu-box-caption';
      title.textContent = caption;
      var body = document.createElement('div');
      body.className = 'muzu-box-text';
      body.textContent = text;
      var row = document.createElement('div');
      row.className = 'muzu-box-buttons';
      box.append(title, body, row);
      var done = false;
      var answer = function(value) {
        if (done) return;
        done = true;
        window.removeEventListener('keydown', onKey, true);
        box.remove();
        MuzuPage.boxOpen = false;
        // The answer is the user's gesture: the one moment the page may start its sound.
        MuzuSound.unlock();
        answered(value);
      };
      var onKey = function(event) {
        var key = event.key.toLowerCase();
        var chosen = key === 'enter' ? buttons[0] : key === 'escape' ? buttons[buttons.length - 1] :
                     buttons.find(function(button) { return button[0][0].toLowerCase() === key; });
        if (!chosen) return;
        event.preventDefault();
        event.stopPropagation();
        answer(chosen[1]);
      };
      buttons.forEach(function(button) {
        var element = document.createElement('button');
        element.type = 'button';
        element.textContent = button[0];
        element.addEventListener('click', function() { answer(button[1]); });
        row.append(element);
      });
      MuzuPage.boxOpen = true;
      window.addEventListener('keydown', onKey, true);
      document.body.append(box);
      row.firstChild.focus();
    },
    canvas: function() { return document.getElementById('canvas'); },
    windowed: false,  // the canvas shows at its own size, in the middle of the page
    // On whole CSS pixels: a canvas between pixels is resampled, and its picture blurred.
    centre: function() {
      var canvas = MuzuPage.canvas();
      canvas.style.left = Math.max(0, Math.floor((innerWidth - parseFloat(canvas.style.width)) / 2)) + 'px';
      canvas.style.top = Math.max(0, Math.floor((innerHeight - parseFloat(canvas.style.height)) / 2)) + 'px';
    },
  },

  muzu_page_wait__deps: ['$MuzuPage'],
  muzu_page_wait: function(untilMs, untilFrame) {
    MuzuPage.listen();
    var delay = untilMs < 0 ? null : Math.max(0, untilMs - performance.now());
    // Nothing to wait for: an event is there already, or the time has come. A wait being resumed goes through
    // its sleep again whatever the time, for asyncify to finish resuming.
    var resuming = Asyncify.state !== Asyncify.State.Normal;
    if (!resuming && (MuzuPage.events.length || (delay === 0 && !untilFrame))) return;
    MuzuPage.sleep(function(resume) {
      var begun = performance.now(), timer = null, frame = null;
      var cancel = function() {
        if (timer !== null) clearTimeout(timer);
        if (frame !== null) cancelAnimationFrame(frame);
        timer = frame = null;
      };
      // The browser's turn after a frame lasts also until the GPU has drawn that frame: a slow GPU (a software
      // one under load) is never handed frames faster than it draws them, which would queue them up and show
      // each later and later after its sound.
      var over = function() {
        cancel();
        if (untilFrame && !MuzuPage.drawn() && performance.now() - begun < MuzuPage.DrawnLimitMs)
          timer = setTimeout(over, 1);
        else
          resume();
      };
      if (delay !== null) timer = setTimeout(over, delay);
      if (untilFrame) frame = requestAnimationFrame(over);
      MuzuPage.wakeWait = function() {
        cancel();
        resume();
      };
    });
  },

  muzu_page_ask__deps: ['$MuzuPage'],
  muzu_page_ask: function(caption, text, yesNo) {
    MuzuPage.listen();
    var captionText = UTF8ToString(caption), bodyText = UTF8ToString(text);
    var buttons = yesNo ? [['Yes', 1], ['No', 0]] : [['OK', 1]];
    return MuzuPage.sleep(function(resume) { MuzuPage.ask(captionText, bodyText, buttons, resume); });
  },

  muzu_page_files_address__deps: ['malloc'],
  muzu_page_files_address: function() {
    var failures = MuzuShell.downloadFailures.map(function(why) { return '\n' + why[0].toUpperCase() + why.slice(1); });
    return allocateUTF8(MuzuFiles.folder + failures.join(''));
  },

  muzu_page_next_event__deps: ['$MuzuPage'],
  muzu_page_next_event: function(value) {
    var event = MuzuPage.events.shift();
    if (!event) return 0;
    HEAP32[value >> 2] = event[1];
    return event[0];
  },

  muzu_page_screen_size__deps: ['$MuzuPage'],
  muzu_page_screen_size: function(width, height) {
    // In fullscreen the page is the screen; before the browser has made it so, the screen's own size. Where the
    // browser refused it, the page stays the show's screen, so that the show is drawn whole.
    var full = document.fullscreenElement || MuzuPage.refused;
    HEAP32[width >> 2] = full ? window.innerWidth : screen.width;
    HEAP32[height >> 2] = full ? window.innerHeight : screen.height;
  },

  muzu_page_pixel_ratio: function() { return window.devicePixelRatio || 1; },

  muzu_page_place_canvas__deps: ['$MuzuPage'],
  muzu_page_place_canvas: function(fullscreen, left, top, cssWidth, cssHeight, width, height) {
    var canvas = MuzuPage.canvas();
    document.documentElement.classList.toggle('muzu-fullscreen', !!fullscreen);
    MuzuPage.windowed = !fullscreen;
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.hidden = false;
    if (!fullscreen) MuzuPage.centre();
  },

  muzu_page_hide_canvas__deps: ['$MuzuPage'],
  muzu_page_hide_canvas: function() { MuzuPage.canvas().hidden = true; },

  muzu_page_fullscreen__deps: ['$MuzuPage'],
  muzu_page_fullscreen: function(on) {
    MuzuPage.fullscreen = !!on;
    if (!on) MuzuPage.refused = false;
    document.documentElement.classList.toggle('muzu-fullscreen', !!on);
    var refuse = function(why) {
      console.warn('muzu: the browser did not go fullscreen (' + why + '); the show stays in the page');
      MuzuPage.refused = true;
      MuzuPage.post(MuzuPage.Resized, 0);
    };
    if (on && !document.fullscreenElement) {
      // Refused (no gesture, or not allowed here), the show stays on the black page, on its largest 4:3 area.
      if (!document.fullscreenEnabled) refuse('not allowed here');
      else document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(refuse);
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    }
  },

  muzu_page_cursor: function(visible) {
    document.documentElement.classList.toggle('muzu-no-cursor', !visible);
  },

  muzu_page_title: function(title) { document.title = UTF8ToString(title).trim() || document.title; },

  muzu_page_presented__deps: ['$MuzuPage'],
  muzu_page_presented: function() {
    if (GLctx && GLctx.fenceSync && !GLctx.isContextLost()) {
      if (MuzuPage.fence) GLctx.deleteSync(MuzuPage.fence);
      MuzuFrameLog.handed();
      MuzuPage.fence = GLctx.fenceSync(GLctx.SYNC_GPU_COMMANDS_COMPLETE, 0);
      GLctx.flush();
    }
  },
});
