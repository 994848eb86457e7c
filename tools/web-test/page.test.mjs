// The web page in a real browser: Debian's chromium, headless, driven by playwright-core.
// Reads the game's own trace (?trace=1) to see what happened; waits are on the game's clock,
// never on the wall clock. Needs the page built first (tools/web.sh --build-only).
//   node --test tools/web-test/        (tools/web-test/run.sh sets everything up)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { pack } from '../web/pack.mjs';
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

test('a page that cannot start says so and offers to try again', async () => {
  const never = () => new Promise(() => {});
  const cases = [
    ['the wasm blocked', /little-mason-web\.[0-9a-f]+\.wasm$/, (r) => r.abort('blockedbyclient')],
    ['the wasm refused', /little-mason-web\.[0-9a-f]+\.wasm$/,
      (r) => r.fulfill({ status: 200, contentType: 'application/wasm', body: 'not a program' })],
    ['the content missing', /game-data\.[0-9a-f]+\.data$/, (r) => r.fulfill({ status: 404 })],
    ['the game\'s script missing', /little-mason-web\.[0-9a-f]+\.js$/, (r) => r.fulfill({ status: 404 })],
    ['the first scene\'s pictures missing', /assets\/title\.[0-9a-f]+\.svgs$/, (r) => r.fulfill({ status: 404 })],
    ['nothing arriving', /little-mason-web\.[0-9a-f]+\.wasm$/, never],
  ];
  for (const [what, url, answer] of cases) {
    const { context, page } = await openPage('?trace=1', VIEW, {
      started: false,
      setup: async (page) => {
        if (answer === never) await page.clock.install();
        await page.route(url, answer);
      },
    });
    if (answer === never) await page.clock.runFor(25000);
    await page.waitForFunction(() => LM.ended, null, { timeout: 10000 }).catch(() => {});
    const card = await page.evaluate(() => ({
      ended: LM.ended,
      shown: getComputedStyle(document.getElementById('ended')).display !== 'none',
      loading: getComputedStyle(document.getElementById('loading')).display !== 'none',
      text: document.getElementById('ended-text').textContent,
      button: document.getElementById('again').textContent,
      frames: LM.frames,
    }));
    assert.deepEqual(card, { ended: 'broken', shown: true, loading: false, text: 'The game could not start.',
      button: 'Try again', frames: 0 }, what);
    if (what === 'the wasm blocked') {
      await page.screenshot({ path: join(shots, 'could-not-start.png') });
      // The network is back: trying again starts the game, at the same address.
      await page.unroute(url);
      await page.click('#again');
      await page.waitForFunction(() => window.LM && LM.frames > 5, null, { timeout: 60000 });
      assert.equal(new URL(page.url()).search, '?trace=1');
    }
    await context.close();
  }
});

// The places a finger goes through on phones, where the canvas has 2 or 3 device pixels to a
// CSS pixel: a touch must land where the picture shows it, and a lift must let go.
const PHONES = [[{ width: 844, height: 390 }, 3], [{ width: 915, height: 412 }, 2]];
const near = (p, x, y) => p && Math.abs(p.x - x) < 0.05 && Math.abs(p.y - y) < 0.05;

