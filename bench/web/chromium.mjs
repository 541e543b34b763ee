// Debian's Chromium as the web benchmarks run it: headful under the caller's X server, WebGL 2 through SwiftShader,
// sound without a gesture, a profile of the run's own in WORK_DIR.
import { createRequire } from 'node:module';
import path from 'node:path';

export function launchChromium(nodeModules, work) {
  const puppeteer = createRequire(path.join(path.resolve(nodeModules), 'bench'))('puppeteer-core');
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: false, defaultViewport: null,
    ignoreDefaultArgs: ['--enable-automation'],
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
           '--no-first-run', '--no-default-browser-check', '--password-store=basic', '--window-position=0,0',
           '--window-size=1280,800', `--user-data-dir=${path.join(work, 'profile')}`,
           ...(process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
}
