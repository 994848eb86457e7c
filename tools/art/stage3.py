#!/usr/bin/env python3
"""Draws stage 3's art and writes its sprite collection and scene file.

Writes assets/art/stage3/*.svg, assets/sprites/stage3.json and assets/scenes/stage03.json.
Those files are this script's output: change them here and run it again
(python3 tools/art/stage3.py from the repository root).

Pictures are drawn in world units (100 px a unit) where they stand in the scene, and each
sprite's pivot is put on its slot, so a placed board lands exactly on stage 2's plot: the
corner boxes round the pegs, the long boards along the front and back strings, the side boards
along the short sides. The cement (pillars in the boxes, beams along the boards) fades in over
the wood; once the boards come off, the concrete frame stands on the plot.
"""
import json, math, os, sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

ART = os.path.join(ROOT, "assets/art/stage3")
os.makedirs(ART, exist_ok=True)

OUT = "#3B2A1A"
WOOD, WOOD_LIGHT, GRAIN = "#D9A15B", "#EDC187", "#B07A3A"
CEM, CEM_DARK, CEM_WET, CEM_LIGHT = "#B8BCC2", "#8E949B", "#9BA1A8", "#D3D6DA"
YEL, YEL_DARK, STEEL = "#FFC83D", "#E0A420", "#6F7A85"
M = 0.06  # margin round every picture, world units


class Pic:
    def __init__(self):
        self.items = []  # (kind, points or params, style)

    def poly(self, pts, fill, stroke=OUT, sw=0.05, join="round"):
        self.items.append(("poly", pts, dict(fill=fill, stroke=stroke, sw=sw, join=join)))

    def line(self, a, b, stroke, sw=0.04):
        self.items.append(("line", [a, b], dict(stroke=stroke, sw=sw)))

    def ellipse(self, c, rx, ry, fill, stroke=OUT, sw=0.04):
        # A many-sided polygon, so it turns with the rest of the picture.
        n = 36
        pts = [(c[0] + rx * math.cos(2 * math.pi * k / n), c[1] + ry * math.sin(2 * math.pi * k / n))
               for k in range(n)]
        self.items.append(("poly", pts, dict(fill=fill, stroke=stroke, sw=sw, join="round")))

    def path(self, d_pts, fill, stroke=OUT, sw=0.05, bbox=None):
        # d_pts: list of ("M"|"L"|"Q", pts...) in world units
        self.items.append(("path", d_pts, dict(fill=fill, stroke=stroke, sw=sw)))

    def bounds(self):
        xs, ys = [], []
        for kind, pts, _ in self.items:
            if kind == "path":
                for seg in pts:
                    for p in seg[1:]:
                        xs.append(p[0]); ys.append(p[1])
            else:
                for p in pts:
                    xs.append(p[0]); ys.append(p[1])
        return min(xs) - M, min(ys) - M, max(xs) + M, max(ys) + M

    def write(self, name, anchor, rotate=0.0, about=None):
        """Writes art/stage3/<name>.svg; returns the sprite entry with the anchor as pivot."""
        if rotate:
            self.rotate(rotate, about or anchor)
        x0, y0, x1, y1 = self.bounds()
        W, H = x1 - x0, y1 - y0
        px = lambda p: ((p[0] - x0) * 100, (y1 - p[1]) * 100)
        f = lambda v: f"{v:.1f}"
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(W*100)}" height="{f(H*100)}" '
               f'viewBox="0 0 {f(W*100)} {f(H*100)}">']
        for kind, pts, st in self.items:
            if kind == "poly":
                d = "M " + " L ".join(f"{f(px(p)[0])} {f(px(p)[1])}" for p in pts) + " Z"
                out.append(f'  <path d="{d}" fill="{st["fill"]}" stroke="{st["stroke"]}" '
                           f'stroke-width="{f(st["sw"]*100)}" stroke-linejoin="{st["join"]}"/>')
            elif kind == "line":
                a, b = px(pts[0]), px(pts[1])
                out.append(f'  <path d="M {f(a[0])} {f(a[1])} L {f(b[0])} {f(b[1])}" '
                           f'stroke="{st["stroke"]}" stroke-width="{f(st["sw"]*100)}" '
                           f'stroke-linecap="round"/>')
            elif kind == "ellipse":
                (ax, ay), (bx, by) = pts
                c = px(((ax + bx) / 2, (ay + by) / 2))
                out.append(f'  <ellipse cx="{f(c[0])}" cy="{f(c[1])}" rx="{f((bx-ax)*50)}" '
                           f'ry="{f((by-ay)*50)}" fill="{st["fill"]}" stroke="{st["stroke"]}" '
                           f'stroke-width="{f(st["sw"]*100)}"/>')
            elif kind == "path":
                d = []
                for seg in pts:
                    d.append(seg[0] + " " + " ".join(f"{f(px(p)[0])} {f(px(p)[1])}" for p in seg[1:]))
                d.append("Z")
                out.append(f'  <path d="{" ".join(d)}" fill="{st["fill"]}" stroke="{st["stroke"]}" '
                           f'stroke-width="{f(st["sw"]*100)}" stroke-linejoin="round"/>')
        out.append("</svg>")
        with open(os.path.join(ART, name + ".svg"), "w") as fh:
            fh.write("\n".join(out) + "\n")
        return {"size": [round(W, 3), round(H, 3)],
                "pivot": [round((anchor[0] - x0) / W, 4), round((anchor[1] - y0) / H, 4)]}

    def translate(self, dx, dy):
        t = lambda p: (p[0] + dx, p[1] + dy)
        items = []
        for kind, pts, st in self.items:
            if kind == "path":
                items.append((kind, [(seg[0], *[t(p) for p in seg[1:]]) for seg in pts], st))
            else:
                items.append((kind, [t(p) for p in pts], st))
        self.items = items
        return self

    def rotate(self, deg, about):
        a = math.radians(deg)
        c, s = math.cos(a), math.sin(a)
        r = lambda p: (about[0] + (p[0] - about[0]) * c - (p[1] - about[1]) * s,
                       about[1] + (p[0] - about[0]) * s + (p[1] - about[1]) * c)
        items = []
        for kind, pts, st in self.items:
            if kind == "ellipse":  # keep ellipses upright: only their centre turns
                (ax, ay), (bx, by) = pts
                cx, cy = r(((ax + bx) / 2, (ay + by) / 2))
                hx, hy = (bx - ax) / 2, (by - ay) / 2
                items.append((kind, [(cx - hx, cy - hy), (cx + hx, cy + hy)], st))
            elif kind == "path":
                items.append((kind, [(seg[0], *[r(p) for p in seg[1:]]) for seg in pts], st))
            else:
                items.append((kind, [r(p) for p in pts], st))
        self.items = items


