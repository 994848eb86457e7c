// Paints the game's frames on the canvas. The game says what changed (the frame's layout is
// frame-layout.js, written by the build from platform/web/canvas_frame.h): the page keeps the
// settled backdrop (the sky and the records at the back that have stayed the same for a
// while) on a canvas of its own, and paints again only the changed rectangles: the backdrop
// copied in, then the records over it that reach them. The frame is laid out on the whole
// screen; the canvas holds only its view, so everything is painted shifted by the view's
// corner, and the bars are painted on their own canvas (bars.js).
import { onLate } from './art.js';
import { paintBars } from './bars.js';
import { canvas, onResize, place, screenSize } from './canvas.js';
import { HEADER as H, RECORD as R, RECT } from './frame-layout.js';
import { dropRaster, rasterOf } from './rasters.js';

const ctx = canvas.getContext('2d', { alpha: false });
const backdrop = document.createElement('canvas');
const back = backdrop.getContext('2d', { alpha: false });
let haveBackdrop = false;
let changed = 0; // the share of the view the last frame painted

export const changedShare = () => changed;
// Everything again for the page's own reasons: a new canvas size, a picture that came after
// its place was painted without it.
let paintAll = true;
onResize(() => (paintAll = true));
onLate(() => (paintAll = true));

const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
const rgb = (r, g, b) => 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')';

// The page itself, before the first frame and should the bars' canvas not cover it, shows
// the bars' one colour.
let barColour = '';
const themeColour = document.querySelector('meta[name=theme-color]');
function showBars(colour) {
  if (colour === barColour) return;
  barColour = colour;
  document.documentElement.style.setProperty('--bar', colour);
  if (themeColour) themeColour.content = colour;
}

// The sky over the view, a gradient made once per view and colours for each context.
const skies = new Map(); // context -> { key, gradient }
function sky(g, d) {
  const key = [H.viewY, H.viewH, H.skyTopR, H.skyTopG, H.skyTopB, H.skyBottomR, H.skyBottomG, H.skyBottomB]
    .map((f) => d[f]).join();
  let s = skies.get(g);
  if (!s || s.key !== key) {
    const gradient = g.createLinearGradient(0, 0, 0, d[H.viewH]);
    gradient.addColorStop(0, rgb(d[H.skyTopR], d[H.skyTopG], d[H.skyTopB]));
    gradient.addColorStop(1, rgb(d[H.skyBottomR], d[H.skyBottomG], d[H.skyBottomB]));
    s = { key, gradient };
    skies.set(g, s);
  }
  return s.gradient;
}

const reaches = (d, i, b) => d[i + R.x0] < b[2] && d[i + R.x1] > b[0] && d[i + R.y0] < b[3] && d[i + R.y1] > b[1];

// Records [from, to) onto `g`: those that reach one of `boxes` (screen pixels), or all.
function paintRecords(g, d, first, from, to, boxes) {
  const ox = d[H.viewX], oy = d[H.viewY];
  for (let n = from; n < to; ++n) {
    const i = first + n * R.length;
    if (boxes && !boxes.some((b) => reaches(d, i, b))) continue;
    const raster = rasterOf(d, i);
    if (!raster) continue;
    g.setTransform(d[i + R.ma], d[i + R.mb], d[i + R.mc], d[i + R.md], d[i + R.me] - ox, d[i + R.mf] - oy);
    g.globalAlpha = d[i + R.a];
    g.drawImage(raster, d[i + R.srcX], d[i + R.srcY], d[i + R.srcW], d[i + R.srcH], 0, 0, d[i + R.dstW], d[i + R.dstH]);
  }
  g.setTransform(1, 0, 0, 1, 0, 0);
  g.globalAlpha = 1;
}

