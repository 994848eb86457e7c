#!/usr/bin/env python3
# Writes assets/scenes/stage03.json.
import json, math, sys

ROOT = sys.argv[1]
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
o("Hills", _comment="the far hills and clouds, as in stage 2", position=[0, 0.8],
  sprite=spr("common", "hills", -20))
o("Meadow", position=[0, -1.5], sprite=spr("stage2", "meadow", -15))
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
PILLARS = json.loads(sys.argv[2])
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
o("R1", _comment="the bucket; both its sprites carry a collider, so each switch gives back the one a drop took",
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

o("Arrow", position=[-0.3511, -0.25044], sprite=spr("common", "arrow", 80, HIDDEN))
o("next", position=[7.2, 2.41], sprite=spr("common", "next", 70), collider=True,
  touch={"target": "Scene3", "press": "clickDown"})

for cue in ["click", "tsk", "End", "cmtDrop"]:
    o(cue, sound={"cue": cue})

with open(f"{ROOT}/assets/scenes/stage03.json", "w") as fh:
    json.dump({"camera": {"half_height": 3.75, "aspect": 1.5}, "objects": objs}, fh, indent=2)
    fh.write("\n")
