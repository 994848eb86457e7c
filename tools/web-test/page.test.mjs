// The web page in a real browser: Debian's chromium, headless, driven by playwright-core.
// Reads the game's own trace (?trace=1) to see what happened; waits are on the game's clock,
// never on the wall clock. Needs the page built first (tools/web.sh --build-only).
//   node --test tools/web-test/        (tools/web-test/run.sh sets everything up)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { startServer } from '../web/serve.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(repo, 'build-web');
const shots = join(site, '.build', 'test');
const VIEW = { width: 1200, height: 800 };

function findChromium() {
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

let server, browser, base;
before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), 'build the page first: tools/web.sh --build-only');
  mkdirSync(shots, { recursive: true });
  server = await startServer(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A page with a touch screen, collecting what goes wrong in it.
async function openPage(query) {
  const context = await browser.newContext({ viewport: VIEW, hasTouch: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => m.type() === 'error' && problems.push('console: ' + m.text()));
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  await page.goto(base + query);
  await page.waitForFunction(() => window.LM && LM.frames > 0, null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  return { context, page, problems, cdp };
}

const trace = (page) => page.evaluate(() => LM.traceLines.map((l) => JSON.parse(l)));
const gameTime = (page) => page.evaluate(() => LM.gameTime());
async function untilGameTime(page, t) {
  await page.waitForFunction((t) => LM.gameTime() >= t, t, { polling: 'raf', timeout: 60000 });
}
async function nextFrame(page) {
  const n = await page.evaluate(() => LM.frames);
  await page.waitForFunction((n) => LM.frames > n, n, { polling: 'raf', timeout: 60000 });
}

// The canvas's own pixels: how varied they are and how many are brick red in the middle band.
function canvasLook(page) {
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
async function playScript(t, { page, cdp }, script, hooks = {}) {
  let finger = null;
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
        await untilGameTime(page, (await gameTime(page)) + n[0]);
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

let measured = {};

test('the title comes up with no console error, drawn from the art', async () => {
  const { context, page, problems } = await openPage('?trace=1');
  await page.waitForFunction(() => LM.frames > 30, null, { timeout: 60000 });
  assert.equal(await page.title(), 'Little Mason');
  const events = await trace(page);
  assert.deepEqual(events.filter((e) => e.type === 'scene').map((e) => e.index), [0]);
  assert.ok(events.some((e) => e.type === 'sound' && e.name === 'Bgs' && e.action === 'play'), 'title music');
  const look = await canvasLook(page);
  assert.ok(look.variance > 200, 'the canvas shows a picture, not one colour');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('game')).touchAction), 'none');
  assert.ok(await page.evaluate(() => !!document.querySelector('link[rel=manifest]')));
  await page.screenshot({ path: join(shots, 'title.png') });
  measured.firstFrameMs = await page.evaluate(() => LM.firstFrameMs);
  assert.deepEqual(problems, []);
  await context.close();
});

test('touches play stage 4 from its first fly-in to "Next", and the house stands walled', async (t) => {
  const { context, page, problems, cdp } = await openPage('?scene=4&trace=1');
  const script = readFileSync(join(repo, 'tests/stage4/data/play.txt'), 'utf8');
  let look = null;
  await playScript(t, { page, cdp }, script, {
    beforeTap: async () => {
      await page.screenshot({ path: join(shots, 'stage4-finished.png') });
      look = await canvasLook(page);
    },
  });
  await page.waitForFunction(() => LM.traceLines.some((l) => JSON.parse(l).type === 'scene' && JSON.parse(l).index === 5) || LM.ended, null, { timeout: 60000 });
  const events = await trace(page);
  // Each drop: its sparkle, the fanfare for the last, then the snap, in placement order.
  const next = events.findIndex((e) => e.type === 'scene' && e.index === 5);
  const upToNext = events
    .slice(0, next < 0 ? events.length : next)
    .filter((e) => (e.type === 'particle' || e.type === 'sound') && e.name !== 'click' && e.name !== 'Bgs')
    .map((e) => e.name);
  assert.deepEqual(upToNext, ['ts', 'tsk', 'ts2', 'tsk', 'ts3', 'tsk', 'ts4', 'tsk', 'ts5', 'tsk', 'ts6', 'End', 'tsk']);
  assert.equal(events.filter((e) => e.type === 'log' && e.text === 'yeshh').length, 6, 'one per press of a part');
  assert.deepEqual(events.filter((e) => e.type === 'scene').map((e) => e.index), [4, 5], '"Next" asks for stage 5');
  assert.deepEqual(events.filter((e) => e.type === 'fault'), []);
  assert.ok(look.variance > 200, 'not blank');
  assert.ok(look.brickShare > 0.15, 'a brick house fills the middle of the view');
  const frames = await page.evaluate(() => ({ work: LM.frameWorkMs, gap: LM.frameGapMs }));
  measured.stage4 = frames;
  assert.deepEqual(problems, []);
  await context.close();
});

test('once opened, the page plays with no network', async () => {
  const { context, page, problems } = await openPage('?trace=1');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller || LM.frames > 0);
  await context.setOffline(true);
  problems.length = 0;
  await page.reload();
  await page.waitForFunction(() => window.LM && LM.frames > 10, null, { timeout: 60000 });
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'served from the offline copy');
  assert.ok((await canvasLook(page)).variance > 200);
  assert.deepEqual(problems, []);
  await context.close();
});

test('hidden, the game stops: no game time passes until it is shown again', async () => {
  const { context, page, cdp } = await openPage('?trace=1');
  await page.waitForFunction(() => LM.frames > 10);
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false }).catch(() => {});
  // What the browser does when the tab goes to the background or the screen locks.
  const hide = (hidden) =>
    page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await hide(true);
  const frozen = await page.evaluate(() => [LM.gameTime(), LM.frames, LM.paused]);
  assert.equal(frozen[2], true);
  // Many animation frames of the browser later, the game has not moved.
  await page.evaluate(() => new Promise((ok) => { let n = 30; const f = () => (--n ? requestAnimationFrame(f) : ok()); requestAnimationFrame(f); }));
  assert.deepEqual(await page.evaluate(() => [LM.gameTime(), LM.frames]), frozen.slice(0, 2));
  await hide(false);
  await page.waitForFunction((f) => LM.frames > f + 5, frozen[1]);
  const resumed = await page.evaluate(() => LM.gameTime());
  assert.ok(resumed > frozen[0], 'goes on after');
  assert.ok(resumed - frozen[0] < 1, 'from where it was, not ahead by the hidden time');
  await context.close();
});

test('frame times are reported', () => {
  // Measured and printed, never asserted: speed depends on the machine.
  const s = measured.stage4;
  if (!s) return;
  const sorted = (a) => [...a].sort((x, y) => x - y);
  const pct = (a, p) => a[Math.min(a.length - 1, Math.floor(a.length * p))];
  const work = sorted(s.work), gap = sorted(s.gap);
  const report = {
    first_frame_ms: Math.round(measured.firstFrameMs),
    stage4_frames: work.length,
    frame_work_ms: { median: +pct(work, 0.5).toFixed(2), p95: +pct(work, 0.95).toFixed(2), max: +work[work.length - 1].toFixed(2) },
    frame_gap_ms: { median: +pct(gap, 0.5).toFixed(2), p95: +pct(gap, 0.95).toFixed(2) },
  };
  writeFileSync(join(shots, 'frame-times.json'), JSON.stringify(report, null, 2));
  console.log('web page: ' + JSON.stringify(report));
});
