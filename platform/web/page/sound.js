// The game's sound through Web Audio: one voice per audio source, each a buffer of the game's
// own synthesizer; a compressor at the end keeps several voices together from clipping.
// Browsers start sound only from a touch or a key; music asked for before then waits.
let audio = null, out = null, paused = false;
const buffers = []; // cue -> { pcm, rate, buffer }
const voices = new Map(); // voice -> { cue, loop, volume, source, gain }
const FADE = 0.015;

function context() {
  if (audio) return audio;
  const AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return null;
  audio = new AC({ latencyHint: 'interactive' });
  out = audio.createDynamicsCompressor();
  out.threshold.value = -4.5;
  out.knee.value = 6;
  out.ratio.value = 12;
  out.attack.value = 0.003;
  out.release.value = 0.1;
  out.connect(audio.destination);
  audio.addEventListener('statechange', startWaiting);
  return audio;
}

const running = () => audio && audio.state === 'running' && !paused;

function bufferOf(cue) {
  const b = buffers[cue];
  if (!b) return null;
  if (!b.buffer) {
    b.buffer = audio.createBuffer(1, Math.max(1, b.pcm.length), b.rate);
    b.buffer.getChannelData(0).set(b.pcm);
  }
  return b.buffer;
}

function startVoice(id, v) {
  const buffer = bufferOf(v.cue);
  if (!buffer) return;
  const now = audio.currentTime;
  const source = audio.createBufferSource();
  source.buffer = buffer;
  source.loop = v.loop;
  const gain = audio.createGain();
  gain.gain.setValueAtTime(0, now);
  gain.gain.linearRampToValueAtTime(v.volume, now + FADE / 4);
  source.connect(gain).connect(out);
  source.onended = function () {
    if (voices.get(id) === v) voices.delete(id);
  };
  source.start(now);
  v.source = source;
  v.gain = gain;
}

function fadeOut(v) {
  if (!v.source) return;
  const now = audio.currentTime;
  v.gain.gain.cancelScheduledValues(now);
  v.gain.gain.setValueAtTime(v.gain.gain.value, now);
  v.gain.gain.linearRampToValueAtTime(0, now + FADE);
  v.source.onended = null;
  v.source.stop(now + FADE + 0.005);
}

// Music asked for before the sound ran starts as soon as it runs, however that came about
// (made running by a touch, resumed, or back from a pause).
function startWaiting() {
  if (!running()) return;
  for (const [id, v] of voices) if (!v.source) startVoice(id, v);
}

export function defineSound(cue, pcm, rate) {
  buffers[cue] = { pcm: pcm.slice(), rate: rate, buffer: null };
}

export function playSound(id, cue, loop, volume) {
  stopSound(id);
  const v = { cue: cue, loop: loop, volume: volume, source: null, gain: null };
  if (running()) {
    voices.set(id, v);
    startVoice(id, v);
  } else if (loop) {
    voices.set(id, v); // music waits for the sound to run; a short cue is simply missed
  }
}

export function stopSound(id) {
  const v = voices.get(id);
  if (!v) return;
  voices.delete(id);
  if (audio) fadeOut(v);
}

export function stopAll() {
  for (const id of Array.from(voices.keys())) stopSound(id);
}

// From a touch or a key of the player's own.
export function start() {
  const a = context();
  if (!a || paused) return;
  if (a.state !== 'running') a.resume().then(startWaiting, () => {});
  startWaiting();
}

export function pause(on) {
  paused = on;
  if (!audio) return;
  if (on && audio.state === 'running') audio.suspend();
  if (!on && audio.state === 'suspended') audio.resume().then(startWaiting, () => {});
}

export const state = () => (audio ? audio.state : 'none');
