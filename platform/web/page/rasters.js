// Pictures drawn at the size the game chose for them, kept until the game drops them: each
// raster (a number in the frame: same number, same pixels) is drawn from its SVG once, tiled
// and outlined as the frame says, and tinted once per colour; each frame only copies them.
import { pictureOf } from './art.js';
import { RECORD as R } from './frame-layout.js';
import { newCanvas, outlined, tinted } from './tint.js';

const kept = new Map(); // raster number -> { canvas, tints: Map(colour -> canvas) }
const MOST_TINTS = 32;

// Magenta, for art that could not be loaded.
function placeholder(w, h) {
  const c = newCanvas(w, h);
  const g = c.getContext('2d');
  g.fillStyle = '#FF00FF';
  g.fillRect(0, 0, w, h);
  return c;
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

const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);

// The raster of the sprite record at d[i], tinted by its colour; null while its picture is on
// its way.
export function rasterOf(d, i) {
  const n = d[i + R.raster];
  let e = kept.get(n);
  if (!e) {
    const img = pictureOf(d[i + R.art]);
    if (!img) return null;
    const w = d[i + R.rasterW], h = d[i + R.rasterH];
    const c = img === 'missing' ? placeholder(w, h) : paintArt(img, w, h, d[i + R.tileW], d[i + R.tileH]);
    e = { canvas: d[i + R.outline] === 1 && img !== 'missing' ? outlined(c) : c, tints: new Map() };
    kept.set(n, e);
  }
  const r = byte(d[i + R.r]), g = byte(d[i + R.g]), b = byte(d[i + R.b]);
  if (r === 255 && g === 255 && b === 255) return e.canvas;
  const colour = (r << 16) | (g << 8) | b;
  let t = e.tints.get(colour);
  if (!t) {
    // A raster shown in many colours (a burst's sparks fading through them) keeps the last
    // few only.
    if (e.tints.size >= MOST_TINTS) e.tints.delete(e.tints.keys().next().value);
    t = tinted(e.canvas, r, g, b);
    e.tints.set(colour, t);
  }
  return t;
}

// The game no longer uses this raster.
export function dropRaster(n) {
  kept.delete(n);
}

// Rasters were made for the canvas's old pixels.
export function forgetAll() {
  kept.clear();
}
