#!/usr/bin/env python3
"""Writes assets/art/map.svg: the world map skins (one per design size), the robot and their parts.

The map is laid out around the building and door cells of each device kind, so the drawn buildings,
the paths between them and the walkable range always agree with the grid the map screen samples.
Run: python3 tools/mapart/map_svg.py [out.svg]   (checks that every building and the door connect)
"""
import math
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT  # noqa: E402

O = 'stroke="#3b2a1a" stroke-width="3.5" stroke-linejoin="round" stroke-linecap="round"'
O2 = 'stroke="#3b2a1a" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'
INK = OUT

# Grid sizes and cells (row, column) per device kind: buildings 1..7, then the door.
# `band`: the strip along the top kept free for the house banner (its height on that design, the
# banner's margin and a finger's slack): no tap area reaches into it. `gear_y`: the settings button's
# centre; on the 4:3 design the banner is wide enough to reach its corner, so it sits below the band.
KINDS = {
    "ui_map1": dict(W=1024, H=768, rows=27, cols=51, s=1.0, band=126, gear_y=170,
                    cells=[(8, 40), (9, 28), (24, 15), (16, 15), (10, 13), (18, 29), (19, 48)], door=(25, 23)),
    "ui_map1_ip4": dict(W=960, H=640, rows=15, cols=32, s=0.86, band=70, gear_y=52,
                        cells=[(4, 24), (4, 17), (14, 9), (8, 8), (5, 6), (11, 18), (12, 30)], door=(7, 29)),
    "ui_map1_ip5": dict(W=1136, H=640, rows=15, cols=38, s=0.86, band=80, gear_y=52,
                        cells=[(4, 29), (4, 21), (14, 11), (9, 11), (6, 8), (11, 21), (13, 34)], door=(8, 35)),
}
# Which buildings lie in the skin itself (drawn behind the robot) and which among the walkers.
IN_CONTAINER = {3, 4, 6, 7}
# Building n opens game n of the game list; BUILDING_ART names the design that shows it.
BUILDING_ART = {1: 2, 2: 4, 3: 1, 4: 5, 5: 3, 6: 7, 7: 6}
# Per design: its sign, and the half width and height of its body (at scale 1).
LABELS = {1: "成语", 2: "塔罗", 3: "二十四", 4: "飞机", 5: "交警", 6: "抓抓乐", 7: "海龟"}
SIZE = {1: (84, 140), 2: (74, 104), 3: (58, 150), 4: (80, 108), 5: (72, 120), 6: (66, 140), 7: (78, 120)}


def cell_centre(k, rc):
    r, c = rc
    return ((c + 0.5) * k["W"] / k["cols"], (r + 0.5) * k["H"] / k["rows"])


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


# ---------------------------------------------------------------- shared definitions

DEFS = """  <defs>
    <linearGradient id="map_grass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a9e585"/><stop offset="1" stop-color="#7ccf5a"/></linearGradient>
    <linearGradient id="map_grass2" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#93da6c"/><stop offset="1" stop-color="#6cc04b"/></linearGradient>
    <linearGradient id="map_sand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe9b8"/><stop offset="1" stop-color="#f4cd88"/></linearGradient>
    <linearGradient id="map_water" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7fd0ff"/><stop offset="1" stop-color="#2a9df4"/></linearGradient>
    <linearGradient id="map_coral" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffa184"/><stop offset="1" stop-color="#ff7a59"/></linearGradient>
    <linearGradient id="map_violet" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c2adff"/><stop offset="1" stop-color="#9b7bff"/></linearGradient>
    <linearGradient id="map_sun" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe48a"/><stop offset="1" stop-color="#ffcc33"/></linearGradient>
    <linearGradient id="map_sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d2f0ff"/><stop offset="1" stop-color="#8fd3ff"/></linearGradient>
    <linearGradient id="map_wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fffaf0"/><stop offset="1" stop-color="#f1dcbc"/></linearGradient>
    <linearGradient id="map_leaf" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9ee070"/><stop offset="1" stop-color="#4fae3c"/></linearGradient>
    <linearGradient id="map_pine" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7fd07a"/><stop offset="1" stop-color="#2f9a57"/></linearGradient>
    <linearGradient id="map_metal" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#b4d3ee"/></linearGradient>
    <linearGradient id="map_wood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d9a066"/><stop offset="1" stop-color="#a8703f"/></linearGradient>
    <linearGradient id="map_stone" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f1ece4"/><stop offset="1" stop-color="#c9bfb1"/></linearGradient>
    <linearGradient id="map_glass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c9efff" stop-opacity="0.95"/><stop offset="1" stop-color="#4fb3f6" stop-opacity="0.95"/></linearGradient>
    <linearGradient id="map_visor" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5cc0ff"/><stop offset="1" stop-color="#1f7fd0"/></linearGradient>
    <radialGradient id="map_glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff3a0" stop-opacity="0.95"/><stop offset="1" stop-color="#ffcc33" stop-opacity="0"/></radialGradient>
    <radialGradient id="map_shadow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#3b2a1a" stop-opacity="0.35"/><stop offset="1" stop-color="#3b2a1a" stop-opacity="0"/></radialGradient>
  </defs>
"""


def shadow(rx, ry, cy=0):
    return f'<ellipse cx="0" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="url(#map_shadow)"/>'


def label(text, x, y, size=17, fill=INK):
    return (f'<text x="{f(x)}" y="{f(y)}" font-size="{size}" font-weight="bold" fill="{fill}" '
            f'text-anchor="middle" kv:width="{size * 3 + 8}" kv:height="{int(size * 1.4)}">{text}</text>')


