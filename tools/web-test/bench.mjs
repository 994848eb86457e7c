// Measures the web page in headless chromium; prints, never fails on speed:
//   - the page's download, compressed as the server sends it, and the time from navigation to
//     the first drawn frame (a fresh browser, no offline copy);
//   - stage 4 played by touch (tests/stage4/data/play.txt) at 1200x800, at the display's
//     rate: the game's frame (wasm and the drawing calls) and the time between frames;
//   - stage 4 with no frame-rate limit, the whole frame (the browser's drawing included):
//     running at 1920x1280 as bench_window runs it in the SDL window, and played by touch at
//     1200x800.
// Run after tools/web.sh --build-only:  node tools/web-test/bench.mjs [--frames N]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage, playScript, startBrowser } from './play.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(repo, 'build-web');
const framesArg = process.argv.indexOf('--frames');
const idleFrames = framesArg > 0 ? Number(process.argv[framesArg + 1]) : 600;

const stats = (a) => {
  const s = [...a].sort((x, y) => x - y);
  const at = (p) => s[Math.min(s.length - 1, Math.floor(s.length * p))];
  const mean = s.reduce((x, y) => x + y, 0) / (s.length || 1);
  return `mean ${mean.toFixed(2)} ms, median ${at(0.5).toFixed(2)}, p95 ${at(0.95).toFixed(2)}, max ${s[s.length - 1].toFixed(2)} (${s.length} frames)`;
};

{
  const web = await startBrowser(site);
  const s = await openPage(web, '?trace=1');
  await s.page.waitForFunction(() => LM.frames > 5);
  const load = await s.page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const res = performance.getEntriesByType('resource');
    const bytes = [nav, ...res].reduce((n, e) => n + e.encodedBodySize, 0);
    return { bytes, files: res.length + 1, first: LM.firstFrameMs };
  });
  console.log(`download: ${(load.bytes / 1024).toFixed(0)} KiB compressed in ${load.files} files`);
  console.log(`navigation to first drawn frame: ${load.first.toFixed(0)} ms`);
  await s.context.close();

  const p = await openPage(web, '?scene=4&trace=1');
  await playScript(null, p, readFileSync(join(repo, 'tests/stage4/data/play.txt'), 'utf8'));
  const f = await p.page.evaluate(() => ({ work: LM.frameWorkMs, gap: LM.frameGapMs }));
  console.log(`stage 4 played by touch, 1200x800: game frame ${stats(f.work)}`);
  console.log(`stage 4 played by touch, 1200x800: between frames ${stats(f.gap)}`);
  await web.close();
}

{
  const web = await startBrowser(site, ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  const s = await openPage(web, '?scene=4&trace=1', { width: 1920, height: 1280 });
  await s.page.waitForFunction((n) => LM.frames > n, idleFrames + 1, { timeout: 300000, polling: 1000 });
  const f = await s.page.evaluate(() => ({ work: LM.frameWorkMs.slice(1), gap: LM.frameGapMs.slice(2) }));
  console.log(`stage 4 unthrottled, 1920x1280: whole frame ${stats(f.gap)}`);
  console.log(`stage 4 unthrottled, 1920x1280: game frame ${stats(f.work)}`);
  await s.context.close();
  const p = await openPage(web, '?scene=4&trace=1');
  await playScript(null, p, readFileSync(join(repo, 'tests/stage4/data/play.txt'), 'utf8'));
  const g = await p.page.evaluate(() => ({ gap: LM.frameGapMs.slice(2) }));
  console.log(`stage 4 played by touch unthrottled, 1200x800: whole frame ${stats(g.gap)}`);
  await web.close();
}
