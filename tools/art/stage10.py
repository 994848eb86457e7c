#!/usr/bin/env python3
"""Draws stage 10's art and writes its sprite collections and scene file.

Writes assets/art/stage10/**.svg, assets/sprites/stage10*.json and assets/scenes/stage10.json.
Those files are this script's output: change them here and run it again
(python3 tools/art/stage10.py from the repository root). The scene also carries what the stage's
controller reads (the option table, where bars, pages, "next" and end buttons go, the sign's
place), so that the art and the stage come from this one source.

The finished house stands where every stage puts it; each restyled part has its own collection
holding its starting look ("plain") and its six styles, under the sprite names the stage's
options switch to. The starting looks leave the house as stage 9 leaves it: the coats, bands,
chimney and front start empty over stage 9's own coats and stage 6's slab (referenced by the
scene), the door starts as stage 9's door and the roof as the roof stage 9 shows.
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "assets", "art", "stage10")
SPRITES = os.path.join(ROOT, "assets", "sprites")
SCENES = os.path.join(ROOT, "assets", "scenes")

OUTLINE = "#3B2A1A"
PPU = 100  # pixels per world unit

# ---------------------------------------------------------------- the house, in world units
# Each part: (centre x, centre y, width, height).
# They follow the house as stage 9 leaves it: the ground floor's coat, the slab between the
# floors, the upper floor's three walls (left, the lower middle one set back, right) and the
# roof along the top of the view.
GROUND_COAT = (0.0, -1.26, 9.8, 2.22)   # Cmt2: the ground floor's coat, corner to corner


# Where stage 9 leaves the upper walls' coats and the roof (their boxes: left, bottom, width,
# height; and the roof's place and pivot), as the house's place is fixed for every stage.
_UPPER = [{"x0": -4.95, "y0": 0.345, "w": 3.92, "h": 1.64},   # C2, left
          {"x0": -1.06, "y0": 0.475, "w": 2.0, "h": 1.55},    # C4, the middle one set back
          {"x0": 0.91, "y0": 0.325, "w": 4.04, "h": 1.64}]    # C3, right
_ROOF = {"x0": -5.35, "y0": 1.9, "w": 10.7, "h": 0.9, "pos": (0.3, 2.75),
         "pivot": (0.528037, 0.944444), "art": "art/stage8/roof.svg"}
UPPER_BLOCKS = [(b["x0"], b["x0"] + b["w"], b["y0"] + b["h"]) for b in _UPPER]  # x0, x1, top
UPPER_BOTTOM = min(b["y0"] for b in _UPPER)
_UPPER_X0, _UPPER_X1 = UPPER_BLOCKS[0][0], UPPER_BLOCKS[2][1]
_UPPER_TOP = max(top for _, _, top in UPPER_BLOCKS)
# Cmt3: the upper floor's three walls, as one coat
UPPER_COAT = ((_UPPER_X0 + _UPPER_X1) / 2, (UPPER_BOTTOM + _UPPER_TOP) / 2,
              _UPPER_X1 - _UPPER_X0, _UPPER_TOP - UPPER_BOTTOM)
BAND = (0.0, 0.075, 10.0, 0.45)         # Bordr1: over the front edge of stage 6's slab
# Roof1: in the box and at the place of the roof stage 9 shows
ROOF = (_ROOF["pos"][0], _ROOF["pos"][1], _ROOF["w"], _ROOF["h"])
ROOF_PIVOT = _ROOF["pivot"]
_ROOF_FOOT = _ROOF["y0"]
# Bordr2: along the upper walls, at the roof's foot
EAVE = ((_UPPER_X0 + _UPPER_X1) / 2, _ROOF_FOOT + 0.07, _UPPER_X1 - _UPPER_X0 + 0.18, 0.26)
# Roof2: the chimney on the roof, styled like it
_CH_Y0, _CH_Y1 = _ROOF_FOOT + 0.2, min(_ROOF_FOOT + _ROOF["h"] + 0.25, 3.95)
CHIMNEY = (2.6, (_CH_Y0 + _CH_Y1) / 2, 0.6, _CH_Y1 - _CH_Y0)
DOOR = (-0.1334, -1.3, 1.28, 1.86)      # Cmt4: where stage 9's door stands, its size
FRONT = (0.0, -2.5, 9.8, 0.9)           # Cmt1: the front garden along the house's foot
DOOR_GAP = (-0.9, 0.64)                 # the path to the door: the front leaves it open
# What earlier stages built and stage 10 does not restyle, referenced where they placed it.
EARLIER = [  # name, position, collection, sprite, order
    ("Foundation", (0, -0.75), "stage4", "foundation", 1),
    ("wall", (0.01319, -1.171), "stage4", "wall", 2),
    ("roof", (0, 0.635), "stage6", "roof", 3),
    ("C1", (0, -1.26), "stage9", "C1", 5),
    ("C2", (-2.99, 1.73), "stage9", "C2", 5),
    ("C3", (2.93, 1.71), "stage9", "C3", 5),
    ("C4", (-0.04, 1.4), "stage9", "C4", 5),
    ("Win1", (-3.5, -1.2127), "stage9", "Win1", 7),
    ("Win2", (3.4, -1.2127), "stage9", "Win2", 7),
    ("Win3", (-3.13, 1.11), "stage9", "Win3", 7),
    ("Win4", (2.9327, 1.09), "stage9", "Win4", 7),
]
PLAIN_ART = {  # starting looks drawn by earlier stages
    "stage10_door": "art/stage9/door.svg",
    "stage10_roof": _ROOF["art"],
}

# ---------------------------------------------------------------- styles
WALLS = {  # sprite name: (fill, speck)
    "C1": ("#FFD45C", "#E8B93A"),
    "C2": ("#7EC4F2", "#5AA6D9"),
    "C3": ("#8FD98A", "#6CBF67"),
    "C4": ("#F59BC0", "#DB7AA3"),
    "C5": ("#BFA4F2", "#9F84D9"),
    "C6": ("#FFA65C", "#E6873A"),
}
ROOFS = {  # sprite name: (kind, fill, dark)
    "R1": ("slate", "#5B7FD9", "#3F5CB8"),
    "R2": ("scallop", "#5CBF5C", "#3E9A45"),
    "R3": ("thatch", "#F0C75A", "#C99A33"),
    "R4": ("tiles", "#9B72DB", "#7651B8"),
    "R5": ("shingle", "#B5793F", "#8A5A2B"),
    "R6": ("scallop", "#F27BB0", "#C9558A"),
}
DOORS = {  # sprite name: (fill, dark, top shape, ornament)
    "D1": ("#E0533F", "#B23A2A", "round", "porthole"),
    "D2": ("#4F7FE0", "#3A5FB0", "square", "panels"),
    "D3": ("#4CB05A", "#37873F", "round", "panels"),
    "D4": ("#F5C342", "#CC9A1F", "square", "heart"),
    "D5": ("#9B6FD6", "#7650AD", "round", "star"),
    "D6": ("#C98B4E", "#9A6430", "round", "planks"),
}
BANDS = {  # sprite name: (kind, base, accent)
    "1w": ("flat", "#FFFFFF", "#D9DEE5"),
    "2w": ("stripes", "#FFFFFF", "#4F7FE0"),
    "3w": ("dots", "#E0533F", "#FFE15C"),
    "4w": ("zigzag", "#5CBF5C", "#FFFFFF"),
    "5w": ("waves", "#FF9A3D", "#FFFFFF"),
    "6w": ("checks", "#FFFFFF", "#F27BB0"),
}
FRONTS = {  # sprite name: kind
    "1": "white_fence",
    "2": "tulips",
    "3": "hedge",
    "4": "sunflowers",
    "5": "blue_fence",
    "6": "stones",
}

# What each option button gives: (button number, sprite). Btn2/Btn3 and Btn27..Btn30 are
# swapped against the button order, as the stage's table has them.
OPTIONS = [(1, "C1"), (2, "C3"), (3, "C2"), (4, "C4"), (5, "C5"), (6, "C6"),
           (7, "R1"), (8, "R2"), (9, "R3"), (10, "R4"), (11, "R5"), (12, "R6"),
           (13, "D1"), (14, "D2"), (15, "D3"), (16, "D4"), (17, "D5"), (18, "D6"),
           (19, "1w"), (20, "2w"), (21, "3w"), (22, "4w"), (23, "5w"), (24, "6w"),
           (25, "1"), (26, "2"), (27, "6"), (28, "5"), (29, "4"), (30, "3")]
STEP_OF = {n: ("clickdown15" if n == 15 else "clickDown%d" % n) for n in range(1, 31)}
# Each phase: the house parts its options restyle, its advancing option and the step that option
# asks for half a second later.
PHASES = [(("Cmt2", "Cmt3"), 1, "onComplt23"), (("Roof1", "Roof2"), 8, "onComplt24"),
          (("Cmt4",), 13, "onComplt44"), (("Bordr1", "Bordr2"), 19, "onComp11"),
          (("Cmt1",), 25, "End")]


# ---------------------------------------------------------------- svg helpers
def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
            "%s\n%s\n</svg>\n" % (w, h, w, h, d, body))


def write(rel, text):
    path = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    return "art/stage10/" + rel


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def poly(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


# ---------------------------------------------------------------- part painters (pixels)
def paint_wall(fill, speck, w, h, seed=1, windowless=True):
    """A smooth coat with a few lumps."""
    out = ['<rect x="2.5" y="2.5" width="%s" height="%s" rx="10" fill="%s" stroke="%s" '
           'stroke-width="5"/>' % (f(w - 5), f(h - 5), fill, OUTLINE)]
    n = int(w * h / 9000) + 3
    for i in range(n):
        x = 20 + ((i * 137 + seed * 53) % max(1, int(w - 40)))
        y = 16 + ((i * 89 + seed * 31) % max(1, int(h - 32)))
        out.append('<ellipse cx="%s" cy="%s" rx="9" ry="5" fill="%s" opacity="0.55"/>'
                   % (f(x), f(y), speck))
    return "\n".join(out)


def upper_svg(fill, speck):
    """The upper floor's three walls in one picture; the roof covers their tops."""
    x_left = UPPER_COAT[0] - UPPER_COAT[2] / 2
    y_top = UPPER_COAT[1] + UPPER_COAT[3] / 2
    w, h = UPPER_COAT[2] * PPU, UPPER_COAT[3] * PPU
    out = []
    for i, (x0, x1, top) in enumerate(UPPER_BLOCKS):
        px0, px1 = (x0 - x_left) * PPU + 2.5, (x1 - x_left) * PPU - 2.5
        py0 = max(2.5, (y_top - top) * PPU)
        py1 = (y_top - UPPER_BOTTOM) * PPU - 2.5
        out.append('<g transform="translate(%s %s)">%s</g>' % (
            f(px0 - 2.5), f(py0 - 2.5),
            paint_wall(fill, speck, px1 - px0 + 5, py1 - py0 + 5, 2 + i)))
    # the middle wall stands back: the side walls are drawn over its edges
    return svg(w, h, "\n".join([out[1], out[0], out[2]]))