test('on phones, a part let go off its place goes back, and is placed where it belongs', async () => {
  for (const [viewport, scale] of PHONES) {
    const what = `${viewport.width}x${viewport.height} at ${scale}x`;
    const s = await openPage('?scene=4&trace=1', viewport, { scale });
    const wall = () => s.page.evaluate(() => LM.objectWorld('wall'));
    // The canvas covers the view, at 2 pixels to a CSS pixel at most.
    const cover = await s.page.evaluate(() => {
      const c = document.getElementById('game'), r = c.getBoundingClientRect();
      const a = LM.worldToClient(-5.625, 3.75), b = LM.worldToClient(5.625, -3.75);
      return { canvas: [r.left, r.top, r.right, r.bottom], view: [a.x, a.y, b.x, b.y], pixels: c.width, css: r.width };
    });
    cover.canvas.forEach((v, k) => assert.ok(Math.abs(v - cover.view[k]) < 1, `${what}: the canvas over the view ${cover.canvas} ${cover.view}`));
    assert.equal(cover.pixels, Math.round(cover.css * Math.min(scale, 2)), `${what}: canvas pixels`);
    // The bars carry the scene's sky and ground on beside the view, darker towards the edge
    // (engine/render/bars.h): the rule, worked out here from the frame, against the screen.
    const frame = await s.page.evaluate(() => new Promise((ok) => {
      const draw = LM.draw;
      LM.draw = (d) => { draw(d); LM.draw = draw; ok(Array.from(d)); };
    }));
    await nextFrame(s.page);
    const png = (await s.page.screenshot()).toString('base64');
    const sample = (points) => s.page.evaluate(async ([png, points]) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const g = document.createElement('canvas');
      g.width = img.width;
      g.height = img.height;
      g.getContext('2d').drawImage(img, 0, 0);
      return points.map(([x, y]) => [...g.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }, [png, points]);
    const [vx, vy, , vh] = frame, shade = frame[19], bands = frame.length - frame[20] * 4;
    const f = scale / Math.min(scale, 2); // screenshot pixels per screen pixel
    const expect = (y, d) => {
      const firstBand = frame[20] ? frame[bands] : vy + vh;
      let c;
      if (y < firstBand) {
        const t = (y - vy + 0.5) / vh;
        c = [4, 5, 6].map((i) => frame[i] + (frame[i + 3] - frame[i]) * t);
      } else {
        let b = 0;
        while (b + 1 < frame[20] && frame[bands + (b + 1) * 4] <= y) ++b;
        c = [1, 2, 3].map((i) => frame[bands + b * 4 + i]);
      }
      const fade = 1 - (1 - shade) * (d + 0.5) / vx;
      return c.map((v) => Math.round(v * 255 * fade));
    };
    const rows = [vy + Math.round(vh * 0.2), vy + vh - 4]; // the sky, the ground
    const probes = [];
    for (const y of rows) for (const d of [0, Math.round(vx / 2), Math.floor(vx) - 1]) probes.push([y, d]);
    const seen = await sample(probes.map(([y, d]) => [Math.floor((vx - 1 - d + 0.5) * f), Math.floor((y + 0.5) * f)]));
    probes.forEach(([y, d], n) => {
      const want = expect(y, d);
      assert.ok(want.every((v, c) => Math.abs(v - seen[n][c]) <= 4),
        `${what}: bar pixel ${d} out from the view on row ${y}: ${seen[n]}, the rule says ${want} (${frame.slice(0, 21).map((v) => +v.toFixed(3))})`);
    });
    await playScript(null, s, 'wait 1.2\npress 0.1223 0.8\nglide 3 2.6 0.4\nwait 0.05');
    assert.ok(near(await wall(), 3, 2.6), `${what}: the wall follows the finger`);
    // A second finger comes and goes meanwhile: the first keeps the wall.
    const at = (x, y) => s.page.evaluate(([x, y]) => LM.worldToClient(x, y), [x, y]);
    const one = { ...(await at(3, 2.6)), id: 1 }, two = { ...(await at(-4, -2)), id: 2 };
    const touches = (type, touchPoints) => s.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    await touches('touchStart', [one, two]);
    await nextFrame(s.page);
    await touches('touchMove', [one, { ...two, x: two.x + 30 }]);
    await nextFrame(s.page);
    await touches('touchEnd', [{ ...two, x: two.x + 30 }]); // the points that lift
    await nextFrame(s.page);
    assert.ok(near(await wall(), 3, 2.6), `${what}: a second finger neither takes nor drops the wall`);
    await playScript(null, s, 'move 2.5 2.6\nwait 0.1');
    assert.ok(near(await wall(), 2.5, 2.6), `${what}: the first finger still moves it`);
    await playScript(null, s, 'release\nwait 1');
    assert.ok(near(await wall(), 0.1223, 0.8), `${what}: let go in the sky, the wall goes back`);
    await playScript(null, s, 'press 0.1223 0.8\nglide 0 -1 0.4\nrelease\nwait 0.5');
    const events = await trace(s.page);
    assert.equal(events.filter((e) => e.type === 'log' && e.text === 'yeshh').length, 2, `${what}: taken twice`);
    assert.ok(events.some((e) => e.type === 'particle' && e.name === 'ts'), `${what}: placed`);
    assert.deepEqual(s.problems, []);
    await s.context.close();
  }
});

test('on phones, a held arrow button steers the crane until the finger lifts', async () => {
  for (const [viewport, scale] of PHONES) {
    const what = `${viewport.width}x${viewport.height} at ${scale}x`;
    const s = await openPage('?scene=7&trace=1', viewport, { scale });
    const roofX = () => s.page.evaluate(() => LM.objectWorld('roof').x);
    await playScript(null, s, 'wait 1.1\ntap 3.09 -1.155\nwait 2.2');
    const before = await roofX();
    await playScript(null, s, 'press -3.32 -1.14\nwait 0.6');
    const held = await roofX();
    assert.ok(held < before - 1, `${what}: "Left" held moves the roof left (${before} -> ${held})`);
    await playScript(null, s, 'release');
    const let_go = await roofX();
    await playScript(null, s, 'wait 0.5');
    assert.equal(await roofX(), let_go, `${what}: let go, the roof stops`);
    assert.deepEqual(s.problems, []);
    await s.context.close();
  }
});

test('touches on the bars beside the picture press nothing', async () => {
  // 915x412: a bar of about 150 CSS pixels on either side of the 3:2 picture. Stage 3's
  // "Next" waits just off the view's right edge.
  const s = await openPage('?scene=3&trace=1', { width: 915, height: 412 }, { scale: 2 });
  await playScript(null, s, 'wait 2');
  const box = await s.page.evaluate(() => {
    const left = LM.worldToClient(-5.625, 3.75), right = LM.worldToClient(5.625, -3.75);
    return { x0: left.x, y0: left.y, x1: right.x, y1: right.y, w: innerWidth, h: innerHeight };
  });
  assert.ok(box.x0 > 100 && box.w - box.x1 > 100, 'bars on both sides');
  const from = (await trace(s.page)).length;
  const points = [await s.page.evaluate(() => LM.worldToClient(7.2, 2.41))]; // on "Next"
  for (const x of [2, box.x0 / 2, box.x0 - 2, box.x1 + 2, (box.x1 + box.w) / 2, box.w - 2])
    for (const k of [0.1, 0.18, 0.3, 0.5, 0.7, 0.9]) points.push({ x, y: k * box.h });
  for (const { x, y } of points) {
    for (const type of ['touchStart', 'touchEnd'])
      await s.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await nextFrame(s.page);
  }
  await playScript(null, s, 'wait 0.5');
  const after = (await trace(s.page)).slice(from);
  assert.deepEqual(after.filter((e) => e.type === 'scene' || (e.type === 'sound' && e.name === 'click') ||
    (e.type === 'log' && e.text === 'yeshh')), [], 'nothing pressed');
  await s.context.close();
});

test('in a browser tab the first touch asks for full screen, once, and leaving the game leaves it', async () => {
  const { context, page, problems, cdp } = await openPage('?trace=1');
  const full = () => page.evaluate(() => !!document.fullscreenElement);
  assert.equal(await full(), false);
  await playScript(null, { page, cdp }, 'wait 0.5\ntap -4 3.4\nwait 0.2');
  assert.equal(await full(), true, 'the first touch');
  await page.evaluate(() => document.exitFullscreen());
  await playScript(null, { page, cdp }, 'tap -4 3.4\nwait 0.2');
  assert.equal(await full(), false, 'left on purpose: not asked again');
  await page.evaluate(() => document.documentElement.requestFullscreen());
  // The back key on the title, and "yes" in its dialog.
  await page.keyboard.press('Escape');
  await playScript(null, { page, cdp }, 'wait 1');
  const yes = await page.evaluate(() => LM.objectClient('yes'));
  for (const type of ['touchStart', 'touchEnd'])
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ ...yes, id: 1 }] });
  await page.waitForFunction(() => LM.ended);
  assert.equal(await page.evaluate(() => LM.ended), 'quit');
  assert.equal(await full(), false, 'the game left');
  assert.deepEqual(problems, []);
  await context.close();
});

