// The page around the program (emscripten's --pre-js): the show's files fetched into its file system before it
// starts, and the end of the show: the sound and the drawing stopped, a way to watch again, and the exit code
// on <html data-exit-code> for whoever watches the page.
Module['preRun'] = [function() {
  addRunDependency('show files');
  Promise.all(Module['showFiles'].map(function(path) {
    return fetch(path, { cache: 'no-cache' })
      .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
      .catch(function() { return null; })
      .then(function(bytes) {
        // A file that does not come is left out: the show names it when it finds it missing.
        if (!bytes) return;
        var folder = path.lastIndexOf('/');
        if (folder > 0) FS.mkdirTree(path.slice(0, folder));
        FS.writeFile(path, new Uint8Array(bytes));
      });
  })).then(function() { removeRunDependency('show files'); });
}];

Module['onRuntimeInitialized'] = function() { document.getElementById('loading').hidden = true; };

var MuzuShell = {
  ended: false,
  // Stops what the show left going and says how it ended.
  end: function(text, exitCode) {
    if (MuzuShell.ended) return;
    MuzuShell.ended = true;
    try { MuzuSound.close(); } catch (ignored) {}
    document.getElementById('canvas').hidden = true;
    document.getElementById('loading').hidden = true;
    document.querySelectorAll('.muzu-box').forEach(function(box) { box.remove(); });
    document.documentElement.classList.remove('muzu-fullscreen', 'muzu-no-cursor');
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').onclick = function() { location.reload(); };
    if (exitCode !== null) document.documentElement.dataset.exitCode = String(exitCode);
  },
};

Module['onExit'] = function(code) {
  MuzuShell.end(code === 0 ? 'The show has ended.' : 'The show has ended (exit code ' + code + ').', code);
};

Module['onAbort'] = function(what) {
  MuzuShell.end('The show stopped: ' + what, null);
};
