// The page around the program (emscripten's --pre-js): muzu.wasm and the show's files downloaded through the
// page's MuzuFiles before the program starts, and the end of the show: the sound stopped and the page's MuzuEnd
// told how it ended.

// A program that cannot be had or does not compile ends the page as a failure that names muzu.wasm.
Module['instantiateWasm'] = function(imports, received) {
  MuzuFiles.download('muzu.wasm').then(function(bytes) {
    return WebAssembly.instantiate(bytes, imports).catch(function(why) {
      throw new Error('muzu.wasm from ' + new URL('muzu.wasm', MuzuFiles.folder).href + ' is damaged: ' + why);
    });
  }).then(function(result) {
    received(result.instance, result.module);
  }).catch(function(why) {
    MuzuShell.end('The show cannot start: ' + why.message, 1);
  });
  return {};
};

Module['preRun'] = [function() {
  addRunDependency('show files');
  Promise.all(Module['showFiles'].map(function(path) {
    return MuzuFiles.download(path).then(function(bytes) {
      var folder = path.lastIndexOf('/');
      if (folder > 0) FS.mkdirTree(path.slice(0, folder));
      FS.writeFile(path, bytes);
    }, function(why) {
      // A file that does not come is left out: the show names it when it finds it missing, and the folder it
      // names carries why.
      MuzuShell.downloadFailures.push(why.message);
    });
  })).then(function() { removeRunDependency('show files'); });
}];

Module['onRuntimeInitialized'] = function() { document.getElementById('loading').hidden = true; };

var MuzuShell = {
  downloadFailures: [],  // why each show file left out could not be had
  // Stops what the show left going and has the page say how it ended.
  end: function(text, exitCode) {
    try { MuzuSound.close(); } catch (ignored) {}
    MuzuEnd.show(text, exitCode);
  },
};

Module['onExit'] = function(code) {
  MuzuShell.end(code === 0 ? 'The show has ended.' : 'The show has ended (exit code ' + code + ').', code);
};

// A program that stops on its own fault has failed.
Module['onAbort'] = function(what) {
  MuzuShell.end('The show stopped: ' + what, 1);
};