def roof_clip(w, h, inset):
    return [(2.5, h - 2.5), (w - 2.5, h - 2.5), (w - inset, 2.5), (inset, 2.5)]


def paint_roof_pattern(kind, fill, dark, w, h, clip_id):
    out = ['<g clip-path="url(#%s)">' % clip_id,
           '<rect x="0" y="0" width="%s" height="%s" fill="%s"/>' % (f(w), f(h), fill)]
    if kind == "tiles":
        row = 22
        for r, y in enumerate(range(0, int(h), row)):
            out.append('<line x1="0" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="4"/>'
                       % (f(y + row), f(w), f(y + row), dark))
            off = 0 if r % 2 == 0 else 22
            for x in range(-off, int(w) + 44, 44):
                out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="4"/>'
                           % (f(x), f(y), f(x), f(y + row), dark))
    elif kind == "slate":
        row = 20
        for r, y in enumerate(range(0, int(h), row)):
            off = 0 if r % 2 == 0 else 18
            for x in range(-off, int(w) + 36, 36):
                out.append('<rect x="%s" y="%s" width="32" height="%s" rx="4" fill="%s" '
                           'stroke="%s" stroke-width="3"/>' % (f(x + 2), f(y + 2), row - 3,
                                                               fill, dark))
    elif kind == "scallop":
        row, r_ = 22, 16
        for rr, y in enumerate(range(0, int(h) + row, row)):
            off = 0 if rr % 2 == 0 else r_
            for x in range(-off, int(w) + 2 * r_, 2 * r_):
                out.append('<path d="M %s %s a %d %d 0 0 0 %d 0" fill="%s" stroke="%s" '
                           'stroke-width="3"/>' % (f(x), f(y), r_, r_, 2 * r_, fill, dark))
    elif kind == "thatch":
        for y in range(0, int(h) + 20, 18):
            out.append('<line x1="0" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>'
                       % (f(y), f(w), f(y), dark))
            for x in range(((y // 18) % 2) * 7, int(w), 14):
                out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" '
                           'stroke-width="2.5" stroke-linecap="round"/>'
                           % (f(x), f(y), f(x - 4), f(y + 15), dark))
    elif kind == "shingle":
        row = 24
        for r, y in enumerate(range(0, int(h), row)):
            off = (r * 17) % 40
            out.append('<line x1="0" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="4"/>'
                       % (f(y + row), f(w), f(y + row), dark))
            for x in range(-off, int(w) + 40, 40):
                out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>'
                           % (f(x), f(y + 3), f(x), f(y + row - 3), dark))
                out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="2" '
                           'opacity="0.6"/>' % (f(x + 12), f(y + 8), f(x + 26), f(y + 8), dark))
    out.append("</g>")
    return "\n".join(out)


def roof_svg(style):
    kind, fill, dark = ROOFS[style]
    w, h = ROOF[2] * PPU, ROOF[3] * PPU
    inset = 110
    pts = roof_clip(w, h, inset)
    defs = '<clipPath id="roof"><polygon points="%s"/></clipPath>' % poly(pts)
    body = paint_roof_pattern(kind, fill, dark, w, h, "roof")
    body += '\n<polygon points="%s" fill="none" stroke="%s" stroke-width="5" ' \
            'stroke-linejoin="round"/>' % (poly(pts), OUTLINE)
    # the ridge
    body += '\n<line x1="%s" y1="5" x2="%s" y2="5" stroke="%s" stroke-width="8" ' \
            'stroke-linecap="round"/>' % (f(inset + 4), f(w - inset - 4), dark)
    return svg(w, h, body, defs)


