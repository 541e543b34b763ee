// Drives one of Debian's browsers (headful, under the caller's X server and sound server) through one scenario of
// the page, as a person would: answers its question, takes screenshots, presses keys, and waits for the show's end.
// usage: node drive.mjs ENGINE SCENARIO URL SITE_DIR OUT_DIR NODE_MODULES_DIR
// ENGINE is chromium or firefox; URL serves SITE_DIR, the page's folder, which the scenarios that need a server of
// their own serve again. Prints one line per step; the screenshots go to OUT_DIR. Exits 1, saying why, when the
// page misbehaves.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { InsecureHost, launchBrowser } from './browser.mjs';
import { serveWithFaults } from './fault_server.mjs';

const [engine, scenario, url, siteDir, outDir, nodeModules] = process.argv.slice(2);

// What each scenario does once the question is up; each ends with the exit code the page must report.
//   answer    how the question is answered: a key, or a click on a button
//   shots     [name, seconds after the answer, count] of screenshots of the canvas: count of them, 0.2 s apart,
//             NAME-0.png, NAME-1.png, ..., each with the page's clock and the song's frame heard just before
//             it and just after it in NAME-0.heard, ... (while the sound plays): the browser shows a frame
//             drawn somewhere between the two
//   box       the caption of the error box expected after the answer, what it names, and the key that closes it
//   missing   the file removed from the page's folder: the browser's own report of its failed load is expected
//   slowOutput  seconds after the answer for which the sound server holds the browser's output (its sink
//             suspended), as a slow output on a busy machine does: the song must wait for it, not start unheard
//   escape    seconds after the answer at which Esc is pressed
//   fullscreen  the page must be fullscreen with the canvas on the screen's largest 4:3 area
//   refused   the page comes with a rule that forbids fullscreen: the canvas must be the page's largest 4:3 area
//   insecure  the page comes from an address that is no secure origin, where it has no audio worklet
//   silent    what the page's note must say of its silence; in every other scenario it shows no such note
const Scenarios = {
  song: { answer: { key: 'n' }, slowOutput: 3, shots: [['title', 12, 8], ['tunnel', 33, 1]], code: 1, within: 80 },
  escape: { answer: { click: 'No' }, escape: 3, code: 0, within: 20 },
  fullscreen: { answer: { key: 'y' }, fullscreen: true, escape: 4, code: 0, within: 20 },
  'refused-fullscreen': { answer: { key: 'y' }, refused: true, escape: 4, code: 0, within: 20 },
  'missing-picture': { answer: { key: 'n' }, box: ['LoadLZWFile error', 'pics/logo.zpk', 'Enter'],
                       missing: 'pics/logo.zpk', code: 1, within: 20 },
  'missing-song': { answer: { click: 'No' }, box: ['MusicModule::Load error', 'plonkk.xm', 'click'],
                    missing: 'plonkk.xm', code: 1, within: 20 },
  'no-sound': { answer: { key: 'n' }, insecure: true, silent: 'from an https:// address', code: 1, within: 30 },
};

// The broken-files scenario: each case a page of its own in one browser, from the fault server. Whatever cannot be
// had ends the page with exit code 1 and says what: the program itself in the page's own words (box: null), a show
// file in the show's error box after the question, whose folder is the page's address.
const BrokenFiles = [
  // case              file              fault      box                        named, beside the file and address
  ['wasm-missing',     'muzu.wasm',      'missing', null,                      ['404']],
  ['wasm-cut',         'muzu.wasm',      'cut',     null,                      ['cut short']],
  ['wasm-damaged',     'muzu.wasm',      'damaged', null,                      ['damaged']],
  ['js-missing',       'muzu.js',        'missing', null,                      ['404']],
  ['js-cut',           'muzu.js',        'cut',     null,                      ['cut short']],
  ['js-damaged',       'muzu.js',        'damaged', null,                      ['damaged']],
  ['song-missing',     'plonkk.xm',      'missing', 'MusicModule::Load error', ['404']],
  ['song-cut',         'plonkk.xm',      'cut',     'MusicModule::Load error', ['cut short']],
  ['picture-cut',      'pics/logo.zpk',  'cut',     'LoadLZWFile error',       ['cut short']],
  ['picture-damaged',  'pics/logo.zpk',  'damaged', 'LoadLZWFile error',       []],
];

