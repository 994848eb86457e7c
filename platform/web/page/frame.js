// Draws one frame of the game on the canvas: the bars, the sky, then each record of the frame
// (platform/web/canvas_frame.h) in order.
import { canvas, onResize } from './canvas.js';
import { beginFrame, endFrame, rasterFor } from './rasters.js';
import { sparkFor } from './sparks.js';

const ctx = canvas.getContext('2d', { alpha: false });
// Record layout: platform/web/canvas_frame.h.
const HEADER = 13, RECORD = 24;
const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
const rgb = (r, g, b) => 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')';
let sky = { key: '', gradient: null };
onResize(() => (sky.key = ''));

// A fault in drawing must not unwind through the game's frame: it is reported once and the
// frame ends there.
let drawFault = false;
export function draw(d) {
  try {
    drawFrame(d);
  } catch (e) {
    ctx.restore();
    if (!drawFault) console.error('little-mason: drawing failed: ' + (e && e.stack ? e.stack : e));
    drawFault = true;
  }
}

// The page around the canvas (under a notch, beside a rounded corner) shows the bars' colour.
let barColour = '';
const themeColour = document.querySelector('meta[name=theme-color]');
function showBars(colour) {
  if (colour === barColour) return;
  barColour = colour;
  document.documentElement.style.setProperty('--bar', colour);
  if (themeColour) themeColour.content = colour;
}

function drawFrame(d) {
  beginFrame();
  const vx = d[0], vy = d[1], vw = d[2], vh = d[3];
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  const bars = rgb(d[10], d[11], d[12]);
  showBars(bars);
  ctx.fillStyle = bars;
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  const skyKey = [vy, vh, d[4], d[5], d[6], d[7], d[8], d[9]].join();
  if (sky.key !== skyKey) {
    const grad = ctx.createLinearGradient(0, vy, 0, vy + vh);
    grad.addColorStop(0, rgb(d[4], d[5], d[6]));
    grad.addColorStop(1, rgb(d[7], d[8], d[9]));
    sky = { key: skyKey, gradient: grad };
  }
  ctx.fillStyle = sky.gradient;
  ctx.fillRect(vx, vy, vw, vh);
  ctx.save();
  ctx.beginPath();
  ctx.rect(vx, vy, vw, vh);
  ctx.clip(); // parts waiting off the view never show on the bars
  for (let i = HEADER; i + RECORD <= d.length; i += RECORD) {
    const r = byte(d[i + 7]), g = byte(d[i + 8]), b = byte(d[i + 9]), alpha = d[i + 10];
    if (d[i] === 1) {
      const boxW = d[i + 2], boxH = d[i + 3];
      const raster = rasterFor(d[i + 1], boxW, boxH, d[i + 4], d[i + 5], d[i + 6] === 1, r, g, b);
      if (!raster) continue;
      const kx = raster.width / boxW, ky = raster.height / boxH;
      const sw = d[i + 19] * kx, sh = d[i + 20] * ky;
      if (!(sw > 0 && sh > 0)) continue;
      ctx.setTransform(d[i + 11], d[i + 12], d[i + 13], d[i + 14], d[i + 15], d[i + 16]);
      ctx.globalAlpha = alpha;
      ctx.drawImage(raster, d[i + 17] * kx, d[i + 18] * ky, sw, sh, 0, 0, d[i + 21], d[i + 22]);
    } else if (d[i] === 2) {
      const shape = d[i + 1] === 1 ? 1 : 0, size = d[i + 4];
      const angle = d[i + 5], cs = Math.cos(angle), sn = Math.sin(angle);
      ctx.setTransform(cs, sn, -sn, cs, d[i + 2], d[i + 3]);
      ctx.globalAlpha = alpha;
      ctx.drawImage(sparkFor(shape, r, g, b), -size / 2, -size / 2, size, size);
    }
  }
  ctx.restore();
  ctx.globalAlpha = 1;
  endFrame();
}