def chimney_svg(style):
    kind, fill, dark = ROOFS[style]
    w, h = CHIMNEY[2] * PPU, CHIMNEY[3] * PPU
    defs = '<clipPath id="ch"><rect x="8" y="16" width="%s" height="%s"/></clipPath>' % (
        f(w - 16), f(h - 16))
    body = paint_roof_pattern(kind, fill, dark, w, h, "ch")
    body += '\n<rect x="8" y="16" width="%s" height="%s" fill="none" stroke="%s" ' \
            'stroke-width="5"/>' % (f(w - 16), f(h - 16), OUTLINE)
    body += '\n<rect x="2.5" y="2.5" width="%s" height="18" rx="5" fill="%s" stroke="%s" ' \
            'stroke-width="5"/>' % (f(w - 5), dark, OUTLINE)
    return svg(w, h, body, defs)


def heart(cx, cy, s, fill):
    return ('<path d="M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" fill="%s" '
            'stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (f(cx), f(cy + s * 0.9),
               f(cx - s * 1.4), f(cy), f(cx - s * 0.7), f(cy - s * 1.0), f(cx), f(cy - s * 0.35),
               f(cx + s * 0.7), f(cy - s * 1.0), f(cx + s * 1.4), f(cy), f(cx), f(cy + s * 0.9),
               fill, OUTLINE))


def star(cx, cy, r, fill, stroke=OUTLINE, sw=4):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" ' \
           'stroke-linejoin="round"/>' % (poly(pts), fill, stroke, sw)


def door_svg(style, w=None, h=None):
    fill, dark, top, orn = DOORS[style]
    w = w or DOOR[2] * PPU
    h = h or DOOR[3] * PPU
    x0, y0, x1, y1 = 6, 6, w - 6, h - 2.5
    if top == "round":
        r = (x1 - x0) / 2
        shape = "M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s Z" % (
            f(x0), f(y1), f(x0), f(y0 + r), f(r), f(r), f(x1), f(y0 + r), f(x1), f(y1))
    else:
        shape = "M %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s Z" % (
            f(x0), f(y1), f(x0), f(y0 + 10), f(x0), f(y0), f(x0 + 10), f(y0),
            f(x1 - 10), f(y0), f(x1), f(y0), f(x1), f(y0 + 10), f(x1), f(y1))
    defs = '<clipPath id="door"><path d="%s"/></clipPath>' % shape
    out = ['<path d="%s" fill="%s"/>' % (shape, fill), '<g clip-path="url(#door)">']
    cx = w / 2
    if orn == "planks":
        for x in range(int(x0 + 24), int(x1), 24):
            out.append('<line x1="%d" y1="0" x2="%d" y2="%s" stroke="%s" stroke-width="4"/>'
                       % (x, x, f(h), dark))
    elif orn == "panels":
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="8" fill="none" stroke="%s" '
                   'stroke-width="5"/>' % (f(x0 + 16), f(h * 0.2), f(w - 44), f(h * 0.3), dark))
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="8" fill="none" stroke="%s" '
                   'stroke-width="5"/>' % (f(x0 + 16), f(h * 0.58), f(w - 44), f(h * 0.3), dark))
    elif orn == "porthole":
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#9AD9F5" stroke="%s" stroke-width="5"/>'
                   % (f(cx), f(h * 0.3), f(w * 0.22), OUTLINE))
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="none" stroke="%s" '
                   'stroke-width="5"/>' % (f(x0 + 16), f(h * 0.56), f(w - 44), f(h * 0.3), dark))
    elif orn == "heart":
        out.append(heart(cx, h * 0.36, w * 0.2, "#E0533F"))
    elif orn == "star":
        out.append(star(cx, h * 0.36, w * 0.24, "#FFE15C"))
    out.append("</g>")
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
               % (shape, OUTLINE))
    # the knob
    out.append('<circle cx="%s" cy="%s" r="8" fill="#FFE15C" stroke="%s" stroke-width="4"/>'
               % (f(x1 - 20), f(h * 0.6), OUTLINE))
    return svg(w, h, "\n".join(out), defs)


def band_pattern(kind, base, accent, w, h):
    out = ['<rect x="0" y="0" width="%s" height="%s" fill="%s"/>' % (f(w), f(h), base)]
    if kind == "flat":
        for x in range(30, int(w), 90):
            out.append('<ellipse cx="%d" cy="%s" rx="10" ry="4" fill="%s" opacity="0.7"/>'
                       % (x, f(h / 2), accent))
    elif kind == "stripes":
        for x in range(-int(h), int(w) + int(h), 36):
            out.append('<polygon points="%s" fill="%s"/>' % (
                poly([(x, h), (x + 18, h), (x + 18 + h, 0), (x + h, 0)]), accent))
    elif kind == "dots":
        for x in range(20, int(w), 40):
            out.append('<circle cx="%d" cy="%s" r="%s" fill="%s"/>' % (
                x, f(h / 2), f(min(10, h * 0.28)), accent))
    elif kind == "zigzag":
        pts = []
        for i, x in enumerate(range(0, int(w) + 30, 30)):
            pts.append((x, h * 0.22 if i % 2 == 0 else h * 0.78))
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" '
                   'stroke-linejoin="round"/>' % (poly(pts), accent, f(max(4, h * 0.16))))
    elif kind == "waves":
        d = "M 0 %s" % f(h / 2)
        for x in range(0, int(w) + 60, 60):
            d += " q 15 %s 30 0 q 15 %s 30 0" % (f(-h * 0.35), f(h * 0.35))
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>'
                   % (d, accent, f(max(4, h * 0.16))))
    elif kind == "checks":
        s = h / 2
        for i, x in enumerate(range(0, int(w) + int(s), int(s))):
            for j in range(2):
                if (i + j) % 2 == 0:
                    out.append('<rect x="%d" y="%s" width="%s" height="%s" fill="%s"/>'
                               % (x, f(j * s), f(s), f(s), accent))
    return "\n".join(out)


def band_svg(style, size):
    kind, base, accent = BANDS[style]
    w, h = size[2] * PPU, size[3] * PPU
    defs = '<clipPath id="band"><rect x="2.5" y="2.5" width="%s" height="%s" rx="6"/>' \
           '</clipPath>' % (f(w - 5), f(h - 5))
    body = '<g clip-path="url(#band)">%s</g>' % band_pattern(kind, base, accent, w, h)
    body += '\n<rect x="2.5" y="2.5" width="%s" height="%s" rx="6" fill="none" stroke="%s" ' \
            'stroke-width="5"/>' % (f(w - 5), f(h - 5), OUTLINE)
    return svg(w, h, body, defs)