def mirror_x(pts):
    return [(-x, y) for x, y in pts]


sprites = {}
# How far above its supply spot a waiting board's touch area reaches: over the whole hint arrow
# that points at it (its tip on the board, its top 1.27 above the spot).
TOUCH_ABOVE_SUPPLY = 1.5


def entry(name, art, picture, collider=None):
    e = {"art": f"art/stage3/{art}.svg", "size": picture["size"], "pivot": picture["pivot"]}
    if collider is True or collider == "to arrow":
        # The whole picture, but never less than 0.9 across, so small fingers find thin boards.
        (w, h), (px, py) = picture["size"], picture["pivot"]
        cx, cy = (0.5 - px) * w, (0.5 - py) * h
        sw, sh = max(w, 0.9), max(h, 0.9)
        if collider == "to arrow":
            # A child touches the hint arrow over a waiting board, so the board reaches up over it.
            bottom, top = cy - sh / 2, max(cy + sh / 2, TOUCH_ABOVE_SUPPLY)
            cy, sh = (bottom + top) / 2, top - bottom
        collider = {"center": [round(cx, 3), round(cy, 3)], "size": [round(sw, 3), round(sh, 3)]}
    if collider is not None:
        e["collider"] = collider
    sprites[name] = e


# ------------------------------------------------------------------ corner boxes
# An open wooden box round each corner of the plot, seen from the front and a little above:
# a front face of two planks and the rim of its open top. Pillars of cement fill them.
def corner_box(left, right, base, front_top, back_top, inward):
    """inward: how far the back edge of the top leans towards the middle of the plot."""
    p = Pic()
    # top rim (the opening), then the front face over it
    bl, br = (left + inward, back_top), (right + inward, back_top)
    p.poly([(left, front_top), (right, front_top), br, bl], WOOD_LIGHT)
    t = 0.09
    p.poly([(left + t + inward * 0.3, front_top + 0.05), (right - t + inward * 0.3, front_top + 0.05),
            (br[0] - t, back_top - 0.05), (bl[0] + t, back_top - 0.05)], "#7A5230", sw=0.03)
    p.poly([(left, base), (right, base), (right, front_top), (left, front_top)], WOOD)
    mid = (base + front_top) / 2
    p.line((left + 0.03, mid), (right - 0.03, mid), GRAIN, 0.035)
    for fx, fy in ((0.3, 0.25), (0.7, 0.72)):
        x = left + (right - left) * fx
        y = base + (front_top - base) * fy
        p.line((x - 0.12, y), (x + 0.1, y), GRAIN, 0.025)
    # nail heads
    for x in (left + 0.08, right - 0.08):
        for y in (base + 0.09, mid + 0.09):
            p.ellipse((x, y), 0.025, 0.025, STEEL, STEEL, 0.01)
    return p


