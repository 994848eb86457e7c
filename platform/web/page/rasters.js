// Pictures drawn at the size they are shown, kept while they are used: a picture is drawn
// from its SVG once per size (tiled and outlined as the frame says, then tinted), and each
// frame only copies it.
import { pictureOf } from './art.js';
import { newCanvas, outlined, tinted } from './tint.js';

const kept = new Map(); // key -> { canvas, used }
const lastAsked = new Map(); // exact raster key -> frame it was last asked for
const seen = new Set(); // art numbers drawn at least once
let frameNo = 0;

// A few sizes per octave for boxes that change size every frame (a scale tween), as the
// window does: the raster is then drawn slightly scaled instead of made again each frame.
function rasterPixels(p) {
  if (!(p > 1)) return 1;
  const step = Math.ceil(Math.log2(p) * 8 - 1e-4);
  return Math.min(4096, Math.max(1, Math.ceil(Math.pow(2, step / 8) - 1e-3)));
}

let placeholder = null; // magenta: art that could not be loaded
function placeholderRaster() {
  if (!placeholder) {
    placeholder = newCanvas(1, 1);
    const g = placeholder.getContext('2d');
    g.fillStyle = '#FF00FF';
    g.fillRect(0, 0, 1, 1);
  }
  return placeholder;
}

function paintArt(img, w, h, tw, th) {
  const c = newCanvas(w, h);
  const g = c.getContext('2d');
  if (tw > 0 && th > 0) {
    // One tile at whole pixels, repeated with a tile's bottom on the box's bottom.
    const rw = Math.max(1, Math.round(tw)), rh = Math.max(1, Math.round(th));
    const tile = newCanvas(rw, rh);
    tile.getContext('2d').drawImage(img, 0, 0, rw, rh);
    const pattern = g.createPattern(tile, 'repeat');
    pattern.setTransform(new DOMMatrix([tw / rw, 0, 0, th / rh, 0, h - th]));
    g.fillStyle = pattern;
    g.fillRect(0, 0, w, h);
  } else {
    g.drawImage(img, 0, 0, w, h);
  }
  return c;
}

export function cached(key, make) {
  let e = kept.get(key);
  if (!e) {
    e = { canvas: make() };
    kept.set(key, e);
  }
  e.used = frameNo;
  return e.canvas;
}

// The raster for art `id` in a w x h box (tiles tw x th, 0 untiled), outlined or not, tinted
// r, g, b; null while its picture is on its way.
export function rasterFor(id, w, h, tw, th, outline, r, g, b) {
  const img = pictureOf(id);
  if (img === 'missing') return placeholderRaster();
  if (!img) return null;
  let key = id + '|' + w + '|' + h + '|' + tw + '|' + th + '|' + outline;
  // A box that keeps its size gets a raster of its own size; one that changes size every
  // frame gets the nearest size step until it settles. Art seen for the first time is taken
  // as steady: most art appears at its final size.
  const firstSight = !seen.has(id);
  seen.add(id);
  const steady = kept.has(key) || firstSight || lastAsked.get(key) === frameNo - 1;
  lastAsked.set(key, frameNo);
  if (!steady) {
    const qw = rasterPixels(w), qh = rasterPixels(h);
    tw = tw * (qw / w);
    th = th * (qh / h);
    w = qw;
    h = qh;
    key = id + '|' + w + '|' + h + '|' + tw + '|' + th + '|' + outline;
  }
  const base = cached(key, function () {
    const c = paintArt(img, w, h, tw, th);
    return outline ? outlined(c) : c;
  });
  if (r === 255 && g === 255 && b === 255) return base;
  return cached(key + '|' + r + ',' + g + ',' + b, () => tinted(base, r, g, b));
}

export function beginFrame() {
  ++frameNo;
}

// Rasters unused for 120 frames go.
export function endFrame() {
  if (frameNo % 60 !== 0) return;
  for (const [key, e] of kept) if (frameNo - e.used > 120) kept.delete(key);
  for (const [key, f] of lastAsked) if (frameNo - f > 120) lastAsked.delete(key);
}

// Rasters were made for the canvas's old pixels.
export function forgetAll() {
  kept.clear();
}
