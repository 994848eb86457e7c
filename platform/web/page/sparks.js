// The sparks of the game's bursts: a soft dot and a star, white, tinted to each spark's colour.
import { cached } from './rasters.js';
import { newCanvas, tinted } from './tint.js';

function sparkImage(shape) {
  const size = 64, c = size / 2;
  const canvas = newCanvas(size, size);
  const g = canvas.getContext('2d');
  const glow = (alpha, core) => {
    const grad = g.createRadialGradient(c, c, 0, c, c, c);
    grad.addColorStop(0, 'rgba(255,255,255,' + alpha + ')');
    grad.addColorStop(core, 'rgba(255,255,255,' + alpha + ')');
    grad.addColorStop((1 + core) / 2, 'rgba(255,255,255,' + alpha * 0.35 + ')');
    grad.addColorStop(1, 'rgba(255,255,255,0)');
    g.fillStyle = grad;
    g.fillRect(0, 0, size, size);
  };
  if (shape === 1) {
    glow(0.35, 0);
    const outer = c * 0.82, inner = outer * 0.45;
    g.beginPath();
    for (let i = 0; i < 10; ++i) {
      const rr = i % 2 === 0 ? outer : inner;
      const an = -Math.PI / 2 + (i * Math.PI) / 5;
      g.lineTo(c + rr * Math.cos(an), c + rr * Math.sin(an));
    }
    g.closePath();
    g.fillStyle = '#fff';
    g.strokeStyle = '#fff';
    g.lineJoin = 'round';
    g.lineWidth = outer * 0.18;
    g.fill();
    g.stroke();
  } else {
    glow(1, 0.4);
  }
  return canvas;
}

let sparks = null;

// The picture of a spark of shape 0 (dot) or 1 (star) in colour r, g, b.
export function sparkFor(shape, r, g, b) {
  if (!sparks) sparks = [sparkImage(0), sparkImage(1)];
  // Colours to 5 bits a channel: bursts fade through many, and this keeps the cache small.
  r = r & ~7; g = g & ~7; b = b & ~7;
  if (r === 248 && g === 248 && b === 248) return sparks[shape];
  return cached('spark|' + shape + '|' + r + ',' + g + ',' + b, () => tinted(sparks[shape], r, g, b));
}