def corner_pillar(left, right, base, front_top, back_top, inward):
    """The cement that fills a corner box, a little inside the box's outline."""
    p = Pic()
    i = 0.07
    bl, br = (left + inward + i, back_top - 0.02), (right + inward - i, back_top - 0.02)
    p.poly([(left + i, front_top), (right - i, front_top), br, bl], CEM_LIGHT)
    p.poly([(left + i, base + i * 0.6), (right - i, base + i * 0.6), (right - i, front_top),
            (left + i, front_top)], CEM)
    w = right - left
    p.ellipse((left + w * 0.3, base + 0.2), 0.045, 0.03, CEM_DARK, CEM_DARK, 0.01)
    p.ellipse((left + w * 0.68, base + 0.34), 0.035, 0.025, CEM_DARK, CEM_DARK, 0.01)
    p.ellipse((left + w * 0.45, front_top + (back_top - front_top) * 0.5), 0.06, 0.03, CEM_WET,
              CEM_WET, 0.01)
    return p


CORNERS = {
    # name: slot, (left, right, base, front_top, back_top, inward), pillar
    "CF1": ((-4.36, -1.17), (-4.80, -3.92, -1.96, -1.22, -0.94, 0.06), "pilr1"),
    "CB1": ((-3.83, 0.58), (-4.22, -3.44, -0.08, 0.50, 0.74, 0.05), "pilr2"),
    "CF2": ((4.36, -1.21), (3.92, 4.80, -2.00, -1.26, -0.98, -0.06), "pilr3"),
    "CB2": ((3.81, 0.56), (3.42, 4.20, -0.10, 0.48, 0.72, -0.05), "pilr4"),
}
pillar_places = {}
for name, (slot, g, pil) in CORNERS.items():
    entry(name, f"box_{name.lower()}", corner_box(*g).write(f"box_{name.lower()}", slot),
          "to arrow")
    left, right, base, ft, bt, inw = g
    centre = (round((left + right) / 2, 3), round((base + bt) / 2, 3))
    entry(pil, f"pillar_{name.lower()}", corner_pillar(*g).write(f"pillar_{name.lower()}", centre))
    pillar_places[pil] = centre


# ------------------------------------------------------------------ long boards
def plank(pts_bottom_left, pts_bottom_right, height, top_depth, inward=0.0):
    """A plank on edge: its face from the bottom line up `height`, its top edge `top_depth`."""
    (x0, y0), (x1, y1) = pts_bottom_left, pts_bottom_right
    p = Pic()
    p.poly([(x0, y0 + height), (x1, y1 + height), (x1 + inward, y1 + height + top_depth),
            (x0 + inward, y0 + height + top_depth)], WOOD_LIGHT, sw=0.04)
    p.poly([(x0, y0), (x1, y1), (x1, y1 + height), (x0, y0 + height)], WOOD)
    return p


def long_board(x0, x1, base, height, top):
    p = plank((x0, base), (x1, base), height, top)
    n = int((x1 - x0) / 0.9)
    for k in range(n):
        x = x0 + 0.35 + k * 0.9
        y = base + height * (0.3 if k % 2 else 0.65)
        p.line((x, y), (x + 0.4, y), GRAIN, 0.03)
    for x in (x0 + 0.12, x1 - 0.12):
        p.ellipse((x, base + height / 2), 0.028, 0.028, STEEL, STEEL, 0.01)
    return p


