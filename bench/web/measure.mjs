// The page's side of bench/web/run.sh: loads the page in Chromium with its frame log (?frame-log), answers No, and
// reports the time to the question and the intervals between the frames the page handed to the browser.
// usage: node measure.mjs URL SECONDS NODE_MODULES_DIR WORK_DIR
import fs from 'node:fs';

import { launchChromium } from './chromium.mjs';

const [url, seconds, nodeModules, work] = process.argv.slice(2);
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

const browser = await launchChromium(nodeModules, work);
try {
  const [page] = await browser.pages();
  const loading = performance.now();
  await page.goto(new URL('?frame-log', url).href);
  await page.waitForSelector('.muzu-box');
  const question = performance.now() - loading;
  await page.keyboard.press('n');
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
  console.log(`  load to the question: ${question.toFixed(0)} ms`);
  console.log(`  frames:               ${times.length} in ${wall.toFixed(2)} s = ${((times.length - 1) / wall).toFixed(1)} frames per second`);
  console.log(`  interval median:      ${at(0.5)} ms`);
  console.log(`  interval 99th pct:    ${at(0.99)} ms   (min ${at(0)}, max ${at(1)})`);
  // Linux counts 100 clock ticks a second.
  console.log(`  Chromium CPU per second: ${((cpuAfter - cpuBefore) / 100 / Number(seconds)).toFixed(3)} s (all its processes)`);
} finally {
  await browser.close();
}
