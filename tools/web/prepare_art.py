#!/usr/bin/python3
"""Readies the game's SVG art for the browser page, in place, in a copy of the assets.

A phone has none of the fonts the art names, and an SVG drawn as an image cannot use the page's
fonts either, so each <text> becomes the shapes of its letters, from the same DejaVu fonts the
window draws them with: the words look the same everywhere. The root element also gets
preserveAspectRatio="none" (and a size from its viewBox if it has none), because the game
stretches each picture over its box, as the window does.

    prepare_art.py FOLDER    every .svg below FOLDER
"""
import html
import pathlib
import re
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONTS = {
    "normal": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}
TEXT = re.compile(r"<text\b([^>]*)>(.*?)</text>", re.S)
ATTR = re.compile(r'([\w:-]+)\s*=\s*"([^"]*)"')
# Attributes that only say how to lay out letters; the rest (paint) stays on the shapes.
LAYOUT = {"x", "y", "font-family", "font-size", "font-weight", "text-anchor", "font-style",
          "letter-spacing", "dominant-baseline"}

_fonts = {}


def font(weight):
    key = "bold" if weight in ("bold", "700", "800", "900") else "normal"
    if key not in _fonts:
        f = TTFont(FONTS[key])
        kern = {}
        if "kern" in f:
            for table in f["kern"].kernTables:
                kern.update(getattr(table, "kernTable", {}))
        _fonts[key] = (f, f.getGlyphSet(), f.getBestCmap(), f["hmtx"], kern,
                       f["head"].unitsPerEm)
    return _fonts[key]


def number(value, where):
    m = re.fullmatch(r"\s*(-?[\d.]+)(px)?\s*", value)
    if not m:
        raise SystemExit(f"{where}: cannot read the number {value!r}")
    return float(m.group(1))


def text_to_path(attrs, content, where):
    if "<" in content:
        raise SystemExit(f"{where}: a <text> with elements inside is not supported")
    a = dict(ATTR.findall(attrs))
    family = a.get("font-family", "DejaVu Sans").strip("'\" ")
    if family != "DejaVu Sans":
        print(f"{where}: font {family!r} drawn as DejaVu Sans", file=sys.stderr)
    f, glyphs, cmap, hmtx, kern, upem = font(a.get("font-weight", "normal"))
    size = number(a.get("font-size", "16"), where)
    scale = size / upem
    letters = html.unescape(content)
    names = [cmap.get(ord(c), ".notdef") for c in letters]
    advances = []
    for i, name in enumerate(names):
        adv = hmtx[name][0]
        if i + 1 < len(names):
            adv += kern.get((name, names[i + 1]), 0)
        advances.append(adv)
    width = sum(advances) * scale
    x = number(a.get("x", "0"), where)
    y = number(a.get("y", "0"), where)
    anchor = a.get("text-anchor", "start")
    if anchor == "middle":
        x -= width / 2
    elif anchor == "end":
        x -= width
    pen = SVGPathPen(glyphs, ntos=lambda v: ("%.2f" % v).rstrip("0").rstrip("."))
    at = x
    for name, adv in zip(names, advances):
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, at, y)))
        at += adv * scale
    paint = "".join(f' {k}="{v}"' for k, v in ATTR.findall(attrs) if k not in LAYOUT)
    return f'<path d="{pen.getCommands()}"{paint}/>'


def fix_root(svg, where):
    m = re.search(r"<svg\b[^>]*>", svg)
    if not m:
        raise SystemExit(f"{where}: no <svg> element")
    tag = m.group(0)
    attrs = dict(ATTR.findall(tag))
    extra = ""
    if "preserveAspectRatio" not in attrs:
        extra += ' preserveAspectRatio="none"'
    if ("width" not in attrs or "height" not in attrs) and "viewBox" in attrs:
        _, _, w, h = attrs["viewBox"].replace(",", " ").split()
        if "width" not in attrs:
            extra += f' width="{w}"'
        if "height" not in attrs:
            extra += f' height="{h}"'
    if not extra:
        return svg
    return svg[: m.end() - 1].rstrip("/") + extra + (">" if not tag.endswith("/>") else "/>") + svg[m.end():]


def prepare(path):
    svg = path.read_text(encoding="utf-8")
    where = str(path)
    svg = TEXT.sub(lambda m: text_to_path(m.group(1), m.group(2), where), svg)
    path.write_text(fix_root(svg, where), encoding="utf-8")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    files = sorted(pathlib.Path(sys.argv[1]).rglob("*.svg"))
    for p in files:
        prepare(p)
    print(f"prepare_art: {len(files)} pictures ready")


if __name__ == "__main__":
    main()
