// The bars beside the picture (or above and below it), on a canvas of their own under the
// whole page, the insets of a notch included, painted only when a frame is painted whole. The
// rule is the window's (engine/render/bars.h): each row carries the scene's sky, then its
// ground bands, on beyond the picture, fading towards the bar shade at the screen's edge;
// nothing of the picture, nor of a part waiting beside it, ever shows there. Beyond the
// screen (under a notch) the far edge goes on.
import { HEADER as H, BAND } from './frame-layout.js';
import { stageOrigin } from './canvas.js';

const bars = document.getElementById('bars');
const g = bars.getContext('2d', { alpha: false });

const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
const rgb = (d, i) => 'rgb(' + byte(d[i]) + ',' + byte(d[i + 1]) + ',' + byte(d[i + 2]) + ')';

function darken(x0, y0, x1, y1, shade, rect) {
  const grad = g.createLinearGradient(x0, y0, x1, y1);
  grad.addColorStop(0, 'rgba(0,0,0,0)');
  grad.addColorStop(1, 'rgba(0,0,0,' + (1 - shade) + ')');
  g.fillStyle = grad;
  g.fillRect(...rect);
}

// `bands` is where the frame's ground bands start; w x h the screen the frame was laid out on.
export function paintBars(d, bands, w, h) {
  const { x: ox, y: oy, k } = stageOrigin();
  const bw = Math.max(1, Math.round(innerWidth * k)), bh = Math.max(1, Math.round(innerHeight * k));
  if (bars.width !== bw || bars.height !== bh) {
    bars.width = bw;
    bars.height = bh;
  }
  const vx = d[H.viewX], vy = d[H.viewY], vw = d[H.viewW], vh = d[H.viewH], shade = d[H.barShade];
  const n = d[H.bandCount];
  const band = (i) => bands + i * BAND.length;
  const bottom = n ? band(n - 1) + BAND.r : H.skyBottomR;
  g.setTransform(1, 0, 0, 1, ox, oy);
  // The colour each row carries on: the sky's, then each ground band's; under the view too,
  // where an edge of the picture that falls between two pixels lets it through.
  const sky = g.createLinearGradient(0, vy, 0, vy + vh);
  sky.addColorStop(0, rgb(d, H.skyTopR));
  sky.addColorStop(1, rgb(d, H.skyBottomR));
  g.fillStyle = sky;
  const firstBand = n ? d[band(0) + BAND.row] : vy + vh;
  g.fillRect(0, vy, w, firstBand - vy);
  for (let i = 0; i < n; ++i) {
    const from = d[band(i) + BAND.row], to = i + 1 < n ? d[band(i + 1) + BAND.row] : vy + vh;
    g.fillStyle = rgb(d, band(i) + BAND.r);
    g.fillRect(0, from, w, to - from);
  }
  g.fillStyle = rgb(d, H.skyTopR);
  g.fillRect(0, 0, w, vy);
  g.fillStyle = rgb(d, bottom);
  g.fillRect(0, vy + vh, w, h - vy - vh);
  // Darker away from the picture.
  if (vx > 0) darken(vx, 0, 0, 0, shade, [0, 0, vx, h]);
  if (vx + vw < w) darken(vx + vw, 0, w, 0, shade, [vx + vw, 0, w - vx - vw, h]);
  if (vy > 0) darken(0, vy, 0, 0, shade, [0, 0, w, vy]);
  if (vy + vh < h) darken(0, vy + vh, 0, h, shade, [0, vy + vh, w, h - vy - vh]);
  // Under a notch: the screen's edge carried on.
  g.setTransform(1, 0, 0, 1, 0, 0);
  if (ox > 0) g.drawImage(bars, ox, 0, 1, bh, 0, 0, ox, bh);
  if (ox + w < bw) g.drawImage(bars, ox + w - 1, 0, 1, bh, ox + w, 0, bw - ox - w, bh);
  if (oy > 0) g.drawImage(bars, 0, oy, bw, 1, 0, 0, bw, oy);
  if (oy + h < bh) g.drawImage(bars, 0, oy + h - 1, bw, 1, 0, oy + h, bw, bh - oy - h);
}