def long_beam(x0, x1, base, height, top):
    p = Pic()
    i = 0.05
    p.poly([(x0 + i, base + height), (x1 - i, base + height), (x1 - i, base + height + top - 0.01),
            (x0 + i, base + height + top - 0.01)], CEM_LIGHT, sw=0.035)
    p.poly([(x0 + i, base + i), (x1 - i, base + i), (x1 - i, base + height), (x0 + i, base + height)],
           CEM)
    k = 0
    x = x0 + 0.5
    while x < x1 - 0.4:
        y = base + height * (0.35 if k % 2 else 0.62)
        p.ellipse((x, y), 0.04, 0.028, CEM_DARK, CEM_DARK, 0.01)
        x += 0.73
        k += 1
    return p


LONG = {
    "Btm": ((-0.03, -1.76), (-3.98, 3.98, -1.96, 0.36, 0.08), "pilr5"),
    "Top": ((-0.02, 0.08), (-3.50, 3.48, -0.08, 0.30, 0.07), "pilr6"),
}
for name, (slot, g, pil) in LONG.items():
    entry(name, f"board_{name.lower()}", long_board(*g).write(f"board_{name.lower()}", slot),
          "to arrow")
    x0, x1, base, h, top = g
    centre = (round((x0 + x1) / 2, 3), round(base + (h + top) / 2, 3))
    entry(pil, f"beam_{name.lower()}", long_beam(*g).write(f"beam_{name.lower()}", centre))
    pillar_places[pil] = centre


# ------------------------------------------------------------------ side boards
def side_board(bottom, top, width, sign):
    """A plank on edge along a side that runs back from `bottom` to `top`: seen from above and
    in front, its outer face and its top edge make a band `width` across."""
    (x0, y0), (x1, y1) = bottom, top
    o, i = -width * 0.6 * sign, width * 0.4 * sign  # outer and inner sides of the band
    p = Pic()
    p.poly([(x0 + o, y0), (x1 + o, y1), (x1 + i, y1), (x0 + i, y0)], WOOD)
    p.poly([(x0 + i - 0.09 * sign, y0), (x1 + i - 0.09 * sign, y1), (x1 + i, y1), (x0 + i, y0)],
           WOOD_LIGHT, sw=0.035)
    for f in (0.2, 0.55):
        a = (x0 + (x1 - x0) * f - width * 0.15 * sign, y0 + (y1 - y0) * f)
        b = (x0 + (x1 - x0) * (f + 0.2) - width * 0.15 * sign, y0 + (y1 - y0) * (f + 0.2))
        p.line(a, b, GRAIN, 0.03)
    return p


def side_beam(bottom, top, width, sign):
    (x0, y0), (x1, y1) = bottom, top
    o, i = -width * 0.45 * sign, width * 0.3 * sign
    p = Pic()
    p.poly([(x0 + o, y0), (x1 + o, y1), (x1 + i, y1), (x0 + i, y0)], CEM)
    p.poly([(x0 + i - 0.08 * sign, y0), (x1 + i - 0.08 * sign, y1), (x1 + i, y1), (x0 + i, y0)],
           CEM_LIGHT, sw=0.03)
    p.ellipse((x0 + (x1 - x0) * 0.45 - width * 0.1 * sign, y0 + (y1 - y0) * 0.45), 0.035, 0.03,
              CEM_DARK, CEM_DARK, 0.01)
    return p


# Along the left side from in front of CF1 to behind CB1 (the boxes cover its ends).
SIDES = {
    "Left": ((-4.1003, -0.77), ((-4.12, -1.30), (-3.76, -0.02)), 0.34, 1, "pilr7"),
    "Right": ((4.0632, -0.777), ((4.10, -1.34), (3.72, -0.04)), 0.34, -1, "pilr8"),
}
for name, (slot, (b, t), h, sign, pil) in SIDES.items():
    entry(name, f"board_{name.lower()}", side_board(b, t, h, sign).write(f"board_{name.lower()}", slot),
          "to arrow")
    centre = (round((b[0] + t[0]) / 2, 3), round((b[1] + t[1]) / 2, 3))
    entry(pil, f"beam_{name.lower()}", side_beam(b, t, h, sign).write(f"beam_{name.lower()}", centre))
    pillar_places[pil] = centre


