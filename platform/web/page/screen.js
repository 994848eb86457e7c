// What needs a touch the browser counts as the player's own: full screen, the landscape lock
// and a new tab. In a browser tab the first touch asks for full screen, so the game gets the
// whole screen (on a phone the browser's bars take a fifth of it); a game opened from the home
// screen is full screen already.
import { held } from './pointer.js';

const installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)');
let asked = false, landscapeWanted = false, pendingTab = null, lockTried = false;

// Browsers allow the lock in full screen, and in a game opened from the home screen.
function lockLandscape() {
  if (!landscapeWanted) return;
  if (!document.fullscreenElement && !(installed.matches && !lockTried)) return;
  lockTried = true;
  const o = screen.orientation;
  if (o && o.lock) o.lock('landscape').catch(() => {}); // not every browser allows it
}

// Once: a person who leaves full screen on purpose is not pulled back into it.
function askFullscreen() {
  const root = document.documentElement;
  if (asked || installed.matches || document.fullscreenElement || !root.requestFullscreen) return false;
  asked = true;
  root.requestFullscreen({ navigationUI: 'hide' }).then(lockLandscape, () => {});
  return true;
}

// After each lift of the one pointer.
export function afterGesture() {
  if (!askFullscreen()) lockLandscape();
  if (pendingTab) {
    const url = pendingTab;
    pendingTab = null;
    window.open(url, '_blank', 'noopener,noreferrer');
  }
}

// The game's own wish. It asks for no full screen each time the title starts, which on a page
// is the browser's full screen the player has: only leaving the game (below) gives it up.
export function wantFullscreen(on) {
  if (on) asked = false;
}

export function leave() {
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
}

export function wantLandscape() {
  landscapeWanted = true;
}

// The game has checked the address (http, https or market only) and a grown-up has passed
// the check, which ends while the finger is still on the button: the tab opens when it
// lifts, as browsers open tabs only from a touch of the player's own.
export function openTab(url) {
  if (held()) pendingTab = url;
  else window.open(url, '_blank', 'noopener,noreferrer');
}