test('painting only what changed leaves the pixels a whole painting does', async () => {
  // Stage 4 at moments of parts flying in, a part dragged and dropped, its sparks, and the
  // calm after (the arrow bobbing): each frame painted as the game says, then whole.
  const s = await openPage('?scene=4&trace=1', { width: 915, height: 412 }, { scale: 2 });
  const moments = ['wait 0.3', 'wait 0.9', 'press 0.1223 0.8\nglide 0 -0.5 0.3', 'glide 0 -1 0.1\nrelease\nwait 0.15',
    'wait 0.4', 'wait 1.5', 'press 0.1223 0.8\nglide -4.3 -0.5 0.4\nrelease\nwait 0.3'];
  const seen = [];
  for (const m of moments) {
    await playScript(null, s, m);
    const r = await s.page.evaluate(() => LM.compareNextFrame());
    seen.push(r);
    assert.equal(r.differing, 0, `after "${m.replace(/\n/g, '; ')}": ${r.differing} of ${r.pixels} pixels differ (${r.rects} rectangles), the first at ${r.at}`);
    assert.ok(r.rounding < 100, `a few pixels a level off where the browser rounds differently (${r.rounding})`);
  }
  assert.ok(seen.filter((r) => !r.whole && r.rects > 0).length >= 4, 'most frames paint a few rectangles: ' + JSON.stringify(seen));
  assert.deepEqual(s.problems, []);
  await s.context.close();
});

