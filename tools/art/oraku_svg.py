#!/usr/bin/env python3
"""Writes assets/art/oraku.svg: the tarot card matching game's art (cover, help, table with the
eight card layouts, ten card faces with one common back, star burst, time bonus, end scene).
Run it again after changing a shape: python3 tools/art/oraku_svg.py assets/art/oraku.svg

A card's origin is its centre, so the turn (a horizontal squeeze) folds it about its middle. Its
frame 1 shows the face as an instance of `oraku.face<k>`, frame 2 the back `oraku.back`: a face
exists in the display tree only while the card shows it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import (OUT, SKY, GRASS, SUN, CORAL, VIOLET, WATER, CREAM, WHITE, SOFT_BROWN, Module, badge, banner, button,
                 f, frame, lin, named, outline, panel, rad, round_rect, shadow_rect, shine, standard_defs, star, star_path,
                 text, use, eyes, smile)

P = "ok"  # gradient prefix of this module
CARD_W, CARD_H = 96, 130
COL, ROW = 116, 146          # layout pitch: 20 and 16 pixels between cards
TABLE_X, TABLE_Y = 512, 462  # the middle of the table


def g(name):
    return f"url(#{P}_{name})"


# --- layouts -------------------------------------------------------------------------------------
def rows(*counts):
    """Rows of cards centred on the table, `counts` cards per row, top to bottom."""
    pts = []
    top = TABLE_Y - (len(counts) - 1) * ROW / 2
    for r, n in enumerate(counts):
        left = TABLE_X - (n - 1) * COL / 2
        pts.extend((left + c * COL, top + r * ROW) for c in range(n))
    return pts


# Eight hand-made layouts, growing from 4 to 20 cards.
LAYOUTS = [rows(2, 2), rows(3, 3), rows(4, 4), rows(3, 4, 3), rows(4, 4, 4), rows(5, 4, 5), rows(4, 4, 4, 4),
           rows(5, 5, 5, 5)]


# --- cards ---------------------------------------------------------------------------------------
FACE_BG = {  # kind -> (top, bottom) of the picture window
    1: ("#c4ebff", SKY), 2: ("#b9a3ff", VIOLET), 3: ("#5fb5f7", "#1f6fc0"), 4: ("#ffd3e2", "#ff8fb1"),
    5: ("#ffa287", CORAL), 6: ("#a6e67f", GRASS), 7: ("#eaf6ff", "#a9dcff"), 8: ("#6cc4ff", WATER),
    9: ("#ffe6a8", "#e8c178"), 10: ("#fff3d6", "#ffd98a"),
}


def icon(k):
    """The picture of kind k, about 64 pixels across, centred on the origin."""
    o3 = outline(3.5)
    if k == 1:  # sun
        rays = "".join(f'<path d="M 0 -24 L 0 -33" stroke="{OUT}" stroke-width="8" stroke-linecap="round" transform="rotate({a})"/>'
                       f'<path d="M 0 -24 L 0 -33" stroke="{SUN}" stroke-width="4" stroke-linecap="round" transform="rotate({a})"/>'
                       for a in range(0, 360, 45))
        return (rays + f'<circle r="20" fill="{g("sun_r")}" {o3}/>' + eyes(7, -3, 3) + smile(12, 5, 5, 2.5))
    if k == 2:  # moon
        return (f'<path d="M 6 -28 C -22 -26 -26 22 4 28 C -12 16 -14 -14 6 -28 Z" transform="translate(4 0) scale(1.15)" '
                f'fill="{g("cream")}" {o3}/>' + star(20, -14, 8, g("sun"), width=2.5) + star(16, 16, 6, g("sun"), width=2.5))
    if k == 3:  # star
        return (star(0, 2, 30, g("sun"), width=4) + eyes(6, 2, 3) +
                f'<ellipse cx="-8" cy="-8" rx="5" ry="3" fill="#ffffff" opacity="0.6"/>')
    if k == 4:  # heart
        return (f'<path d="M 0 26 C -30 6 -32 -12 -22 -21 C -13 -29 -3 -24 0 -15 C 3 -24 13 -29 22 -21 C 32 -12 30 6 0 26 Z" '
                f'fill="{g("heart")}" {o3}/><ellipse cx="-13" cy="-12" rx="6" ry="4" fill="#ffffff" opacity="0.6"/>')
    if k == 5:  # crown
        return (f'<path d="M -28 16 L -30 -14 L -14 0 L 0 -24 L 14 0 L 30 -14 L 28 16 Z" fill="{g("sun")}" {o3}/>'
                f'<rect x="-30" y="14" width="60" height="12" rx="5" fill="{g("sun")}" {o3}/>'
                f'<circle cx="0" cy="2" r="5" fill="{CORAL}" stroke="{OUT}" stroke-width="2.5"/>'
                f'<circle cx="-30" cy="-16" r="4" fill="{WHITE}" stroke="{OUT}" stroke-width="2.5"/>'
                f'<circle cx="30" cy="-16" r="4" fill="{WHITE}" stroke="{OUT}" stroke-width="2.5"/>'
                f'<circle cx="0" cy="-26" r="4" fill="{WHITE}" stroke="{OUT}" stroke-width="2.5"/>')
    if k == 6:  # flower
        petals = "".join(f'<ellipse cx="0" cy="-16" rx="10" ry="14" fill="{g("violet_r")}" stroke="{OUT}" stroke-width="3" transform="rotate({a})"/>'
                         for a in range(0, 360, 60))
        return petals + f'<circle r="11" fill="{g("sun_r")}" stroke="{OUT}" stroke-width="3"/>' + eyes(4, -1, 2)
    if k == 7:  # rainbow
        bands = "".join(f'<path d="M {-r} 12 A {r} {r} 0 0 1 {r} 12" fill="none" stroke="{c}" stroke-width="7"/>'
                        for r, c in ((30, CORAL), (23, SUN), (16, GRASS), (9, WATER)))
        return (f'<path d="M -34 12 A 34 34 0 0 1 34 12 L 5 12 A 5 5 0 0 0 -5 12 Z" fill="none" {o3}/>' + bands +
                f'<path d="M -34 12 A 34 34 0 0 1 34 12" fill="none" stroke="{OUT}" stroke-width="3"/>'
                f'<ellipse cx="-28" cy="18" rx="12" ry="8" fill="#ffffff" {outline(3)}/>'
                f'<ellipse cx="28" cy="18" rx="12" ry="8" fill="#ffffff" {outline(3)}/>')
    if k == 8:  # cup
        return (f'<path d="M -24 -22 L 24 -22 C 24 2 12 10 0 10 C -12 10 -24 2 -24 -22 Z" fill="{g("sun")}" {o3}/>'
                f'<rect x="-4" y="8" width="8" height="12" fill="{g("sun")}" {outline(3)}/>'
                f'<rect x="-16" y="18" width="32" height="9" rx="4" fill="{g("sun")}" {o3}/>'
                f'<ellipse cx="0" cy="-22" rx="24" ry="5" fill="{WATER}" {outline(3)}/>'
                f'<rect x="-14" y="-16" width="6" height="14" rx="3" fill="#ffffff" opacity="0.55"/>')
    if k == 9:  # key
        return (f'<g transform="rotate(-35)"><circle cx="0" cy="-16" r="13" fill="{g("sun")}" {o3}/>'
                f'<circle cx="0" cy="-16" r="5" fill="{FACE_BG[9][0]}" stroke="{OUT}" stroke-width="3"/>'
                f'<rect x="-4" y="-4" width="8" height="34" rx="3" fill="{g("sun")}" {o3}/>'
                f'<rect x="3" y="16" width="11" height="6" rx="2" fill="{g("sun")}" {outline(3)}/>'
                f'<rect x="3" y="6" width="8" height="6" rx="2" fill="{g("sun")}" {outline(3)}/></g>')
    # 10: mushroom
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff"/>' for x, y, r in ((-14, -8, 5), (8, -14, 6), (18, 0, 4)))
    return (f'<path d="M -12 0 L -10 24 L 10 24 L 12 0 Z" fill="{g("cream")}" {o3}/>'
            f'<path d="M -30 4 C -32 -26 32 -26 30 4 Z" fill="{g("coral")}" {o3}/>' + spots + eyes(5, 12, 2.5))


def card_body(paint, inner=None):
    """A card's shadow, body and shine around its centre."""
    w, h = CARD_W, CARD_H
    s = shadow_rect(-w / 2, -h / 2, w, h, 14, 5) + round_rect(-w / 2, -h / 2, w, h, 14, paint, 4)
    if inner:
        s += inner
    return s


