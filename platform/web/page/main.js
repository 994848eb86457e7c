// The page around the game (little-mason-web.wasm): starts it, hands it the one pointer, the
// keys and the page's sound, draws its frames, and says so when it could not start. The game
// calls the page through window.LM (see platform/web/library.js), each call going to the
// module that does that job; the page calls the game through Module._lm_web_* (game.js).
import * as art from './art.js';
import * as back from './back.js';
import { build } from './build.js';
import * as cards from './cards.js';
import { compareNextFrame, draw } from './frame.js';
import * as frames from './frames.js';
import { game } from './game.js';
import * as hooks from './hooks.js';
import * as keys from './keys.js';
import * as load from './load.js';
import * as offline from './offline.js';
import * as pointer from './pointer.js';
import * as screen from './screen.js';
import * as sound from './sound.js';
import { readStoredInt } from './storage.js';

const params = new URLSearchParams(location.search);
const STALL_MS = 20000; // nothing of the page arrived for this long before the first frame

const LM = (window.LM = {});
const ENDINGS = ['end', 'quit', 'broken']; // the game's Ending, by number

function end(name) {
  if (LM.ended) return;
  LM.ended = name;
  frames.stop();
  sound.stopAll();
  if (name === 'quit') screen.leave();
  cards.show(name);
}

// --- what the game asks of the page
LM.defineArt = art.define;
LM.draw = draw;
LM.defineSound = sound.defineSound;
LM.playSound = sound.playSound;
LM.stopSound = sound.stopSound;
LM.openTab = screen.openTab;
LM.wantFullscreen = screen.wantFullscreen;
LM.wantLandscape = screen.wantLandscape;
LM.storedInt = readStoredInt;
LM.query = (name) => params.get(name) || '';
LM.traceLines = []; // the game's trace, with ?trace=1
LM.trace = (line) => LM.traceLines.push(line);
LM.gameEnded = (why) => end(ENDINGS[why] || 'broken');

// --- what a test (or a curious person in the console) reads
LM.ended = null; // 'end', 'quit' or 'broken' once the game is over
LM.build = build;
for (const name of ['frames', 'firstFrameMs', 'frameWorkMs', 'frameGapMs', 'paused'])
  Object.defineProperty(LM, name, { get: () => frames.stats[name], enumerable: true });
LM.gameTime = hooks.gameTime;
LM.worldToClient = hooks.worldToClient;
LM.objectClient = hooks.objectClient;
LM.objectWorld = hooks.objectWorld;
LM.audioState = sound.state;
LM.compareNextFrame = compareNextFrame;

// --- the player's hands
pointer.listen({
  onPress() {
    frames.wake();
    sound.start();
    back.trap();
    offline.touchedNow();
  },
  onLift() {
    sound.start(); // some browsers count only the lift as the player's own
    screen.afterGesture();
  },
});
keys.listen(() => {
  frames.wake();
  sound.start();
});
back.listen(() => !!LM.ended);

// --- start: the game's code and the first scene's art at once
const firstScene = Number(params.get('scene')) || 0; // the game checks it; here it only picks art
art.onArrive(load.progress);
const stalled = setInterval(() => {
  if (load.sinceProgress() > STALL_MS) failed(new Error('nothing arrived for ' + STALL_MS / 1000 + ' s'));
}, 1000);

function failed(e) {
  clearInterval(stalled);
  if (game.ready || LM.ended) return;
  console.error('little-mason: the game could not start: ' + (e && e.message ? e.message : e));
  end('broken');
}

Promise.all([
  load.start(
    { print: (text) => console.log(text), printErr: (text) => console.warn(text) },
    (e) => {
      console.error('little-mason: ' + e.message);
      end('broken');
    },
  ),
  art.loadFrom(firstScene).then(() => performance.mark('lm-first-art')),
]).then(function () {
  clearInterval(stalled);
  if (LM.ended) return; // the game itself said it cannot start
  game.ready = true;
  frames.begin(() => {
    cards.loaded();
    art.more();
  });
}, failed);

offline.keep(art.allFetched());
