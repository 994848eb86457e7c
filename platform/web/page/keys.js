// The arrow keys, which scenes may bind to their buttons. Held keys let go when the page loses
// the keyboard or is paused, as their release would never come.
import { call, game } from './game.js';

const ARROWS = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
const held = new Set();

export function releaseAll() {
  for (const k of held) call('lm_web_key', k, 0);
  held.clear();
}

// onKey runs on every key pressed (sound may start from one).
export function listen(onKey) {
  window.addEventListener('keydown', function (e) {
    onKey();
    const k = ARROWS[e.key];
    if (k === undefined || !game.ready) return;
    e.preventDefault();
    if (e.repeat || held.has(k)) return;
    held.add(k);
    call('lm_web_key', k, 1);
  });
  window.addEventListener('keyup', function (e) {
    const k = ARROWS[e.key];
    if (k !== undefined && held.delete(k)) call('lm_web_key', k, 0);
  });
  window.addEventListener('blur', releaseAll);
}