# ------------------------------------------------------------------ the bucket
def bucket(tipped):
    p = Pic()
    top, bot = 0.42, -0.5
    tw, bw = 0.62, 0.46
    # handle arc over the top
    p.path([("M", (-tw + 0.04, top - 0.04)), ("Q", (0, top + 0.95), (tw - 0.04, top - 0.04)),
            ("L", (tw - 0.12, top - 0.04)), ("Q", (0, top + 0.78), (-tw + 0.12, top - 0.04))],
           STEEL, sw=0.035)
    # inside of the rim (cement when tipped shows as the spilling tongue instead)
    p.ellipse((0, top), tw, 0.15, "#5E6670")
    p.ellipse((0, top - 0.03), tw - 0.08, 0.1, CEM_WET if not tipped else "#4B525B", CEM_DARK, 0.02)
    # body
    p.path([("M", (-tw, top)), ("L", (-bw, bot + 0.05)), ("Q", (0, bot - 0.07), (bw, bot + 0.05)),
            ("L", (tw, top)), ("Q", (0, top - 0.17), (-tw, top))], YEL)
    # stripes and a shine
    p.path([("M", (-tw + 0.06, top - 0.24)), ("Q", (0, top - 0.38), (tw - 0.06, top - 0.24)),
            ("L", (tw - 0.08, top - 0.36)), ("Q", (0, top - 0.5), (-tw + 0.08, top - 0.36))],
           YEL_DARK, stroke=YEL_DARK, sw=0.01)
    p.path([("M", (-0.4, top - 0.2)), ("L", (-0.3, bot + 0.18)), ("L", (-0.22, bot + 0.18)),
            ("L", (-0.3, top - 0.22))], "#FFE79A", stroke="#FFE79A", sw=0.01)
    # rim over everything
    p.ellipse((0, top), tw, 0.15, "none", OUT, 0.05)
    if tipped:
        # cement sliding out of the mouth; after the turn it hangs from the lowest point
        p.path([("M", (-0.1, top + 0.05)), ("Q", (-0.5, top + 0.2), (-tw - 0.1, top - 0.05)),
                ("Q", (-tw - 0.2, top - 0.3), (-tw - 0.05, top - 0.4)),
                ("Q", (-0.35, top - 0.05), (-0.1, top - 0.05))], CEM_WET, sw=0.035)
    return p


# The pivot is the middle of the bucket; tipped, it leans 60 degrees to the left (and a little
# up and left, over its edge) and the cement leaves its mouth at about (-0.87, -0.5), where the
# scene puts the emitters.
entry("R (1)", "bucket", bucket(False).write("bucket", (0, 0)),
      {"center": [0, 0.1], "size": [1.45, 1.45]})
tipped = bucket(True)
tipped.rotate(60, (0, 0))
tipped.translate(-0.4, 0.15)
# Pouring, it has no collider: the one its drop took comes back only with the switch to "R (1)"
# just before it may be dragged again, so a finger cannot take it in the middle of a pour.
entry("R (2)", "bucket_pouring", tipped.write("bucket_pouring", (0, 0)))


# ------------------------------------------------------------------ cement heaped in the bucket
def lump(w, h):
    p = Pic()
    p.path([("M", (-w / 2, 0)), ("Q", (-w / 2, h * 0.9), (-w * 0.1, h)),
            ("Q", (w * 0.3, h * 1.05), (w * 0.45, h * 0.5)), ("Q", (w / 2 + 0.02, 0.05), (w / 2, 0)),
            ("Q", (0, -0.05), (-w / 2, 0))], CEM, sw=0.04)
    p.ellipse((-w * 0.12, h * 0.6), w * 0.14, h * 0.12, CEM_LIGHT, CEM_LIGHT, 0.01)
    return p


entry("CL", "heap_big", lump(0.62, 0.34).write("heap_big", (0, 0)))
entry("CL2", "heap_small", lump(0.42, 0.26).write("heap_small", (0, 0)))