test('left alone, the page runs the game every other refresh; a touch brings every refresh back', async () => {
  const s = await openPage('?scene=4&trace=1', { width: 844, height: 390 }, { scale: 3 });
  // Game frames per refresh of the browser, over 60 refreshes.
  const rate = () => s.page.evaluate(() => new Promise((ok) => {
    const from = LM.frames;
    let n = 0;
    const count = () => (++n < 60 ? requestAnimationFrame(count) : ok((LM.frames - from) / n));
    requestAnimationFrame(count);
  }));
  await playScript(null, s, 'wait 1.5');
  const busy = await rate(); // the parts have just come; the arrow bobs
  await playScript(null, s, 'wait 5.5');
  const calm = await rate();
  const at = await s.page.evaluate(() => LM.worldToClient(-4, 3));
  await s.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...at, id: 1 }] });
  const touched = await rate();
  await s.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.ok(busy > 0.9, `at first every refresh (${busy})`);
  assert.ok(calm < 0.7, `left alone, about every other refresh (${calm})`);
  assert.ok(touched > 0.9, `a finger down, every refresh again (${touched})`);
  assert.deepEqual(s.problems, []);
  await s.context.close();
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

// Evaluates `fn` in the page, again after a navigation has cut it short.
async function settled(page, fn, arg) {
  for (let i = 0; i < 600; ++i) {
    try {
      const v = await page.evaluate(fn, arg);
      if (v) return v;
    } catch { /* the page is being replaced */ }
    await new Promise((ok) => setTimeout(ok, 100));
  }
  throw new Error('never came: ' + fn);
}

test('the offline copy: each file fetched once, then a new build reaches a returning visitor, offline too', async () => {
  const server = web.server;
  const bodies = () => server.requests.filter((r) => r.status === 200 && r.path !== '/sw.js').map((r) => r.path);
  const twice = (list) => list.filter((p, i) => list.indexOf(p) !== i);
  // A first visit: the copy is filled from what the page loaded, not fetched again. (Opened
  // at another address, ?scene=4, the page itself is fetched again for the copy.)
  server.requests.length = 0;
  const { context, page, problems } = await openPage('');
  await settled(page, () => !!navigator.serviceWorker.controller);
  const first = bodies();
  assert.deepEqual(twice(first), [], 'no file sent twice on a first visit');
  const built = JSON.parse(readFileSync(join(site, 'sw.js'), 'utf8').match(/self\.BUILD = (\{.*\});/)[1]);
  const kept = await page.evaluate((v) => caches.open('little-mason-' + v).then((c) => c.keys()).then((k) => k.length), built.version);
  assert.equal(kept, Object.keys(built.files).length, 'every file of the build kept');

  // The same build again but for one picture: only what changed is fetched.
  const rebuilt = join(shots, 'rebuilt');
  const tree = join(rebuilt, 'tree');
  rmSync(rebuilt, { recursive: true, force: true });
  for (const part of ['app/little-mason-web.js', 'app/little-mason-web.wasm', 'pictures', 'icons', 'platform/web/frame-layout.js'])
    cpSync(join(site, '.build', part), join(tree, part), { recursive: true });
  const changed = 'art/title/logo.svg';
  writeFileSync(join(tree, 'pictures', changed), readFileSync(join(tree, 'pictures', changed), 'utf8').replace(/#[0-9A-Fa-f]{6}/, '#123456'));
  const next = pack({ tree, page: join(repo, 'platform/web/page'), assets: join(repo, 'assets'), out: join(rebuilt, 'site') });
  const holder = next.artFiles[next.art[changed][0]]; // the title's pictures
  assert.ok(!built.files[holder], 'a new file for the changed picture');
  try {
    server.root = join(rebuilt, 'site');
    server.requests.length = 0;
    await page.reload();
    // The old copy starts; the new one is filled beside it and, the game untouched, takes over.
    const shown = () => LM.build.artFiles[LM.build.art['art/title/logo.svg'][0]];
    await settled(page, `window.LM && LM.build && LM.frames > 5 && (${shown})() === ${JSON.stringify(holder)}`);
    const fetched = bodies().map((p) => p.slice(1));
    assert.deepEqual(twice(fetched), [], 'no file sent twice for the new build');
    const again = fetched.filter((p) => p && built.files[p]);
    assert.deepEqual(again, [], 'files the old copy had are not fetched again');
    assert.ok(fetched.includes(holder), 'the changed picture was fetched');

    await context.setOffline(true);
    problems.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.LM && LM.frames > 10, null, { timeout: 60000 });
    assert.equal(await page.evaluate(shown), holder, 'offline: the new build');
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'served from the offline copy');
    assert.ok((await canvasLook(page)).variance > 200);
    assert.deepEqual(problems, []);
  } finally {
    server.root = site;
    await context.close();
  }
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