def sign(text, y, w=56):
    return (f'<rect x="{f(-w / 2)}" y="{f(y - 14)}" width="{w}" height="26" rx="7" fill="url(#map_sun)" {O2}/>'
            + label(text, 0, y + 5, 16))


# ---------------------------------------------------------------- buildings (origin: entrance, on the ground)

def building_art(n):
    """The drawing of design n (see BUILDING_ART), its origin on the ground at the entrance."""
    if n == 1:  # idiom school: a pavilion with a curled roof and a mole peeking out of its hole
        return "".join([
            shadow(96, 18, -4),
            f'<rect x="-74" y="-24" width="148" height="24" rx="8" fill="url(#map_stone)" {O}/>',
            f'<rect x="-58" y="-96" width="116" height="74" rx="6" fill="url(#map_wall)" {O}/>',
            f'<rect x="-66" y="-98" width="14" height="76" rx="5" fill="url(#map_coral)" {O}/>',
            f'<rect x="52" y="-98" width="14" height="76" rx="5" fill="url(#map_coral)" {O}/>',
            f'<path d="M-18 -24 L-18 -50 Q-18 -66 0 -66 Q18 -66 18 -50 L18 -24 Z" fill="#8a5a3b" {O}/>',
            f'<rect x="-44" y="-80" width="18" height="18" rx="4" fill="url(#map_sky)" {O2}/>',
            f'<rect x="26" y="-80" width="18" height="18" rx="4" fill="url(#map_sky)" {O2}/>',
            f'<path d="M-92 -92 Q-72 -98 -60 -130 L60 -130 Q72 -98 92 -92 Q96 -106 100 -108 Q74 -86 0 -88 Q-74 -86 -100 -108 Q-96 -106 -92 -92 Z" fill="url(#map_coral)" {O}/>',
            f'<rect x="-46" y="-142" width="92" height="16" rx="8" fill="url(#map_sun)" {O}/>',
            f'<circle cx="0" cy="-146" r="7" fill="url(#map_coral)" {O2}/>',
            sign(LABELS[1], -108, 58),
            f'<ellipse cx="62" cy="-4" rx="22" ry="8" fill="#6b4a2e" {O2}/>',
            f'<path d="M48 -4 Q48 -30 62 -30 Q76 -30 76 -4 Z" fill="#9a6a45" {O2}/>',
            f'<circle cx="57" cy="-19" r="2.6" fill="{INK}"/><circle cx="67" cy="-19" r="2.6" fill="{INK}"/>',
            f'<ellipse cx="62" cy="-13" rx="5" ry="3.5" fill="#ff9fb0" {O2}/>',
        ])
    if n == 2:  # card tent: a striped fortune teller's tent with a star flag and two big cards
        return "".join([
            shadow(86, 16, -4),
            f'<path d="M-72 0 L-60 -58 Q0 -104 60 -58 L72 0 Z" fill="url(#map_violet)" {O}/>',
            '<path d="M-36 0 L-30 -70 Q-14 -86 -8 -88 L-10 0 Z" fill="#d6c8ff" opacity="0.8"/>',
            '<path d="M12 0 L10 -88 Q22 -84 32 -72 L38 0 Z" fill="#d6c8ff" opacity="0.8"/>',
            f'<path d="M-72 0 L-60 -58 Q0 -104 60 -58 L72 0 Z" fill="none" {O}/>',
            f'<path d="M-20 0 L0 -52 L20 0 Z" fill="#4b3596" {O}/>',
            f'<line x1="0" y1="-84" x2="0" y2="-112" {O}/>',
            f'<path d="M0 -112 L24 -104 L0 -96 Z" fill="url(#map_sun)" {O2}/>',
            f'<g transform="translate(-78 -20) rotate(-12)"><rect x="-13" y="-22" width="26" height="38" rx="5" fill="#fffaf0" {O2}/>'
            f'<path d="M0 -12 L3 -4 L11 -4 L5 1 L7 9 L0 4 L-7 9 L-5 1 L-11 -4 L-3 -4 Z" fill="url(#map_coral)"/></g>',
            f'<g transform="translate(80 -18) rotate(10)"><rect x="-13" y="-22" width="26" height="38" rx="5" fill="#fffaf0" {O2}/>'
            f'<circle cx="0" cy="-3" r="8" fill="url(#map_sun)" {O2}/></g>',
            sign(LABELS[2], -66, 56),
        ])
    if n == 3:  # number tower: a domed blue tower with a big 24 and potion bottles
        return "".join([
            shadow(74, 15, -4),
            f'<rect x="-50" y="-112" width="100" height="112" rx="14" fill="url(#map_sky)" {O}/>',
            f'<path d="M-56 -108 Q-56 -164 0 -164 Q56 -164 56 -108 Z" fill="url(#map_sun)" {O}/>',
            f'<circle cx="0" cy="-170" r="8" fill="url(#map_coral)" {O2}/>',
            f'<circle cx="0" cy="-76" r="26" fill="url(#map_coral)" {O}/>',
            label("24", 0, -66, 26, "#ffffff"),
            f'<path d="M-16 0 L-16 -26 Q-16 -40 0 -40 Q16 -40 16 -26 L16 0 Z" fill="#2f6fb0" {O}/>',
            f'<path d="M-70 0 L-70 -18 L-64 -24 L-64 -34 L-56 -34 L-56 -24 L-50 -18 L-50 0 Z" fill="#7ccf5a" {O2}/>',
            f'<path d="M50 0 L50 -22 Q60 -32 70 -22 L70 0 Z" fill="url(#map_violet)" {O2}/>',
            f'<rect x="56" y="-36" width="8" height="8" rx="2" fill="url(#map_wood)" {O2}/>',
            sign(LABELS[3], -132, 60),
        ])
    if n == 4:  # airfield: a round hangar with a red plane parked beside it and a windsock
        return "".join([
            shadow(96, 16, -4),
            f'<line x1="-94" y1="0" x2="-94" y2="-64" {O}/>',
            f'<path d="M-94 -64 L-64 -58 L-64 -48 L-94 -44 Z" fill="url(#map_coral)" {O2}/>',
            '<path d="M-84 -62 L-84 -46 M-74 -60 L-74 -48" stroke="#ffffff" stroke-width="4"/>',
            f'<path d="M-70 0 L-70 -50 Q-70 -100 0 -100 Q70 -100 70 -50 L70 0 Z" fill="url(#map_metal)" {O}/>',
            '<path d="M-36 -92 Q-42 -50 -42 0 M36 -92 Q42 -50 42 0 M0 -100 L0 -54" stroke="#9ab8d4" stroke-width="3" fill="none"/>',
            f'<path d="M-40 0 L-40 -38 Q0 -58 40 -38 L40 0 Z" fill="#5b7190" {O}/>',
            '<path d="M-40 -13 L40 -13 M-40 -26 L40 -26" stroke="#7f93ad" stroke-width="3"/>',
            f'<g transform="translate(58 -14) scale(0.75)"><path d="M-40 0 Q-40 -12 -20 -12 L30 -10 Q44 -8 44 0 Q44 8 30 10 L-20 12 Q-40 12 -40 0 Z" fill="url(#map_coral)" {O}/>'
            f'<path d="M-6 -10 L-20 -34 L-8 -34 L12 -10 Z" fill="url(#map_sun)" {O2}/>'
            f'<path d="M-36 -6 L-44 -22 L-34 -22 L-26 -8 Z" fill="url(#map_sun)" {O2}/>'
            f'<circle cx="22" cy="-2" r="5" fill="url(#map_sky)" {O2}/></g>',
            sign(LABELS[4], -70, 56),
        ])
    if n == 5:  # garage: a sunny garage with a striped door and a traffic light
        return "".join([
            shadow(86, 16, -4),
            f'<rect x="-62" y="-84" width="124" height="84" rx="8" fill="url(#map_sun)" {O}/>',
            f'<path d="M-74 -78 L0 -122 L74 -78 Z" fill="url(#map_coral)" {O}/>',
            f'<rect x="-42" y="-54" width="84" height="54" rx="4" fill="#fff2d0" {O}/>',
            '<path d="M-42 -40 L42 -40 M-42 -26 L42 -26 M-42 -12 L42 -12" stroke="#e5b95a" stroke-width="4"/>',
            f'<rect x="-42" y="-54" width="84" height="54" rx="4" fill="none" {O}/>',
            f'<line x1="84" y1="0" x2="84" y2="-58" {O}/>',
            f'<rect x="72" y="-104" width="24" height="50" rx="8" fill="#4a4e5a" {O}/>',
            '<circle cx="84" cy="-93" r="6" fill="#ff5a4f"/><circle cx="84" cy="-79" r="6" fill="#ffcc33"/><circle cx="84" cy="-65" r="6" fill="#6ee06a"/>',
            sign(LABELS[5], -70, 56),
        ])
    if n == 6:  # claw booth: a violet booth with a glass front, fish inside and a claw above them
        return "".join([
            shadow(80, 15, -4),
            f'<rect x="-58" y="-124" width="116" height="124" rx="14" fill="url(#map_violet)" {O}/>',
            f'<rect x="-46" y="-104" width="92" height="70" rx="8" fill="url(#map_glass)" {O}/>',
            f'<line x1="0" y1="-104" x2="0" y2="-86" {O2}/>',
            f'<path d="M-10 -86 L10 -86 L14 -74 M-10 -86 L-14 -74 M0 -86 L0 -76" fill="none" {O2}/>',
            f'<path d="M-30 -48 Q-20 -60 -8 -50 L-2 -56 L-2 -42 L-8 -46 Q-20 -38 -30 -48 Z" fill="url(#map_coral)" {O2}/>',
            f'<path d="M12 -58 Q22 -70 34 -60 L40 -66 L40 -52 L34 -56 Q22 -48 12 -58 Z" fill="url(#map_sun)" {O2}/>',
            f'<rect x="-36" y="-26" width="72" height="14" rx="5" fill="url(#map_sun)" {O2}/>',
            f'<circle cx="22" cy="-19" r="4" fill="#ff5a4f" {O2}/>',
            f'<path d="M-66 -122 Q0 -150 66 -122 Z" fill="url(#map_coral)" {O}/>',
            sign(LABELS[6], -142, 56),
        ])
    # 7, aquarium: a glass dome with a turtle and bubbles on a coral base
    return "".join([
        shadow(84, 15, -4),
        f'<path d="M-66 -26 Q-66 -120 0 -120 Q66 -120 66 -26 Z" fill="url(#map_glass)" {O}/>',
        '<path d="M-46 -70 Q-40 -100 -14 -108" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.8"/>',
        f'<g transform="translate(6 -56)"><ellipse cx="0" cy="0" rx="24" ry="16" fill="#6fcf6a" {O2}/>'
        '<path d="M-10 -8 L0 -14 L10 -8 L10 6 L0 12 L-10 6 Z" fill="#4fae3c" opacity="0.8"/>'
        f'<circle cx="28" cy="-4" r="8" fill="#8fe08a" {O2}/><circle cx="30" cy="-6" r="2" fill="{INK}"/>'
        f'<ellipse cx="-16" cy="14" rx="7" ry="4" fill="#8fe08a" {O2}/><ellipse cx="14" cy="14" rx="7" ry="4" fill="#8fe08a" {O2}/></g>',
        f'<circle cx="-30" cy="-84" r="5" fill="#e8f8ff" {O2}/><circle cx="-22" cy="-98" r="3.5" fill="#e8f8ff" {O2}/>',
        f'<circle cx="36" cy="-90" r="4" fill="#e8f8ff" {O2}/>',
        f'<rect x="-74" y="-30" width="148" height="30" rx="10" fill="url(#map_coral)" {O}/>',
        f'<path d="M-14 0 L-14 -16 Q0 -28 14 -16 L14 0 Z" fill="#2a6db5" {O2}/>',
        sign(LABELS[7], -132, 56),
    ])


