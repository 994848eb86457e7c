// Measures the web page where its players are, in headless chromium with touch, and prints
// each figure beside its target in one table (it never fails on speed):
//   - stage 2 played by touch (tests/stage2/data/play.txt) on a phone, 844x390 at 3 device
//     pixels to a CSS pixel, the CPU slowed 6 times: frames a second and refreshes missed;
//   - the same on a tablet, 1366x1024 at 2x, the CPU slowed 4 times;
//   - the main thread's share of the time while nothing moves (stage 4 finished, waiting on
//     "Next"), on the phone with the CPU slowed 4 times, from a trace of the browser;
//   - navigation to the first painted frame over a 150 ms, 1.6 Mbit/s link with the CPU slowed
//     4 times: a first visit (nothing kept) and a return (the offline copy);
//   - the download of a first visit, compressed as the server sends it;
//   - stage 4 at 1920x1280 with the CPU as it is, the frame's work (the game and the browser's
//     painting; as bench_window runs the window's stage 4).
// Run after tools/web.sh --build-only:  node tools/web-test/bench.mjs [--quick]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, playScript, startBrowser } from './play.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(repo, 'build-web');
const quick = process.argv.includes('--quick'); // one load each instead of three
const script = (n) => readFileSync(join(repo, `tests/stage${n}/data/play.txt`), 'utf8');
const REFRESH_MS = 1000 / 60;
const PHONE = { width: 844, height: 390 }, TABLET = { width: 1366, height: 1024 };
const rows = [];
const row = (figure, value, target, met) => rows.push([figure, value, target, met === undefined ? '' : met ? 'yes' : 'NO']);

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor((a.length - 1) / 2)];
const slow = (cdp, rate) => cdp.send('Emulation.setCPUThrottlingRate', { rate });

// Frames a second and the share of refreshes with no new frame, from the gaps between frames.
function cadence(gaps) {
  const refreshes = gaps.reduce((n, g) => n + Math.max(1, Math.round(g / REFRESH_MS)), 0);
  const wall = gaps.reduce((x, y) => x + y, 0) / 1000;
  return { fps: gaps.length / wall, missed: (refreshes - gaps.length) / refreshes };
}

async function played(web, stage, viewport, scale, rate) {
  const s = await openPage(web, `?scene=${stage}&trace=1`, viewport, { scale });
  await s.page.waitForFunction(() => LM.frames > 30);
  await slow(s.cdp, rate);
  const from = await s.page.evaluate(() => LM.frameGapMs.length);
  await playScript(null, s, script(stage));
  const f = await s.page.evaluate((from) => ({ gap: LM.frameGapMs.slice(from + 1), work: LM.frameWorkMs.slice(from + 1) }), from);
  await s.context.close();
  return { ...cadence(f.gap), work: median(f.work) };
}

// The share of `ms` the page's main thread is busy: every piece of its work in a trace of the
// browser, overlaps counted once (the performance metrics' task time leaves out the canvas's
// own hand-over of its frames).
async function busy(cdp, ms) {
  const events = [];
  const collect = (e) => events.push(...e.value);
  cdp.on('Tracing.dataCollected', collect);
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', { categories: 'toplevel,devtools.timeline,blink,cc,v8', transferMode: 'ReportEvents' });
  await new Promise((ok) => setTimeout(ok, ms));
  await cdp.send('Tracing.end');
  await done;
  cdp.off('Tracing.dataCollected', collect);
  const frames = new Map(); // the thread that runs the page's animation frames
  for (const e of events) if (e.name === 'FireAnimationFrame') frames.set(e.tid, (frames.get(e.tid) || 0) + 1);
  const main = [...frames].sort((a, b) => b[1] - a[1])[0][0];
  const spans = events.filter((e) => e.tid === main && e.ph === 'X' && e.dur).map((e) => [e.ts, e.ts + e.dur]).sort((a, b) => a[0] - b[0]);
  let total = 0, end = -Infinity;
  for (const [a, b] of spans) {
    if (b <= end) continue;
    total += b - Math.max(a, end);
    end = b;
  }
  return total / (ms * 1000);
}

// Stage 4 finished, waiting on "Next" (only its rocking and the arrow's bob move), once the
// page has calmed (every other refresh after 5 s of small changes, see frames.js). Without
// ?trace=1, which measures each frame.
async function idle(web, viewport, scale, rate) {
  const s = await openPage(web, '?scene=4', viewport, { scale });
  let share = null;
  await playScript(null, s, script(4), {
    beforeTap: async () => {
      await slow(s.cdp, rate);
      await new Promise((ok) => setTimeout(ok, 6000)); // settled, and calm (frames.js)
      share = await busy(s.cdp, 4000);
      await slow(s.cdp, 1);
    },
  });
  await s.context.close();
  return share;
}

