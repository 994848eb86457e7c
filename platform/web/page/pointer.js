// The one pointer: touch, pen and mouse are one, the first to go down until it lifts. Its
// place goes to the game in canvas (device) pixels.
import { canvas, toCanvas } from './canvas.js';
import { call } from './game.js';

const DOWN = 0, MOVE = 1, UP = 2;
let pointerId = null;

// Whether a finger (or the mouse button) is down now.
export const held = () => pointerId !== null;

function send(phase, e) {
  const p = toCanvas(e);
  call('lm_web_pointer', phase, p[0], p[1]);
}

// onPress runs on every press, the game's or not (sound and full screen need one); onLift
// when the one pointer lifts.
export function listen({ onPress, onLift }) {
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    onPress();
    if (pointerId !== null) return;
    pointerId = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable: fine */ }
    send(DOWN, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId !== pointerId) return;
    e.preventDefault();
    send(MOVE, e);
  });
  function lift(e) {
    if (e.pointerId !== pointerId) return;
    pointerId = null;
    send(UP, e);
    onLift();
  }
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());
  // Two fingers must not zoom the page, nor a double tap.
  document.addEventListener('touchstart', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
}
