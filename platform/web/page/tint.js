// What the game does to a picture's pixels besides scaling it: the colour it is multiplied
// with, and the outline of its shape.
import { game, heapU8, withMemory } from './game.js';

export function newCanvas(w, h) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  return c;
}

// The art multiplied by a colour, keeping the art's own alpha.
export function tinted(base, r, g, b) {
  const c = newCanvas(base.width, base.height);
  const x = c.getContext('2d');
  x.drawImage(base, 0, 0);
  x.globalCompositeOperation = 'multiply';
  x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
  x.fillRect(0, 0, c.width, c.height);
  x.globalCompositeOperation = 'destination-in';
  x.drawImage(base, 0, 0);
  return c;
}

// Only the line around the shape, by the window's own outline code, run in the game's code.
export function outlined(c) {
  const g = c.getContext('2d', { willReadFrequently: true });
  const data = g.getImageData(0, 0, c.width, c.height);
  const n = data.data.length;
  const done = withMemory(n, (ptr) => {
    heapU8().set(data.data, ptr);
    game.module._lm_web_outline(ptr, c.width, c.height);
    data.data.set(heapU8().subarray(ptr, ptr + n));
    return true;
  });
  if (done) g.putImageData(data, 0, 0);
  return c;
}
