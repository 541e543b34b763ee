// The page's side of bench/avsync/run.sh web: loads the page in a browser with its frame log (?frame-log), answers
// No, and after SECONDS writes the log on the monotonic clock, as avsync_probe writes its .frames (each change of
// the watched lines to or from all white): DRAWN_FILE at the times the page saw the GPU had drawn the frames,
// HANDED_FILE at the times it handed them to the browser. Chromium under Xvfb does not put every frame on the X
// screen, so the page is watched from inside.
// usage: node web_drive.mjs ENGINE URL SECONDS NODE_MODULES_DIR WORK_DIR DRAWN_FILE HANDED_FILE
import fs from 'node:fs';
import path from 'node:path';

import { launchBrowser } from '../../tests/web/browser.mjs';

const [engine, url, seconds, nodeModules, work, drawnFile, handedFile] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const monotonicMs = () => Number(process.hrtime.bigint()) / 1e6;

const browser = await launchBrowser(engine, nodeModules, path.join(work, `profile-${engine}`));
try {
  const [page] = await browser.pages();
  await page.goto(new URL('?frame-log', url).href);
  await page.waitForSelector('.muzu-box');
  // A click on No, with the mouse: the page's own gesture (a key would go to the browser's address bar).
  const no = await page.evaluateHandle(() => [...document.querySelectorAll('.muzu-box button')]
                                               .find((button) => button.textContent === 'No'));
  await no.click();
  await sleep(Number(seconds) * 1000);

  // The page's clock against the monotonic one: the reading with the shortest round trip, taken half way.
  let best = null;
  for (let i = 0; i < 20; i++) {
    const before = monotonicMs();
    const pageMs = await page.evaluate(() => performance.now());
    const after = monotonicMs();
    if (!best || after - before < best.trip) best = { trip: after - before, offset: (before + after) / 2 - pageMs };
  }
  const log = await page.evaluate(() => { MuzuFrameLog.look(); return MuzuFrameLog.frames; });
  const us = (ms) => Math.round((ms + best.offset) * 1000);
  // The changes to and from white, at the time of each frame the GPU was seen to have drawn.
  const changes = (time) => {
    const lines = [];
    let shown = -1;
    for (const frame of log) {
      if (frame[1] === null) continue;
      if (frame[2] !== shown && shown !== -1) lines.push(`${us(time(frame))} ${frame[2]}\n`);
      shown = frame[2];
    }
    return lines;
  };
  const drawnAfter = log.filter(([, drawn]) => drawn !== null).map(([handed, drawn]) => drawn - handed)
                        .sort((a, b) => a - b);
  const note = `# the page's own frames: ${log.length} handed over, seen drawn a median ` +
               `${drawnAfter[drawnAfter.length >> 1].toFixed(1)} ms later; the page's clock read within ` +
               `${(best.trip / 2).toFixed(2)} ms\n`;
  fs.writeFileSync(drawnFile, [...changes(([, drawn]) => drawn), note].join(''));
  fs.writeFileSync(handedFile, [...changes(([handed]) => handed), note].join(''));
} finally {
  await browser.close();
}