const plan = scenario === 'broken-files' ? {} : Scenarios[scenario];
if (!plan) {
  console.error(`unknown scenario ${scenario}; one of ${Object.keys(Scenarios).join(', ')}, broken-files`);
  process.exit(2);
}
const fail = (why) => { throw new Error(why); };
const seconds = (since) => (performance.now() - since) / 1000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The fault server, for the scenarios that need the page served otherwise than plainly.
const faults = scenario === 'broken-files' || plan.refused ? await serveWithFaults(path.resolve(siteDir), {
  ...Object.fromEntries(BrokenFiles.map(([name, file, fault]) => [name, { file, fault }])),
  refused: { headers: { 'Permissions-Policy': 'fullscreen=()' } },
}) : null;
const served = (name) => `http://127.0.0.1:${faults.address().port}/${name}/`;

const browser = await launchBrowser(engine, nodeModules, path.join(outDir, 'profile'),
                                    { windowSize: process.env.MUZU_WINDOW_SIZE });
// The canvas must be the page's largest 4:3 area, centred, whole on the page.
function expectLargestArea(place) {
  const width = Math.min(place.pageWidth, Math.floor(place.pageHeight * 4 / 3));
  const height = Math.min(place.pageHeight, Math.floor(place.pageWidth * 3 / 4));
  if (Math.abs(place.width - width) > 1 || Math.abs(place.height - height) > 1 ||
      Math.abs(place.left - (place.pageWidth - width) / 2) > 1 || Math.abs(place.top - (place.pageHeight - height) / 2) > 1)
    fail(`the canvas is not the page's centred 4:3 area: ${JSON.stringify(place)}`);
}

const problems = [];