# The front: motifs along the foot, leaving the path to the door open.
def front_motif(kind, x, base, top):
    """One motif standing at pixel x on the base line; returns svg and its width."""
    hgt = base - top
    if kind in ("white_fence", "blue_fence"):
        fill = "#FFFFFF" if kind == "white_fence" else "#5B8BE8"
        w = 34
        return ('<path d="M %s %s L %s %s L %s %s L %s %s L %s %s Z" fill="%s" stroke="%s" '
                'stroke-width="4" stroke-linejoin="round"/>'
                % (f(x), f(base), f(x), f(top + 14), f(x + w / 2 - 4), f(top), f(x + w - 8),
                   f(top + 14), f(x + w - 8), f(base), fill, OUTLINE)), w
    if kind == "tulips":
        w = 46
        cx = x + 20
        s = ('<path d="M %s %s L %s %s" stroke="#3E9A45" stroke-width="6"/>'
             % (f(cx), f(base), f(cx), f(top + 24)))
        s += '<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="#6CC05A" stroke="%s" ' \
             'stroke-width="3"/>' % (f(cx), f(base - 4), f(cx + 22), f(base - 14),
                                     f(cx + 20), f(base - 34), f(cx + 4), f(base - 22),
                                     f(cx), f(base - 4), OUTLINE)
        # the bloom: a cup with three petal tips
        s += ('<path d="M %s %s L %s %s L %s %s L %s %s L %s %s L %s %s Q %s %s %s %s Q %s %s '
              '%s %s Z" fill="#E0533F" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
              % (f(cx - 13), f(top + 4), f(cx - 6), f(top + 12), f(cx), f(top + 1),
                 f(cx + 6), f(top + 12), f(cx + 13), f(top + 4), f(cx + 13), f(top + 18),
                 f(cx + 13), f(top + 32), f(cx), f(top + 32), f(cx - 13), f(top + 32),
                 f(cx - 13), f(top + 18), OUTLINE))
        return s, w
    if kind == "hedge":
        w = 88
        return ('<path d="M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="#4FAE4A" '
                'stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
                '<circle cx="%s" cy="%s" r="5" fill="#E0533F"/>'
                '<circle cx="%s" cy="%s" r="5" fill="#E0533F"/>'
                % (f(x), f(base), f(x - 4), f(top + 10), f(x + 30), f(top + 6),
                   f(x + 44), f(top - 8), f(x + 60), f(top + 6), f(x + 92), f(top + 10),
                   f(x + w - 2), f(base), OUTLINE,
                   f(x + 26), f(top + 34), f(x + 60), f(top + 28))), w
    if kind == "sunflowers":
        w = 58
        cx, cy = x + 28, top + 24
        s = ('<path d="M %s %s L %s %s" stroke="#3E9A45" stroke-width="7"/>'
             % (f(cx), f(base), f(cx), f(cy)))
        s += '<ellipse cx="%s" cy="%s" rx="14" ry="7" fill="#6CC05A" stroke="%s" ' \
             'stroke-width="3"/>' % (f(cx + 13), f(base - 22), OUTLINE)
        for i in range(10):
            a = i * math.pi / 5
            s += '<ellipse cx="%s" cy="%s" rx="8" ry="5" fill="#FFC83D" stroke="%s" ' \
                 'stroke-width="2.5" transform="rotate(%s %s %s)"/>' % (
                     f(cx + 17 * math.cos(a)), f(cy + 17 * math.sin(a)), OUTLINE,
                     f(math.degrees(a)), f(cx + 17 * math.cos(a)), f(cy + 17 * math.sin(a)))
        s += '<circle cx="%s" cy="%s" r="11" fill="#8A5A2B" stroke="%s" stroke-width="3"/>' % (
            f(cx), f(cy), OUTLINE)
        return s, w
    if kind == "stones":
        w = 70
        s = '<ellipse cx="%s" cy="%s" rx="24" ry="15" fill="#B8BCC2" stroke="%s" ' \
            'stroke-width="4"/>' % (f(x + 26), f(base - 14), OUTLINE)
        s += '<path d="M %s %s L %s %s" stroke="#3E9A45" stroke-width="5"/>' % (
            f(x + 56), f(base), f(x + 56), f(top + 26))
        for i in range(5):
            a = -math.pi / 2 + i * 2 * math.pi / 5
            s += '<circle cx="%s" cy="%s" r="8" fill="#FF9AD5" stroke="%s" stroke-width="2.5"/>' \
                 % (f(x + 56 + 10 * math.cos(a)), f(top + 20 + 10 * math.sin(a)), OUTLINE)
        s += '<circle cx="%s" cy="%s" r="6" fill="#FFE15C"/>' % (f(x + 56), f(top + 20))
        return s, w
    return "", 40


def front_svg(style):
    """The front garden along the house's foot: a soil strip, the path to the door, and the
    style's motifs on either side of the path."""
    kind = FRONTS[style]
    w, h = FRONT[2] * PPU, FRONT[3] * PPU
    base, top = h - 12, 12
    left = FRONT[0] - FRONT[2] / 2
    gx0, gx1 = (DOOR_GAP[0] - left) * PPU, (DOOR_GAP[1] - left) * PPU
    out = ['<rect x="2.5" y="%s" width="%s" height="23.5" rx="9" fill="#C9955C" stroke="%s" '
           'stroke-width="5"/>' % (f(h - 26), f(w - 5), OUTLINE),
           '<rect x="%s" y="%s" width="%s" height="23.5" fill="#D9C09A" stroke="%s" '
           'stroke-width="4"/>' % (f(gx0), f(h - 26), f(gx1 - gx0), OUTLINE)]
    fence = kind in ("white_fence", "blue_fence")
    x = 14
    placed = []
    while x < w - 20:
        motif, mw = front_motif(kind, x, base, top)
        if x + mw > gx0 and x < gx1:
            x = gx1 + 8
            continue
        if x + mw > w - 8:
            break
        placed.append(x)
        out.append(motif)
        x += mw + (6 if fence else 14)
    if fence:
        # the rails run behind the pickets, broken at the path
        fill = "#FFFFFF" if kind == "white_fence" else "#5B8BE8"
        runs, start, prev = [], placed[0], placed[0]
        for r in placed[1:]:
            if r - prev > 60:
                runs.append((start, prev + 26))
                start = r
            prev = r
        runs.append((start, prev + 26))
        out.insert(2, "".join(
            '<rect x="%s" y="%s" width="%s" height="10" rx="4" fill="%s" stroke="%s" '
            'stroke-width="3.5"/>' % (f(a - 4), f(yy), f(b - a + 8), fill, OUTLINE)
            for a, b in runs for yy in (top + 26, base - 26)))
    return svg(w, h, "\n".join(out))


# ---------------------------------------------------------------- buttons
def round_button(d, colour, dark, light, symbol, shadow):
    r = d / 2
    body = [
        '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(r), f(r), f(r - 2.5), colour),
        '<path d="M %s %s A %s %s 0 0 0 %s %s A %s %s 0 0 1 %s %s Z" fill="%s"/>' % (
            f(r * 0.12), f(r * 1.32), f(r * 0.92), f(r * 0.92), f(r * 1.88), f(r * 1.32),
            f(r * 0.98), f(r * 0.88), f(r * 0.12), f(r * 1.32), dark),
        '<path d="M %s %s A %s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="%s" '
        'stroke-linecap="round"/>' % (f(r * 0.38), f(r * 0.55), f(r * 0.77), f(r * 0.77),
                                      f(r * 1.15), f(r * 0.23), light, f(d * 0.06)),
        '<g transform="translate(0 %s)">%s</g>' % (f(d * 0.035), shadow),
        symbol,
        '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="5"/>' % (
            f(r), f(r), f(r - 2.5), OUTLINE),
    ]
    return svg(d, d, "\n".join(body))