def face(k):
    inner = (f'<rect x="-40" y="-57" width="80" height="114" rx="9" fill="none" stroke="{SUN}" stroke-width="3"/>'
             f'<rect x="-34" y="-50" width="68" height="86" rx="8" fill="{g(f"face{k}")}" stroke="{OUT}" stroke-width="3"/>'
             f'<g transform="translate(0 -7) scale(0.92)">{icon(k)}</g>'
             f'<rect x="-30" y="-46" width="60" height="10" rx="5" fill="#ffffff" opacity="0.35"/>'
             + "".join(f'<circle cx="{dx * 12}" cy="46" r="{3.5 if dx == 0 else 2.5}" fill="{SUN}" stroke="{OUT}" stroke-width="1.5"/>'
                       for dx in (-1, 0, 1)))
    return card_body(g("cream"), inner)


def back():
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="#ffffff" opacity="0.55"/>'
                   for x, y in ((-26, -40), (24, -44), (-30, 30), (28, 36), (-8, 46), (10, -48), (30, -8), (-32, -4)))
    inner = (f'<rect x="-40" y="-57" width="80" height="114" rx="9" fill="none" stroke="{SUN}" stroke-width="3"/>'
             f'<rect x="-34" y="-51" width="68" height="102" rx="8" fill="none" stroke="#ffffff" stroke-width="1.5" '
             f'stroke-dasharray="4 5" opacity="0.7"/>' + dots +
             f'<circle r="24" fill="{g("deep")}" stroke="{SUN}" stroke-width="3"/>'
             f'<path d="M 4 -16 C -14 -14 -16 14 4 16 C -6 8 -8 -8 4 -16 Z" fill="{g("sun")}" stroke="{OUT}" stroke-width="2.5"/>'
             + star(8, -4, 8, g("sun"), width=2) +
             f'<rect x="-34" y="-51" width="68" height="10" rx="5" fill="#ffffff" opacity="0.25"/>')
    return card_body(g("violet"), inner)


