// The arrow keys, which scenes may bind to their buttons.
import { call, game } from './game.js';
import { inputLost } from './pointer.js';

const ARROWS = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
const down = new Set();

// Whether an arrow key is held now.
export const anyHeld = () => down.size > 0;

// onKey runs on every key pressed (sound may start from one).
export function listen(onKey) {
  window.addEventListener('keydown', function (e) {
    onKey();
    const k = ARROWS[e.key];
    if (k === undefined || !game.ready) return;
    e.preventDefault();
    down.add(k);
    if (!e.repeat) call('lm_web_key', k, 1);
  });
  window.addEventListener('keyup', function (e) {
    const k = ARROWS[e.key];
    if (k === undefined) return;
    down.delete(k);
    call('lm_web_key', k, 0);
  });
  window.addEventListener('blur', () => {
    down.clear();
    inputLost();
  });
}
