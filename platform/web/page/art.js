// The game's pictures: SVGs in one file per scene beside the page (tools/web/pack.mjs), named
// by the paths the game uses (frames name them by number; the game says which number is
// which path). Before the first frame only the files of the first scene are fetched, and its
// pictures made ready to draw. The rest follow once the game runs, in scene order: fetched one
// or two files at a time, and made ready one picture at a time while the page has nothing
// else to do, since a browser reads an SVG on the thread that runs the game. A picture the
// game asks for before its turn goes first.
import { build } from './build.js';

const IN_FLIGHT = 2; // files fetched at once in the background
const byPath = new Map(); // path -> picture
const byNumber = [];
const files = build.artFiles.map((url) => ({ url, state: 'queued', bytes: null, pictures: [] }));
const queue = []; // files waiting to be fetched, in order
const toDecode = []; // fetched pictures waiting for an idle moment, in order
let fetching = 0, background = false, idleAsked = false;
const listeners = new Set(); // told of each picture that comes or fails
const fetchedListeners = new Set(); // told of each file fetch that ends
const lateListeners = new Set(); // told of each picture that comes after a frame wanted it

// A picture's state: 'queued', 'fetching' (its file), 'fetched', 'decoding', 'ready' or
// 'failed'; `now`: wanted at once (the first scene's, or asked for by the game).
function entryOf(path) {
  let e = byPath.get(path);
  if (!e) {
    const where = build.art[path];
    e = { path, file: where ? files[where[0]] : null, where, img: null, blob: null, state: 'queued', now: false };
    e.done = new Promise((ok) => (e.settle = ok));
    if (e.file) e.file.pictures.push(e);
    byPath.set(path, e);
  }
  return e;
}

function settled(e, state) {
  e.state = state;
  e.blob = null;
  if (state === 'failed') console.warn('little-mason: art not drawn: ' + e.path);
  e.settle();
  for (const fn of listeners) fn(e);
  if (e.late) for (const fn of lateListeners) fn(e);
}

function startFetch(file) {
  if (file.state !== 'queued') return;
  file.state = 'fetching';
  ++fetching;
  for (const e of file.pictures) if (e.state === 'queued') e.state = 'fetching';
  fetch(file.url)
    .then((r) => (r.ok ? r.blob() : Promise.reject(new Error(r.status))))
    .then((bytes) => {
      file.state = 'fetched';
      for (const e of file.pictures) {
        if (e.state !== 'fetching') continue;
        e.blob = bytes.slice(e.where[1], e.where[2], 'image/svg+xml');
        e.state = 'fetched';
        if (e.now) decode(e);
        else toDecode.push(e);
      }
      askIdle();
    }, () => {
      file.state = 'failed';
      for (const e of file.pictures) if (e.state === 'fetching') settled(e, 'failed');
    })
    .finally(() => {
      --fetching;
      for (const fn of fetchedListeners) fn(file);
      pumpFetches();
    });
}

function decode(e) {
  if (e.state !== 'fetched') return e.done;
  e.state = 'decoding';
  const url = URL.createObjectURL(e.blob);
  const img = new Image();
  img.decoding = 'async';
  img.src = url;
  e.img = img;
  img.decode().then(() => settled(e, 'ready'), () => settled(e, 'failed')).finally(() => URL.revokeObjectURL(url));
  return e.done;
}

function pumpFetches() {
  if (!background) return;
  while (fetching < IN_FLIGHT && queue.length) startFetch(queue.shift());
}

// One picture per idle moment with room for it, and one a second at least on a page that is
// never idle.
function askIdle() {
  if (idleAsked || !background || !toDecode.length) return;
  idleAsked = true;
  const idle = window.requestIdleCallback || ((fn) => setTimeout(() => fn({ timeRemaining: () => 50 }), 50));
  idle((deadline) => {
    idleAsked = false;
    while (toDecode.length && toDecode[0].state !== 'fetched') toDecode.shift();
    if (toDecode.length && (deadline.didTimeout || deadline.timeRemaining() > 8)) decode(toDecode.shift()).then(askIdle);
    else askIdle();
  }, { timeout: 1000 });
}

// Wanted now: its file fetched ahead of the queue, and made ready as soon as it comes.
function want(e) {
  e.now = true;
  if (!e.file) {
    if (e.state === 'queued') settled(e, 'failed');
  } else if (e.state === 'queued') {
    const at = queue.indexOf(e.file);
    if (at >= 0) queue.splice(at, 1);
    startFetch(e.file);
  } else if (e.state === 'fetched') {
    decode(e);
  }
  return e.done;
}

// `fn` is called with each picture that comes (or fails).
export function onArrive(fn) {
  listeners.add(fn);
}

// The game's number for a path.
export function define(id, path) {
  const e = path.startsWith('/') ? null : entryOf(path);
  byNumber[id] = e;
  if (e) want(e);
}

// The picture for a number: its image once ready to draw, 'missing' when it cannot be had,
// null while it is on its way.
export function pictureOf(id) {
  const e = byNumber[id];
  if (!e) return 'missing';
  if (e.state === 'ready') return e.img;
  if (e.state === 'failed') return 'missing';
  e.late = true;
  return null;
}

// `fn` is called when a picture comes that a frame went without.
export function onLate(fn) {
  lateListeners.add(fn);
}

// The pictures of scene `first`, all at once; resolves when they are in, rejects when one
// cannot be had (the page is then not whole). The other files are queued for later (see
// `more`): the next scene's with the overlays' own (the advert cards come between scenes),
// the later scenes in order, then the scenes before it.
export function loadFrom(first) {
  const scenes = build.scenes.map((s) => s || []);
  const at = Math.min(Math.max(0, first | 0), scenes.length - 1);
  const inScenes = new Set(scenes.flat());
  const overlays = Object.keys(build.art).filter((p) => !inScenes.has(p));
  const later = [...(scenes[at + 1] || []), ...overlays];
  for (let i = at + 2; i < scenes.length; ++i) later.push(...scenes[i]);
  for (let i = 0; i < at; ++i) later.push(...scenes[i]);
  const now = (scenes[at] || []).map(entryOf);
  for (const p of Object.keys(build.art)) entryOf(p); // every file knows its pictures
  for (const p of later) {
    const file = entryOf(p).file;
    if (file && file.state === 'queued' && !queue.includes(file)) queue.push(file);
  }
  return Promise.all(now.map(want)).then(() => {
    const lost = now.filter((e) => e.state !== 'ready').map((e) => e.path);
    if (lost.length) throw new Error('art missing: ' + lost.join(', '));
  });
}

// The rest, from now on (the game runs: the network and the page's idle time are free).
export function more() {
  background = true;
  pumpFetches();
  askIdle();
}

// Resolves once every file of art has been fetched (or has failed): the browser then holds
// each, to fill the offline copy from.
export function allFetched() {
  const waiting = () => files.some((f) => f.state === 'queued' || f.state === 'fetching');
  return new Promise((ok) => {
    if (!waiting()) return ok();
    const check = () => {
      if (waiting()) return;
      fetchedListeners.delete(check);
      ok();
    };
    fetchedListeners.add(check);
  });
}
