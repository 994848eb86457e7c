// The game's frames, one per animation frame, and pausing: while the page is hidden (another
// tab, the screen locked) or held in portrait, nothing runs: no frames, so no game time
// passes, and no sound. It goes on where it was.
import { canvas, fit, fitted } from './canvas.js';
import { call, game } from './game.js';
import { inputLost } from './pointer.js';
import * as sound from './sound.js';

export const stats = {
  frames: 0,
  firstFrameMs: null, // since navigation started, once the first frame is painted
  // The game's frame and the browser's painting of it, per animation frame (?trace=1): from
  // the frame's start until the page gets the main thread back after the browser's update.
  frameWorkMs: [],
  frameGapMs: [], // time between animation frames (?trace=1)
  paused: false,
  over: false,
};
const measuring = new URLSearchParams(location.search).get('trace') === '1';
const portrait = window.matchMedia('(orientation: portrait)');
let raf = 0, last = null, firstFrame = () => {};
const afterUpdate = new MessageChannel();
afterUpdate.port1.onmessage = function (e) {
  if (e.data === 'first') {
    stats.firstFrameMs = performance.now();
  } else {
    stats.frameWorkMs.push(performance.now() - e.data);
  }
};

function tick(ts) {
  raf = requestAnimationFrame(tick);
  const dt = last === null ? 1 / 60 : (ts - last) / 1000;
  last = ts;
  if (!fitted()) fit();
  const t0 = performance.now();
  call('lm_web_frame', dt, canvas.width, canvas.height);
  if (++stats.frames === 1) {
    firstFrame(); // the loading card goes in the same update
    afterUpdate.port2.postMessage('first'); // noted once it is on the screen
  }
  if (measuring) {
    afterUpdate.port2.postMessage(t0); // runs once the browser has painted this frame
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
    inputLost();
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
