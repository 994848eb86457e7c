// The game's frames, one per animation frame, and pausing: while the page is hidden (another
// tab, the screen locked) or held in portrait, nothing runs: no frames, so no game time
// passes, and no sound. It goes on where it was.
import { canvas, fit, fitted } from './canvas.js';
import { call, game } from './game.js';
import { releaseAll } from './keys.js';
import * as sound from './sound.js';

export const stats = {
  frames: 0,
  firstFrameMs: null, // since navigation started
  frameWorkMs: [], // the game's frame, drawing included, per animation frame (?trace=1)
  frameGapMs: [], // time between animation frames (?trace=1)
  paused: false,
  over: false,
};
const measuring = new URLSearchParams(location.search).get('trace') === '1';
const portrait = window.matchMedia('(orientation: portrait)');
let raf = 0, last = null, firstFrame = () => {};

function tick(ts) {
  raf = requestAnimationFrame(tick);
  const dt = last === null ? 1 / 60 : (ts - last) / 1000;
  last = ts;
  if (!fitted()) fit();
  const t0 = performance.now();
  call('lm_web_frame', dt, canvas.width, canvas.height);
  const t1 = performance.now();
  ++stats.frames;
  if (stats.firstFrameMs === null) {
    stats.firstFrameMs = t1;
    firstFrame();
  }
  if (measuring) {
    stats.frameWorkMs.push(t1 - t0);
    stats.frameGapMs.push(dt * 1000);
  }
}

function startFrames() {
  if (!raf && game.ready && !stats.paused && !stats.over) {
    last = null;
    raf = requestAnimationFrame(tick);
  }
}

export function stop() {
  stats.over = true;
  if (raf) cancelAnimationFrame(raf);
  raf = 0;
}

function updatePause() {
  const shouldPause = document.hidden || portrait.matches;
  if (shouldPause === stats.paused) return;
  stats.paused = shouldPause;
  sound.pause(shouldPause);
  if (shouldPause) {
    releaseAll();
    if (raf) cancelAnimationFrame(raf);
    raf = 0;
  } else {
    startFrames();
  }
}

// Frames start once the game is ready; `onFirst` runs after the first.
export function begin(onFirst) {
  firstFrame = onFirst;
  fit();
  document.addEventListener('visibilitychange', updatePause);
  portrait.addEventListener('change', updatePause);
  updatePause();
  startFrames();
}
