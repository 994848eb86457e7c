// Plays the whole game in the web page, by touch, as the chain of play scripts does headless:
// the title, then every stage that has a play script, each from its first frame; a full-screen
// ad is closed with its close button. Prints what each stage asked for and ends with the first
// problem. Not part of tools/test.sh (it takes the game's own minutes); run it after
// tools/web.sh --build-only:
//   node tools/web-test/play-all.mjs [FIRST_STAGE]
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { closeFullScreenAd, fullScreenAdUp, openPage, playScript, startBrowser, trace } from './play.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const first = Number(process.argv[2] || 0);
const web = await startBrowser(join(repo, 'build-web'));
const session = await openPage(web, first ? `?trace=1&scene=${first}` : '?trace=1');
const { page } = session;
const steps = first ? [] : [{ scene: 0, script: 'tests/chain/data/title_to_stage1.txt' }];
for (let n = Math.max(1, first); ; ++n) {
  const script = `tests/stage${n}/data/play.txt`;
  if (!existsSync(join(repo, script))) break;
  steps.push({ scene: n, script });
}
let failed = false;
for (const step of steps) {
  const before = (await trace(page)).length;
  if (step.scene > 0) {
    await page.waitForFunction((n) => LM.ended || LM.traceLines.some((l) => {
      const e = JSON.parse(l);
      return e.type === 'scene' && e.index === n;
    }), step.scene, { timeout: 120000 });
    const f = await page.evaluate(() => LM.frames);
    await page.waitForFunction((f) => LM.frames > f + 1, f);
    // An ad that shows as the stage starts is closed first: a headless run's presses pass it.
    const start = await page.evaluate(() => LM.gameTime());
    await page.waitForFunction((t) => LM.gameTime() > t + 0.2, start, { polling: 'raf' });
    for (let k = 0; k < 5 && (await fullScreenAdUp(page)); ++k) await closeFullScreenAd(session);
  }
  try {
    await playScript(null, session, readFileSync(join(repo, step.script), 'utf8'), { closeAds: true, closeAdsAfter: 0.3 });
  } catch (e) {
    console.log(`${step.script}: ${e.message.split('\n')[0]}`);
    failed = true;
    break;
  }
  const events = (await trace(page)).slice(before);
  const asked = events.filter((e) => e.type === 'scene').map((e) => e.index);
  const faults = events.filter((e) => e.type === 'fault').length;
  console.log(`${step.script}: asked for scene ${asked.join(', ') || 'none'}${faults ? `, ${faults} faults` : ''}`);
}
if (session.problems.length) console.log('problems: ' + session.problems.join('; '));
await web.close();
process.exit(failed || session.problems.length ? 1 : 0);