def building_symbol(n):
    design = BUILDING_ART[n]
    hw, h = SIZE[design]
    glow = (f'<g kv:frame="2"><ellipse cx="0" cy="{f(-h * 0.45)}" rx="{f(hw + 34)}" ry="{f(h * 0.7)}" fill="url(#map_glow)"/>'
            f'<ellipse cx="0" cy="-2" rx="{f(hw + 14)}" ry="20" fill="url(#map_sun)" {O}/></g>')
    spark = (f'<g kv:frame="2"><use href="#map.sparkle" x="{f((-hw + 2) / 1.3)}" y="{f((-h + 16) / 1.3)}" transform="scale(1.3)"/>'
             f'<use href="#map.sparkle" x="{f(hw + 2)}" y="{f(-h * 0.5)}"/>'
             f'<use href="#map.sparkle" x="{f((-hw - 10) / 0.8)}" y="{f(-h * 0.3 / 0.8)}" transform="scale(0.8)"/></g>')
    return f'  <g kv:symbol="map.b{n}" kv:frames="2" id="map.b{n}">{glow}{building_art(design)}{spark}</g>\n'


# ---------------------------------------------------------------- scenery symbols (origin: on the ground)

def scenery_symbols():
    out = []
    out.append('  <g kv:symbol="map.tree1" id="map.tree1">' + shadow(30, 9) +
               f'<rect x="-7" y="-34" width="14" height="34" rx="5" fill="url(#map_wood)" {O}/>'
               f'<path d="M-34 -46 Q-40 -80 -12 -88 Q0 -110 22 -94 Q44 -86 36 -58 Q42 -34 14 -34 Q0 -26 -14 -34 Q-38 -30 -34 -46 Z" fill="url(#map_leaf)" {O}/>'
               '<path d="M-18 -70 Q-14 -82 -2 -84" stroke="#c6f29f" stroke-width="5" fill="none"/>'
               f'<circle cx="16" cy="-58" r="5" fill="url(#map_coral)" {O2}/><circle cx="-16" cy="-50" r="5" fill="url(#map_coral)" {O2}/></g>\n')
    out.append('  <g kv:symbol="map.tree2" id="map.tree2">' + shadow(24, 8) +
               f'<rect x="-6" y="-20" width="12" height="20" rx="4" fill="url(#map_wood)" {O}/>'
               f'<path d="M0 -96 L26 -54 L14 -54 L32 -22 L-32 -22 L-14 -54 L-26 -54 Z" fill="url(#map_pine)" {O}/>'
               '<path d="M-4 -80 L-12 -62" stroke="#b8eab0" stroke-width="4"/></g>\n')
    out.append('  <g kv:symbol="map.bush" id="map.bush">' + shadow(26, 7) +
               f'<path d="M-26 0 Q-34 -18 -18 -24 Q-10 -38 4 -30 Q20 -38 26 -20 Q36 -8 26 0 Z" fill="url(#map_grass2)" {O}/>'
               f'<circle cx="-8" cy="-16" r="3.5" fill="#ff9fb0" {O2}/><circle cx="10" cy="-20" r="3.5" fill="#fff3a0" {O2}/></g>\n')
    # A twinkling star for a selected building.
    out.append('  <g kv:symbol="map.sparkle" kv:frames="12" id="map.sparkle"><g kv:frame="1-12" kv:tween="r:0>330 s:0.7>1.15">'
               f'<path d="M0 -14 L4 -4 L14 0 L4 4 L0 14 L-4 4 L-14 0 L-4 -4 Z" fill="url(#map_sun)" {O2}/></g></g>\n')
    # The target marker: a bobbing pin over a pulsing ring on the ground.
    out.append('  <g kv:symbol="map.arrow_pin" kv:frames="12" id="map.arrow_pin">'
               '<g kv:frame="1-6" kv:tween="y:0>-14">' + pin() + '</g>'
               '<g kv:frame="7-12" kv:tween="y:-14>0">' + pin() + '</g></g>\n')
    out.append('  <g kv:symbol="map.arrow_ring" kv:frames="12" id="map.arrow_ring"><g kv:frame="1-12" kv:tween="s:0.5>1.3 a:1>0.1">'
               '<ellipse cx="0" cy="0" rx="22" ry="9" fill="none" stroke="#ffffff" stroke-width="5"/>'
               '<ellipse cx="0" cy="0" rx="22" ry="9" fill="none" stroke="#ff7a59" stroke-width="2.5"/></g></g>\n')
    return "".join(out)


