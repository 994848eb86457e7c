// Helpers for playing the web page in a real browser (Debian's chromium, headless, through
// playwright-core): open it with a touch screen, read the game's trace, wait on the game's
// clock, and play a headless play script with real touch events.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { startServer } from '../web/serve.mjs';

export const VIEW = { width: 1200, height: 800 };

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      /* next */
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// The page served on the loopback address and a headless browser for it.
export async function startBrowser(site, extraArgs = []) {
  const server = await startServer(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic', ...extraArgs],
  });
  return { server, browser, base, close: async () => { await browser.close(); server.close(); } };
}

// A page with a touch screen, collecting what goes wrong in it.
// Options: `scale`, the device pixel ratio; `init`, run in the page before any of its scripts
// (to watch what the page does); `setup(page)`, before the page is opened (routes, a clock);
// `started: false` opens it without waiting for the game's first frame.
export async function openPage({ browser, base }, query, viewport = VIEW,
  { scale = 1, init = null, setup = null, started = true } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: scale });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => m.type() === 'error' && problems.push('console: ' + m.text()));
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  if (setup) await setup(page);
  await page.goto(base + query);
  if (!started) await page.waitForFunction(() => !!window.LM, null, { timeout: 60000 });
  else if (viewport.height > viewport.width) await page.waitForFunction(() => window.LM && LM.paused, null, { timeout: 60000 });
  else await page.waitForFunction(() => window.LM && LM.frames > 0, null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  return { context, page, problems, cdp };
}

export const trace = (page) => page.evaluate(() => LM.traceLines.map((l) => JSON.parse(l)));
export const gameTime = (page) => page.evaluate(() => LM.gameTime());
export async function untilGameTime(page, t) {
  await page.waitForFunction((t) => LM.gameTime() >= t, t, { polling: 'raf', timeout: 60000 });
}
export async function nextFrame(page) {
  const n = await page.evaluate(() => LM.frames);
  await page.waitForFunction((n) => LM.frames > n, n, { polling: 'raf', timeout: 60000 });
}

// The canvas's own pixels: how varied they are and how many are brick red in the middle band.
export function canvasLook(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const g = document.createElement('canvas');
    g.width = c.width;
    g.height = c.height;
    const x = g.getContext('2d');
    x.drawImage(c, 0, 0);
    const d = x.getImageData(0, 0, g.width, g.height).data;
    let sum = 0, sq = 0, bricks = 0;
    for (let i = 0, p = 0; i < d.length; i += 4, ++p) {
      const lum = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
      sum += lum;
      sq += lum * lum;
      const y = Math.floor(p / g.width);
      if (d[i] > 170 && d[i + 1] < 130 && d[i + 2] < 110 && y > g.height / 3 && y < (g.height * 5) / 6) ++bricks;
    }
    const n = g.width * g.height;
    return { variance: sq / n - (sum / n) ** 2, brickShare: bricks / n };
  });
}

// Plays a headless play script with real touches: the same commands, each wait on the
// game's clock, a glide as one move per frame along the line.
// Where a full-screen ad's close button is: in from the view's top-right corner (see
// frontend/ad_overlay.h), for a camera at the origin.
const AD_CLOSE = { x: 5.625 - 1.8, y: 3.75 - 1.3 };

