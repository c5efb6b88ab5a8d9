// What the page's tests and benchmark share: the page served on loopback by web/serve.mjs, Debian's
// Chromium started headless through puppeteer-core, and a page of the game with its console.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..');

/** Chromium: ROLLWAY_CHROMIUM, else `chromium` on the search path (Debian's package). */
export function chromiumPath() {
  if (process.env.ROLLWAY_CHROMIUM) return process.env.ROLLWAY_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on the search path: scripts/setup web installs it, or set ROLLWAY_CHROMIUM');
  }
}

/** Serves `root` on 127.0.0.1 at a free port; resolves to { url, stop }. */
export function serve(root = path.join(repository, 'build', 'web')) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(repository, 'web', 'serve.mjs'), '--root', root,
      '--host', '127.0.0.1', '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = output.match(/on (http:\/\/\S+)/);
      if (found) resolve({ url: found[1], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before it served: ${output}`)));
  });
}

// WebGL2 through SwiftShader, Chromium's software renderer (there is no GPU); nothing fetched from
// anywhere but the page's own server.
const chromiumFlags = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
  '--disable-domain-reliability', '--disable-sync', '--no-first-run', '--no-default-browser-check',
  '--disable-features=Translate,MediaRouter,OptimizationHints', '--metrics-recording-only',
  '--password-store=basic', '--use-mock-keychain', '--autoplay-policy=user-gesture-required',
];

/** Starts headless Chromium with a fresh profile of its own, removed when it closes. */
export async function launch({ width = 1280, height = 720 } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'rollway-chromium-'));
  const args = [...chromiumFlags, `--window-size=${width},${height}`];
  // Chromium's sandbox refuses to start as root (CI runs as root); anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profile, args,
    defaultViewport: { width, height }, protocolTimeout: 120000, dumpio: Boolean(process.env.ROLLWAY_CHROMIUM_LOG),
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/**
 * Opens the game at `query` (`?seed=5&autopilot`) in a page of `browser` and waits for its first
 * frame. Page errors and the page's error lines are gathered in `errors`.
 */
export async function openGame(browser, url, query = '', viewport = null, page = null) {
  page = page || await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (line) => {
    if (line.type() === 'error') errors.push(`console: ${line.text()}`);
  });
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.rollway && window.rollway.timing.firstFrame !== null,
                             { timeout: 60000, polling: 50 });
  const game = {
    page,
    errors,
    /** The console's answer to `line`. */
    console: (line) => page.evaluate((l) => window.rollway.console(l), line),
    /** Waits until `line` answers `expected` (polled), or fails saying what it answered last. */
    async until(line, expected, timeout = 20000) {
      const end = Date.now() + timeout;
      let answer;
      while (Date.now() < end) {
        answer = await game.console(line);
        if (typeof expected === 'function' ? expected(answer) : answer === expected) return answer;
        await new Promise((r) => setTimeout(r, 100));
      }
      throw new Error(`"${line}" answered "${answer}", not ${expected} within ${timeout} ms`);
    },
    /** Taps the "tap to play" overlay away, as a player's first touch does. */
    async tapToPlay({ touch = false } = {}) {
      const box = await (await page.$('#tap')).boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      if (touch) await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
      await page.waitForSelector('#tap', { hidden: true });
    },
  };
  return game;
}