async function playScenario(page) {
    page.on('console', (message) => {
      if (message.type() !== 'error') return;
      const source = message.location().url || '';
      if (plan.missing && source === new URL(plan.missing, url).href && message.text().includes('404')) return;
      problems.push(`console error: ${message.text()} (${source})`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    const loading = performance.now();
    await page.goto(plan.refused ? served('refused') : plan.insecure ? url.replace('127.0.0.1', InsecureHost) : url);
    // The page's clock (the show's tick count runs on it, and the tunnel's motion with it) against the song's frame
    // heard then, read every 50 ms while the sound plays, and the clock when the page reports its end.
    await page.evaluate(() => {
      window.muzuHeardNow = () => (typeof MuzuSound !== 'undefined' && MuzuSound.playing()
        ? [performance.now(), MuzuSound.heardFrame()] : null);
      // The page's own account of its sound's gaps while it plays: ms of song its queue ran out of, ms its output
      // fell behind the wall clock.
      setInterval(() => {
        window.muzuLastHeard = window.muzuHeardNow() || window.muzuLastHeard;
        if (typeof MuzuSound !== 'undefined' && MuzuSound.playing())
          window.muzuSoundGaps = [MuzuSound.starved / 44.1, MuzuSound.behindMs];
      }, 50);
      // The answer and the end on the page's own clock: the driver hears of them later, by how much depends on
      // the browser's protocol.
      const answer = () => { window.muzuAnsweredAtMs ??= performance.now(); };
      addEventListener('keydown', answer, true);
      addEventListener('click', answer, true);
      new MutationObserver(() => { window.muzuEndedAtMs ??= performance.now(); })
        .observe(document.documentElement, { attributeFilter: ['data-exit-code'] });
    });

    // The question, in the page.
    const question = await page.waitForSelector('.muzu-box', { timeout: 20000 });
    const caption = await question.$eval('.muzu-box-caption', (element) => element.textContent);
    const text = await question.$eval('.muzu-box-text', (element) => element.textContent);
    if (caption !== '^_^' || text !== 'fullscreen?') fail(`the question reads "${caption}: ${text}"`);
    console.log(`the question is up ${seconds(loading).toFixed(2)} s after loading began`);

    const holdOutput = (held) => execFileSync('pactl', ['suspend-sink', 'muzu_test', held ? '1' : '0']);
    if (plan.slowOutput) {
      holdOutput(true);
      setTimeout(() => holdOutput(false), plan.slowOutput * 1000);
    }
    if (plan.answer.key) await page.keyboard.press(plan.answer.key === 'Escape' ? 'Escape' : plan.answer.key);
    else await page.evaluate((label) => [...document.querySelectorAll('.muzu-box button')]
                                          .find((button) => button.textContent === label).click(), plan.answer.click);
    const answered = performance.now();
    if (await page.$('.muzu-box-caption') && !plan.box) {
      // The question must be gone; any box now is another one.
      const still = await page.$eval('.muzu-box-caption', (element) => element.textContent);
      if (still === '^_^') fail('the question stayed up after the answer');
    }

    if (plan.box) {
      const [boxCaption, named, close] = plan.box;
      await page.waitForFunction((wanted) => {
        const shown = document.querySelector('.muzu-box-caption');
        return shown && shown.textContent === wanted;
      }, { timeout: 15000 }, boxCaption);
      const message = await page.$eval('.muzu-box-text', (element) => element.textContent);
      for (const part of [named, new URL('.', url).href])
        if (!message.includes(part)) fail(`the box "${boxCaption}" does not name ${part}: ${message}`);
      console.log(`error box "${boxCaption}": ${message.replace(/\n/g, ' / ')}`);
      if (close === 'click') await page.click('.muzu-box button');
      else await page.keyboard.press(close);
    }

    const canvasPlace = () => page.$eval('#canvas', (canvas) => {
      const box = canvas.getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height, pixels: [canvas.width, canvas.height],
               pageWidth: innerWidth, pageHeight: innerHeight, full: !!document.fullscreenElement,
               hidden: canvas.hidden };
    });

    if (!plan.box && plan.code !== 1 || plan.shots) {
      // The show's start-up (unpacking and uploading its pictures) takes a few seconds on a busy machine.
      await page.waitForFunction(() => !document.getElementById('canvas').hidden, { timeout: 30000 });
      // The first frames: a window that WebGL never drew into stays black; the intro's white fills it.
      await sleep(1500);
      const place = await canvasPlace();
      console.log(`canvas: ${JSON.stringify(place)}`);
      if (plan.fullscreen) {
        if (!place.full) fail('the page did not go fullscreen');
        expectLargestArea(place);
        await page.screenshot({ path: path.join(outDir, 'fullscreen.png') });
      } else if (plan.refused) {
        if (place.full) fail('the page went fullscreen against its rule');
        expectLargestArea(place);
      } else {
        if (place.width !== 640 || place.height !== 480 ||
            Math.abs(place.left - (place.pageWidth - 640) / 2) > 1 || Math.abs(place.top - (place.pageHeight - 480) / 2) > 1)
          fail(`the canvas is not 640x480 in the middle of the page: ${JSON.stringify(place)}`);
      }
      const canvas = await page.$('#canvas');
      await canvas.screenshot({ path: path.join(outDir, 'first.png') });
    }

    for (const [name, after, count] of plan.shots || []) {
      for (let shot = 0; shot < count; shot++) {
        await sleep(Math.max(0, (after + 0.2 * shot) * 1000 - (performance.now() - answered)));
        // The canvas's area of the page, so that a shot that cannot be taken says what the page was showing.
        const place = await canvasPlace();
        const ended = await page.evaluate(() => document.documentElement.dataset.exitCode);
        if (place.hidden || ended !== undefined)
          fail(`no canvas for the ${name} at ${seconds(answered).toFixed(1)} s: the show ended with ${ended}`);
        const heardBefore = await page.evaluate(() => window.muzuHeardNow());
        await page.screenshot({ path: path.join(outDir, `${name}-${shot}.png`),
                                clip: { x: place.left, y: place.top, width: place.width, height: place.height } });
        const heardAfter = await page.evaluate(() => window.muzuHeardNow());
        if (heardBefore && heardAfter)
          fs.writeFileSync(path.join(outDir, `${name}-${shot}.heard`), `${[...heardBefore, ...heardAfter].map((v) => v.toFixed(1)).join(' ')}\n`);
      }
      console.log(`screenshots of the ${name} from ${after} s after the answer`);
    }

    if (plan.escape !== undefined) {
      await sleep(Math.max(0, plan.escape * 1000 - (performance.now() - answered)));
      await page.keyboard.press('Escape');
    }

    await page.waitForFunction(() => document.documentElement.dataset.exitCode !== undefined,
                               { timeout: plan.within * 1000, polling: 50 });
    const ended = await page.evaluate(() => (window.muzuEndedAtMs - window.muzuAnsweredAtMs) / 1000);
    const code = Number(await page.evaluate(() => document.documentElement.dataset.exitCode));
    const after = await page.evaluate(() => ({
      ended: !document.getElementById('ended').hidden, again: !!document.getElementById('again'),
      canvas: !document.getElementById('canvas').hidden, full: !!document.fullscreenElement,
      silent: document.getElementById('silent').hidden ? null : document.getElementById('silent').textContent,
    }));
    if (after.silent) console.log(`the page's note: ${after.silent}`);
    if (plan.silent ? !after.silent?.includes(plan.silent) : after.silent)
      fail(`the page's note of silence reads "${after.silent}"${plan.silent ? `, not "...${plan.silent}..."` : ''}`);
    const [endedAtMs, lastHeard] = await page.evaluate(() => [window.muzuEndedAtMs, window.muzuLastHeard]);
    console.log(`exit code ${code} ${ended.toFixed(2)} s after the answer`);
    const [starvedMs, behindMs] = await page.evaluate(() => window.muzuSoundGaps || [0, 0]);
    console.log(`the page's own account of its sound: its queue ran out of the song for ${starvedMs.toFixed(0)} ms, ` +
                `its output fell ${behindMs.toFixed(0)} ms behind the wall clock`);
    // When the song began to play, after the answer, on the page's clock: the song waits for its output.
    const soundBegan = await page.evaluate(() => (typeof MuzuSound !== 'undefined' && MuzuSound.firstPlayed
      ? (MuzuSound.firstPlayed - window.muzuAnsweredAtMs) / 1000 : -1));
    if (soundBegan >= 0) console.log(`the song began to play ${soundBegan.toFixed(2)} s after the answer`);
    fs.writeFileSync(path.join(outDir, 'sound-gaps.txt'),
                     `${starvedMs.toFixed(0)} ${behindMs.toFixed(0)} ${soundBegan.toFixed(3)}\n`);
    fs.writeFileSync(path.join(outDir, 'ended.txt'), `${code} ${ended.toFixed(3)}\n`);
    if (lastHeard)
      fs.writeFileSync(path.join(outDir, 'last-heard.txt'), `${[...lastHeard, endedAtMs].map((v) => v.toFixed(1)).join(' ')}\n`);
    if (code !== plan.code) fail(`the page reports exit code ${code}, not ${plan.code}`);
    delete after.silent;
    if (!after.ended || !after.again || after.canvas || after.full)
      fail(`the page does not show its end as it should: ${JSON.stringify(after)}`);
}

// Each broken file in a tab of its own: the page must end with exit code 1 and say what cannot be had, and where.
async function brokenFiles() {
  for (let [name, file, , boxCaption, named] of BrokenFiles) {
    const page = await browser.newPage();
    const address = served(name);
    try {
      await page.goto(address);
      let said;
      if (boxCaption) {
        await page.waitForSelector('.muzu-box', { timeout: 20000 });
        await page.keyboard.press('n');
        await page.waitForFunction((wanted) => document.querySelector('.muzu-box-caption')?.textContent === wanted,
                                   { timeout: 15000 }, boxCaption);
        said = await page.$eval('.muzu-box-text', (element) => element.textContent);
        await page.keyboard.press('Enter');
        named = [file, address, ...named];
      } else {
        named = [new URL(file, address).href, ...named];
      }
      await page.waitForFunction(() => document.documentElement.dataset.exitCode !== undefined,
                                 { timeout: 30000, polling: 50 });
      const [code, ended] = await page.evaluate(() => [document.documentElement.dataset.exitCode,
                                                       document.getElementById('ended-text').textContent]);
      said = said || ended;
      console.log(`${name}: exit code ${code}, "${said.replace(/\n/g, ' / ')}"`);
      const unnamed = named.filter((part) => !said.includes(part));
      if (code !== '1' || unnamed.length)
        problems.push(`${name}: exit code ${code}; ${unnamed.length ? `does not name ${unnamed.join(', ')}` : ''}`);
    } catch (error) {
      problems.push(`${name}: ${error.message}`);
    } finally {
      await page.close();
    }
  }
}

try {
  if (scenario === 'broken-files') await brokenFiles();
  else await playScenario((await browser.pages())[0]);
} catch (error) {
  problems.push(error.message);
} finally {
  await browser.close();
  faults?.close();
}
if (problems.length) {
  console.error(problems.map((problem) => `FAIL (${scenario}, ${engine}): ${problem}`).join('\n'));
  process.exit(1);
}