def pin():
    return (f'<path d="M0 -8 L-16 -30 L-7 -30 L-7 -50 L7 -50 L7 -30 L16 -30 Z" fill="url(#map_coral)" {O}/>'
            '<path d="M-2 -46 L-2 -32" stroke="#ffd0c0" stroke-width="3"/>')


# ---------------------------------------------------------------- the robot

def robot_pose(view, fx, phase):
    """view: front, back or side; fx: -1 left .. 1 right (where the face turns); phase: 0 stand, 1/-1 steps."""
    bob = -2 if phase else 0
    leg = 5 * phase
    arm = 6 * phase
    parts = [shadow(20, 6)]
    # legs
    if view == "side":
        parts.append(f'<rect x="{f(-6 - leg * 0.8)}" y="-16" width="11" height="16" rx="5" fill="#8aa4bd" {O2}/>')
        parts.append(f'<rect x="{f(-5 + leg * 0.8)}" y="-16" width="11" height="16" rx="5" fill="#a9c1d8" {O2}/>')
    else:
        parts.append(f'<rect x="-15" y="{f(-16 - max(0, leg))}" width="11" height="{f(16 + max(0, leg) * 0)}" rx="5" fill="#a9c1d8" {O2}/>')
        parts.append(f'<rect x="4" y="{f(-16 - max(0, -leg))}" width="11" height="16" rx="5" fill="#a9c1d8" {O2}/>')
    g = [f'<g transform="translate(0 {bob})">']
    # arms behind the body for the side view, beside it otherwise
    if view == "side":
        g.append(f'<rect x="{f(-5 - arm)}" y="-42" width="10" height="20" rx="5" fill="#8aa4bd" {O2}/>')
    else:
        g.append(f'<rect x="-27" y="{f(-42 + arm * 0.5)}" width="10" height="20" rx="5" fill="#ffcc33" {O2}/>')
        g.append(f'<rect x="17" y="{f(-42 - arm * 0.5)}" width="10" height="20" rx="5" fill="#ffcc33" {O2}/>')
    bw = 30 if view == "side" else 38
    g.append(f'<rect x="{f(-bw / 2)}" y="-46" width="{bw}" height="32" rx="10" fill="url(#map_metal)" {O}/>')
    if view == "back":
        g.append('<path d="M-8 -38 L8 -38 M-8 -32 L8 -32 M-8 -26 L8 -26" stroke="#8aa4bd" stroke-width="3"/>')
    elif view == "front":
        g.append(f'<circle cx="{f(fx * 6)}" cy="-31" r="6" fill="url(#map_coral)" {O2}/>')
    # head and antenna
    g.append(f'<line x1="{f(fx * 3)}" y1="-74" x2="{f(fx * 3)}" y2="-86" {O2}/>')
    g.append(f'<circle cx="{f(fx * 3)}" cy="-88" r="5" fill="url(#map_coral)" {O2}/>')
    hw = 36 if view == "side" else 44
    g.append(f'<rect x="{f(-hw / 2)}" y="-78" width="{hw}" height="32" rx="12" fill="url(#map_metal)" {O}/>')
    if view != "back":
        vx = fx * 7
        vw = 22 if view == "side" else 32
        g.append(f'<rect x="{f(vx - vw / 2)}" y="-72" width="{vw}" height="20" rx="8" fill="url(#map_visor)" {O2}/>')
        eyes = [vx + 4 * fx] if view == "side" else [vx - 7, vx + 7]
        for ex in eyes:
            g.append(f'<circle cx="{f(ex)}" cy="-63" r="3.6" fill="#ffffff"/>')
        g.append(f'<path d="M{f(vx - 5)} -57 Q{f(vx)} -54 {f(vx + 5)} -57" stroke="#ffffff" stroke-width="2" fill="none"/>')
        if view != "side":
            g.append(f'<circle cx="{f(-hw / 2 + 1)}" cy="-62" r="4" fill="url(#map_sun)" {O2}/>')
            g.append(f'<circle cx="{f(hw / 2 - 1)}" cy="-62" r="4" fill="url(#map_sun)" {O2}/>')
    else:
        g.append('<rect x="-10" y="-68" width="20" height="10" rx="4" fill="#cfe2f3" stroke="#8aa4bd" stroke-width="2"/>')
    if view == "side":
        g.append(f'<rect x="{f(-5 + arm)}" y="-42" width="10" height="20" rx="5" fill="#ffcc33" {O2}/>')
    g.append('</g>')
    return "".join(parts) + "".join(g)


