#!/usr/bin/python3
"""Turns the words of SVG pictures into the shapes of their letters, in place.

The art keeps no <text>: drawing a word would need a font, and finding one (fontconfig reading
its configuration and scanning the font folders) took longer than the rest of the window's
start-up; a phone has none of the fonts anyway. So each <text> is written as one <path> of its
letters, from the DejaVu fonts, laid out with their advances and kerning, and keeps its paint
(fill, stroke, paint-order ...). Run it on a picture after writing a word into it:

    text_to_shapes.py FILE_OR_FOLDER ...    every .svg given or below a folder given

tools/web/prepare_art.py runs the same on the browser's copy of the art.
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
    # The words stay readable in the file, for whoever edits the picture next.
    words = re.sub(r"-(?=-)", "- ", letters)  # a comment holds no "--"
    return f'<!-- "{words}" --><path d="{pen.getCommands()}"{paint}/>'


def text_to_shapes(svg, where):
    """The SVG source svg with each <text> written as the path of its letters."""
    return TEXT.sub(lambda m: text_to_path(m.group(1), m.group(2), where), svg)


def svg_files(places):
    for place in map(pathlib.Path, places):
        yield from sorted(place.rglob("*.svg")) if place.is_dir() else [place]


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    changed = 0
    for path in svg_files(sys.argv[1:]):
        svg = path.read_text(encoding="utf-8")
        shaped = text_to_shapes(svg, str(path))
        if shaped != svg:
            path.write_text(shaped, encoding="utf-8")
            changed += 1
    print(f"text_to_shapes: words turned into shapes in {changed} pictures")


if __name__ == "__main__":
    main()
