// The game's pictures: SVG files beside the page, named by the paths the game uses (frames
// name them by number; the game says which number is which path). Before the first frame only
// the pictures of the first scene are loaded; the rest follow in scene order, a few at a time,
// and a picture the game asks for before its turn goes first.
import { build } from './build.js';

const IN_FLIGHT = 6; // as many as a browser fetches at once from one host
const byPath = new Map(); // path -> { path, img, state: 'queued' | 'loading' | 'ready' | 'failed' }
const byNumber = [];
const queue = [];
let loadingNow = 0;
const listeners = new Set(); // told of each picture that comes or fails

function entryOf(path) {
  let e = byPath.get(path);
  if (!e) {
    e = { path, img: null, state: 'queued', done: null };
    byPath.set(path, e);
  }
  return e;
}

function start(e) {
  if (e.state !== 'queued') return e.done;
  if (!build.art[e.path]) {
    e.state = 'failed';
    console.warn('little-mason: no such art: ' + e.path);
    return (e.done = Promise.resolve());
  }
  e.state = 'loading';
  ++loadingNow;
  const img = new Image();
  img.decoding = 'async';
  e.img = img;
  img.src = build.art[e.path];
  e.done = img.decode().then(
    () => { e.state = 'ready'; },
    () => {
      e.state = 'failed';
      console.warn('little-mason: art not drawn: ' + e.path);
    },
  ).then(() => {
    --loadingNow;
    for (const fn of listeners) fn(e);
    pump();
  });
  return e.done;
}

function pump() {
  while (loadingNow < IN_FLIGHT && queue.length) start(queue.shift());
}

// `fn` is called with each picture that comes (or fails).
export function onArrive(fn) {
  listeners.add(fn);
}

// The game's number for a path.
export function define(id, path) {
  const e = path.startsWith('/') ? null : entryOf(path);
  byNumber[id] = e;
  if (e && e.state === 'queued') {
    const at = queue.indexOf(e);
    if (at >= 0) queue.splice(at, 1);
    start(e); // wanted now: ahead of the queue
  }
}

// The picture for a number: its image once drawn-ready, 'missing' when it cannot be had,
// null while it is on its way.
export function pictureOf(id) {
  const e = byNumber[id];
  if (!e) return 'missing';
  if (e.state === 'ready') return e.img;
  if (e.state === 'failed') return 'missing';
  return null;
}

// The pictures of scene `first`, all at once; resolves when they are in, rejects when one
// cannot be had (the page is then not whole). The rest are queued: the next scene's with the
// overlays' own (the advert cards come between scenes), the later scenes in order, then the
// scenes before it.
export function loadFrom(first) {
  const scenes = build.scenes.map((s) => s || []);
  const at = Math.min(Math.max(0, first | 0), scenes.length - 1);
  const inScenes = new Set(scenes.flat());
  const overlays = Object.keys(build.art).filter((p) => !inScenes.has(p));
  const later = [...(scenes[at + 1] || []), ...overlays];
  for (let i = at + 2; i < scenes.length; ++i) later.push(...scenes[i]);
  for (let i = 0; i < at; ++i) later.push(...scenes[i]);
  const now = (scenes[at] || []).map(entryOf);
  return Promise.all(now.map(start)).then(() => {
    const lost = now.filter((e) => e.state !== 'ready').map((e) => e.path);
    if (lost.length) throw new Error('art missing: ' + lost.join(', '));
    for (const p of later) {
      const e = entryOf(p);
      if (e.state === 'queued' && !queue.includes(e)) queue.push(e);
    }
    pump();
  });
}

// Resolves once every picture of the build has come (or failed).
export function allLoaded() {
  const waiting = () => Object.keys(build.art).some((p) => {
    const e = byPath.get(p);
    return !e || e.state === 'queued' || e.state === 'loading';
  });
  return new Promise((ok) => {
    if (!waiting()) return ok();
    const check = () => {
      if (waiting()) return;
      listeners.delete(check);
      ok();
    };
    listeners.add(check);
  });
}
