// Every pointer (each finger, a pen, the mouse) goes to the game with its pointerId, in screen
// (device) pixels, from anywhere on the stage, the bars too; which one it follows is the
// game's rule (the first press in its view, until it lifts).
import { stage, toScreen } from './canvas.js';
import { call } from './game.js';

const DOWN = 0, MOVE = 1, UP = 2;
const down = new Set(); // pointers down now

// Whether a finger (or the mouse button) is down now.
export const held = () => down.size > 0;

// The page lost the keyboard and the pointer (another window, hidden, turned to portrait):
// their releases will not come, so the game lets go of what they held.
export function inputLost() {
  down.clear();
  call('lm_web_input_lost');
}

function send(phase, e) {
  const p = toScreen(e);
  call('lm_web_pointer', phase, p[0], p[1], e.pointerId);
}

// onPress runs on every press (sound and full screen need one); onLift on every lift.
export function listen({ onPress, onLift }) {
  stage.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    onPress();
    down.add(e.pointerId);
    try { stage.setPointerCapture(e.pointerId); } catch (err) { /* not capturable: fine */ }
    send(DOWN, e);
  });
  stage.addEventListener('pointermove', function (e) {
    if (!down.has(e.pointerId)) return; // a mouse passing over, no button down
    e.preventDefault();
    send(MOVE, e);
  });
  function lift(e) {
    if (!down.delete(e.pointerId)) return;
    send(UP, e);
    onLift();
  }
  stage.addEventListener('pointerup', lift);
  stage.addEventListener('pointercancel', lift);
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());
  // Two fingers must not zoom the page, nor a double tap.
  document.addEventListener('touchstart', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
}
