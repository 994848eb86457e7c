// The back key: Escape, or the browser's back gesture. The page keeps one entry of its own in
// the history, so going back stays in the game (the title asks whether to leave).
import { call, game } from './game.js';

let trapped = false;
let over = () => false;

// From the first touch on (browsers keep an entry only from the player's own touch).
export function trap() {
  if (trapped) return;
  trapped = true;
  history.pushState({ littleMason: true }, '');
}

// `ended` tells whether the game is over (going back then leaves the page).
export function listen(ended) {
  over = ended;
  window.addEventListener('popstate', function () {
    if (!trapped || over()) return;
    history.pushState({ littleMason: true }, '');
    call('lm_web_back');
  });
  window.addEventListener('keyup', function (e) {
    if (e.key !== 'Escape' || !game.ready) return;
    e.preventDefault();
    call('lm_web_back');
  });
}