// The sky and the settled records, on the backdrop's own canvas.
function paintBackdrop(d, first, settled) {
  if (backdrop.width !== canvas.width || backdrop.height !== canvas.height) {
    backdrop.width = canvas.width;
    backdrop.height = canvas.height;
    skies.delete(back);
  }
  back.fillStyle = sky(back, d);
  back.fillRect(0, 0, backdrop.width, backdrop.height);
  paintRecords(back, d, first, 0, settled, null);
}

// A fault in drawing must not unwind through the game's frame: it is reported once and the
// frame ends there (the next one paints everything).
let drawFault = false;
export function draw(d) {
  try {
    if (check) compared(d);
    else drawFrame(d);
  } catch (e) {
    ctx.restore();
    paintAll = true;
    if (!drawFault) console.error('little-mason: drawing failed: ' + (e && e.stack ? e.stack : e));
    drawFault = true;
  }
}

// For the browser test: the next frame is painted as the game says, then whole, and the two
// compared: `differing` counts pixels off by more than the browser's own rounding (a
// rectangle left out shows there), `rounding` those off by a level or two.
let check = null;
export function compareNextFrame() {
  return new Promise((ok) => (check = ok));
}

function compared(d) {
  const done = check;
  check = null;
  drawFrame(d);
  const as = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  paintAll = true;
  drawFrame(d);
  const whole = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  let differing = 0, rounding = 0, at = null;
  for (let i = 0; i < as.length; i += 4) {
    const off = Math.max(Math.abs(as[i] - whole[i]), Math.abs(as[i + 1] - whole[i + 1]), Math.abs(as[i + 2] - whole[i + 2]));
    if (off > 2) {
      if (!differing++) at = [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
    } else if (off > 0) {
      ++rounding;
    }
  }
  done({ differing, rounding, at, pixels: as.length / 4, rects: d[H.rectCount], whole: d[H.whole] === 1 });
}

function drawFrame(d) {
  const vx = d[H.viewX], vy = d[H.viewY], vw = d[H.viewW], vh = d[H.viewH];
  let at = H.length;
  const boxes = [];
  for (let k = 0; k < d[H.rectCount]; ++k, at += RECT.length)
    boxes.push([d[at + RECT.x0], d[at + RECT.y0], d[at + RECT.x1], d[at + RECT.y1]]);
  for (let k = 0; k < d[H.droppedCount]; ++k) dropRaster(d[at++]);
  const first = at, count = d[H.recordCount], settled = d[H.backdropCount];
  showBars(rgb(d[H.barR], d[H.barG], d[H.barB]));
  if (!(vw > 0 && vh > 0)) return;
  place(vx, vy, vw, vh); // a new size loses the canvas's pixels: everything is painted
  const whole = paintAll || d[H.whole] === 1;
  paintAll = false;
  if (whole) paintBars(d, first + count * R.length, ...screenSize());

  if (settled === 0) haveBackdrop = false;
  else if (whole || d[H.backdropChanged] === 1 || !haveBackdrop) {
    paintBackdrop(d, first, settled);
    haveBackdrop = true;
  }

  const paint = whole ? [[vx, vy, vx + vw, vy + vh]] : boxes;
  changed = paint.reduce((a, b) => a + (b[2] - b[0]) * (b[3] - b[1]), 0) / (vw * vh);
  if (!paint.length) return;
  ctx.save();
  ctx.beginPath();
  for (const b of paint) ctx.rect(b[0] - vx, b[1] - vy, b[2] - b[0], b[3] - b[1]);
  ctx.clip();
  if (!haveBackdrop) ctx.fillStyle = sky(ctx, d);
  for (const b of paint) {
    const x = b[0] - vx, y = b[1] - vy, w = b[2] - b[0], h = b[3] - b[1];
    if (haveBackdrop) ctx.drawImage(backdrop, x, y, w, h, x, y, w, h);
    else ctx.fillRect(x, y, w, h);
  }
  paintRecords(ctx, d, first, haveBackdrop ? settled : 0, count, whole ? null : paint);
  ctx.restore();
}