def symbol_house(d, fill):
    s = d / 110
    pts = [(55, 24), (88, 52), (79, 52), (79, 86), (62, 86), (62, 66), (48, 66), (48, 86),
           (31, 86), (31, 52), (22, 52)]
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="6" ' \
           'stroke-linejoin="round"/>' % (poly([(x * s, y * s) for x, y in pts]), fill, fill)


def symbol_reply(d, fill):
    """A circular arrow: three quarters of a ring, its head pointing on around the ring."""
    cx, cy, r = d / 2, d * 0.53, d * 0.22
    a0, a1 = math.radians(-90), math.radians(180)  # from the top, clockwise to the left
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    ring = '<path d="M %s %s A %s %s 0 1 1 %s %s" fill="none" stroke="%s" stroke-width="%s" ' \
           'stroke-linecap="round"/>' % (f(x0), f(y0), f(r), f(r), f(x1), f(y1), fill,
                                         f(d * 0.1))
    # the head at the ring's left end, pointing up (on along the ring, clockwise)
    hs = d * 0.13
    head = '<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" ' \
           'stroke-linejoin="round"/>' % (
               poly([(x1 - hs, y1 + hs * 0.2), (x1 + hs, y1 + hs * 0.2), (x1, y1 - hs * 1.1)]),
               fill, fill)
    return ring + head


def symbol_star(d, fill):
    return star(d / 2, d * 0.53, d * 0.33, fill, fill, 6)


def symbol_arrow(d, fill, up):
    s = d / 90
    pts = [(45, 20), (70, 46), (54, 46), (54, 70), (36, 70), (36, 46), (20, 46)]
    if not up:
        pts = [(x, 90 - y) for x, y in pts]
    return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="6" ' \
           'stroke-linejoin="round"/>' % (poly([(x * s, y * s) for x, y in pts]), fill, fill)


BUTTON_COLOURS = {
    "orange": ("#FF8A3D", "#E56F22", "#FFC199", "#C2561A"),
    "green": ("#4CC55A", "#3AA548", "#8BE096", "#2E8A3A"),
    "blue": ("#6C8EF5", "#5273DD", "#A9BEFA", "#3F5CB8"),
}


def end_button(kind):
    d = 105
    colour, dark, light, shadow_c = BUTTON_COLOURS[{"home": "orange", "reply": "green",
                                                    "rate": "blue"}[kind]]
    sym = {"home": symbol_house, "reply": symbol_reply, "rate": symbol_star}[kind]
    return round_button(d, colour, dark, light, sym(d, "#FFFFFF"), sym(d, shadow_c))


def page_button(up):
    d = 90
    colour, dark, light, shadow_c = BUTTON_COLOURS["blue"]
    return round_button(d, colour, dark, light, symbol_arrow(d, "#FFFFFF", up),
                        symbol_arrow(d, shadow_c, up))


def option_button(inner_svg_body, defs=""):
    """A white disc with a blue rim showing what the option gives."""
    d = 90
    r = d / 2
    clip = '<clipPath id="disc"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (
        f(r), f(r), f(r - 9))
    body = ['<circle cx="%s" cy="%s" r="%s" fill="#6C8EF5"/>' % (f(r), f(r), f(r - 2.5)),
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (f(r), f(r), f(r - 9)),
            '<g clip-path="url(#disc)">%s</g>' % inner_svg_body,
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#3F5CB8" stroke-width="3"/>'
            % (f(r), f(r), f(r - 9)),
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="5"/>'
            % (f(r), f(r), f(r - 2.5), OUTLINE)]
    return svg(d, d, "\n".join(body), clip + defs)


def icon_wall(style):
    fill, speck = WALLS[style]
    return ('<rect x="0" y="0" width="90" height="90" fill="%s"/>'
            '<ellipse cx="26" cy="66" rx="7" ry="4" fill="%s"/>'
            '<ellipse cx="64" cy="26" rx="7" ry="4" fill="%s"/>'
            '<rect x="30" y="28" width="30" height="28" rx="4" fill="#9AD9F5" stroke="%s" '
            'stroke-width="4"/><line x1="45" y1="28" x2="45" y2="56" stroke="%s" '
            'stroke-width="3"/>' % (fill, speck, speck, OUTLINE, OUTLINE))


def icon_roof(style):
    kind, fill, dark = ROOFS[style]
    pts = [(6, 70), (84, 70), (62, 26), (28, 26)]
    defs = '<clipPath id="mini"><polygon points="%s"/></clipPath>' % poly(pts)
    pat = paint_roof_pattern(kind, fill, dark, 90, 90, "mini")
    return (pat + '<polygon points="%s" fill="none" stroke="%s" stroke-width="4" '
            'stroke-linejoin="round"/>' % (poly(pts), OUTLINE)), defs


def icon_door(style):
    inner = door_svg(style, 44, 64)
    body = inner.split("\n", 1)[1].rsplit("</svg>", 1)[0]
    defs = ""
    if body.startswith("<defs>"):
        defs, body = body[6:].split("</defs>", 1)
        defs = defs.replace('id="door"', 'id="minidoor"')
        body = body.replace("url(#door)", "url(#minidoor)")
    return '<g transform="translate(23 14)">%s</g>' % body, defs


def icon_band(style):
    kind, base, accent = BANDS[style]
    pat = band_pattern(kind, base, accent, 90, 34)
    return ('<g transform="translate(0 28)">%s</g>'
            '<line x1="0" y1="28" x2="90" y2="28" stroke="%s" stroke-width="4"/>'
            '<line x1="0" y1="62" x2="90" y2="62" stroke="%s" stroke-width="4"/>'
            % (pat, OUTLINE, OUTLINE))


def icon_front(style):
    """A piece of the front: a few pickets, one or two flowers, a bush or a stone."""
    kind = FRONTS[style]
    base, top = 70, 16
    xs = {"white_fence": [10, 33, 56], "blue_fence": [10, 33, 56], "tulips": [10, 42],
          "hedge": [1], "sunflowers": [16], "stones": [8]}[kind]
    out = ['<rect x="-5" y="%d" width="100" height="30" fill="#C9955C"/>' % (base - 4)]
    if kind.endswith("fence"):
        fill = "#FFFFFF" if kind == "white_fence" else "#5B8BE8"
        for yy in (top + 22, base - 22):
            out.append('<rect x="0" y="%d" width="90" height="9" rx="4" fill="%s" stroke="%s" '
                       'stroke-width="3"/>' % (yy, fill, OUTLINE))
    for x in xs:
        out.append(front_motif(kind, x, base, top)[0])
    return "".join(out)


