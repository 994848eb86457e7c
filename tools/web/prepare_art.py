#!/usr/bin/python3
"""Readies the game's SVG art for the browser page, in place, in a copy of the assets.

The root element gets preserveAspectRatio="none" (and a size from its viewBox if it has none),
because the game stretches each picture over its box, as the window does. The art carries no
<text> (its words are already letter shapes, see tools/text_to_shapes.py); should a picture
still hold one, it is turned into shapes here too, since a phone has none of the fonts and an
SVG drawn as an image cannot use the page's fonts either.

    prepare_art.py FOLDER    every .svg below FOLDER
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from text_to_shapes import ATTR, text_to_shapes  # noqa: E402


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
    svg = text_to_shapes(svg, where)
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