export async function playScript(t, { page, cdp }, script, hooks = {}) {
  let finger = null;
  // With closeAds, a full-screen ad is closed with its close button closeAdsAfter (2) seconds
  // of game time after it shows, as a player would (a headless run's ads close by themselves
  // then).
  let seen = await page.evaluate(() => LM.traceLines.length); // ads shown from here on
  const dueCloses = [];
  const wait = async (target) => {
    for (;;) {
      const s = await page.evaluate((from) => ({ now: LM.gameTime(), lines: LM.traceLines.slice(from) }), seen);
      seen += s.lines.length;
      if (hooks.closeAds) {
        for (const l of s.lines) {
          const e = JSON.parse(l);
          if (e.type === 'ad' && e.event === 'shown' && e.kind !== 'banner') dueCloses.push(e.t + (hooks.closeAdsAfter ?? 2));
        }
      }
      if (dueCloses.length && dueCloses[0] <= s.now) {
        dueCloses.shift();
        const at = await client(AD_CLOSE.x, AD_CLOSE.y);
        await touch('touchStart', at);
        await nextFrame(page);
        await touch('touchEnd', at);
        await nextFrame(page);
        continue;
      }
      if (s.now >= target) return;
      const until = Math.min(target, dueCloses.length ? dueCloses[0] : Infinity);
      await page.waitForFunction(
        ([until, seen]) => LM.gameTime() >= until || LM.traceLines.length > seen || LM.ended,
        [until, seen], { polling: 'raf', timeout: 120000 });
      if (await page.evaluate(() => LM.ended)) return;
    }
  };
  const touch = async (type, at) => {
    const points = type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  };
  const client = (x, y) => page.evaluate(([x, y]) => LM.worldToClient(x, y), [x, y]);
  const world = { x: 0, y: 0 };
  for (const raw of script.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [cmd, ...args] = line.split(/\s+/);
    const n = args.map(Number);
    switch (cmd) {
      case 'wait':
        await wait((await gameTime(page)) + n[0]);
        break;
      case 'press':
        Object.assign(world, { x: n[0], y: n[1] });
        finger = await client(n[0], n[1]);
        await touch('touchStart', finger);
        break;
      case 'move':
        Object.assign(world, { x: n[0], y: n[1] });
        finger = await client(n[0], n[1]);
        await touch('touchMove', finger);
        break;
      case 'glide': {
        const from = { ...world }, to = { x: n[0], y: n[1] }, seconds = n[2];
        const start = await gameTime(page);
        for (;;) {
          await nextFrame(page);
          const k = Math.min(1, ((await gameTime(page)) - start) / seconds);
          Object.assign(world, { x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k });
          finger = await client(world.x, world.y);
          await touch('touchMove', finger);
          if (k >= 1) break;
        }
        break;
      }
      case 'release':
        await touch('touchEnd', finger);
        finger = null;
        await nextFrame(page);
        break;
      case 'press-on': {
        const at = await page.evaluate((name) => LM.objectClient(name), args[0]);
        assert.ok(at, `${line}: no such object`);
        const w = await page.evaluate((name) => LM.objectWorld(name), args[0]);
        Object.assign(world, w);
        finger = at;
        await touch('touchStart', finger);
        break;
      }
      case 'tap':
      case 'tap-on': {
        if (hooks.beforeTap) await hooks.beforeTap(args[0]);
        const at = cmd === 'tap' ? await client(n[0], n[1]) : await page.evaluate((name) => LM.objectClient(name), args[0]);
        assert.ok(at, `${line}: no such object`);
        await touch('touchStart', at);
        await nextFrame(page);
        await touch('touchEnd', at);
        await nextFrame(page);
        break;
      }
      case 'dump':
        break; // the page's trace has no dumps; the test reads the state itself
      default:
        throw new Error(`play script: ${line}: not a command this test plays`);
    }
  }
}


// Taps a full-screen ad's close button.
export async function closeFullScreenAd({ page, cdp }) {
  const at = await page.evaluate(([x, y]) => LM.worldToClient(x, y), [AD_CLOSE.x, AD_CLOSE.y]);
  for (const type of ['touchStart', 'touchEnd']) {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }] });
    await nextFrame(page);
  }
}

// Whether a full-screen ad is up, by the trace.
export function fullScreenAdUp(page) {
  return page.evaluate(() => {
    let up = 0;
    for (const l of LM.traceLines) {
      const e = JSON.parse(l);
      if (e.type !== 'ad' || e.kind === 'banner') continue;
      if (e.event === 'shown') ++up;
      if (e.event === 'closed') up = Math.max(0, up - 1);
    }
    return up > 0;
  });
}
