// The web build against the desktop's window, side by side (run by `scripts/web bench`):
//   - the same autopilot minute (seed 1) at 1280×720: in headless Chromium (WebGL2 on SwiftShader)
//     and in the native window under Xvfb (OpenGL ES on Mesa's llvmpipe): frames per second, and
//     CPU time per frame of every process involved (Chromium's browser, renderer and GPU processes;
//     the native program with llvmpipe's threads);
//   - the page's rollway.wasm, as served and gzipped;
//   - the time from a page load to the boot scene's first frame on loopback, with an empty cache.
// `node bench/web_bench.mjs [--seconds S] [--native PATH] [--no-native]`. Figures go to standard
// output, one `name: value` a line.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, openGame, repository, serve } from '../web/tests/harness.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const seconds = Number(option('seconds', '60'));
const native = option('native', path.join(repository, 'build', 'release', 'src', 'rollway'));
const withNative = !process.argv.includes('--no-native');
const ticks = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout.trim()) || 100;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** CPU seconds used so far by the processes whose command line holds `marker`, or by `pid`. */
function cpuSeconds({ marker, pid }) {
  let total = 0;
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (pid !== undefined ? Number(entry) !== pid
        : !readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes(marker)) continue;
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / ticks;  // utime, stime
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

function wasmSizes() {
  const wasm = readFileSync(path.join(repository, 'build', 'web', 'rollway.wasm'));
  return { bytes: wasm.length, gzipped: gzipSync(wasm, { level: 9 }).length };
}

async function firstFrames(browser, url, loads = 5) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();  // an empty cache, no service worker
    const page = await context.newPage();
    await openGame(browser, url, '', null, page);
    times.push(await page.evaluate(() => window.rollway.timing.firstFrame));
    await context.close();
  }
  return times;
}

async function browserMinute(browser, url) {
  const game = await openGame(browser, url, '?seed=1&autopilot&start');
  await game.tapToPlay();
  await game.until('state', 'Playing');
  await game.page.evaluate(() => {
    window.benchFrames = 0;
    const count = () => { window.benchFrames += 1; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const marker = browser.process().spawnargs.find((a) => a.startsWith('--user-data-dir='));
  const cpuBefore = cpuSeconds({ marker });
  const framesBefore = await game.page.evaluate(() => window.benchFrames);
  const started = Date.now();
  const deltas = [];
  while (Date.now() - started < seconds * 1000) {
    await sleep(1000);
    deltas.push(Number(await game.console('get FPSDisplay.deltaTime')));
  }
  const elapsed = (Date.now() - started) / 1000;
  const frames = (await game.page.evaluate(() => window.benchFrames)) - framesBefore;
  const cpu = cpuSeconds({ marker }) - cpuBefore;
  const state = await game.console('state');
  await game.page.close();
  return { fps: frames / elapsed, readoutFps: 1 / median(deltas), cpuPerFrameMs: (1000 * cpu) / frames, state };
}

async function nativeMinute() {
  const scratch = mkdtempSync(path.join(tmpdir(), 'rollway-bench-'));
  const display = `:${90 + (process.pid % 9)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x720x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  try {
    await sleep(1500);
    const record = path.join(scratch, 'minute.replay');
    const game = spawn(native, ['--autopilot', '--start', '--seed', '1', '--data-dir', path.join(scratch, 'data'),
      '--record', record], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
    await sleep(4000);  // the boot scene, then the run
    const cpuBefore = cpuSeconds({ pid: game.pid });
    await sleep(seconds * 1000);
    const cpu = cpuSeconds({ pid: game.pid }) - cpuBefore;
    const ended = new Promise((resolve) => game.on('exit', resolve));
    game.kill('SIGTERM');  // SDL turns it into a quit: the recording is written
    await ended;
    // The recording holds every frame's length: its replay's summary counts them.
    const summary = spawnSync(native, ['--headless', '--replay', record], { encoding: 'utf8' }).stdout;
    const frames = Number(/^frames: (\d+)/m.exec(summary)?.[1]);
    const played = Number(/^game-seconds: ([\d.]+)/m.exec(summary)?.[1]);
    // Frames of the measured stretch only: the rate of the whole run times its length.
    const rate = frames / played;
    return { fps: rate, cpuPerFrameMs: (1000 * cpu) / (rate * seconds) };
  } finally {
    xvfb.kill();
    rmSync(scratch, { recursive: true, force: true });
  }
}

const server = await serve();
const browser = await launch();
try {
  const sizes = wasmSizes();
  console.log(`wasm-bytes: ${sizes.bytes}`);
  console.log(`wasm-gzip-bytes: ${sizes.gzipped} (${(sizes.gzipped / 1048576).toFixed(2)} MiB)`);
  const loads = await firstFrames(browser, server.url);
  console.log(`first-frame-ms: ${median(loads).toFixed(0)} (median of ${loads.map((t) => t.toFixed(0)).join(', ')})`);
  const page = await browserMinute(browser, server.url);
  console.log(`browser-fps: ${page.fps.toFixed(1)} (readout ${page.readoutFps.toFixed(1)}, state ${page.state})`);
  console.log(`browser-cpu-per-frame-ms: ${page.cpuPerFrameMs.toFixed(2)}`);
} finally {
  await browser.close();
  server.stop();
}
if (withNative) {
  try {
    statSync(native);
  } catch {
    console.log(`native: ${native} is not built (cmake --build build/release), skipped`);
    process.exit(0);
  }
  const window = await nativeMinute();
  console.log(`native-fps: ${window.fps.toFixed(1)}`);
  console.log(`native-cpu-per-frame-ms: ${window.cpuPerFrameMs.toFixed(2)}`);
}