DIRS = [("down", "front", 0), ("up", "back", 0), ("left", "side", -1), ("right", "side", 1),
        ("left_up", "back", -1), ("right_up", "back", 1), ("left_down", "front", -1), ("right_down", "front", 1)]


def robot_symbols():
    out = []
    for name, view, fx in DIRS:
        # Walk cycle: frame 1 standing, then step, pass, other step, pass.
        frames = [("1", 0), ("2-3", 1), ("4", 0), ("5-6", -1), ("7", 0)]
        body = "".join(f'<g kv:frame="{fr}">{robot_pose(view, fx, ph)}</g>' for fr, ph in frames)
        out.append(f'  <g kv:symbol="map.robot_{name}" kv:frames="7" id="map.robot_{name}">{body}</g>\n')
    frames = "".join(
        f'<g kv:frame="{i + 1}" kv:label="{name}"><use href="#map.robot_{name}" kv:name="st_mc" kv:play="stop"/></g>'
        for i, (name, _, _) in enumerate(DIRS))
    out.append(f'  <g kv:symbol="man2" kv:frames="8" id="man2">{frames}</g>\n')
    return "".join(out)


# ---------------------------------------------------------------- one map skin

def mst(points):
    n = len(points)
    used = {0}
    edges = []
    while len(used) < n:
        best = None
        for i in used:
            for j in range(n):
                if j in used:
                    continue
                d = math.dist(points[i], points[j])
                if best is None or d < best[0]:
                    best = (d, i, j)
        used.add(best[2])
        edges.append((best[1], best[2]))
    return edges


