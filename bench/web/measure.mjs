// The page's side of bench/web/run.sh: loads the page in one browser (chromium or firefox) with its frame log
// (?frame-log), answers No, and reports the time to the question, the intervals between the frames the page
// handed to the browser, and what the page's sound did (how long its output took to play, how much it went
// without the song).
// usage: node measure.mjs ENGINE URL SECONDS NODE_MODULES_DIR WORK_DIR
import fs from 'node:fs';
import path from 'node:path';

import { launchBrowser } from '../../tests/web/browser.mjs';

const [engine, url, seconds, nodeModules, work] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Clock ticks of CPU (user + system) used so far by a process and everything it started.
function cpuTicks(root) {
  const processes = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const fields = fs.readFileSync(`/proc/${entry}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
      processes.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch (gone) { /* ended meanwhile */ }
  }
  const within = (pid) => pid === root || (processes.has(pid) && pid > 1 && within(processes.get(pid).parent));
  let ticks = 0;
  for (const [pid, process] of processes) if (within(pid)) ticks += process.ticks;
  return ticks;
}

const browser = await launchBrowser(engine, nodeModules, path.join(work, `profile-${engine}`));
try {
  const [page] = await browser.pages();
  const loading = performance.now();
  await page.goto(new URL('?frame-log', url).href);
  await page.waitForSelector('.muzu-box');
  const question = performance.now() - loading;
  await page.keyboard.press('n');
  const answered = performance.now();
  await page.waitForFunction(() => typeof MuzuSound !== 'undefined' && (MuzuSound.played > 0 || MuzuSound.silentWhy),
                             { timeout: 30000, polling: 20 });
  const soundAfter = performance.now() - answered;
  // Past the start-up and the intro, into the title scene.
  await sleep(9000);
  const from = await page.evaluate(() => MuzuFrameLog.frames.length);
  const cpuBefore = cpuTicks(browser.process().pid);
  await sleep(Number(seconds) * 1000);
  const cpuAfter = cpuTicks(browser.process().pid);
  const times = await page.evaluate((first) => MuzuFrameLog.frames.slice(first).map(([handed]) => handed), from);
  const intervals = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
  const at = (share) => intervals[Math.floor((intervals.length - 1) * share)].toFixed(3);
  const wall = (times[times.length - 1] - times[0]) / 1000;
  const sound = await page.evaluate(() => [MuzuSound.silentWhy, MuzuSound.starved, MuzuSound.latency]);
  console.log(`  load to the question: ${question.toFixed(0)} ms`);
  console.log(`  answer to the sound:  ${sound[0] ? `none, the page plays silently (${sound[0]})` :
                                          `${soundAfter.toFixed(0)} ms; output latency ${sound[2] === null ? 'not read' : `${(1000 * sound[2]).toFixed(0)} ms`}, ` +
                                          `the song missing for ${(sound[1] / 44.1).toFixed(0)} ms in all`}`);
  console.log(`  frames:               ${times.length} in ${wall.toFixed(2)} s = ${((times.length - 1) / wall).toFixed(1)} frames per second`);
  console.log(`  interval median:      ${at(0.5)} ms`);
  console.log(`  interval 99th pct:    ${at(0.99)} ms   (min ${at(0)}, max ${at(1)})`);
  // Linux counts 100 clock ticks a second.
  console.log(`  CPU per second:       ${((cpuAfter - cpuBefore) / 100 / Number(seconds)).toFixed(3)} s (all the browser's processes)`);
} finally {
  await browser.close();
}
