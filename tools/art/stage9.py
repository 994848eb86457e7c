#!/usr/bin/env python3
# Stage 9's pictures: tub, trowel, cement strip, the four coats, window, door, the rub arrow,
# and stand-ins for the upper floor until its own pictures exist. Run from anywhere:
#   python3 tools/art/stage9.py
import os, random
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
OUT = os.path.join(ROOT, 'assets', 'art', 'stage9')
os.makedirs(OUT, exist_ok=True)
INK = '#3B2A1A'

def svg(name, w, h, body):
    with open(os.path.join(OUT, name), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(body)
        f.write('</svg>\n')

# ---- tub: 200 x 130, a wide orange mortar tub brimming with grey cement
def tub():
    b = []
    # cement heap above the rim
    b.append(f'  <path d="M 22 48 C 30 18, 60 14, 78 26 C 92 8, 126 8, 138 26 C 152 14, 178 20, 180 48 Z" fill="#9BA1A8" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    for (x, y, r) in [(60, 32, 7), (104, 24, 6), (146, 34, 6), (84, 40, 5), (126, 40, 4)]:
        b.append(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#B8BCC2"/>\n')
    b.append(f'  <path d="M 44 30 C 52 24, 62 22, 70 26" fill="none" stroke="#C9CDD2" stroke-width="5" stroke-linecap="round"/>\n')
    # body
    b.append(f'  <path d="M 14 50 L 186 50 L 168 124 Q 166 127 162 127 L 38 127 Q 34 127 32 124 Z" fill="#FF8A3D" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    b.append(f'  <path d="M 34 70 L 166 70" stroke="#E06F25" stroke-width="6" stroke-linecap="round"/>\n')
    b.append(f'  <path d="M 40 104 L 160 104" stroke="#E06F25" stroke-width="6" stroke-linecap="round"/>\n')
    # rim
    b.append(f'  <rect x="6" y="42" width="188" height="16" rx="8" fill="#FFA869" stroke="{INK}" stroke-width="5"/>\n')
    b.append(f'  <path d="M 20 47 L 70 47" stroke="#FFD0A8" stroke-width="4" stroke-linecap="round"/>\n')
    svg('tub.svg', 200, 130, ''.join(b))

# ---- trowel "K": 220 x 116; pivot on the grip's right part (0.818, 0.74)
# In units relative to the pivot: plate centre (-0.95, -0.62), cement rides at (-0.95, -0.5)
def trowel():
    W, H = 220, 116
    px0, py0 = 180, 30   # pixel of the pivot (x right, y down)
    def P(x, y):
        return (px0 + x * 100, py0 - y * 100)
    b = []
    # the plate, seen slightly from above: a flat parallelogram with a thick front edge
    pts = [P(-1.42, -0.46), P(-0.32, -0.46), P(-0.24, -0.70), P(-1.50, -0.70)]
    d = 'M ' + ' L '.join(f'{x:.1f} {y:.1f}' for x, y in pts) + ' Z'
    b.append(f'  <path d="{d}" fill="#C9D1D9" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    fr = [P(-1.50, -0.70), P(-0.24, -0.70), P(-0.24, -0.82), P(-1.50, -0.82)]
    d = 'M ' + ' L '.join(f'{x:.1f} {y:.1f}' for x, y in fr) + ' Z'
    b.append(f'  <path d="{d}" fill="#6F7A85" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    a, c = P(-1.3, -0.54), P(-0.8, -0.54)
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="#EEF2F5" stroke-width="6" stroke-linecap="round"/>\n')
    # the post from plate to handle
    a, c = P(-0.9, -0.5), P(-0.72, -0.08)
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>\n')
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="#8E949B" stroke-width="7" stroke-linecap="round"/>\n')
    # the wooden grip
    a, c = P(-0.9, 0.0), P(0.3, 0.05)
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="{INK}" stroke-width="34" stroke-linecap="round"/>\n')
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="#D9A15B" stroke-width="24" stroke-linecap="round"/>\n')
    a, c = P(-0.75, 0.06), P(0.15, 0.1)
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="#F0C88E" stroke-width="5" stroke-linecap="round"/>\n')
    a, c = P(-0.6, -0.05), P(0.1, -0.02)
    b.append(f'  <line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{c[0]:.1f}" y2="{c[1]:.1f}" stroke="#B07A3A" stroke-width="3" stroke-linecap="round"/>\n')
    svg('trowel.svg', W, H, ''.join(b))

# ---- a lumpy strip of wet cement: 150 x 44
def strip():
    random.seed(9)
    W, H = 150, 44
    top = []
    n = 9
    for i in range(n + 1):
        x = 6 + i * (W - 12) / n
        top.append((x, 10 + random.uniform(-5, 3)))
    d = f'M 6 30 '
    d += ' '.join(f'Q {x - 8:.1f} {y - 6:.1f} {x:.1f} {y:.1f}' for x, y in top)
    d += f' Q {W - 2} 22 {W - 6} 32 Q {W/2} 44 6 34 Z'
    b = [f'  <path d="{d}" fill="#9BA1A8" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round"/>\n']
    for (x, y, r) in [(24, 20, 5), (52, 16, 4), (78, 22, 5), (104, 17, 4), (128, 22, 4)]:
        b.append(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#B8BCC2"/>\n')
    b.append(f'  <path d="M 14 33 Q 75 39 138 32" fill="none" stroke="#8E949B" stroke-width="4" stroke-linecap="round"/>\n')
    svg('strip.svg', W, H, ''.join(b))

# ---- coats: smooth light render with soft trowel swirls and holes where windows and door go
COAT = '#D7DADF'
SWIRL = '#CACED3'
def coat(name, w, h, holes, outline_path=None, sills=()):
    # holes: (x, y, w, h) in px; the coat is an even-odd path with those cut out
    d = outline_path or f'M 3 3 L {w-3} 3 L {w-3} {h-3} L 3 {h-3} Z'
    for (x, y, hw, hh) in holes:
        d += f' M {x} {y} L {x+hw} {y} L {x+hw} {y+hh} L {x} {y+hh} Z'
    b = [f'  <path d="{d}" fill="{COAT}" fill-rule="evenodd"/>\n']
    random.seed(len(name) * 7 + w)
    clip_id = 'c' + name.replace('.svg', '')
    b.append(f'  <defs><clipPath id="{clip_id}"><path d="{d}" clip-rule="evenodd"/></clipPath></defs>\n')
    b.append(f'  <g clip-path="url(#{clip_id})" fill="none" stroke="{SWIRL}" stroke-width="6" stroke-linecap="round">\n')
    for _ in range(int(w * h / 9000)):
        x = random.uniform(10, w - 10); y = random.uniform(12, h - 12); r = random.uniform(14, 26)
        b.append(f'    <path d="M {x-r:.1f} {y:.1f} A {r:.1f} {r*0.55:.1f} 0 0 1 {x+r:.1f} {y:.1f}"/>\n')
    b.append('  </g>\n')
    b.append(f'  <path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n')
    for (x, y, sw) in sills:
        b.append(f'  <rect x="{x}" y="{y}" width="{sw}" height="13" rx="5" fill="#F4F1EA" stroke="{INK}" stroke-width="4.5"/>\n')
    svg(name, w, h, ''.join(b))

tub(); trowel(); strip()
# C1: the ground floor's front face, x -4.9..4.9 (980 px), y -0.15..-2.37 (222 px); pivot centre -> (0, -1.26)
def gx(x): return round((x + 4.9) * 100, 1)
def gy(y): return round((-0.15 - y) * 100, 1)
ground_holes = [(gx(-4.0), gy(-0.71), 100, 100), (gx(2.9), gy(-0.71), 100, 100), (gx(-0.73), gy(-0.40), 120, 180)]
outline = f'M 3 3 L 977 3 L 977 219 L 3 219 Z'
coat('coat_ground.svg', 980, 222, ground_holes, outline,
     sills=[(gx(-4.08), gy(-1.71) - 3, 116), (gx(2.82), gy(-1.71) - 3, 116),
            (gx(-4.1), gy(-0.71) - 12, 120), (gx(2.8), gy(-0.71) - 12, 120),
            (gx(-0.83), gy(-0.40) - 12, 140)])

# ---- window: 112 x 112 (an opening of 1.0 x 1.0 with a frame around it)
def window():
    b = []
    b.append(f'  <rect x="3" y="3" width="106" height="106" rx="10" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>\n')
    b.append(f'  <rect x="16" y="16" width="80" height="80" rx="5" fill="#9AD9F5" stroke="{INK}" stroke-width="4.5"/>\n')
    b.append(f'  <path d="M 24 46 L 46 24 M 24 64 L 64 24" stroke="#E6F7FF" stroke-width="7" stroke-linecap="round"/>\n')
    b.append(f'  <rect x="52" y="16" width="8" height="80" fill="#FFFFFF" stroke="{INK}" stroke-width="3.5"/>\n')
    b.append(f'  <rect x="16" y="52" width="80" height="8" fill="#FFFFFF" stroke="{INK}" stroke-width="3.5"/>\n')
    b.append(f'  <rect x="3" y="3" width="106" height="106" rx="10" fill="none" stroke="{INK}" stroke-width="5"/>\n')
    svg('window.svg', 112, 112, ''.join(b))

# ---- door: 128 x 186 (an opening of 1.2 x 1.8)
def door():
    b = []
    b.append(f'  <rect x="3" y="3" width="122" height="180" rx="10" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>\n')
    b.append(f'  <rect x="13" y="13" width="102" height="170" rx="6" fill="#D9A15B" stroke="{INK}" stroke-width="4.5"/>\n')
    for x in (34, 60, 92):
        b.append(f'  <line x1="{x}" y1="80" x2="{x}" y2="176" stroke="#B07A3A" stroke-width="3" stroke-linecap="round"/>\n')
    b.append(f'  <rect x="30" y="26" width="68" height="44" rx="8" fill="#9AD9F5" stroke="{INK}" stroke-width="4.5"/>\n')
    b.append(f'  <path d="M 40 54 L 54 34 M 52 60 L 70 36" stroke="#E6F7FF" stroke-width="5" stroke-linecap="round"/>\n')
    b.append(f'  <rect x="28" y="84" width="72" height="80" rx="6" fill="none" stroke="#B07A3A" stroke-width="5"/>\n')
    b.append(f'  <circle cx="98" cy="112" r="8" fill="#FFC83D" stroke="{INK}" stroke-width="4"/>\n')
    b.append(f'  <rect x="3" y="3" width="122" height="180" rx="10" fill="none" stroke="{INK}" stroke-width="5"/>\n')
    svg('door.svg', 128, 186, ''.join(b))

# ---- Arrow2: a two-headed "rub here" arrow, 130 x 70, hint colours
def rub_arrow():
    d = 'M 8 35 L 36 10 L 36 24 L 94 24 L 94 10 L 122 35 L 94 60 L 94 46 L 36 46 L 36 60 Z'
    b = [f'  <path d="{d}" fill="{INK}" stroke="{INK}" stroke-width="14" stroke-linejoin="round"/>\n',
         f'  <path d="{d}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>\n',
         f'  <path d="{d}" fill="#FF4F79" stroke="#FF4F79" stroke-width="2" stroke-linejoin="round"/>\n',
         '  <rect x="40" y="28" width="50" height="5" rx="2.5" fill="#FF8FAA"/>\n']
    svg('rub_arrow.svg', 130, 70, ''.join(b))

window(); door(); rub_arrow()

# ---- upper floor coats (matching the upper walls); filled in by upper()
import json
# ---- upper floor coats: each covers the face of one wall of the upper floor (its top, seen from
# a little above, stays bare), with a hole at its window opening (0.9 x 0.9) under a lintel and
# over a sill. The faces, in world units: (x0, x1, y0, y1, window centre or None).
UPPER = {
    'coat_upper_left.svg': (-4.95, -1.03, 0.345, 1.98, (-3.13, 1.11)),
    'coat_upper_right.svg': (0.91, 4.95, 0.325, 1.96, (2.93, 1.09)),
    # the back wall is seen only between the two, up to the roof's eaves at y 2.0
    'coat_upper_middle.svg': (-1.06, 0.94, 0.475, 2.025, None),
}
for name, (x0, x1, y0, y1, win) in UPPER.items():
    W, H = int(round((x1 - x0) * 100)), int(round((y1 - y0) * 100))
    holes, sills = [], []
    if win:
        x = round((win[0] - 0.45 - x0) * 100, 1)
        y = round((y1 - (win[1] + 0.45)) * 100, 1)
        holes.append((x, y, 90, 90))
        sills += [(x - 10, y - 12, 110), (x - 8, y + 88, 106)]
    coat(name, W, H, holes, sills=sills)
