#!/usr/bin/env python3
"""Writes assets/art/bopkin.svg: the word whack-a-mole game's art (cover, field with six moles and
the word board, end scene). Run it again after changing a shape: python3 bopkin_svg.py OUT.svg

A mole's origin is the middle of its hole at ground level; its body is drawn above and hidden
below the ground by the state animation's mask, and the front lip of the mound is drawn last so
the mole seems to come out of the earth.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT, cloud, flower, lin, rad, star_path as star  # noqa: E402






DEFS = [
    lin("bk_sky", "#c4ebff", "#8fd3ff"), lin("bk_grass", "#a6e67f", "#7ccf5a"),
    lin("bk_grass_far", "#b8ec95", "#8fd86c"), lin("bk_grass_down", "#72c24f", "#5fae3f"),
    rad("bk_sun", "#fff3b0", "#ffcc33"), lin("bk_soil", "#b07a4a", "#7e5230"),
    lin("bk_hole", "#4a3322", "#2a1c12"), rad("bk_fur", "#d9a272", "#a8703f"),
    rad("bk_belly", "#fff1dc", "#f3d2a8"), lin("bk_wood", "#e2a865", "#b8773d"),
    lin("bk_board", "#0d1422", "#080c16"), lin("bk_cream", "#fffaf0", "#ffe9b8"),
    lin("bk_coral", "#ffa287", "#ff7a59"), lin("bk_coral_down", "#f2694a", "#e05634"),
    lin("bk_violet", "#b9a3ff", "#9b7bff"), lin("bk_grey", "#e3ded8", "#bdb6ae"),
    lin("bk_water", "#6cc4ff", "#2a9df4"), lin("bk_sign", "#ffffff", "#fff0c8"),
    rad("bk_cheek", "#ffb3a3", "#ff8f7a"), lin("bk_sun_l", "#ffe88a", "#ffcc33"),
]




def sun(x, y, r):
    rays = "".join(
        f'<path d="M 0 {-r - 10} L 0 {-r - 30}" stroke="{OUT}" stroke-width="10" stroke-linecap="round" transform="rotate({a})"/>'
        f'<path d="M 0 {-r - 10} L 0 {-r - 30}" stroke="#ffcc33" stroke-width="5" stroke-linecap="round" transform="rotate({a})"/>'
        for a in range(0, 360, 30))
    return (f'<g transform="translate({x} {y})">{rays}<circle r="{r}" fill="url(#bk_sun)" stroke="{OUT}" stroke-width="4"/>'
            f'<circle cx="{-r * 0.3:.0f}" cy="{-r * 0.1:.0f}" r="4" fill="{OUT}"/><circle cx="{r * 0.3:.0f}" cy="{-r * 0.1:.0f}" r="4" fill="{OUT}"/>'
            f'<path d="M {-r * 0.3:.0f} {r * 0.25:.0f} C -6 {r * 0.5:.0f} 6 {r * 0.5:.0f} {r * 0.3:.0f} {r * 0.25:.0f}" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/></g>')




def tuft(x, y):
    return (f'<path transform="translate({x} {y})" d="M -14 0 C -14 -10 -10 -18 -6 -22 C -6 -12 -2 -8 0 -2 '
            f'C 2 -12 6 -20 10 -24 C 10 -14 12 -6 14 0 Z" fill="#5fae3f" stroke="{OUT}" stroke-width="2.5" stroke-linejoin="round"/>')


def field(title_hills=False):
    """Sky, sun, clouds, far hills and the grass field."""
    s = [f'<rect width="1024" height="768" fill="url(#bk_sky)"/>',
         sun(930 if title_hills else 950, 112 if title_hills else 236, 44),
         *([cloud(120, 250, 0.55), cloud(800, 262, 0.6)] if title_hills else
           [cloud(380, 140, 0.9), cloud(700, 210, 0.7), cloud(80, 260, 0.6)]),
         f'<path d="M 0 300 C 160 230 320 250 470 290 C 620 240 820 220 1024 280 L 1024 768 L 0 768 Z" fill="url(#bk_grass_far)" stroke="{OUT}" stroke-width="4"/>',
         f'<path d="M 0 360 C 220 320 420 350 560 340 C 720 330 880 310 1024 340 L 1024 768 L 0 768 Z" fill="url(#bk_grass)" stroke="{OUT}" stroke-width="4"/>']
    middle = [(300, 690, "#9b7bff"), (730, 700, "#ffffff")] if title_hills else [(370, 500, "#9b7bff"), (660, 510, "#ffffff")]
    for (x, y, c) in [(60, 420, "#ff7a59"), (970, 450, "#9b7bff"), (40, 700, "#ffffff"), (990, 720, "#ff7a59")] + middle:
        s.append(flower(x, y, c))
    for (x, y) in [(120, 520), (900, 560), (450, 730), (610, 735), (30, 560)]:
        s.append(tuft(x, y))
    return "\n    ".join(s)


def mole_body(expr="happy"):
    """The mole, standing on y = 0, about 170 px tall."""
    eyes = {
        "happy": f'<ellipse cx="-16" cy="-112" rx="7" ry="9" fill="{OUT}"/><ellipse cx="16" cy="-112" rx="7" ry="9" fill="{OUT}"/>'
                 f'<circle cx="-14" cy="-115" r="2.5" fill="#ffffff"/><circle cx="18" cy="-115" r="2.5" fill="#ffffff"/>',
        "dizzy": f'<path d="M -23 -119 L -9 -105 M -9 -119 L -23 -105 M 9 -119 L 23 -105 M 23 -119 L 9 -105" stroke="{OUT}" stroke-width="4.5" stroke-linecap="round"/>',
        "cross": f'<path d="M -24 -110 C -19 -118 -13 -118 -8 -110 M 8 -110 C 13 -118 19 -118 24 -110" fill="none" stroke="{OUT}" stroke-width="4.5" stroke-linecap="round"/>',
    }[expr]
    mouth = {
        "happy": f'<path d="M -10 -88 C -5 -82 5 -82 10 -88" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>'
                 f'<rect x="-6" y="-87" width="12" height="9" rx="2" fill="#ffffff" stroke="{OUT}" stroke-width="2.5"/>',
        "dizzy": f'<ellipse cx="0" cy="-84" rx="8" ry="6" fill="#7a2e1e" stroke="{OUT}" stroke-width="3"/>',
        "cross": f'<path d="M -10 -82 C -5 -88 5 -88 10 -82" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>',
    }[expr]
    return (f'<path d="M -56 20 L -56 -96 C -56 -160 56 -160 56 -96 L 56 20 Z" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="-40" cy="-138" r="13" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="4"/>'
            f'<circle cx="40" cy="-138" r="13" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="4"/>'
            f'<circle cx="-40" cy="-138" r="6" fill="#f3b7a0"/><circle cx="40" cy="-138" r="6" fill="#f3b7a0"/>'
            f'<path d="M -38 20 L -38 -60 C -38 -84 38 -84 38 -60 L 38 20 Z" fill="url(#bk_belly)"/>'
            f'<ellipse cx="-30" cy="-94" rx="9" ry="6" fill="url(#bk_cheek)" opacity="0.8"/>'
            f'<ellipse cx="30" cy="-94" rx="9" ry="6" fill="url(#bk_cheek)" opacity="0.8"/>'
            f'{eyes}<ellipse cx="0" cy="-97" rx="9" ry="7" fill="#ff8f9a" stroke="{OUT}" stroke-width="3"/>'
            f'<path d="M -14 -96 L -40 -100 M -14 -92 L -40 -88 M 14 -96 L 40 -100 M 14 -92 L 40 -88" stroke="{OUT}" stroke-width="2" stroke-linecap="round"/>'
            f'{mouth}'
            f'<ellipse cx="-22" cy="-145" rx="12" ry="6" fill="#ffffff" opacity="0.35"/>')


def paws():
    return (f'<ellipse cx="-44" cy="-46" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>'
            f'<ellipse cx="44" cy="-46" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>')




MASK = 'kv:mask="-90 -200 180 212"'


def mole(name, x, y, scale):
    """One mole with its six state frames; frame 6 also holds the character sign word_txt."""
    hole_back = (f'<ellipse cx="0" cy="4" rx="76" ry="24" fill="url(#bk_hole)" stroke="{OUT}" stroke-width="4"/>')
    lip = (f'<path d="M -92 6 C -90 -6 -78 -2 -70 8 C -40 24 40 24 70 8 C 78 -2 90 -6 92 6 C 96 30 60 40 0 40 '
           f'C -60 40 -96 30 -92 6 Z" fill="url(#bk_soil)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>'
           f'<ellipse cx="-50" cy="22" rx="8" ry="4" fill="#c99462"/><ellipse cx="36" cy="28" rx="10" ry="4" fill="#c99462"/>'
           f'<ellipse cx="62" cy="16" rx="5" ry="3" fill="#c99462"/>')
    body = mole_body("happy") + paws()
    # st_mc per state: frame counts and motion; a state ends two frames before its last.
    hole = (f'<g kv:name="st_mc" kv:frames="24">'
            f'<g kv:frame="1-12" kv:tween="y:0>-4"><ellipse cx="-30" cy="-2" rx="6" ry="3" fill="#c99462"/></g>'
            f'<g kv:frame="13-24" kv:tween="y:-4>0"><ellipse cx="-30" cy="-2" rx="6" ry="3" fill="#c99462"/></g></g>')
    up = (f'<g kv:name="st_mc" kv:frames="10" {MASK}>'
          f'<g kv:frame="1-8" kv:tween="y:170>0">{body}</g><g kv:frame="9-10">{body}</g></g>')
    right_body = mole_body("dizzy")
    stars = "".join(f'<path d="{star(10, 4.5)}" transform="rotate({a}) translate(0 -28)" fill="url(#bk_sun_l)" stroke="{OUT}" stroke-width="2.5"/>'
                    for a in range(0, 360, 90))
    right = (f'<g kv:name="st_mc" kv:frames="16" {MASK}>'
             f'<g kv:frame="1-6" kv:tween="sy:1>0.82">{right_body}</g>'
             f'<g kv:frame="1-6" kv:tween="r:0>90"><g transform="translate(0 -168)">{stars}</g></g>'
             f'<g kv:frame="7-14" kv:tween="y:0>175 sy:0.82>0.82">{right_body}</g>'
             f'<g kv:frame="15-16"/></g>')
    wrong_body = mole_body("cross") + paws()
    wrong = (f'<g kv:name="st_mc" kv:frames="12" {MASK}>'
             f'<g kv:frame="1-3" kv:tween="r:0>-7">{wrong_body}</g>'
             f'<g kv:frame="4-6" kv:tween="r:-7>7">{wrong_body}</g>'
             f'<g kv:frame="7-9" kv:tween="r:7>-5">{wrong_body}</g>'
             f'<g kv:frame="10-12" kv:tween="r:-5>0">{wrong_body}</g>'
             f'<g kv:frame="1-12" kv:tween="a:1>0.3"><path d="M 62 -150 C 80 -166 100 -150 86 -132 C 80 -124 76 -122 76 -112" fill="none" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
             f'<circle cx="76" cy="-98" r="4" fill="{OUT}"/></g></g>')
    down = (f'<g kv:name="st_mc" kv:frames="10" {MASK}>'
            f'<g kv:frame="1-8" kv:tween="y:0>175">{body}</g><g kv:frame="9-10"/></g>')
    stand = (f'<g kv:name="st_mc" kv:frames="24" {MASK}>'
             f'<g kv:frame="1-12" kv:tween="sy:1>1.03">{mole_body("happy")}</g>'
             f'<g kv:frame="13-24" kv:tween="sy:1.03>1">{mole_body("happy")}</g></g>')
    sign = (f'<g kv:name="word_txt" transform="translate(0 -40)">'
            f'<rect x="-44" y="-38" width="88" height="76" rx="18" fill="{OUT}" opacity="0.25" transform="translate(0 4)"/>'
            f'<rect x="-44" y="-38" width="88" height="76" rx="18" fill="url(#bk_sign)" stroke="{OUT}" stroke-width="4"/>'
            f'<text kv:name="_txt" x="0" y="18" font-size="52" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="80" kv:height="70"></text>'
            f'<ellipse cx="-44" cy="-6" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>'
            f'<ellipse cx="44" cy="-6" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/></g>')
    frames = [hole, up, right, wrong, down, stand + sign]
    inner = "".join(f'<g kv:frame="{i + 1}">{f}</g>' for i, f in enumerate(frames))
    return (f'<g kv:name="{name}" kv:play="stop" kv:frames="6" transform="translate({x} {y}) scale({scale})">'
            f'{hole_back}{inner}{lip}</g>')


def timer_dial(x, y):
    """The clock dial: 20 frames, the elapsed share filled in coral clockwise from the top."""
    r = 34
    frames = []
    for k in range(1, 21):
        share = (k - 1) / 19
        if share <= 0:
            wedge = ""
        elif share >= 1:
            wedge = f'<circle r="{r}" fill="url(#bk_coral)"/>'
        else:
            a = share * 2 * math.pi
            ex, ey = r * math.sin(a), -r * math.cos(a)
            large = 1 if share > 0.5 else 0
            wedge = f'<path d="M 0 0 L 0 {-r} A {r} {r} 0 {large} 1 {ex:.2f} {ey:.2f} Z" fill="url(#bk_coral)"/>'
        frames.append(f'<g kv:frame="{k}">{wedge}</g>')
    ticks = "".join(f'<path d="M 0 {-r + 3} L 0 {-r + 9}" stroke="{OUT}" stroke-width="3" stroke-linecap="round" transform="rotate({a})"/>'
                    for a in range(0, 360, 30))
    return (f'<g kv:name="timer" kv:play="stop" kv:frames="20" transform="translate({x} {y})">'
            f'<rect x="-10" y="-56" width="20" height="14" rx="5" fill="url(#bk_coral)" stroke="{OUT}" stroke-width="3.5"/>'
            f'<circle r="{r + 10}" fill="url(#bk_cream)" stroke="{OUT}" stroke-width="4"/>'
            f'<circle r="{r}" fill="#ffffff"/>{"".join(frames)}{ticks}'
            f'<circle r="{r}" fill="none" stroke="{OUT}" stroke-width="3"/>'
            f'<circle r="6" fill="{OUT}"/></g>')


def word_box(x, y):
    cells = []
    for i, cx in enumerate([-96, -32, 32, 96]):
        cells.append(f'<g kv:name="t{i + 1}" transform="translate({cx} 0)">'
                     f'<rect x="-29" y="-32" width="58" height="64" rx="12" fill="url(#bk_board)" stroke="{OUT}" stroke-width="3"/>'
                     f'<path d="M -16 22 L 16 22" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.35"/>'
                     f'<text kv:name="_txt" x="0" y="16" font-size="44" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="58" kv:height="64"></text></g>')
    return (f'<g kv:name="wordBox" kv:play="stop" transform="translate({x} {y})">'
            f'<rect x="-136" y="-44" width="272" height="96" rx="26" fill="{OUT}" opacity="0.25"/>'
            f'<rect x="-136" y="-50" width="272" height="96" rx="26" fill="url(#bk_wood)" stroke="{OUT}" stroke-width="4"/>'
            f'<rect x="-118" y="-44" width="236" height="10" rx="5" fill="#ffffff" opacity="0.3"/>'
            f'<circle cx="-124" cy="-38" r="4" fill="{OUT}" opacity="0.5"/><circle cx="124" cy="-38" r="4" fill="{OUT}" opacity="0.5"/>'
            f'<g transform="translate(0 -2)">{"".join(cells)}</g></g>')


def button(name, x, y, w, h, up, down, label):
    r = h / 2
    body = lambda g, dy: (f'<rect x="{-w / 2}" y="{-h / 2 + dy}" width="{w}" height="{h}" rx="{r}" fill="url(#{g})" stroke="{OUT}" stroke-width="4"/>'
                         f'<rect x="{-w / 2 + 16}" y="{-h / 2 + 9 + dy}" width="{w - 32}" height="{h * 0.26:.0f}" rx="{h * 0.13:.0f}" fill="#ffffff" opacity="0.35"/>')
    return (f'<g kv:name="{name}" kv:play="stop" transform="translate({x} {y})">'
            f'<rect x="{-w / 2}" y="{-h / 2 + 7}" width="{w}" height="{h}" rx="{r}" fill="{OUT}" opacity="0.25"/>'
            f'<g kv:frame="1">{body(up, 0)}</g><g kv:frame="2">{body(down, 4)}</g><g kv:frame="3">{body("bk_grey", 0)}</g>'
            f'<text x="0" y="16" font-size="44" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="{w - 24}" kv:height="60">{label}</text></g>')


def plaque(x, y, w, label):
    return (f'<g transform="translate({x} {y})">'
            f'<rect x="{-w / 2}" y="-30" width="{w}" height="68" rx="34" fill="{OUT}" opacity="0.25"/>'
            f'<rect x="{-w / 2}" y="-36" width="{w}" height="68" rx="34" fill="url(#bk_cream)" stroke="{OUT}" stroke-width="4"/>'
            f'<rect x="{-w / 2 + 6}" y="-30" width="92" height="56" rx="28" fill="url(#bk_violet)" stroke="{OUT}" stroke-width="3"/>'
            f'<text x="{-w / 2 + 52}" y="9" font-size="28" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="88" kv:height="40">{label}</text></g>')


HOLES = [(200, 420, 0.88), (512, 420, 0.88), (824, 420, 0.88), (200, 650, 1.0), (512, 650, 1.0), (824, 650, 1.0)]


def main(path):
    s = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:kv="https://kelvanto.app/art" width="1024" height="768" viewBox="0 0 1024 768">',
         "  <!-- The word whack-a-mole game. Written by tools/bopkinart/bopkin_svg.py. -->",
         "  <defs>\n    " + "\n    ".join(DEFS) + "\n  </defs>"]

    # Cover: title banner, a mole holding a sign, the start button.
    peek = mole_body("happy")
    s.append(f'''  <g kv:symbol="bopkin.scene_cover">
    {field(True)}
    <g transform="translate(512 150)">
      <rect x="-330" y="-62" width="660" height="132" rx="66" fill="{OUT}" opacity="0.25"/>
      <rect x="-330" y="-70" width="660" height="132" rx="66" fill="url(#bk_sun_l)" stroke="{OUT}" stroke-width="5"/>
      <rect x="-300" y="-60" width="600" height="26" rx="13" fill="#ffffff" opacity="0.4"/>
      <text x="0" y="26" font-size="84" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="620" kv:height="110">成语打地鼠</text>
    </g>
    <rect x="322" y="232" width="380" height="52" rx="26" fill="#ffffff" opacity="0.7" stroke="{OUT}" stroke-width="3"/>
    <text x="512" y="270" font-size="32" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="360" kv:height="46">敲出成语里缺的字！</text>
    <g transform="translate(260 560) scale(1.1)">
      <ellipse cx="0" cy="4" rx="76" ry="24" fill="url(#bk_hole)" stroke="{OUT}" stroke-width="4"/>
      {peek}
      <g transform="translate(0 -40)"><rect x="-44" y="-38" width="88" height="76" rx="18" fill="url(#bk_sign)" stroke="{OUT}" stroke-width="4"/></g>
      <ellipse cx="-44" cy="-46" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>
      <ellipse cx="44" cy="-46" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>
      <path d="M -92 6 C -90 -6 -78 -2 -70 8 C -40 24 40 24 70 8 C 78 -2 90 -6 92 6 C 96 30 60 40 0 40 C -60 40 -96 30 -92 6 Z" fill="url(#bk_soil)" stroke="{OUT}" stroke-width="4"/>
    </g>
    <text x="260" y="536" font-size="52" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="80" kv:height="70">成</text>
    <g transform="translate(790 600) scale(0.9)">
      <ellipse cx="0" cy="4" rx="76" ry="24" fill="url(#bk_hole)" stroke="{OUT}" stroke-width="4"/>
      <path d="M -92 6 C -90 -6 -78 -2 -70 8 C -40 24 40 24 70 8 C 78 -2 90 -6 92 6 C 96 30 60 40 0 40 C -60 40 -96 30 -92 6 Z" fill="url(#bk_soil)" stroke="{OUT}" stroke-width="4"/>
    </g>
    <g transform="translate(790 560) rotate(-8)">
      <rect x="-18" y="-60" width="36" height="120" rx="14" fill="url(#bk_wood)" stroke="{OUT}" stroke-width="4"/>
      <rect x="-70" y="-110" width="140" height="70" rx="26" fill="url(#bk_coral)" stroke="{OUT}" stroke-width="4"/>
      <rect x="-56" y="-102" width="112" height="16" rx="8" fill="#ffffff" opacity="0.4"/>
    </g>
    {button("start_btn", 512, 470, 300, 104, "bk_grass", "bk_grass_down", "开始")}
  </g>''')

    # Game field.
    moles = "\n    ".join(mole(f"susliks{i + 1}", x, y, sc) for i, (x, y, sc) in enumerate(HOLES))
    s.append(f'''  <g kv:symbol="bopkin.scene_game">
    {field()}
    {plaque(270, 66, 250, "得分")}
    <g kv:name="score_mc" transform="translate(320 64)"></g>
    {timer_dial(500, 64)}
    {moles}
    {word_box(881, 70)}
  </g>''')

    # End scene: the score on a ribbon board, a cheering mole, play again.
    s.append(f'''  <g kv:symbol="bopkin.scene_end">
    {field(True)}
    <g transform="translate(512 300)">
      <rect x="-250" y="-150" width="500" height="290" rx="48" fill="{OUT}" opacity="0.25"/>
      <rect x="-250" y="-158" width="500" height="290" rx="48" fill="url(#bk_cream)" stroke="{OUT}" stroke-width="5"/>
      <rect x="-220" y="-130" width="440" height="20" rx="10" fill="#ffffff" opacity="0.6"/>
      <rect x="-170" y="-196" width="340" height="80" rx="40" fill="url(#bk_coral)" stroke="{OUT}" stroke-width="4"/>
      <text x="0" y="-142" font-size="42" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="320" kv:height="56">本局得分</text>
      <path d="{star(30, 13)}" transform="translate(-190 -50) rotate(-12)" fill="url(#bk_sun_l)" stroke="{OUT}" stroke-width="3.5"/>
      <path d="{star(30, 13)}" transform="translate(190 -50) rotate(12)" fill="url(#bk_sun_l)" stroke="{OUT}" stroke-width="3.5"/>
      <text x="0" y="96" font-size="30" font-weight="bold" fill="#7a5a3a" text-anchor="middle" kv:width="440" kv:height="42">真棒！再来一局吧</text>
    </g>
    <g kv:name="score_mc" transform="translate(512 300)"></g>
    <g transform="translate(150 700) scale(0.9)">
      <ellipse cx="0" cy="4" rx="76" ry="24" fill="url(#bk_hole)" stroke="{OUT}" stroke-width="4"/>
      {mole_body("happy")}
      <ellipse cx="-58" cy="-120" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>
      <ellipse cx="58" cy="-120" rx="15" ry="12" fill="url(#bk_fur)" stroke="{OUT}" stroke-width="3.5"/>
      <path d="M -92 6 C -90 -6 -78 -2 -70 8 C -40 24 40 24 70 8 C 78 -2 90 -6 92 6 C 96 30 60 40 0 40 C -60 40 -96 30 -92 6 Z" fill="url(#bk_soil)" stroke="{OUT}" stroke-width="4"/>
    </g>
    {button("cover_btn", 512, 560, 320, 104, "bk_water", "bk_violet", "回到首页")}
  </g>''')
    s.append("</svg>\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(s))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "bopkin.svg")