async function emptyPage(web, rate) {
  const context = await web.browser.newContext({ viewport: PHONE, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.setContent('<body></body>');
  await page.evaluate(() => { const f = () => requestAnimationFrame(f); requestAnimationFrame(f); });
  const cdp = await context.newCDPSession(page);
  await slow(cdp, rate);
  await new Promise((ok) => setTimeout(ok, 500));
  const share = await busy(cdp, 4000);
  await context.close();
  return share;
}

// Navigation to the first painted frame on a slow link, for a first visit and then returns.
async function loads(web, times) {
  const context = await web.browser.newContext({ viewport: PHONE, hasTouch: true, deviceScaleFactor: 3 });
  const once = async () => {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await slow(cdp, 4);
    await page.goto(web.base);
    await page.waitForFunction(() => window.LM && LM.firstFrameMs !== null, null, { timeout: 120000, polling: 100 });
    const first = await page.evaluate(() => LM.firstFrameMs);
    await slow(cdp, 1);
    return { page, first };
  };
  const cold = await once();
  const bytes = await cold.page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const res = performance.getEntriesByType('resource');
    return { bytes: [nav, ...res].reduce((n, e) => n + e.encodedBodySize, 0), files: res.length + 1 };
  });
  // The offline copy is made once every picture is in.
  await cold.page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 300000, polling: 500 });
  await cold.page.close();
  const warm = [];
  for (let i = 0; i < times; ++i) {
    const w = await once();
    warm.push(w.first);
    await w.page.close();
  }
  await context.close();
  return { cold: cold.first, warm: median(warm), ...bytes };
}

{
  const web = await startBrowser(site);
  const colds = [], warms = [];
  let download = null;
  for (let i = 0; i < (quick ? 1 : 3); ++i) {
    const l = await loads(web, quick ? 1 : 3);
    colds.push(l.cold);
    warms.push(l.warm);
    download = l;
  }
  const cold = median(colds), warm = median(warms);
  row('first frame, first visit, 150 ms / 1.6 Mbit/s, CPU / 4', `${(cold / 1000).toFixed(2)} s`, '<= 3 s', cold <= 3000);
  row('first frame, return visit, same link and CPU', `${(warm / 1000).toFixed(2)} s`, '<= 1.2 s', warm <= 1200);
  row('first visit download, compressed', `${(download.bytes / 1024).toFixed(0)} KiB in ${download.files} files`, '', undefined);

  // Each throttled figure is the median of three runs (one with --quick): a slowed CPU shares
  // the machine with whatever else runs on it. The floor row says how busy the main thread of
  // an empty page that only asks for animation frames is here, at the same throttling.
  const times = quick ? 1 : 3;
  const medianOf = async (run) => {
    const runs = [];
    for (let i = 0; i < times; ++i) runs.push(await run());
    const sorted = [...runs].sort((a, b) => (a.fps ?? a) - (b.fps ?? b));
    return sorted[Math.floor((sorted.length - 1) / 2)];
  };
  const phone = await medianOf(() => played(web, 2, PHONE, 3, 6));
  row('stage 2 by touch, 844x390 at 3x, CPU / 6: frames a second', phone.fps.toFixed(1), '>= 55', phone.fps >= 55);
  row('  refreshes missed', `${(phone.missed * 100).toFixed(1)} %`, '<= 8 %', phone.missed <= 0.08);
  row('  frame work, median (game and painting)', `${phone.work.toFixed(2)} ms`, '', undefined);
  const tablet = await medianOf(() => played(web, 2, TABLET, 2, 4));
  row('stage 2 by touch, 1366x1024 at 2x, CPU / 4: frames a second', tablet.fps.toFixed(1), '>= 55', tablet.fps >= 55);
  row('  refreshes missed', `${(tablet.missed * 100).toFixed(1)} %`, '', undefined);
  const calm = await medianOf(() => idle(web, PHONE, 3, 4));
  row('nothing moving (stage 4 done), 844x390 at 3x, CPU / 4: main thread busy',
    `${(calm * 100).toFixed(1)} %`, '<= 15 %', calm <= 0.15);
  const floor = await medianOf(() => emptyPage(web, 4));
  row('  floor: an empty page asking for every animation frame, CPU / 4', `${(floor * 100).toFixed(1)} %`, '', undefined);
  await web.close();
}

{
  const web = await startBrowser(site, ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  const s = await openPage(web, '?scene=4&trace=1', { width: 1920, height: 1280 });
  await s.page.waitForFunction(() => LM.frames > 601, null, { timeout: 300000, polling: 1000 });
  const work = await s.page.evaluate(() => LM.frameWorkMs.slice(2));
  row('stage 4, 1920x1280, CPU as it is (compare the window): frame work, median', `${median(work).toFixed(2)} ms`, '', undefined);
  await web.close();
}

const widths = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length)));
console.log(['figure', 'measured', 'target', 'met'].map((h, i) => h.padEnd(widths[i] || 3)).join('  '));
for (const r of rows) console.log(r.map((c, i) => (i < 3 ? c.padEnd(widths[i]) : c)).join('  '));