def sign_svg():
    w, h = 110, 86
    body = ('<rect x="2.5" y="8" width="105" height="75.5" rx="14" fill="#D9A15B" stroke="%s" '
            'stroke-width="5"/>'
            '<line x1="12" y1="34" x2="98" y2="34" stroke="#B07A3A" stroke-width="3" '
            'opacity="0.7"/><line x1="12" y1="62" x2="98" y2="62" stroke="#B07A3A" '
            'stroke-width="3" opacity="0.7"/>'
            '<circle cx="16" cy="20" r="4" fill="%s"/><circle cx="94" cy="20" r="4" '
            'fill="%s"/>' % (OUTLINE, OUTLINE, OUTLINE)) + heart(55, 50, 21, "#FF4F79")
    return svg(w, h, body)


def bar_svg(w, h, hole=None):
    """The column the options stand on; a page column has a window the pages scroll behind."""
    outer = 'M 2.5 12.5 Q 2.5 2.5 12.5 2.5 L %s 2.5 Q %s 2.5 %s 12.5 L %s %s Q %s %s %s %s ' \
            'L 12.5 %s Q 2.5 %s 2.5 %s Z' % (
                f(w - 12.5), f(w - 2.5), f(w - 2.5), f(w - 2.5), f(h - 12.5), f(w - 2.5),
                f(h - 2.5), f(w - 12.5), f(h - 2.5), f(h - 2.5), f(h - 2.5), f(h - 12.5))
    body = []
    if hole is None:
        body.append('<path d="%s" fill="#FFF4DC" stroke="%s" stroke-width="5"/>' % (outer, OUTLINE))
    else:
        hx, hy, hw, hh = hole
        inner = 'M %s %s L %s %s L %s %s L %s %s Z' % (f(hx), f(hy), f(hx), f(hy + hh),
                                                        f(hx + hw), f(hy + hh), f(hx + hw), f(hy))
        body.append('<path d="%s %s" fill="#FFF4DC" fill-rule="evenodd" stroke="%s" '
                    'stroke-width="5"/>' % (outer, inner, OUTLINE))
        body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="none" stroke="#E3C99A" '
                    'stroke-width="8"/>' % (f(hx - 4), f(hy - 4), f(hw + 8), f(hh + 8)))
    body.append('<line x1="%s" y1="14" x2="%s" y2="%s" stroke="#F0DDB8" stroke-width="8" '
                'stroke-linecap="round"/>' % (f(w - 16), f(w - 16), f(h - 14)))
    return svg(w, h, "\n".join(body))


