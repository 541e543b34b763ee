// The page's side of bench/web/run.sh: loads the page in Chromium, answers No, and reports the time to the question
// and the intervals between the frames the page handed to the browser.
// usage: node measure.mjs URL SECONDS NODE_MODULES_DIR WORK_DIR
import { createRequire } from 'node:module';
import path from 'node:path';

const [url, seconds, nodeModules, work] = process.argv.slice(2);
const puppeteer = createRequire(path.join(path.resolve(nodeModules), 'measure'))('puppeteer-core');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: false, defaultViewport: null,
  ignoreDefaultArgs: ['--enable-automation'],
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
         '--no-first-run', '--no-default-browser-check', '--password-store=basic', '--window-position=0,0',
         '--window-size=1280,800', `--user-data-dir=${path.join(work, 'profile')}`,
         ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
try {
  const [page] = await browser.pages();
  const loading = performance.now();
  await page.goto(url);
  await page.waitForSelector('.muzu-box');
  const question = performance.now() - loading;
  await page.keyboard.press('n');
  // Past the start-up and the intro, into the title scene.
  await sleep(9000);
  const from = await page.evaluate(() => MuzuPage.presentTimes.length);
  await sleep(Number(seconds) * 1000);
  const times = await page.evaluate((first) => MuzuPage.presentTimes.slice(first), from);
  const intervals = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
  const at = (share) => intervals[Math.floor((intervals.length - 1) * share)].toFixed(3);
  const wall = (times[times.length - 1] - times[0]) / 1000;
  console.log(`  load to the question: ${question.toFixed(0)} ms`);
  console.log(`  frames:               ${times.length} in ${wall.toFixed(2)} s = ${((times.length - 1) / wall).toFixed(1)} frames per second`);
  console.log(`  interval median:      ${at(0.5)} ms`);
  console.log(`  interval 99th pct:    ${at(0.99)} ms   (min ${at(0)}, max ${at(1)})`);
} finally {
  await browser.close();
}
