// The game's canvas: its backing store in device pixels, and points between it and the page.
import { forgetAll } from './rasters.js';

export const canvas = document.getElementById('game');
let cssW = 0;
const resized = new Set(); // told when the backing store gets a new size

export function onResize(fn) {
  resized.add(fn);
}

export function fit() {
  const rect = canvas.getBoundingClientRect();
  cssW = rect.width;
  const cssH = rect.height;
  // Device pixels, but at most 2 to a CSS pixel (phones have 3, where the picture drawn at 2
  // and scaled up by the browser looks the same, at under half the pixels to paint), and up
  // to about a 4K screen's worth: beyond that nobody sees a difference.
  let scale = Math.min(window.devicePixelRatio || 1, 2);
  const most = 3840 * 2160;
  if (cssW * cssH * scale * scale > most) scale = Math.sqrt(most / (cssW * cssH));
  const w = Math.max(1, Math.round(cssW * scale)), h = Math.max(1, Math.round(cssH * scale));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
    forgetAll(); // rasters were made for the old pixels
    for (const fn of resized) fn();
  }
}
new ResizeObserver(fit).observe(canvas);

export const fitted = () => cssW > 0;

// A pointer event's place in canvas (device) pixels.
export function toCanvas(e) {
  const rect = canvas.getBoundingClientRect();
  return [
    ((e.clientX - rect.left) * canvas.width) / (rect.width || 1),
    ((e.clientY - rect.top) * canvas.height) / (rect.height || 1),
  ];
}

// A canvas pixel's place in the page (CSS pixels).
export function clientOf(px, py) {
  const rect = canvas.getBoundingClientRect();
  return { x: rect.left + (px * rect.width) / canvas.width, y: rect.top + (py * rect.height) / canvas.height };
}