# --- scenery -------------------------------------------------------------------------------------
def twinkles(pts, paint=None):
    return "".join(star(x, y, r, paint or g("sun"), width=2.5, rotate=rot) for x, y, r, rot in pts)


def backdrop(flags=True):
    """The fortune-teller's tent: a lilac sky, curtains at both sides, bunting and stars."""
    s = [f'<rect x="0" y="0" width="1024" height="768" fill="{g("tent")}"/>']
    s.append(f'<path d="M 0 0 L 1024 0 L 1024 60 C 900 110 780 40 640 86 C 560 110 464 110 384 86 C 244 40 124 110 0 60 Z" '
             f'fill="{g("violet_down")}" {outline(4)}/>')
    flags_ = []
    for i in range(13):
        x = 24 + i * 81
        y = 70 + 22 * math.sin(i * 0.9)
        col = [g("sun"), g("coral"), g("water"), g("grass")][i % 4]
        flags_.append(f'<path d="M {f(x - 16)} {f(y)} L {f(x + 16)} {f(y)} L {f(x)} {f(y + 28)} Z" fill="{col}" {outline(3)}/>')
    if flags:
        s.append("".join(flags_))
    # curtains
    s.append(f'<path d="M 0 0 L 150 0 C 120 200 90 420 170 768 L 0 768 Z" fill="{g("coral")}" {outline(4)}/>'
             f'<path d="M 1024 0 L 874 0 C 904 200 934 420 854 768 L 1024 768 Z" fill="{g("coral")}" {outline(4)}/>'
             f'<path d="M 40 40 C 50 260 40 520 80 740" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.35" stroke-linecap="round"/>'
             f'<path d="M 984 40 C 974 260 984 520 944 740" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.35" stroke-linecap="round"/>'
             f'<ellipse cx="118" cy="470" rx="22" ry="12" fill="{g("sun")}" {outline(3)}/>'
             f'<ellipse cx="906" cy="470" rx="22" ry="12" fill="{g("sun")}" {outline(3)}/>')
    if flags:
        s.append(twinkles([(250, 150, 10, 0), (790, 140, 12, 15), (330, 110, 7, 10), (700, 100, 8, 0), (610, 160, 6, 20)]))
    return "".join(s)


def table(x, y, w, h):
    """The round-cornered table cloth the cards lie on."""
    return (shadow_rect(x, y, w, h, 40, 10, 0.3) + round_rect(x, y, w, h, 40, g("cloth"), 5) +
            f'<rect x="{f(x + 16)}" y="{f(y + 16)}" width="{f(w - 32)}" height="{f(h - 32)}" rx="28" fill="none" '
            f'stroke="{SUN}" stroke-width="3" stroke-dasharray="10 8" opacity="0.8"/>')


