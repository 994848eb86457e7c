// The game's frames, one per animation frame, and pausing: while the page is hidden (another
// tab, the screen locked) or held in portrait, nothing runs: no frames, so no game time
// passes, and no sound. It goes on where it was.
//
// Calm: no finger or key down, and for a while only a little of the picture has changed each
// frame (the arrow bobbing, a button rocking, while a child looks). The game then runs every
// other refresh, which halves what waiting costs a phone; a touch, a key or a bigger change
// brings every refresh back at once.
import { fit, fitted, screenSize } from './canvas.js';
import { call, game } from './game.js';
import { changedShare } from './frame.js';
import { anyHeld } from './keys.js';
import { held, inputLost } from './pointer.js';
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
const CALM_AFTER = 300; // frames of small changes: 5 s
const SMALL = 0.04; // of the view's pixels
let raf = 0, timer = 0, last = null, small = 0, firstFrame = () => {};
const afterUpdate = new MessageChannel();
afterUpdate.port1.onmessage = function (e) {
  if (e.data === 'first') {
    stats.firstFrameMs = performance.now();
  } else {
    stats.frameWorkMs.push(performance.now() - e.data);
  }
};

const calm = () => small >= CALM_AFTER && !held() && !anyHeld();

function next() {
  if (!calm()) raf = requestAnimationFrame(tick);
  else timer = setTimeout(() => ((timer = 0), (raf = requestAnimationFrame(tick))), 20); // a refresh left out
}

function cancel() {
  if (raf) cancelAnimationFrame(raf);
  if (timer) clearTimeout(timer);
  raf = timer = 0;
}

// A touch or a key: every refresh from this one on.
export function wake() {
  small = 0;
  if (timer) {
    cancel();
    raf = requestAnimationFrame(tick);
  }
}

function tick(ts) {
  raf = 0;
  try {
    frame(ts);
  } finally {
    if (!stats.paused && !stats.over) next();
  }
}

function frame(ts) {
  const dt = last === null ? 1 / 60 : (ts - last) / 1000;
  last = ts;
  if (!fitted()) fit();
  const t0 = performance.now();
  const [w, h] = screenSize();
  call('lm_web_frame', dt, w, h);
  small = changedShare() <= SMALL ? small + 1 : 0;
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
  if (!raf && !timer && game.ready && !stats.paused && !stats.over) {
    last = null;
    raf = requestAnimationFrame(tick);
  }
}

export function stop() {
  stats.over = true;
  cancel();
}

function updatePause() {
  const shouldPause = document.hidden || portrait.matches;
  if (shouldPause === stats.paused) return;
  stats.paused = shouldPause;
  sound.pause(shouldPause);
  if (shouldPause) {
    inputLost();
    cancel();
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
