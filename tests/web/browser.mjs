// Debian's browsers as the page's tests and benchmarks run them, through puppeteer-core: headful under the caller's
// X server and sound server, each with a profile of its own in PROFILE_DIR. Chromium draws WebGL 2 through
// SwiftShader and is driven over its DevTools protocol; Firefox ESR draws through the system's GL and is driven
// over WebDriver BiDi.
import { createRequire } from 'node:module';
import path from 'node:path';

export const Engines = { chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr' };

// Either browser lets the page start its sound without a gesture, and takes the host name muzu.test for
// 127.0.0.1: an address that is no secure origin, where browsers give a page no audio worklet.
export const InsecureHost = 'muzu.test';

export function launchBrowser(engine, nodeModules, profileDir, { windowSize = '1280,800' } = {}) {
  const puppeteer = createRequire(path.join(path.resolve(nodeModules), 'browser'))('puppeteer-core');
  const executablePath = process.env[`MUZU_${engine.toUpperCase()}`] || Engines[engine];
  if (!executablePath) throw new Error(`no browser named ${engine}; one of ${Object.keys(Engines).join(', ')}`);
  const [width, height] = windowSize.split(',');
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', executablePath, headless: false, defaultViewport: null, userDataDir: profileDir,
      args: [`--width=${width}`, `--height=${height}`],
      extraPrefsFirefox: {
        // The first-run pages and the notes about a new profile would take the window from the page.
        'browser.aboutwelcome.enabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
        'browser.shell.checkDefaultBrowser': false, 'browser.startup.homepage_override.mstone': 'ignore',
        'network.dns.localDomains': InsecureHost,
      },
    });
  }
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
                '--password-store=basic', '--window-position=0,0', `--window-size=${windowSize}`,
                `--user-data-dir=${profileDir}`];
  args.push('--autoplay-policy=no-user-gesture-required', `--host-resolver-rules=MAP ${InsecureHost} 127.0.0.1`);
  // Chromium's sandbox refuses to run as root.
  if (process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: false, defaultViewport: null, args,
                            ignoreDefaultArgs: ['--enable-automation'] });
}