def crystal_ball(x, y, s=1.0):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<path d="M -40 30 L 40 30 L 52 60 L -52 60 Z" fill="{g("wood")}" {outline(4)}/>'
            f'<circle cx="0" cy="-14" r="46" fill="{g("ball")}" {outline(4)}/>'
            f'<ellipse cx="-16" cy="-34" rx="14" ry="9" fill="#ffffff" opacity="0.7"/>'
            + star(10, -6, 9, "#ffffff", width=0) + star(-8, 6, 5, "#ffffff", width=0) + '</g>')


def candle(x, y, s=1.0):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<rect x="-12" y="-40" width="24" height="60" rx="6" fill="{g("cream")}" {outline(3.5)}/>'
            f'<path d="M 0 -70 C 12 -56 10 -44 0 -42 C -10 -44 -12 -56 0 -70 Z" fill="{g("sun_r")}" {outline(3)}/>'
            f'<ellipse cx="0" cy="22" rx="26" ry="8" fill="{g("sun")}" {outline(3)}/></g>')


def plaque(x, y, w, label, paint):
    """A cream HUD board with a coloured label cap on its left, centred on (x, y)."""
    return (f'<g transform="translate({f(x)} {f(y)})">' + shadow_rect(-w / 2, -34, w, 68, 34, 6) +
            round_rect(-w / 2, -34, w, 68, 34, g("cream"), 4) +
            round_rect(-w / 2 + 6, -28, 92, 56, 28, paint, 3) +
            text(label, -w / 2 + 52, 10, 28, WHITE, 88, 40) + '</g>')


def timer_dial(x, y, frames=40):
    """The clock dial: `frames` frames, the elapsed share filled in coral clockwise from the top."""
    r = 36
    fr = []
    for k in range(1, frames + 1):
        share = k / frames
        if share >= 1:
            wedge = f'<circle r="{r}" fill="{g("coral")}"/>'
        else:
            a = share * 2 * math.pi
            ex, ey = r * math.sin(a), -r * math.cos(a)
            large = 1 if share > 0.5 else 0
            wedge = f'<path d="M 0 0 L 0 {-r} A {r} {r} 0 {large} 1 {ex:.2f} {ey:.2f} Z" fill="{g("coral")}"/>'
        fr.append(frame(k, wedge))
    ticks = "".join(f'<path d="M 0 {-r + 3} L 0 {-r + 9}" stroke="{OUT}" stroke-width="3" stroke-linecap="round" transform="rotate({a})"/>'
                    for a in range(0, 360, 30))
    inner = (f'<rect x="-10" y="-58" width="20" height="14" rx="5" fill="{g("coral")}" {outline(3.5)}/>'
             f'<circle r="{r + 10}" fill="{g("cream")}" {outline(4)}/><circle r="{r}" fill="#ffffff"/>'
             + "".join(fr) + ticks + f'<circle r="{r}" fill="none" stroke="{OUT}" stroke-width="3"/><circle r="6" fill="{OUT}"/>')
    return named("timer", inner, x, y, play="stop", frames=frames)


def time_bonus(x, y):
    """The time given back: a green badge with a little clock and +20."""
    inner = (shadow_rect(-86, -32, 172, 64, 32, 5) + round_rect(-86, -32, 172, 64, 32, g("grass"), 4) +
             shine(-70, -26, 140, 12) +
             f'<g transform="translate(-50 0)"><circle r="20" fill="#ffffff" {outline(3)}/>'
             f'<path d="M 0 -11 L 0 0 L 8 6" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/></g>' +
             text("+20秒", 18, 12, 32, WHITE, 104, 44))
    return named("timeEffect", inner, x, y)


def markers(layouts):
    """point_mc: one frame per level, one small marker child per card position."""
    fr = []
    for i, pts in enumerate(layouts):
        ms = "".join(named(f"p{j + 1}", f'<circle r="6" fill="{CORAL}" {outline(2)}/>', x, y) for j, (x, y) in enumerate(pts))
        fr.append(frame(i + 1, ms))
    return named("point_mc", "".join(fr), play="stop", frames=len(layouts))


def inst(symbol, name=None):
    """An instance by href (the symbol's id is its name), which also previews in a browser."""
    nm = f' kv:name="{name}"' if name else ""
    return f'<use href="#{symbol}"{nm}/>'


def poker_pic(k, x, y, rot=0, s=1.0, face_up=True):
    """A card drawn in a scene picture (cover, help): a face or the back."""
    sym = f"oraku.face{k}" if face_up else "oraku.back"
    return f'<g transform="translate({f(x)} {f(y)}) rotate({f(rot)}) scale({f(s)})">{inst(sym)}</g>'


