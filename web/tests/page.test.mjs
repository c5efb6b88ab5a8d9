// The page as players and tools meet it, in headless Chromium: it boots to the menu, plays, keeps
// the diamonds across a reload, starts a run on a touch, steers by the device's motion, pauses when
// hidden and leaves the store to one tab. Run by scripts/test after scripts/web has built the page
// (`node --test web/tests/`).
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, test } from 'node:test';

import { launch, openGame, serve } from './harness.mjs';

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

// Every page goes after its test, passed or failed: one left open would keep the store's lock.
afterEach(async () => {
  for (const page of await browser.pages()) await page.close();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

/** The HUD's distance ("57M") as metres. */
function metres(text) {
  const found = /^(\d+)M$/.exec(text);
  assert.ok(found, `a distance, not "${text}"`);
  return Number(found[1]);
}

/** The ball's world position from `pos Ball`. */
async function ballAt(game) {
  const answer = await game.console('pos Ball');
  const found = /^\(([-\d.e+]+), ([-\d.e+]+), ([-\d.e+]+)\)$/.exec(answer);
  assert.ok(found, `a position, not "${answer}"`);
  return { x: Number(found[1]), y: Number(found[2]), z: Number(found[3]) };
}

describe('the page', () => {
  test('boots to the start menu with WebGL2 and no page error', async () => {
    const game = await openGame(browser, server.url);
    await game.until('state', 'Menu');
    await game.until('active Canvas/StartMenu', 'true');
    assert.equal(await game.console('text Canvas/StartMenu/Title'), 'ROLLWAY');
    const log = await game.console('log');
    assert.match(log, /window: OpenGL ES 3\.0 \(WebGL 2\.0/, 'the game draws through WebGL2');
    assert.doesNotMatch(log, /^error:/m);
    assert.deepEqual(game.errors, []);
    assert.equal(await game.console('bogus'), 'error: unknown command "bogus" (see docs/console.md)',
                 'a bad line gets the desktop console\'s answer');
  });

  test('an autopilot run plays from the address\'s flags', async () => {
    const game = await openGame(browser, server.url, '?seed=7&autopilot&start&ads=fill=0');
    await game.tapToPlay();
    await game.until('state', 'Playing');
    await game.until('text Canvas/HUD/Distance', (text) => metres(text) >= 20);
    assert.equal(await game.console('state'), 'Playing', 'the autopilot keeps the ball on the path');
    assert.deepEqual(game.errors, []);
  });

  test('a bad flag in the address is said, and nothing starts', async () => {
    const page = await browser.newPage();
    await page.goto(`${server.url}?seed=banana`);
    await page.waitForSelector('#message', { visible: true });
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /seed/);
    await page.goto(`${server.url}?autopilot=maybe`);
    await page.waitForSelector('#message', { visible: true });
    assert.match(await page.$eval('#message-text', (e) => e.textContent), /autopilot takes 1 or 0/);
  });

  test('a reload keeps the diamonds', async () => {
    const game = await openGame(browser, server.url);
    await game.until('state', 'Menu');
    assert.equal(await game.console('pref Diamond 4321'), 'ok');
    assert.equal(await game.console('prefs-sync'), 'ok');
    await game.page.waitForFunction(() => window.rollway.storeIdle(), { polling: 50 });
    const again = await openGame(browser, server.url, '', null, game.page);
    await again.until('state', 'Menu');
    assert.equal(await again.console('pref Diamond'), '4321');
    await again.until('text Canvas/StartMenu/Diamonds/Count', '4321');  // the menu counts up to it
  });

  test('a touch on Play starts a run on a phone\'s screen', async () => {
    const phone = { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
    const game = await openGame(browser, server.url, '?seed=3&ads=fill=0', phone);
    await game.tapToPlay({ touch: true });
    await game.until('state', 'Menu');
    const rect = await game.until('rect Canvas/StartMenu/PlayButton', (a) => !a.startsWith('error'));
    const [x, y, w, h] = rect.split(' ').map(Number);
    // The screen's pixels are the canvas's drawing buffer; the finger lands in the page's.
    const [drawn, shown] = await game.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return [canvas.width, canvas.clientWidth];
    });
    assert.equal(drawn, 412, 'the canvas draws the page\'s size, not the one the game asks for');
    const scale = shown / drawn;
    await game.page.touchscreen.tap((x + w / 2) * scale, (y + h / 2) * scale);
    await game.until('state', 'Playing');
  });

  test('the device\'s motion steers the ball, whichever way the screen is turned', async () => {
    const game = await openGame(browser, server.url, '?seed=11&start&ads=fill=0');
    await game.tapToPlay();
    await game.until('state', 'Playing');
    // A device in portrait tilted to its right: gravity's reaction leans toward the device's left.
    const tilt = (x, angle) => game.page.evaluate((gx, a) => {
      Object.defineProperty(screen.orientation, 'angle', { configurable: true, get: () => a });
      for (let i = 0; i < 3; ++i) {
        window.dispatchEvent(new DeviceMotionEvent('devicemotion',
          { accelerationIncludingGravity: { x: gx, y: 0, z: 9.3 } }));
      }
    }, x, angle);
    const sideways = async (x, angle) => {
      const before = await ballAt(game);
      for (let i = 0; i < 6; ++i) {
        await tilt(x, angle);
        await new Promise((r) => setTimeout(r, 80));
      }
      return (await ballAt(game)).x - before.x;
    };
    assert.ok(await sideways(-3, 0) > 0.2, 'tilted right in portrait, the ball goes right');
    assert.ok(await sideways(3, 0) < -0.2, 'tilted left, it goes left');
    // Turned upside down (180°), the same device sample means the other way on the screen.
    assert.ok(await sideways(3, 180) > 0.2, 'turned over, the screen\'s right is the device\'s left');
  });

  test('a hidden page pauses the run', async () => {
    const game = await openGame(browser, server.url, '?seed=5&autopilot&start&ads=fill=0');
    await game.tapToPlay();
    await game.until('state', 'Playing');
    // Another tab in front hides this one, as switching tabs does.
    const other = await browser.newPage();
    await other.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 10000 });
    await new Promise((r) => setTimeout(r, 500));
    await other.close();
    await game.page.bringToFront();
    await game.page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 10000 });
    await game.until('state', 'Pause');
    assert.equal(await game.console('active Canvas/PauseUI'), 'true');
  });

  test('a second tab leaves the store to the first and says so', async () => {
    const first = await openGame(browser, server.url);
    const second = await browser.newPage();
    await second.goto(server.url);
    await second.waitForSelector('#message', { visible: true });
    assert.match(await second.$eval('#message-text', (e) => e.textContent), /open in another tab/);
    await first.page.close();
    // Once the first tab is gone the second plays, with the store its own.
    await second.waitForFunction(async () => window.rollway.timing.firstFrame !== null &&
                                 await window.rollway.console('state') === 'Menu', { timeout: 60000, polling: 200 });
  });
});