# ------------------------------------------------------------------ the splash in a filling box
def splash(w):
    p = Pic()
    p.path([("M", (-w / 2, 0)), ("Q", (-w * 0.45, 0.12), (-w * 0.2, 0.1)), ("Q", (-w * 0.1, 0.28), (0.02, 0.14)),
            ("Q", (w * 0.2, 0.26), (w * 0.25, 0.1)), ("Q", (w * 0.48, 0.12), (w / 2, 0)),
            ("Q", (0, -0.08), (-w / 2, 0))], CEM_WET, sw=0.035)
    for x, y, r in ((-w * 0.42, 0.26, 0.035), (w * 0.38, 0.3, 0.03), (0.05, 0.38, 0.028)):
        p.ellipse((x, y), r, r, CEM_WET, OUT, 0.02)
    return p


entry("snd", "splash", splash(0.62).write("splash", (0, 0)))

coll = {"pixels_per_unit": 100, "sprites": sprites}
with open(os.path.join(ROOT, "assets/sprites/stage3.json"), "w") as fh:
    json.dump(coll, fh, indent=2)
    fh.write("\n")


# ------------------------------------------------------------------ the scene

HIDDEN = [0, 0, 0, 0]
CLEAR = [1, 1, 1, 0]
SPOUT = [-0.87, -0.5]  # where the tipped bucket's cement leaves it, from its pivot

objs = []


def o(name, **kw):
    d = {"name": name}
    d.update(kw)
    objs.append(d)
    return d


def spr(coll, name, order, color=None):
    s = {"collection": coll, "name": name, "order": order}
    if color is not None:
        s["color"] = color
    return s


o("Scene3", _comment="the controller, at the origin", position=[0, 0],
  components=[{"type": "Scene3", "fields": {k: k for k in
               ["CF1", "CF2", "CB1", "CB2", "Top", "Btm", "Left", "Right", "R1", "next"]}}])

# ---- the ground and what stage 2 left on it
o("Hills", _comment="the far hills and clouds, as in every stage", position=[0, 0.45],
  sprite=spr("common", "hills", -20))
o("Ground", _comment="the grass strip the house stands on from stage 4 on",
  position=[0, -3.2], sprite=spr("common", "ground", -15))
o("Plot", _comment="stage 2's plot; its corners are where the pegs went in", position=[0, -0.9],
  sprite=spr("stage2", "plot", -10))
for name, at in [("Peg BL", [-3.67, 0.12]), ("Peg BR", [3.58, 0.16]), ("Peg FL", [-4.22, -1.76]),
                 ("Peg FR", [4.18, -1.77])]:
    o(name, position=at, sprite=spr("stage2", "Small1", 2))

# The string stage 2 ran round the pegs marks where each long board goes.
def string(name, a, b, note):
    dx, dy = b[0] - a[0], b[1] - a[1]
    o(name, _comment=note, position=a, rotation=round(math.degrees(math.atan2(dy, dx)), 3),
      renderer={"art": "art/stage2/string.svg", "size": [round(math.hypot(dx, dy), 3), 0.13],
                "pivot": [0, 0.5], "order": 3})


string("L1", [-3.67, 0.32], [3.58, 0.36], "the back string, under \"Top\"")
string("L1 (1)", [-4.22, -1.56], [4.18, -1.57], "the front string, under \"Btm\"")
string("L3", [-4.22, -1.56], [-3.67, 0.32], "the left string, under \"Left\"")
string("L3 (1)", [4.18, -1.57], [3.58, 0.36], "the right string, under \"Right\"")

# ---- the cement: beams along the sides, pillars in the corners; clear until poured
PILLARS = pillar_places
for name in ["pilr7", "pilr8", "pilr6", "pilr2", "pilr4", "pilr5", "pilr1", "pilr3"]:
    o(name, position=PILLARS[name],
      sprite=spr("stage3", name, 7 if name in ("pilr1", "pilr2", "pilr3", "pilr4") else 6, CLEAR))

# ---- faint outlines at the slots while a board is placed
SLOTS = {
    "Top": [-0.02, 0.08], "Left": [-4.1003, -0.77], "Right": [4.0632, -0.777],
    "CB1": [-3.83, 0.58], "CB2": [3.81, 0.56], "Btm": [-0.03, -1.76],
    "CF1": [-4.36, -1.17], "CF2": [4.36, -1.21],
}
for name, at in SLOTS.items():
    # The waiting boards sit on the front board's place: its outline is drawn over them.
    o(name + " outline", position=at, sprite=spr("stage3", name, 65 if name == "Btm" else 4, HIDDEN))