def arrow(x, y, w=60):
    d = f"M {f(x - w / 2)} {f(y)} L {f(x + w / 2 - 6)} {f(y)} M {f(x + w / 2 - 20)} {f(y - 14)} L {f(x + w / 2 - 4)} {f(y)} L {f(x + w / 2 - 20)} {f(y + 14)}"
    return (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{SUN}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')


def tick(x, y, good=True):
    if good:
        d = f"M {f(x - 14)} {f(y)} L {f(x - 3)} {f(y + 12)} L {f(x + 16)} {f(y - 12)}"
        paint, bg = GRASS, g("grass_r")
    else:
        d = f"M {f(x - 11)} {f(y - 11)} L {f(x + 11)} {f(y + 11)} M {f(x + 11)} {f(y - 11)} L {f(x - 11)} {f(y + 11)}"
        paint, bg = CORAL, g("coral_r")
    return (f'<circle cx="{f(x)}" cy="{f(y)}" r="26" fill="{bg}" {outline(4)}/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')


def finger(x, y):
    """A pointing hand, its fingertip at (x, y), with little tap rings."""
    skin = "#ffd9b8"
    return (f'<g transform="translate({f(x)} {f(y)}) rotate(-20)">'
            f'<path d="M -22 -30 A 22 22 0 0 1 -30 -16" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M 22 -30 A 22 22 0 0 0 30 -16" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
            f'<rect x="-9" y="-8" width="18" height="48" rx="9" fill="{skin}" {outline(3.5)}/>'
            f'<path d="M -24 34 C -28 22 -14 18 -9 26 L 9 26 C 16 18 30 22 28 34 L 26 62 C 24 76 -20 76 -22 62 Z" '
            f'fill="{skin}" {outline(3.5)}/>'
            f'<ellipse cx="0" cy="-2" rx="5" ry="3" fill="#ffffff" opacity="0.7"/></g>')


def sparkle(x, y, s=1.0):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">' +
            star(0, 0, 16, g("sun"), width=3) + star(-26, -18, 8, "#ffffff", width=2.5) + star(24, 16, 7, "#ffffff", width=2.5) + '</g>')