def bezier(a, b, bend):
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = b[0] - a[0], b[1] - a[1]
    L = math.hypot(dx, dy) or 1
    c = (mx - dy / L * bend, my + dx / L * bend)
    return c


def sample_quad(a, c, b, n=24):
    return [((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
             (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1]) for t in (i / n for i in range(n + 1))]


def skin(name, k, rng):
    W, H, s = k["W"], k["H"], k["s"]
    cells = [cell_centre(k, rc) for rc in k["cells"]]
    door = cell_centre(k, k["door"])
    nodes = [door] + cells
    edges = mst(nodes)
    paths = []
    samples = []
    for e, (i, j) in enumerate(edges):
        a, b = nodes[i], nodes[j]
        c = bezier(a, b, 26 if e % 2 else -26)
        paths.append((a, c, b))
        samples += sample_quad(a, c, b)

    # Building bodies (blocked) and tap areas, in map-screen pixels.
    bodies = {}
    for n in range(1, 8):
        x, y = cells[n - 1]
        hw, h = SIZE[BUILDING_ART[n]]
        top = y < 0.12 * H  # the top row has less room above its door: smaller, and set a little lower
        sc = s * (0.86 if top else 1.0)
        lift = 18 if top else 0  # the robot then stands on the building's doorstep
        # A top-row building stands beside its cell, so the robot waiting there covers neither its
        # drawing nor its sign.
        side = -(hw * sc + 26) if top else 0
        ax = min(max(x + side, hw * sc + 14), W - hw * sc - 14)  # the art stays on screen; its door may sit beside the cell
        bodies[n] = (ax, y + lift, hw * sc, h * sc, sc, lift)

    def clear_of(px, py, r):
        if any(math.dist((px, py), q) < r + 22 for q in samples):
            return False
        for (x, y, hw, h, _, _) in bodies.values():
            # the tree's canopy reaches ~100 px above its foot
            if x - hw - r - 10 < px < x + hw + r + 10 and y - h - 10 < py and py - 100 < y + 16:
                return False
        if px > W - 150 and py < k["gear_y"] + 150:  # settings button
            return False
        return 16 < px < W - 16 and 40 < py < H - 8

    # Pond: the spot with the most room left by paths and buildings.
    best = None
    for py in range(120, H - 60, 12):
        for px in range(80, W - 80, 12):
            room = min(min(math.dist((px, py), q) for q in samples),
                       min(math.hypot(max(abs(px - x) - hw, 0), max(abs(py - (y - h / 2)) - h / 2, 0))
                           for (x, y, hw, h, _, _) in bodies.values()))
            room = min(room, px - 10, W - 10 - px, H - 10 - py)
            if best is None or room > best[0]:
                best = (room, px, py)
    prx = max(60.0, min(150.0, best[0] * 1.3 - 20, best[1] - 24, W - 24 - best[1]))
    pry = max(36.0, min(80.0, best[0] * 0.75 - 16, H - 24 - best[2]))
    pond = (best[1], best[2], prx, pry)

    def in_pond(px, py, m=0):
        return ((px - pond[0]) / (pond[2] + m)) ** 2 + ((py - pond[1]) / (pond[3] + m)) ** 2 < 1

    trees = []
    for _ in range(4000):
        if len(trees) >= int(21 * W * H / (1024 * 768)):
            break
        px, py = rng.uniform(36, W - 36), rng.uniform(90, H - 10)
        kind = rng.choice(["tree1", "tree1", "tree2", "bush"])
        r = 26 if kind != "bush" else 22
        if not clear_of(px, py, r) or in_pond(px, py, 70):
            continue
        if any(math.dist((px, py), (t[1], t[2])) < 62 for t in trees):
            continue
        trees.append((kind, px, py))
    trees.sort(key=lambda t: t[2])

    flowers = []
    for _ in range(3000):
        if len(flowers) >= 70:
            break
        px, py = rng.uniform(10, W - 10), rng.uniform(30, H - 6)
        if in_pond(px, py, 20) or any(math.dist((px, py), q) < 30 for q in samples[::2]):
            continue
        flowers.append((px, py, rng.choice(["#ff7a59", "#ffffff", "#ffcc33", "#9b7bff", "#ff9fb0"])))

    o = []
    o.append(f'  <g kv:symbol="{name}" id="{name}">\n')
    # ---- ground
    bg = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#map_grass)"/>']
    for _ in range(14):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        bg.append(f'<ellipse cx="{f(px)}" cy="{f(py)}" rx="{f(rng.uniform(60, 140))}" ry="{f(rng.uniform(30, 60))}" fill="#b8eb92" opacity="0.55"/>')
    for px, py, col in flowers:
        bg.append(f'<circle cx="{f(px)}" cy="{f(py)}" r="3.2" fill="{col}" stroke="#3b2a1a" stroke-width="1.2"/>')
    # the pond with lily pads
    bg.append(f'<ellipse cx="{f(pond[0])}" cy="{f(pond[1] + 6)}" rx="{f(pond[2] + 10)}" ry="{f(pond[3] + 10)}" fill="#e9d7a8" {O}/>')
    bg.append(f'<ellipse cx="{f(pond[0])}" cy="{f(pond[1])}" rx="{f(pond[2])}" ry="{f(pond[3])}" fill="url(#map_water)" {O}/>')
    bg.append(f'<path d="M{f(pond[0] - pond[2] * 0.6)} {f(pond[1] - pond[3] * 0.3)} q{f(pond[2] * 0.3)} -{f(pond[3] * 0.35)} {f(pond[2] * 0.6)} -{f(pond[3] * 0.35)}" stroke="#d2f0ff" stroke-width="5" fill="none"/>')
    for dx, dy in ((0.35, 0.25), (-0.3, 0.35), (0.55, -0.2)):
        bg.append(f'<ellipse cx="{f(pond[0] + dx * pond[2])}" cy="{f(pond[1] + dy * pond[3])}" rx="13" ry="8" fill="#6fcf6a" {O2}/>')
    bg.append(f'<circle cx="{f(pond[0] + 0.35 * pond[2] + 5)}" cy="{f(pond[1] + 0.25 * pond[3] - 3)}" r="4" fill="#ff9fb0" {O2}/>')
    # paths: a dark rim under a sandy band
    for a, c, b in paths:
        d = f'M{f(a[0])} {f(a[1])} Q{f(c[0])} {f(c[1])} {f(b[0])} {f(b[1])}'
        bg.append(f'<path d="{d}" stroke="#c99a58" stroke-width="{f(40 * s)}" fill="none" stroke-linecap="round"/>')
    for a, c, b in paths:
        d = f'M{f(a[0])} {f(a[1])} Q{f(c[0])} {f(c[1])} {f(b[0])} {f(b[1])}'
        bg.append(f'<path d="{d}" stroke="#f7dba0" stroke-width="{f(32 * s)}" fill="none" stroke-linecap="round"/>')
    for a, c, b in paths:
        for (px, py) in sample_quad(a, c, b, 10)[1:-1:2]:
            bg.append(f'<ellipse cx="{f(px)}" cy="{f(py)}" rx="5" ry="3" fill="#e8c27e"/>')
    # stepping stones where the robot first stands
    bg.append(f'<ellipse cx="{f(door[0])}" cy="{f(door[1])}" rx="{f(30 * s)}" ry="{f(14 * s)}" fill="url(#map_stone)" {O}/>')
    bg.append(f'<path d="M{f(door[0] - 12)} {f(door[1] - 2)} L{f(door[0] + 12)} {f(door[1] - 2)}" stroke="#c9bfb1" stroke-width="3"/>')
    o.append("    " + "".join(bg) + "\n")

    # ---- walkable range: the whole map, less the pond, the building bodies and the tree trunks
    rg = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="#7ccf5a"/>']
    rg.append(f'<ellipse cx="{f(pond[0])}" cy="{f(pond[1])}" rx="{f(pond[2] + 6)}" ry="{f(pond[3] + 6)}" fill="#ffffff"/>')
    for (x, y, hw, h, _, lift) in bodies.values():
        rg.append(f'<rect x="{f(x - hw * 0.8)}" y="{f(y - h * 0.9)}" width="{f(hw * 1.6)}" height="{f(h * 0.9 - 20 * s - lift)}" fill="#ffffff"/>')
    for kind, px, py in trees:
        r = 16 if kind == "bush" else 14
        rg.append(f'<ellipse cx="{f(px)}" cy="{f(py - 6)}" rx="{r + 6}" ry="{r}" fill="#ffffff"/>')
    rg.append(f'<rect x="0" y="0" width="{W}" height="{f(0.45 * H / k["rows"] + 6)}" fill="#ffffff"/>')
    rg.append(f'<rect x="{W - 120}" y="0" width="120" height="110" fill="#ffffff"/>')
    o.append('    <g kv:name="range" opacity="0">' + "".join(rg) + '</g>\n')

    def bld(n):
        x, y, hw, h, sc, _ = bodies[n]
        tr = f' transform="scale({f(sc)})"' if sc != 1 else ""
        return f'<use href="#map.b{n}" kv:name="b{n}" kv:play="stop" x="{f(x / sc)}" y="{f((y - 4) / sc)}"{tr}/>'

    # ---- buildings behind the walkers
    o.append("    " + "".join(bld(n) for n in range(1, 8) if n not in IN_CONTAINER) + "\n")
    # ---- walkers and what they walk among, depth sorted by the robot
    cont = []
    items = [(bodies[n][1], bld(n)) for n in IN_CONTAINER]
    for kind, px, py in trees:
        sc = s * (0.9 + 0.2 * ((px * 7 + py) % 10) / 10)
        items.append((py, f'<use href="#map.{kind}" x="{f(px / sc)}" y="{f(py / sc)}" transform="scale({f(sc)})"/>'))
    items.sort(key=lambda t: t[0])
    cont += [t[1] for t in items]
    cont.append(f'<g kv:name="door" kv:visible="false" transform="translate({f(door[0])} {f(door[1])})">'
                f'<path d="M-26 0 L-26 -44 Q0 -66 26 -44 L26 0" fill="none" stroke="#a8703f" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M-26 0 L-26 -44 Q0 -66 26 -44 L26 0" fill="none" {O2}/></g>')
    o.append('    <g kv:name="containerObject">' + "".join(cont) + '</g>\n')
    # ---- the target marker, over the walkers so a building never hides it
    o.append('    <g kv:name="arrow" kv:visible="false"><use href="#map.arrow_ring" kv:name="a2"/>'
             '<use href="#map.arrow_pin" kv:name="a1"/></g>\n')
    # ---- tap areas (made invisible by the code; opaque art so they take presses)
    taps = []
    for n in range(1, 8):
        x, y, hw, h, _, _ = bodies[n]
        taps.append(f'<g kv:name="c{n}" opacity="0"><rect x="{f(x - hw - 6)}" y="{f(y - h - 8)}" width="{f(2 * hw + 12)}" '
                    f'height="{f(h + 26)}" rx="18" fill="#ff7a59"/></g>')
    taps.append(f'<g kv:name="doorHot" opacity="0"><rect x="{f(door[0] - 30)}" y="{f(door[1] - 60)}" width="60" height="70" rx="12" fill="#9b7bff"/></g>')
    o.append("    " + "".join(taps) + "\n")
    # ---- settings button: up, pressed, disabled
    bx, by = W - 56, k["gear_y"]
    o.append(f'    <g kv:name="setting_btn" transform="translate({bx} {by})">'
             f'<g kv:frame="1">{gear("url(#map_violet)", 1.0)}</g>'
             f'<g kv:frame="2">{gear("#7f62e8", 0.92)}</g>'
             f'<g kv:frame="3">{gear("#b9b3c9", 1.0)}</g></g>\n')
    o.append('  </g>\n')
    return o, dict(bodies=bodies, pond=pond, trees=trees)


def gear(fill, sc):
    teeth = "".join(
        f'<rect x="-6" y="-30" width="12" height="14" rx="3" fill="#ffffff" {O2} transform="rotate({a})"/>' for a in range(0, 360, 45))
    return (f'<g transform="scale({sc})"><circle cx="0" cy="3" r="36" fill="#3b2a1a" opacity="0.25"/>'
            f'<circle cx="0" cy="0" r="36" fill="{fill}" {O}/>'
            f'{teeth}<circle cx="0" cy="0" r="19" fill="#ffffff" {O2}/><circle cx="0" cy="0" r="7" fill="{fill}" {O2}/></g>')


# ---------------------------------------------------------------- checks

def check(name, k, info):
    """Samples the range like the map screen does and checks that all building cells and the door connect."""
    W, H, rows, cols = k["W"], k["H"], k["rows"], k["cols"]
    pond = info["pond"]

    def blocked(px, py):
        px += 0.5
        py += 0.5
        if py < 0.45 * H / rows + 6 or (px > W - 120 and py < 110):
            return True
        if ((px - pond[0]) / (pond[2] + 6)) ** 2 + ((py - pond[1]) / (pond[3] + 6)) ** 2 < 1:
            return True
        for (x, y, hw, h, sc, lift) in info["bodies"].values():
            if x - hw * 0.8 <= px <= x + hw * 0.8 and y - h * 0.9 <= py <= y - 20 * k["s"] - lift:
                return True
        for kind, tx, ty in info["trees"]:
            r = 16 if kind == "bush" else 14
            if ((px - tx) / (r + 6)) ** 2 + ((py - ty + 6) / r) ** 2 < 1:
                return True
        return False

    grid = [[1 if blocked(int((j + 0.5) * W / cols), int((i + 0.5) * H / rows)) else 0 for j in range(cols)]
            for i in range(rows)]
    start = k["door"]
    seen = {start}
    todo = [start]
    while todo:
        r, c = todo.pop()
        for dr in (-1, 0, 1):
            for dc in (-1, 0, 1):
                nr, nc = r + dr, c + dc
                if (dr or dc) and 0 <= nr < rows and 0 <= nc < cols and grid[nr][nc] == 0 and (nr, nc) not in seen:
                    if dr and dc and grid[r][nc] and grid[nr][c]:
                        continue
                    seen.add((nr, nc))
                    todo.append((nr, nc))
    bad = [rc for rc in k["cells"] + [k["door"]] if grid[rc[0]][rc[1]] or rc not in seen]
    openc = sum(row.count(0) for row in grid)
    print(f"{name}: {openc}/{rows * cols} open, pond at {pond[0]},{pond[1]}, {len(info['trees'])} trees"
          + (f", UNREACHABLE {bad}" if bad else ""), file=sys.stderr)
    return not bad


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else "assets/art/map.svg"
    total_w = 1024 + 960 + 1136 + 80
    head = (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<!-- World map module: the map skins ui_map1 (1024x768), ui_map1_ip4 (960x640), ui_map1_ip5 (1136x640),\n'
            f'     the robot man2 and the map parts. Written by tools/mapart/map_svg.py. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art" '
            f'width="{total_w}" height="1000" viewBox="0 0 {total_w} 1000">\n')
    body = [DEFS]
    ok = True
    x = 0
    for name, k in KINDS.items():
        rng = random.Random(name)
        o, info = skin(name, k, rng)
        o[0] = o[0].replace('">', f'" transform="translate({x} 0)">', 1)
        body += o
        ok = check(name, k, info) and ok
        for n, (_, by, _, bh, _, _) in info["bodies"].items():
            if by - bh - 8 < k["band"]:
                print(f"{name}: building {n}'s tap area reaches into the banner's band (top {by - bh - 8:.0f} < {k['band']})")
                ok = False
        x += k["W"] + 40
    parts = [building_symbol(n) for n in range(1, 8)] + [scenery_symbols(), robot_symbols()]
    # Preview row under the maps (the loader ignores a symbol's own transform).
    px = 80
    for chunk in parts:
        for line in chunk.splitlines(keepends=True):
            if 'kv:symbol="' in line:
                line = line.replace('">', f'" transform="translate({px} 960)">', 1)
                px += 110
            body.append(line)
    with open(out_path, "w", encoding="utf-8") as fh:
        fh.write(head + "".join(body) + "</svg>\n")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
