// The screen the game is given and the canvas that shows its view. The game lays out its view
// on the whole stage (the page less a notch's insets) in device pixels, bars and all; the
// canvas covers only the view, and the bars have a canvas of their own beneath (bars.js),
// painted only on whole frames. A wide phone then paints and hands over a third fewer pixels
// each frame.
import { forgetAll } from './rasters.js';

export const stage = document.getElementById('stage'); // where the pointer is heard
export const canvas = document.getElementById('game');
let screenW = 0, screenH = 0, cssW = 0, cssH = 0;
const resized = new Set(); // told when the canvas's pixels are lost (a new size)

export function onResize(fn) {
  resized.add(fn);
}

// The stage in device pixels, but at most 2 to a CSS pixel (phones have 3, where the picture
// drawn at 2 and scaled up by the browser looks the same, at under half the pixels to
// paint), and up to about a 4K screen's worth: beyond that nobody sees a difference.
export function fit() {
  const rect = stage.getBoundingClientRect();
  cssW = rect.width;
  cssH = rect.height;
  let scale = Math.min(window.devicePixelRatio || 1, 2);
  const most = 3840 * 2160;
  if (cssW * cssH * scale * scale > most) scale = Math.sqrt(most / (cssW * cssH));
  const w = Math.max(1, Math.round(cssW * scale)), h = Math.max(1, Math.round(cssH * scale));
  if (w !== screenW || h !== screenH) {
    screenW = w;
    screenH = h;
    forgetAll(); // rasters were made for the old pixels
  }
}
new ResizeObserver(fit).observe(stage);

export const fitted = () => cssW > 0;
export const screenSize = () => [screenW, screenH];

// The canvas over the view the game laid out on the screen (x, y, w, h in screen pixels).
let placed = '';
export function place(x, y, w, h) {
  w = Math.max(1, w);
  h = Math.max(1, h);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
    for (const fn of resized) fn();
  }
  const k = cssW / screenW, at = [x, y, w, h, k].join();
  if (at === placed) return;
  placed = at;
  // Moved, not laid out there: a box's place is rounded to whole CSS pixels, which at 2
  // device pixels to one would shift the picture a pixel from where the game put it.
  const s = canvas.style;
  s.transform = `translate(${x * k}px, ${y * k}px)`;
  s.width = w * k + 'px';
  s.height = h * k + 'px';
}

// Where the stage (the game's screen) lies on the page, in screen pixels, and screen pixels
// per CSS pixel.
export function stageOrigin() {
  const rect = stage.getBoundingClientRect(), k = screenW / (rect.width || 1);
  return { x: Math.round(rect.left * k), y: Math.round(rect.top * k), k };
}

// A pointer event's place in screen (device) pixels.
export function toScreen(e) {
  const rect = stage.getBoundingClientRect();
  return [((e.clientX - rect.left) * screenW) / (rect.width || 1), ((e.clientY - rect.top) * screenH) / (rect.height || 1)];
}

// A screen pixel's place in the page (CSS pixels).
export function clientOf(px, py) {
  const rect = stage.getBoundingClientRect();
  return { x: rect.left + (px * rect.width) / screenW, y: rect.top + (py * rect.height) / screenH };
}
