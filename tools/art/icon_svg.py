#!/usr/bin/env python3
"""Writes assets/art/icon.svg: the app's icon, the map's robot waving on a sunny hill in a rounded
square. It is the desktop's scalable icon as it stands (the symbol `app_icon` sits in the 256 x 256
view), and the build draws the PNG sizes from the same symbol with the app's own renderer
(tools/iconpng). Run it again after changing a shape: python3 icon_svg.py OUT.svg
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT, SKY, GRASS, SUN, CORAL, f  # noqa: E402
import map_svg  # noqa: E402

SIZE = 256


def robot():
    """The map's robot, front view, standing; its gradients renamed to this module's."""
    body = map_svg.robot_pose("front", 0, 0)
    return body.replace("url(#map_", "url(#icon_")


def robot_defs():
    """The map's gradients the robot uses, under this module's names."""
    out = []
    for line in map_svg.DEFS.splitlines():
        m = re.search(r'id="map_(metal|coral|visor|sun|shadow)"', line)
        if m:
            out.append(line.strip().replace('id="map_', 'id="icon_'))
    return out


def icon():
    h = SIZE / 2
    parts = [
        # the tile: sky, sun, a cloud and the grass hill, all within a rounded square
        f'<rect x="{f(-h + 8)}" y="{f(-h + 12)}" width="{SIZE - 16}" height="{SIZE - 16}" rx="56" fill="{OUT}" opacity="0.25"/>',
        f'<rect x="{f(-h + 8)}" y="{f(-h + 8)}" width="{SIZE - 16}" height="{SIZE - 16}" rx="56" fill="url(#icon_sky)" stroke="{OUT}" stroke-width="6"/>',
        f'<circle cx="72" cy="-66" r="30" fill="url(#icon_sunball)" stroke="{OUT}" stroke-width="5"/>',
        f'<path d="M-92 -62 q8 -18 28 -14 q10 -16 30 -8 q20 -2 20 16 q14 4 6 18 h-80 q-16 -2 -4 -12 z" fill="#ffffff" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>',
        f'<path d="M{f(-h + 11)} 52 Q-60 20 0 34 T{f(h - 11)} 40 L{f(h - 11)} 64 Q{f(h - 11)} {f(h - 11)} 64 {f(h - 11)} '
        f'L-64 {f(h - 11)} Q{f(-h + 11)} {f(h - 11)} {f(-h + 11)} 64 Z" fill="url(#icon_grass)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>',
        # the robot, big and centred on the hill
        f'<g transform="translate(0 86) scale(1.85)">{robot()}</g>',
        # a sparkle by its antenna
        f'<path d="M52 -22 l5 -12 l5 12 l12 5 l-12 5 l-5 12 l-5 -12 l-12 -5 z" fill="#ffffff" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>',
    ]
    return "\n    ".join(parts)


def main(path):
    defs = [
        f'<linearGradient id="icon_sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d2f0ff"/><stop offset="1" stop-color="{SKY}"/></linearGradient>',
        f'<linearGradient id="icon_grass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a9e585"/><stop offset="1" stop-color="{GRASS}"/></linearGradient>',
        f'<radialGradient id="icon_sunball" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#fff3b0"/><stop offset="1" stop-color="{SUN}"/></radialGradient>',
    ] + robot_defs()
    s = f'''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     xmlns:kv="https://kelvanto.app/art" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <!-- The app's icon: the robot on a sunny hill. Written by tools/art/icon_svg.py.
       The symbol is centred on its origin; its transform only places it in this view. -->
  <defs>
    {chr(10).join(("    " if i else "") + d for i, d in enumerate(defs))}
  </defs>
  <g kv:symbol="app_icon" id="app_icon" transform="translate({SIZE // 2} {SIZE // 2})">
    {icon()}
  </g>
</svg>
'''
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(s)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "icon.svg")
