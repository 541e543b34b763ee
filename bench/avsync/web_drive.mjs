// The page's side of bench/avsync/run.sh web: loads the page in Chromium, answers No, writes the canvas's place
// on the screen to REGION_FILE for the probe, and closes the browser after SECONDS.
// usage: node web_drive.mjs URL SECONDS NODE_MODULES_DIR WORK_DIR REGION_FILE
import fs from 'node:fs';

import { launchChromium } from '../web/chromium.mjs';

const [url, seconds, nodeModules, work, regionFile] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await launchChromium(nodeModules, work);
try {
  const [page] = await browser.pages();
  await page.goto(url);
  await page.waitForSelector('.muzu-box');
  // A click on No, with the mouse: the page's own gesture (a key would go to the browser's address bar).
  const no = await page.evaluateHandle(() => [...document.querySelectorAll('.muzu-box button')]
                                               .find((button) => button.textContent === 'No'));
  await no.click();
  // The canvas in screen pixels, less a few at its edges: the page's area lies at the bottom of the window, below
  // the browser's bars.
  const area = await page.evaluate(() => {
    const canvas = document.querySelector('canvas').getBoundingClientRect();
    const top = window.screenY + window.outerHeight - window.innerHeight;
    const scale = window.devicePixelRatio;
    const inset = 4;
    return [window.screenX + canvas.left + inset, top + canvas.top + inset, canvas.width - 2 * inset,
            canvas.height - 2 * inset].map((v) => Math.round(v * scale));
  });
  fs.writeFileSync(regionFile, area.join(' ') + '\n');
  await sleep(Number(seconds) * 1000);
} finally {
  await browser.close();
}
