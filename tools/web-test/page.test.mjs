// The web page in a real browser: Debian's chromium, headless, driven by playwright-core.
// Reads the game's own trace (?trace=1) to see what happened; waits are on the game's clock,
// never on the wall clock. Needs the page built first (tools/web.sh --build-only).
//   node --test tools/web-test/        (tools/web-test/run.sh sets everything up)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { VIEW, canvasLook, gameTime, nextFrame, openPage as open, playScript, startBrowser, trace } from './play.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(repo, 'build-web');
const shots = join(site, '.build', 'test');

let web;
before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), 'build the page first: tools/web.sh --build-only');
  mkdirSync(shots, { recursive: true });
  web = await startBrowser(site);
});
after(async () => web?.close());
const openPage = (query, viewport, options) => open(web, query, viewport, options);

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

// Records every buffer source the page starts: whether it loops and how loud its buffer is.
function watchSources() {
  window.startedSources = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const pcm = this.buffer ? this.buffer.getChannelData(0) : [];
    let peak = 0;
    for (let i = 0; i < pcm.length; i += 16) peak = Math.max(peak, Math.abs(pcm[i]));
    window.startedSources.push({ loop: this.loop, peak, state: this.context.state });
    return start.apply(this, args);
  };
}

test('the music plays after the first touch, however the sound came to run', async () => {
  // A touch that makes the sound system already running, and one where it has to be resumed.
  for (const policy of ['running', 'suspended']) {
    const { context, page, problems, cdp } = await openPage('?trace=1', VIEW, {
      // As on phones that count only a finger's lift: the sound stays held until resumed.
      init: policy === 'running' ? watchSources : `(${watchSources})();
        const Real = window.AudioContext;
        window.AudioContext = class extends Real {
          constructor(o) { super(o); this.held = true; }
          get state() { return this.held ? 'suspended' : super.state; }
          resume() { this.held = false; const p = super.resume(); p.then(() => this.dispatchEvent(new Event('statechange'))); return p; }
        };`,
    });
    await page.waitForFunction(() => LM.traceLines.some((l) => JSON.parse(l).name === 'Bgs'));
    assert.deepEqual(await page.evaluate(() => window.startedSources), [], 'nothing sounds before a touch');
    await playScript(null, { page, cdp }, 'tap -4 3.4\nwait 0.3');
    await page.waitForFunction(() => window.startedSources.some((s) => s.loop), null, { timeout: 5000 });
    const music = (await page.evaluate(() => window.startedSources)).filter((s) => s.loop);
    assert.equal(music.length, 1, `${policy}: the title's music, once`);
    assert.ok(music[0].peak > 0.01, `${policy}: not a silent buffer`);
    assert.equal(await page.evaluate(() => LM.audioState()), 'running', policy);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('the store page opens in a new tab only after a three-second hold, without opener', async () => {
  const { context, page, problems, cdp } = await openPage('?trace=1');
  // Record the page's calls to open a tab instead of opening one (there is no network here),
  // and whether each came from a touch of the player's own.
  await page.evaluate(() => {
    window.opened = [];
    window.open = (...args) => (window.opened.push({ args, gesture: navigator.userActivation.isActive }), null);
  });
  await page.waitForFunction(() => LM.gameTime() > 1.5); // the title's buttons are up
  await playScript(null, { page, cdp }, 'tap-on RateUs\nwait 0.3');
  const asked = (await trace(page)).filter((e) => e.type === 'url');
  assert.equal(asked.length, 1, 'the game asked for its store page');
  // A short hold on the check's green button opens nothing; a full one opens the page.
  const hold = 'press 1.2 -1.1\nwait %s\nrelease\nwait 0.2';
  await playScript(null, { page, cdp }, hold.replace('%s', '1'));
  assert.deepEqual(await page.evaluate(() => window.opened), [], 'one second is not enough');
  await playScript(null, { page, cdp }, hold.replace('%s', '3.2'));
  const opened = await page.evaluate(() => window.opened);
  assert.equal(opened.length, 1);
  assert.deepEqual(opened[0].args, [asked[0].url, '_blank', 'noopener,noreferrer']);
  assert.equal(opened[0].gesture, true, 'opened from the lift of the finger');
  assert.deepEqual(problems, []);
  await context.close();
});

test('stored preferences come from the page\'s local storage, read only', async () => {
  const { context, page } = await openPage('');
  const cases = [
    ['1', 1], ['0', 0], [' 2 ', 2], ['-7', -7], [null, null], ['', null], ['yes', null],
    ['1.5', null], ['99999999999', null], ['2147483647', 2147483647],
  ];
  for (const [stored, expected] of cases) {
    const got = await page.evaluate((v) => {
      if (v === null) localStorage.removeItem('ConsentSet');
      else localStorage.setItem('ConsentSet', v);
      const n = LM.storedInt('ConsentSet');
      return [n, localStorage.getItem('ConsentSet')];
    }, stored);
    assert.equal(got[0], expected, `stored ${JSON.stringify(stored)}`);
    assert.equal(got[1], stored, 'left as it was');
  }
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

test('held in portrait, the page asks to turn the device and the game waits', async () => {
  const { context, page, problems } = await open(web, '?trace=1', { width: 600, height: 900 });
  const shown = (id) => page.evaluate((id) => getComputedStyle(document.getElementById(id)).display !== 'none' &&
    getComputedStyle(document.getElementById(id)).visibility !== 'hidden', id);
  assert.equal(await shown('turn'), true);
  assert.equal(await shown('stage'), false);
  assert.equal(await page.evaluate(() => LM.frames), 0, 'no game time passes in portrait');
  await page.screenshot({ path: join(shots, 'portrait.png') });
  await page.setViewportSize({ width: 900, height: 600 });
  await page.waitForFunction(() => LM.frames > 5);
  assert.equal(await shown('turn'), false);
  assert.equal(await shown('stage'), true);
  assert.deepEqual(problems, []);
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