# ---------------------------------------------------------------- collections
def sprite_entry(art, size, pivot=(0.5, 0.5), collider=False):
    e = {"art": art, "size": [round(size[0], 4), round(size[1], 4)],
         "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
    if collider:
        e["collider"] = True
    return e


def write_collection(name, sprites):
    with open(os.path.join(SPRITES, name + ".json"), "w") as fh:
        json.dump({"pixels_per_unit": PPU, "sprites": sprites}, fh, indent=2)
        fh.write("\n")


# Bars: the object sits at (-4.15, 0.34); its picture is a column down the left edge of the view.
# A page column's window shows one page: a page scrolled up leaves the view, one scrolled down
# hides behind the column's lower part.
BAR_POS = (-4.15, 0.34)
BAR_BOX = (-5.65, -3.8, 1.55, 7.6)  # left, bottom, width, height (world, when it is in)
COL_X = -4.875
SLOTS = [2.76, 1.83, 0.90, -0.03, -0.96, -1.89]
PAGE_SLOTS = SLOTS[:3]
HOLE = (-5.38, 0.42, 1.01, 2.83)  # the page window: left, bottom, width, height (world)
UP_Y, DOWN_Y = -0.35, -1.35
BAR_WAITING = (-4.15, -7.5)  # below the view
NEXT_PIVOT = (0.1, 0.35)  # drawn right of and above its point, so it is gone at NEXT_OUT
BAR_OUT = (-10.77, 0.34)  # past the left edge
NEXT_IN, NEXT_OUT = (4.24, 2.52), (5.8, 2.54)
# Where the pages stand, go up to when turned, and hide below the column
PAGE1, PAGE1_UP = (-0.02, 0.01), (0.04, 3.47)
PAGE2_SHOWN, PAGE2_HIDDEN = (1.83, 2.6), (1.79, -2.15)
PAGE3, PAGE3_UP = (0, 0.041), (-0.04, 2.86)
PAGE4_SHOWN, PAGE4_HIDDEN = (4.19, 1.98), (4.19, -1.14)
# The house is drawn, as in every stage, at full size round the origin; this stage shows it
# smaller, standing on the ground (y -2.75, its foundation's foot): while the bars are in, right
# of the column (x -4.1) with its roof under the "next" buttons (y 2.12); at the end smaller
# still, under the end buttons (their foot at y -0.4), so that it is seen whole beside them.
HOUSE_FOOT = -2.75
HOUSE_LEFT, HOUSE_RIGHT, HOUSE_TOP = -5.35, 5.35, 3.05  # the roof's ends, the chimney's top


def house_at(x, scale):
    """The house's position and scale for its middle at x, standing on the ground."""
    return (x, HOUSE_FOOT - scale * HOUSE_FOOT), scale


HOUSE_DECORATING = house_at(0.75, 0.85)
HOUSE_SHOWN = house_at(0.15, 0.38)


def on_house(p, house=HOUSE_DECORATING):
    """A point of the full-size house, where the house stands in the world."""
    (hx, hy), s = house
    return (hx + s * p[0], hy + s * p[1])


# The sign: where it waits and the arrow over it, and its place: the stage's own numbers on the
# full-size house (its slot stays one: the sign joins the house on its drop).
SIGN_SUPPLY = (1.46, -1.63)
SIGN_ARROW = (1.46, SIGN_SUPPLY[1] + 0.6 * 0.86 * HOUSE_DECORATING[1] + 0.05)  # on its top
SIGN_SLOT = (0.06, 0.99887)
SIGN_SCALE = HOUSE_DECORATING[1]  # its size on the house, waiting too
SIGN_ARROW_ON_PRESS = on_house((0.07003, SIGN_SLOT[1] + 0.6 * 0.86 + 0.05))  # over its place
SIGN_ZONE = (on_house((-1.5, 0.16)), on_house((0.77, 1.62)))  # min, max
END_BUTTONS = [("home", "home", "clickDownH", (-1.06, 0.12315)),
               ("reply", "reply", "clickDownR", (0.15, 0.12315)),
               ("Rate", "rate", "clickDownRate", (1.36, 0.12315))]


def empty_svg():
    return svg(10, 10, "")


def main():
    os.makedirs(ART, exist_ok=True)
    cols = {}
    empty = write("empty.svg", empty_svg())

    def part(coll, rel, text, size, collider=False):
        cols.setdefault(coll, {})
        return sprite_entry(write(rel, text), size, collider=collider)

    for name, (fill, speck) in WALLS.items():
        w, h = GROUND_COAT[2] * PPU, GROUND_COAT[3] * PPU
        cols.setdefault("stage10_walls", {})[name] = sprite_entry(
            write("walls/%s.svg" % name, svg(w, h, paint_wall(fill, speck, w, h, 1))),
            GROUND_COAT[2:])
        cols.setdefault("stage10_upper", {})[name] = sprite_entry(
            write("upper/%s.svg" % name, upper_svg(fill, speck)), UPPER_COAT[2:])
    for name in ROOFS:
        cols.setdefault("stage10_roof", {})[name] = sprite_entry(
            write("roof/%s.svg" % name, roof_svg(name)), ROOF[2:], ROOF_PIVOT)
        cols.setdefault("stage10_chimney", {})[name] = sprite_entry(
            write("chimney/%s.svg" % name, chimney_svg(name)), CHIMNEY[2:])
    for name in DOORS:
        cols.setdefault("stage10_door", {})[name] = sprite_entry(
            write("door/%s.svg" % name, door_svg(name)), DOOR[2:])
    for name in BANDS:
        cols.setdefault("stage10_band", {})[name] = sprite_entry(
            write("band/%s.svg" % name, band_svg(name, BAND)), BAND[2:])
        cols.setdefault("stage10_eave", {})[name] = sprite_entry(
            write("eave/%s.svg" % name, band_svg(name, EAVE)), EAVE[2:])
    for name in FRONTS:
        cols.setdefault("stage10_front", {})[name] = sprite_entry(
            write("front/%s.svg" % name, front_svg(name)), FRONT[2:])

    ui = {}
    for n, sprite in OPTIONS:
        phase = (n - 1) // 6
        defs = ""
        if phase == 0:
            inner = icon_wall(sprite)
        elif phase == 1:
            inner, defs = icon_roof(sprite)
        elif phase == 2:
            inner, defs = icon_door(sprite)
        elif phase == 3:
            inner = icon_band(sprite)
        else:
            inner = icon_front(sprite)
        ui["option%d" % n] = sprite_entry(
            write("ui/option%02d.svg" % n, option_button(inner, defs)), (0.9, 0.9), collider=True)
    ui["up"] = sprite_entry(write("ui/up.svg", page_button(True)), (0.9, 0.9), collider=True)
    ui["down"] = sprite_entry(write("ui/down.svg", page_button(False)), (0.9, 0.9),
                              collider=True)
    for kind in ("home", "reply", "rate"):
        ui[kind] = sprite_entry(write("ui/%s.svg" % kind, end_button(kind)), (1.05, 1.05),
                                collider=True)
    ui["next"] = sprite_entry("art/common/next.svg", (1.15, 1.15), NEXT_PIVOT, collider=True)
    bx, by, bw, bh = BAR_BOX
    pivot = ((BAR_POS[0] - bx) / bw, (BAR_POS[1] - by) / bh)
    ui["bar"] = sprite_entry(write("ui/bar.svg", bar_svg(bw * PPU, bh * PPU)), (bw, bh), pivot)
    hx, hy, hw, hh = HOLE
    hole_px = ((hx - bx) * PPU, (by + bh - (hy + hh)) * PPU, hw * PPU, hh * PPU)
    ui["bar_pages"] = sprite_entry(write("ui/bar_pages.svg", bar_svg(bw * PPU, bh * PPU, hole_px)),
                                   (bw, bh), pivot)
    # drawn a little above its point, so the end buttons below leave it in view
    ui["shield"] = sprite_entry(empty, (0.1, 0.1))
    ui["sign"] = sprite_entry(write("sign.svg", sign_svg()), (1.1, 0.86), (0.5, 0.4))
    # taller than the board, so that a finger finds it at the size it shows on the house
    ui["sign"]["collider"] = {"center": [0, 0.086], "size": [1.1, 1.1]}
    cols["stage10"] = ui
    for name, sprites in cols.items():
        if name != "stage10":
            first = next(iter(sprites.values()))
            sprites["plain"] = sprite_entry(PLAIN_ART.get(name, empty), first["size"],
                                            first["pivot"])
        write_collection(name, sprites)
    write_scene()


# ---------------------------------------------------------------- the scene
def obj(name, pos, **kw):
    o = {"name": name, "position": [round(pos[0], 4), round(pos[1], 4)]}
    o.update(kw)
    return o


def spr(coll, name, order, color=None):
    s = {"collection": coll, "name": name, "order": order}
    if color is not None:
        s["color"] = color
    return s


def touch(step, enabled):
    t = {"target": "Scene10", "press": step}
    if not enabled:
        t["enabled"] = False
    return t


# Sorting orders: the house stays below 8, the order the sign takes on its drop. Options on a
# page lie behind their column, seen through its window; everything else on a column is in front.
ORDER_PAGE_OPTION, ORDER_BAR, ORDER_ON_BAR = 20, 21, 22


def local(world, parent_world):
    return (world[0] - parent_world[0], world[1] - parent_world[1])


def option(n, world, parent_world, enabled, order):
    return obj("Btn%d" % n, local(world, parent_world),
               sprite=spr("stage10", "option%d" % n, order), collider=True,
               touch=touch(STEP_OF[n], enabled))


def page_btn(name, sprite, step, y, parent_world, enabled):
    return obj(name, local((COL_X, y), parent_world), sprite=spr("stage10", sprite, ORDER_ON_BAR),
               collider=True, touch=touch(step, enabled))


def shields(bar, bar_in):
    """Colliders over a page column's solid parts, above the options behind it, so a page
    scrolled out of the window cannot be pressed through the column."""
    bx, by, bw, bh = BAR_BOX
    hx, hy, hw, hh = HOLE
    low = {"center": [round(bx + bw / 2 - bar_in[0], 4), round((by + hy) / 2 - bar_in[1], 4)],
           "size": [bw, round(hy - by, 4)]}
    top_y0 = hy + hh
    top = obj(bar + " window top", (bx + bw / 2 - bar_in[0], (top_y0 + by + bh) / 2 - bar_in[1]),
              sprite=spr("stage10", "shield", ORDER_BAR),
              collider={"center": [0, 0], "size": [bw, round(by + bh - top_y0, 4)]})
    return low, top


def controller_fields():
    """What the stage's controller reads from the scene: the option table and the places."""
    pt = lambda p: [round(p[0], 5), round(p[1], 5)]
    fields = {"options": [sprite for _, sprite in OPTIONS]}
    for i, (targets, advancing, then) in enumerate(PHASES):
        fields["phase%d" % (i + 1)] = {"targets": list(targets), "advancing": advancing,
                                       "then": then}
    fields.update({"bar_in": pt(BAR_POS), "bar_out": pt(BAR_OUT), "next_in": pt(NEXT_IN),
                   "next_out": pt(NEXT_OUT)})
    fields["pages"] = {
        "GameObject up": pt(PAGE1_UP), "GameObject back": pt(PAGE1),
        "GameObject2 in": pt(PAGE2_SHOWN), "GameObject2 out": pt(PAGE2_HIDDEN),
        "GameObject3 up": pt(PAGE3_UP), "GameObject3 back": pt(PAGE3),
        "GameObject4 in": pt(PAGE4_SHOWN), "GameObject4 out": pt(PAGE4_HIDDEN),
    }
    fields["end_buttons"] = {name: pt(at) for name, _, _, at in END_BUTTONS}
    (hx, hy), s = HOUSE_SHOWN
    fields["house_shown"] = {"position": pt((hx, hy)), "scale": s}
    fields["sign"] = {"supply": pt(SIGN_SUPPLY), "arrow": pt(SIGN_ARROW),
                      "arrow_on_press": pt(SIGN_ARROW_ON_PRESS), "slot": pt(SIGN_SLOT),
                      "zone_min": pt(SIGN_ZONE[0]), "zone_max": pt(SIGN_ZONE[1])}
    return fields


def write_scene():
    bar_in = BAR_POS
    objects = [
        obj("Scene10", (0, 0), components=[{"type": "Scene10", "fields": controller_fields()}]),
        obj("Hills", (0, 0.45), sprite=spr("common", "hills", -20)),
        obj("Ground", (0, -3.2), sprite=spr("common", "ground", -10)),
    ]
    # the house: what earlier stages built, then this stage's restyled parts
    house = [
        obj(name, pos, sprite=spr(coll, sprite, order))
        for name, pos, coll, sprite, order in EARLIER if order < 5
    ]
    # the roof lies behind the upper walls, as in stage 9; the coats over stage 9's coats
    house += [
        obj("Roof1", ROOF[:2], sprite=spr("stage10_roof", "plain", 3)),
        obj("Roof2", CHIMNEY[:2], sprite=spr("stage10_chimney", "plain", 4)),
    ]
    house += [obj(name, pos, sprite=spr(coll, sprite, order))
              for name, pos, coll, sprite, order in EARLIER if order == 5]
    house += [
        obj("Cmt2", GROUND_COAT[:2], sprite=spr("stage10_walls", "plain", 6)),
        obj("Cmt3", UPPER_COAT[:2], sprite=spr("stage10_upper", "plain", 6)),
        obj("Bordr1", BAND[:2], sprite=spr("stage10_band", "plain", 7)),
        obj("Bordr2", EAVE[:2], sprite=spr("stage10_eave", "plain", 7)),
    ]
    house += [obj(name, pos, sprite=spr(coll, sprite, order))
              for name, pos, coll, sprite, order in EARLIER if order > 5]
    house += [
        obj("Cmt4", DOOR[:2], sprite=spr("stage10_door", "plain", 7)),
        obj("Cmt1", FRONT[:2], sprite=spr("stage10_front", "plain", 7)),
    ]
    house.append(obj("S outline", SIGN_SLOT, sprite=spr("stage10", "sign", 7, [0, 0, 0, 0]),
                     _comment="where the sign goes, shown faintly while it is being placed"))
    (hx, hy), s = HOUSE_DECORATING
    objects.append(obj("House", (hx, hy), scale=[s, s], children=house,
                       _comment="the finished house; Cmt1-Cmt4, Roof1/2 and Bordr1/2 are "
                                "restyled, each within its own collection"))

    # phase 1: the column with its page buttons and its two pages of options
    page1, page2_shown, page2_hidden = PAGE1, PAGE2_SHOWN, PAGE2_HIDDEN
    low_shield, top_shield = shields("Bar", bar_in)
    objects.append(obj("Bar", bar_in, sprite=spr("stage10", "bar_pages", ORDER_BAR),
                       collider=low_shield, children=[top_shield,
        obj("GameObject", local(page1, bar_in), children=[
            option(n, (COL_X, PAGE_SLOTS[i]), page1, False, ORDER_PAGE_OPTION)
            for i, n in enumerate((1, 2, 3))]),
        obj("GameObject2", local(page2_hidden, bar_in), children=[
            option(n, (COL_X, PAGE_SLOTS[i]), page2_shown, False, ORDER_PAGE_OPTION)
            for i, n in enumerate((4, 5, 6))],
            _comment="scrolled down, behind the column"),
        page_btn("up", "up", "clickDownUp", UP_Y, bar_in, False),
        page_btn("Down", "down", "clickDownD", DOWN_Y, bar_in, False),
    ]))
    # phase 2
    objects.append(obj("Bar2", BAR_WAITING, sprite=spr("stage10", "bar", ORDER_BAR), children=[
        option(7 + i, (COL_X, SLOTS[i]), bar_in, False, ORDER_ON_BAR) for i in range(6)]))
    # phase 3: the first page's options ride on "GameObject3" from the start, as phase 1's do
    # on "GameObject", so a page turned while the column still rises takes them along
    page3, page4_shown, page4_hidden = PAGE3, PAGE4_SHOWN, PAGE4_HIDDEN
    bar3 = [
        obj("GameObject3", local(page3, bar_in), children=[
            option(n, (COL_X, PAGE_SLOTS[i]), page3, False, ORDER_PAGE_OPTION)
            for i, n in enumerate((13, 14, 15))]),
        obj("GameObject4", local(page4_hidden, bar_in), children=[
            option(n, (COL_X, PAGE_SLOTS[i]), page4_shown, False, ORDER_PAGE_OPTION)
            for i, n in enumerate((16, 17, 18))],
            _comment="scrolled down, behind the column"),
        page_btn("up2", "up", "clickDownUp2", UP_Y, bar_in, False),
        page_btn("Down2", "down", "clickDownD2", DOWN_Y, bar_in, False),
    ]
    low_shield, top_shield = shields("Bar3", bar_in)
    objects.append(obj("Bar3", BAR_WAITING, sprite=spr("stage10", "bar_pages", ORDER_BAR),
                       collider=low_shield, children=[top_shield] + bar3))
    # phases 4 and 5: their options are enabled from the start
    objects.append(obj("Bar4", BAR_WAITING, sprite=spr("stage10", "bar", ORDER_BAR), children=[
        option(19 + i, (COL_X, SLOTS[i]), bar_in, True, ORDER_ON_BAR) for i in range(6)]))
    objects.append(obj("Bar5", BAR_WAITING, sprite=spr("stage10", "bar", ORDER_BAR), children=[
        option(25 + i, (COL_X, SLOTS[i]), bar_in, True, ORDER_ON_BAR) for i in range(6)]))

    # "next" buttons wait where they leave to: just past the right edge
    for name, step, enabled in (("nextBar", "clickDownNext", True), ("Next2", "clickDownNext2", False),
                                ("Next2ndLast", "clickDown2ndLast", True),
                                ("Nxt", "clickDownNxt", True), ("NL", "clickDownL", True)):
        objects.append(obj(name, NEXT_OUT, sprite=spr("stage10", "next", 70), collider=True,
                           touch=touch(step, enabled)))
    objects.append(obj("S", (1.46, -5.2), scale=[SIGN_SCALE, SIGN_SCALE],
                       sprite=spr("stage10", "sign", 30), collider=True,
                       _comment="the house sign, dragged onto the upper floor at the end"))
    for name, sprite, step, at in END_BUTTONS:
        objects.append(obj(name, (at[0], -5.0), sprite=spr("stage10", sprite, 70), collider=True,
                           touch=touch(step, True)))
    objects.append(obj("Arrow", SIGN_ARROW, sprite=spr("common", "arrow", 80, [0, 0, 0, 0])))
    for cue in ("click", "tsk", "End"):
        objects.append({"name": cue, "sound": {"cue": cue}})
    objects.append(obj("strtsk", (4.6, 2.6), particles={"burst": "star_pop"}))
    objects.append(obj("str2", on_house(SIGN_SLOT), particles={"burst": "stars"}))

    scene = {"camera": {"half_height": 3.75, "aspect": 1.5}, "objects": objects}
    with open(os.path.join(SCENES, "stage10.json"), "w") as fh:
        json.dump(scene, fh, indent=2)
        fh.write("\n")


if __name__ == "__main__":
    main()