# ---- the boards, waiting outside the view; back to front, so placed ones overlap rightly
START = {
    "Top": [-0.42, -5.0], "Left": [-7.2, -2.6], "Right": [7.2, -2.6], "CB1": [-7.2, -0.4],
    "CB2": [7.2, -0.4], "Btm": [-0.42, -5.4], "CF1": [-7.2, -1.6], "CF2": [7.2, -1.6],
}
for name, at in START.items():
    o(name, position=at, sprite=spr("stage3", name, 10), collider=True)

# ---- the splash in a filling box
o("snd", _comment="cement splashing into the front left box", position=[-4.32, -1.12],
  sprite=spr("stage3", "snd", 8, HIDDEN))
o("snd2", _comment="cement splashing into the back left box", position=[-3.8, 0.62],
  scale=[0.85, 0.85], sprite=spr("stage3", "snd", 8, HIDDEN))

# ---- cement streams; the corner ones hang where the bucket pours, the others ride on it
def stream(name, at, burst, note, loop=None):
    p = {"burst": burst, "order": 45}
    if loop is not None:
        p["loop"] = loop
    return {"name": name, "_comment": note, "position": at, "particles": p}


def spout(slot, mirrored=False):
    return [round(slot[0] + (-SPOUT[0] if mirrored else SPOUT[0]), 3), round(slot[1] + SPOUT[1], 3)]


objs.append(stream("cmnt", spout([-3.42, 0.612]), "cement_stream", "pour 1, into the front left box"))
objs.append(stream("cmnt2", spout([-2.7, 2.42]), "cement_stream", "pour 2, into the back left box"))
objs.append(stream("cmnt3", spout([3.523, 0.6], True), "cement_stream", "pour 3, front right box"))
objs.append(stream("cmnt4", spout([2.94, 2.21], True), "cement_stream", "pour 4, back right box"))
objs.append(stream("cmnt5", SPOUT, "cement_trail",
                   "pour 5; joins the bucket at this place under it on the drop of pour 4"))
objs.append(stream("cmnt6", SPOUT, "cement_trail",
                   "pour 6; joins the bucket at this place under it on the drop of pour 6"))

# ---- the bucket, off to the right; its heaps of cement show while it waits to pour
o("R1", _comment="the bucket; its waiting sprite carries a collider, so the switch back to it gives back the one a drop took",
  position=[7.8, 0.36], sprite=spr("stage3", "R (1)", 50), collider=True,
  children=[
      {"name": "CL", "position": [0.02, 0.33], "sprite": spr("stage3", "CL", 62)},
      {"name": "CL2", "position": [-0.3, 0.36], "sprite": spr("stage3", "CL2", 61)},
      {"name": "CL3", "position": [0.32, 0.36], "sprite": spr("stage3", "CL2", 61)},
      stream("cmnt7", SPOUT, "cement_trail", "pour 7, stopped when it ends", loop=True),
      stream("cmnt8", SPOUT, "cement_trail_short", "pour 8"),
  ])

# ---- sparkles
SPARKS = [("ts", [-4.36, -1.3]), ("ts2", [4.36, -1.3]), ("ts3", [-3.83, 0.4]),
          ("ts4", [3.81, 0.4]), ("ts5", [-0.02, 0.15]), ("ts6", [-0.03, -1.7]),
          ("ts7", [-3.95, -0.6]), ("ts8", [3.95, -0.6])]
for name, at in SPARKS:
    o(name, position=at, particles={"burst": "sparkle"})
o("strtsk", position=[0, -0.8], particles={"burst": "star_pop"})
o("str2", position=[0, -0.6], particles={"burst": "stars"})

o("Arrow", position=[-0.3511, -1.25], sprite=spr("common", "arrow", 80, HIDDEN))
o("next", position=[7.2, 2.41], sprite=spr("common", "next", 70), collider=True,
  touch={"target": "Scene3", "press": "clickDown"})

for cue in ["click", "tsk", "End"]:
    o(cue, sound={"cue": cue})
o("cmtDrop", _comment="heard while the cement falls, from each pour's start to its return",
  sound={"cue": "cmtDrop"})

with open(f"{ROOT}/assets/scenes/stage03.json", "w") as fh:
    json.dump({"camera": {"half_height": 3.75, "aspect": 1.5}, "objects": objs}, fh, indent=2)
    fh.write("\n")
