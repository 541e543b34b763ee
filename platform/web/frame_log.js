// The page's frame log, for bench/avsync and bench/web (as MUZU_FRAME_LOG is the native show's): kept only when the
// page's address asks for it with ?frame-log. For each frame handed to the browser: when it was handed over, when the page saw
// that the GPU had drawn it, and whether it is all white on the lines the benchmark's probe watches (a row at 40%
// of the height and a column at 30% of the width, every eighth pixel near white), read back without waiting.
mergeInto(LibraryManager.library, {
  $MuzuFrameLog: {
    asked: null,  // whether the address asks for the log, once looked at
    frames: [],   // [handed, drawn, white], in performance.now()
    pending: [],  // frames whose lines are still being read: {frame, buffer, width, height, fence}
    // Called as a frame is handed over, before the browser shows it: starts reading its lines into a buffer.
    handed: function() {
      if (MuzuFrameLog.asked === null) MuzuFrameLog.asked = /[?&]frame-log(&|$)/.test(location.search);
      var gl = GLctx, log = MuzuFrameLog.frames;
      if (!MuzuFrameLog.asked || !gl || !gl.fenceSync || gl.isContextLost()) return;
      var width = gl.drawingBufferWidth, height = gl.drawingBufferHeight, buffer = gl.createBuffer();
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, buffer);
      gl.bufferData(gl.PIXEL_PACK_BUFFER, 4 * (width + height), gl.STREAM_READ);
      gl.readPixels(0, height - 1 - Math.floor(height * 2 / 5), width, 1, gl.RGBA, gl.UNSIGNED_BYTE, 0);
      gl.readPixels(Math.floor(width * 3 / 10), 0, 1, height, gl.RGBA, gl.UNSIGNED_BYTE, 4 * width);
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
      var frame = [performance.now(), null, null];
      log.push(frame);
      MuzuFrameLog.pending.push({ frame: frame, buffer: buffer, width: width, height: height,
                                  fence: gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0) });
    },
    // Completes the frames the GPU has drawn since the last look; called as the program waits for the GPU.
    look: function() {
      var gl = GLctx, pending = MuzuFrameLog.pending;
      while (pending.length && gl && !gl.isContextLost()) {
        var oldest = pending[0], status = gl.getSyncParameter(oldest.fence, gl.SYNC_STATUS);
        if (status !== null && status !== gl.SIGNALED) break;
        var pixels = new Uint8Array(4 * (oldest.width + oldest.height));
        gl.bindBuffer(gl.PIXEL_PACK_BUFFER, oldest.buffer);
        gl.getBufferSubData(gl.PIXEL_PACK_BUFFER, 0, pixels);
        gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
        var white = 1;
        for (var at = 0; at < pixels.length && white; at += 32)
          if (pixels[at] < 230 || pixels[at + 1] < 230 || pixels[at + 2] < 230) white = 0;
        oldest.frame[1] = performance.now();
        oldest.frame[2] = white;
        gl.deleteBuffer(oldest.buffer);
        gl.deleteSync(oldest.fence);
        pending.shift();
      }
    },
  },
});
