// The page around the game (little-mason-web.wasm): the canvas and the art drawn on it, the one
// pointer, the back key, sound through Web Audio, pausing while the page is hidden, and what
// the game asks of the browser. The game calls in through window.LM (see library.js); the page
// calls the game through Module._lm_web_*.
'use strict';
(function () {
  const LM = (window.LM = {});
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);
  const build = self.LM_BUILD || { version: 'dev', files: [] };

  // What a test (or a curious person in the console) can read: the game's trace with ?trace=1,
  // when the first frame was drawn, and how long each frame's work took.
  LM.traceLines = [];
  LM.firstFrameMs = null; // since navigation started
  LM.frameWorkMs = [];    // the game's frame, drawing included, per animation frame
  LM.frameGapMs = [];     // time between animation frames
  LM.frames = 0;
  LM.ended = null;        // 'end', 'quit' or 'broken' once the game is over
  const measuring = params.get('trace') === '1';

  // ---------------------------------------------------------------- art
  const art = [];             // number -> { path, img }
  const images = new Map();   // path -> HTMLImageElement
  const rasters = new Map();  // key -> { canvas, used }
  const lastAsked = new Map(); // exact raster key -> frame it was last asked for
  const artDrawn = new Set(); // art numbers drawn at least once
  let frameNo = 0;

  function imageFor(path) {
    let img = images.get(path);
    if (!img) {
      img = new Image();
      img.decoding = 'async';
      img.src = 'assets/' + path.split('/').map(encodeURIComponent).join('/');
      images.set(path, img);
    }
    return img;
  }

  LM.defineArt = function (id, path) {
    art[id] = { path: path, img: path.startsWith('/') ? null : imageFor(path) };
  };

  // Every picture is loaded before the first frame, so nothing pops in later.
  function preloadArt() {
    const svgs = build.files.filter((f) => f.startsWith('assets/') && f.endsWith('.svg'));
    return Promise.all(
      svgs.map((f) => {
        const img = imageFor(f.slice('assets/'.length));
        return img.decode().catch(() => console.warn('little-mason: art not drawn: ' + f));
      }),
    );
  }

  function newCanvas(w, h) {
    const c = document.createElement('canvas');
    c.width = Math.max(1, w);
    c.height = Math.max(1, h);
    return c;
  }

  // A few sizes per octave for boxes that change size every frame (a scale tween), as the
  // window does: the raster is then drawn slightly scaled instead of made again each frame.
  function rasterPixels(p) {
    if (!(p > 1)) return 1;
    const step = Math.ceil(Math.log2(p) * 8 - 1e-4);
    return Math.min(4096, Math.max(1, Math.ceil(Math.pow(2, step / 8) - 1e-3)));
  }

  let placeholder = null; // magenta: art that failed to load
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

  // The window's own outline of a shape (platform/sdl/silhouette), run in the game's code.
  function outlineOf(c) {
    const g = c.getContext('2d');
    const data = g.getImageData(0, 0, c.width, c.height);
    const n = data.data.length;
    const ptr = Module._malloc(n);
    if (!ptr) return c;
    const heap = Module.HEAPU8 || window.HEAPU8;
    heap.set(data.data, ptr);
    Module._lm_web_outline(ptr, c.width, c.height);
    data.data.set((Module.HEAPU8 || window.HEAPU8).subarray(ptr, ptr + n));
    Module._free(ptr);
    g.putImageData(data, 0, 0);
    return c;
  }

  // The colour the art is multiplied with, keeping the art's own alpha.
  function tinted(base, r, g, b) {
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

  function cached(key, make) {
    let e = rasters.get(key);
    if (!e) {
      e = { canvas: make() };
      rasters.set(key, e);
    }
    e.used = frameNo;
    return e.canvas;
  }

  function rasterFor(id, w, h, tw, th, outline, r, g, b) {
    const a = art[id];
    if (!a || !a.img) return placeholderRaster();
    const img = a.img;
    if (!img.complete) return null; // still loading: not drawn yet
    if (!img.naturalWidth) return placeholderRaster();
    let key = id + '|' + w + '|' + h + '|' + tw + '|' + th + '|' + outline;
    // A box that keeps its size gets a raster of its own size; one that changes size every
    // frame gets the nearest size step until it settles. Art seen for the first time is taken
    // as steady: most art appears at its final size.
    const firstSight = !artDrawn.has(id);
    artDrawn.add(id);
    const steady = rasters.has(key) || firstSight || lastAsked.get(key) === frameNo - 1;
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
      return outline ? outlineOf(c) : c;
    });
    if (r === 255 && g === 255 && b === 255) return base;
    return cached(key + '|' + r + ',' + g + ',' + b, () => tinted(base, r, g, b));
  }

  function forgetUnused() {
    if (frameNo % 60 !== 0) return;
    for (const [key, e] of rasters) if (frameNo - e.used > 120) rasters.delete(key);
    for (const [key, f] of lastAsked) if (frameNo - f > 120) lastAsked.delete(key);
  }

  // ---------------------------------------------------------------- sparks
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
  const sparks = [sparkImage(0), sparkImage(1)];

  function sparkFor(shape, r, g, b) {
    // Colours to 5 bits a channel: bursts fade through many, and this keeps the cache small.
    r = r & ~7; g = g & ~7; b = b & ~7;
    if (r === 248 && g === 248 && b === 248) return sparks[shape];
    return cached('spark|' + shape + '|' + r + ',' + g + ',' + b, () => tinted(sparks[shape], r, g, b));
  }

  // ---------------------------------------------------------------- drawing a frame
  // Record layout: platform/web/canvas_frame.h.
  const HEADER = 13, RECORD = 24;
  const byte = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
  const rgb = (r, g, b) => 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')';
  let sky = { key: '', gradient: null };

  // A fault in drawing must not unwind through the game's frame: it is reported once and the
  // frame ends there.
  let drawFault = false;
  LM.draw = function (d) {
    try {
      drawFrame(d);
    } catch (e) {
      ctx.restore();
      if (!drawFault) console.error('little-mason: drawing failed: ' + (e && e.stack ? e.stack : e));
      drawFault = true;
    }
  };

  function drawFrame(d) {
    ++frameNo;
    const vx = d[0], vy = d[1], vw = d[2], vh = d[3];
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = rgb(d[10], d[11], d[12]);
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
    forgetUnused();
  }

  // ---------------------------------------------------------------- canvas size
  let cssW = 0, cssH = 0;
  function fitCanvas() {
    const rect = canvas.getBoundingClientRect();
    cssW = rect.width;
    cssH = rect.height;
    // Device pixels, up to about a 4K screen's worth: beyond that nobody sees a difference.
    let scale = Math.min(window.devicePixelRatio || 1, 3);
    const most = 3840 * 2160;
    if (cssW * cssH * scale * scale > most) scale = Math.sqrt(most / (cssW * cssH));
    const w = Math.max(1, Math.round(cssW * scale)), h = Math.max(1, Math.round(cssH * scale));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      rasters.clear(); // rasters were made for the old pixels
      sky.key = '';
    }
  }
  new ResizeObserver(fitCanvas).observe(canvas);

  // ---------------------------------------------------------------- the one pointer
  // Touch, pen and mouse are one pointer: the first to go down, until it lifts.
  let pointerId = null;
  let gameReady = false;

  function toCanvas(e) {
    const rect = canvas.getBoundingClientRect();
    return [
      ((e.clientX - rect.left) * canvas.width) / (rect.width || 1),
      ((e.clientY - rect.top) * canvas.height) / (rect.height || 1),
    ];
  }

  function send(phase, e) {
    if (!gameReady) return;
    const p = toCanvas(e);
    Module._lm_web_pointer(phase, p[0], p[1]);
  }

  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    startAudio();
    trapBack();
    if (pointerId !== null) return;
    pointerId = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable: fine */ }
    send(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId !== pointerId) return;
    e.preventDefault();
    send(1, e);
  });
  function lift(e) {
    if (e.pointerId !== pointerId) return;
    startAudio(); // some browsers count only the lift as the player's own
    pointerId = null;
    send(2, e);
    afterGesture();
  }
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (e) => e.preventDefault());
  // Two fingers must not zoom the page, nor a double tap.
  document.addEventListener('touchstart', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // ---------------------------------------------------------------- the back key
  // Escape, or the browser's back gesture: the page keeps one entry of its own in the history,
  // so going back stays in the game (the title asks whether to leave).
  let trapped = false;
  function trapBack() {
    if (trapped) return;
    trapped = true;
    history.pushState({ littleMason: true }, '');
  }
  window.addEventListener('popstate', function () {
    if (!trapped || LM.ended) return;
    history.pushState({ littleMason: true }, '');
    if (gameReady) Module._lm_web_back();
  });
  // The arrow keys, which scenes may bind to their buttons; held keys let go when the page
  // loses the keyboard, as their release would never come.
  const ARROWS = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
  const held = new Set();
  window.addEventListener('keydown', function (e) {
    startAudio();
    const k = ARROWS[e.key];
    if (k === undefined || !gameReady) return;
    e.preventDefault();
    if (e.repeat || held.has(k)) return;
    held.add(k);
    Module._lm_web_key(k, 1);
  });
  window.addEventListener('keyup', function (e) {
    if (!gameReady) return;
    if (e.key === 'Escape') {
      e.preventDefault();
      Module._lm_web_back();
    }
    const k = ARROWS[e.key];
    if (k !== undefined && held.delete(k)) Module._lm_web_key(k, 0);
  });
  function releaseKeys() {
    for (const k of held) Module._lm_web_key(k, 0);
    held.clear();
  }
  window.addEventListener('blur', () => gameReady && releaseKeys());

  // ---------------------------------------------------------------- what the game asks
  let fullscreenWanted = false, landscapeWanted = false, pendingTab = null;

  // Browsers allow the lock in full screen, and in a game opened from the home screen.
  const installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)');
  let lockTried = false;
  function lockLandscape() {
    if (!landscapeWanted) return;
    if (!document.fullscreenElement && !(installed.matches && !lockTried)) return;
    lockTried = true;
    const o = screen.orientation;
    if (o && o.lock) o.lock('landscape').catch(() => {}); // not every browser allows it
  }

  // Full screen, landscape and a new tab need a touch the browser counts as the player's own.
  function afterGesture() {
    if (fullscreenWanted && !document.fullscreenElement && document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(lockLandscape, () => {});
    else lockLandscape();
    if (pendingTab) {
      const url = pendingTab;
      pendingTab = null;
      window.open(url, '_blank', 'noopener,noreferrer');
    }
  }

  LM.wantFullscreen = function (on) {
    fullscreenWanted = on;
    if (!on && document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
  };
  LM.wantLandscape = function () {
    landscapeWanted = true;
  };
  // The game has checked the address (http, https or market only) and a grown-up has passed
  // the check, which ends while the finger is still on the button: the tab opens when it
  // lifts, as browsers open tabs only from a touch of the player's own.
  LM.openTab = function (url) {
    if (pointerId !== null) pendingTab = url;
    else window.open(url, '_blank', 'noopener,noreferrer');
  };
  LM.storedInt = function (key) {
    let v = null;
    try {
      v = window.localStorage.getItem(key);
    } catch (e) {
      return null; // storage switched off: as if nothing were stored
    }
    if (v === null || !/^\s*-?\d{1,10}\s*$/.test(v)) return null;
    const n = Number(v);
    return n >= -2147483648 && n <= 2147483647 ? n : null;
  };
  LM.query = (name) => params.get(name) || '';
  LM.trace = function (line) {
    LM.traceLines.push(line);
  };
  const ENDINGS = [
    ['end', 'Well built! More stages are on their way.'],
    ['quit', 'Bye! See you soon.'],
    ['broken', 'The game could not start. Please load the page again.'],
  ];
  LM.gameEnded = function (why) {
    const [name, text] = ENDINGS[why] || ENDINGS[2];
    LM.ended = name;
    stopFrames();
    stopAllSounds();
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended').classList.add('shown');
  };
  document.getElementById('again').addEventListener('click', function () {
    location.href = location.pathname; // from the title
  });

  // ---------------------------------------------------------------- sound
  // One voice per audio source, each a buffer of the game's own synthesizer; a compressor at
  // the end keeps several voices together from clipping.
  let audio = null, out = null;
  const buffers = [];      // cue -> { pcm, rate, buffer }
  const voices = new Map(); // voice -> { cue, loop, volume, source, gain }
  const FADE = 0.015;

  function audioContext() {
    if (audio) return audio;
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return null;
    audio = new AC({ latencyHint: 'interactive' });
    out = audio.createDynamicsCompressor();
    out.threshold.value = -4.5;
    out.knee.value = 6;
    out.ratio.value = 12;
    out.attack.value = 0.003;
    out.release.value = 0.1;
    out.connect(audio.destination);
    audio.addEventListener('statechange', startWaiting);
    return audio;
  }

  function running() {
    return audio && audio.state === 'running' && !paused;
  }

  function bufferOf(cue) {
    const b = buffers[cue];
    if (!b) return null;
    if (!b.buffer) {
      b.buffer = audio.createBuffer(1, Math.max(1, b.pcm.length), b.rate);
      b.buffer.getChannelData(0).set(b.pcm);
    }
    return b.buffer;
  }

  function startVoice(id, v) {
    const buffer = bufferOf(v.cue);
    if (!buffer) return;
    const now = audio.currentTime;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = v.loop;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, now);
    gain.gain.linearRampToValueAtTime(v.volume, now + FADE / 4);
    source.connect(gain).connect(out);
    source.onended = function () {
      if (voices.get(id) === v) voices.delete(id);
    };
    source.start(now);
    v.source = source;
    v.gain = gain;
  }

  function fadeOut(v) {
    if (!v.source) return;
    const now = audio.currentTime;
    v.gain.gain.cancelScheduledValues(now);
    v.gain.gain.setValueAtTime(v.gain.gain.value, now);
    v.gain.gain.linearRampToValueAtTime(0, now + FADE);
    v.source.onended = null;
    v.source.stop(now + FADE + 0.005);
  }

  LM.defineSound = function (cue, pcm, rate) {
    buffers[cue] = { pcm: pcm.slice(), rate: rate, buffer: null };
  };
  LM.playSound = function (id, cue, loop, volume) {
    LM.stopSound(id);
    const v = { cue: cue, loop: loop, volume: volume, source: null, gain: null };
    if (running()) {
      voices.set(id, v);
      startVoice(id, v);
    } else if (loop) {
      voices.set(id, v); // music waits for the first touch; a short cue is simply missed
    }
  };
  LM.stopSound = function (id) {
    const v = voices.get(id);
    if (!v) return;
    voices.delete(id);
    if (audio) fadeOut(v);
  };
  function stopAllSounds() {
    for (const id of Array.from(voices.keys())) LM.stopSound(id);
  }

  // Music asked for before the sound ran waits; it starts as soon as the sound runs, however
  // that came about (made running by a touch, resumed, or back from a pause).
  function startWaiting() {
    if (!running()) return;
    for (const [id, v] of voices) if (!v.source) startVoice(id, v);
  }

  // Browsers start sound only from a touch (or a key).
  function startAudio() {
    const a = audioContext();
    if (!a || paused) return;
    if (a.state !== 'running') a.resume().then(startWaiting, () => {});
    startWaiting();
  }

  // ---------------------------------------------------------------- frames and pausing
  // While the page is hidden (another tab, the screen locked) or held in portrait, nothing
  // runs: no frames, so no game time passes, and no sound. It goes on where it was.
  let paused = false, raf = 0, last = null;
  const portrait = window.matchMedia('(orientation: portrait)');

  function tick(ts) {
    raf = requestAnimationFrame(tick);
    const dt = last === null ? 1 / 60 : (ts - last) / 1000;
    last = ts;
    if (!cssW) fitCanvas();
    const t0 = performance.now();
    Module._lm_web_frame(dt, canvas.width, canvas.height);
    const t1 = performance.now();
    ++LM.frames;
    if (LM.firstFrameMs === null) {
      LM.firstFrameMs = t1;
      document.getElementById('loading').classList.add('gone');
    }
    if (measuring) {
      LM.frameWorkMs.push(t1 - t0);
      LM.frameGapMs.push(dt * 1000);
    }
  }

  function startFrames() {
    if (!raf && gameReady && !paused && !LM.ended) {
      last = null;
      raf = requestAnimationFrame(tick);
    }
  }
  function stopFrames() {
    if (raf) cancelAnimationFrame(raf);
    raf = 0;
  }

  function updatePause() {
    const shouldPause = document.hidden || portrait.matches;
    if (shouldPause === paused) return;
    paused = shouldPause;
    LM.paused = paused;
    if (paused) {
      if (gameReady) releaseKeys();
      stopFrames();
      if (audio && audio.state === 'running') audio.suspend();
    } else {
      if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
      startFrames();
    }
  }
  document.addEventListener('visibilitychange', updatePause);
  portrait.addEventListener('change', updatePause);
  LM.paused = false;
  LM.audioState = () => (audio ? audio.state : 'none');

  // ---------------------------------------------------------------- for tests
  // The game's clock, and where a world point or a named object is, in page (CSS) pixels.
  LM.gameTime = () => (gameReady ? Module._lm_web_time() : 0);
  function clientOf(px, py) {
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left + (px * rect.width) / canvas.width, y: rect.top + (py * rect.height) / canvas.height };
  }
  LM.worldToClient = function (x, y) {
    const p = Module._malloc(8);
    Module._lm_web_to_canvas(x, y, p);
    const v = Module.HEAPF32.subarray(p >> 2, (p >> 2) + 2);
    const out = clientOf(v[0], v[1]);
    Module._free(p);
    return out;
  };
  LM.objectClient = function (name) {
    const p = Module._malloc(8);
    const found = Module.ccall('lm_web_locate', 'number', ['string', 'number'], [name, p]);
    const v = Module.HEAPF32.subarray(p >> 2, (p >> 2) + 2);
    const out = found ? clientOf(v[0], v[1]) : null;
    Module._free(p);
    return out;
  };

  LM.objectWorld = function (name) {
    const p = Module._malloc(8);
    const found = Module.ccall('lm_web_object_world', 'number', ['string', 'number'], [name, p]);
    const v = Module.HEAPF32.subarray(p >> 2, (p >> 2) + 2);
    const out = found ? { x: v[0], y: v[1] } : null;
    Module._free(p);
    return out;
  };

  // ---------------------------------------------------------------- start
  let artReady = false, gameStarted = false;
  function maybeStart() {
    if (!artReady || !gameStarted) return;
    gameReady = true;
    fitCanvas();
    updatePause();
    startFrames();
  }
  preloadArt().then(function () {
    artReady = true;
    maybeStart();
  });

  window.Module = {
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    postRun: [
      function () {
        gameStarted = true;
        maybeStart();
      },
    ],
    onAbort: function (what) {
      console.error('little-mason: stopped: ' + what);
    },
  };

  if ('serviceWorker' in navigator && location.protocol.startsWith('http'))
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('little-mason: no offline copy: ' + e));
})();