# --- module --------------------------------------------------------------------------------------
def build():
    m = Module("oraku", comment="The tarot card matching game.")
    m.add_defs(standard_defs(P))
    m.add_defs([lin(f"{P}_face{k}", *v) for k, v in FACE_BG.items()])
    m.add_defs(lin(f"{P}_tent", "#e9ddff", "#c7b3ff"), lin(f"{P}_cloth", "#4fc3a1", "#2e9c80"),
               lin(f"{P}_heart", "#ff9bb8", "#ff5d8a"), rad(f"{P}_ball", "#f1ecff", "#9b7bff", 0.35, 0.3, 0.75))

    # Cards: ten faces, one back, ten two-frame cards.
    for k in range(1, 11):
        m.symbol(f"oraku.face{k}", face(k), preview=(60 + (k - 1) * 110, 80))
    m.symbol("oraku.back", back(), preview=(60, 240))
    for k in range(1, 11):
        m.symbol(f"oraku.poker{k}", frame(1, inst(f"oraku.face{k}", "face")) + frame(2, inst("oraku.back", "back")),
                 frames=2, preview=(170 + (k - 1) * 110, 240))

    # Star burst: a big star popping and eight small ones flying out, 20 frames, played once.
    little = star(0, 0, 11, g("sun"), width=2.5)
    white = star(0, 0, 8, "#ffffff", width=2)
    fly = ""
    for i in range(8):
        a = i * math.pi / 4 + math.pi / 8
        dx, dy = 86 * math.cos(a), 86 * math.sin(a)
        fly += f'<g kv:frame="2-20" kv:tween="x:0>{f(dx)} y:0>{f(dy)} a:1>0 r:0>160">{little if i % 2 == 0 else white}</g>'
    ring = f'<circle r="40" fill="none" stroke="#ffffff" stroke-width="6"/>'
    burst = (fly + f'<g kv:frame="1-8" kv:tween="s:0.3>1.3 r:-30>0">{star(0, 0, 34, g("sun"), width=4)}</g>'
             f'<g kv:frame="9-20" kv:tween="s:1.3>0.2 a:1>0">{star(0, 0, 34, g("sun"), width=4)}</g>'
             f'<g kv:frame="1-12" kv:tween="s:0.4>1.8 a:0.9>0">{ring}</g>')
    m.symbol("oraku.effect_star", burst, frames=20, preview=(200, 420))

    # Cover: tent, title, a fan of cards, crystal ball, start and help.
    fan = "".join(poker_pic(k, 512 + dx, 330 + abs(dx) * 0.18, dx * 0.12, 1.05)
                  for k, dx in ((2, -180), (4, -90), (1, 0), (6, 90), (3, 180)))
    cover = (backdrop() +
             banner(512, 150, 620, 116, g("sun"), "塔罗翻翻乐", 76) +
             fan +
             crystal_ball(180, 600, 1.1) + candle(860, 640, 1.1) + candle(920, 660, 0.8) +
             twinkles([(300, 250, 12, 10), (730, 250, 10, 0)]) +
             button("start_btn", 512, 556, 300, 104, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "开始", 46) +
             button("help_btn", 512, 680, 220, 80, f"{P}_water", f"{P}_water_down", f"{P}_grey", "玩法", 36))
    m.symbol("oraku.scene_cover", cover)

    # Help: three picture steps on a board.
    step_y = 300
    step1 = (poker_pic(0, 200, step_y, -6, 0.95, False) + poker_pic(0, 300, step_y, 6, 0.95, False) +
             finger(282, step_y + 6))
    step2 = (poker_pic(4, 470, step_y, -6, 0.95) + poker_pic(4, 570, step_y, 6, 0.95) + tick(520, step_y + 96) +
             sparkle(520, step_y - 86, 1.0))
    step3 = (poker_pic(1, 740, step_y, -6, 0.95) + poker_pic(6, 840, step_y, 6, 0.95) + tick(790, step_y + 96, False))
    help_ = (backdrop() + panel(112, 150, 800, 560, g("cream")) +
             banner(512, 150, 360, 84, g("sun"), "怎么玩", 46) +
             step1 + arrow(385, step_y) + step2 + arrow(655, step_y, 44) + step3 +
             text("翻开两张牌", 250, 470, 34, OUT, 240, 46) +
             text("一样就消掉", 520, 470, 34, OUT, 240, 46) +
             text("不一样翻回去", 790, 470, 34, OUT, 240, 46) +
             f'<g transform="translate(232 570)"><circle r="34" fill="#ffffff" {outline(4)}/>'
             f'<path d="M 0 -20 L 0 0 L 14 10" fill="none" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/></g>' +
             text("过一关加20秒，8关全过就赢啦！", 540, 582, 32, SOFT_BROWN, 520, 46) +
             button("back_btn", 512, 660, 240, 88, f"{P}_coral", f"{P}_coral_down", f"{P}_grey", "知道了", 38))
    m.symbol("oraku.scene_help", help_)

    # Game table: HUD on top, the cloth, decorations on the curtains, the layouts.
    game = (backdrop(False) + table(196, 150, 632, 610) +
            crystal_ball(100, 690, 0.8) + candle(930, 700, 0.9) +
            plaque(230, 62, 190, "关卡", g("violet")) +
            named("level_mc", "", 290, 62) +
            plaque(480, 62, 270, "得分", g("coral")) +
            named("score_mc", "", 562, 62) +
            timer_dial(900, 70) +
            time_bonus(750, 104) +  # low enough that its rise ends on the screen
            named("containerPoker", "") +
            markers(LAYOUTS))
    m.symbol("oraku.scene_game", game)

    # End: a board with the result ribbon (win or time over), the score and the way back.
    result = named("result_mc",
                   frame(1, banner(0, 0, 360, 84, g("sun"), "全部通关！", 44)) +
                   frame(2, banner(0, 0, 360, 84, g("water"), "时间到啦", 44, WHITE)),
                   512, 196, play="stop", frames=2)
    end = (backdrop() + panel(262, 190, 500, 330, g("cream")) +
           text("本局得分", 512, 290, 36, SOFT_BROWN, 300, 50) +
           star(330, 380, 30, g("sun"), rotate=-12) + star(694, 380, 30, g("sun"), rotate=12) +
           named("score_mc", "", 512, 390) +
           poker_pic(5, 170, 560, -12, 1.1) + poker_pic(3, 854, 560, 12, 1.1) +
           result +
           button("cover_btn", 512, 610, 320, 104, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 42))
    m.symbol("oraku.scene_end", end)
    return m


if __name__ == "__main__":
    build().write(sys.argv[1] if len(sys.argv) > 1 else "oraku.svg")
