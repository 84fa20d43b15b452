#!/usr/bin/env python3
"""Writes assets/art/numbrel.svg: the twenty-four puzzle's art (cover, the table with four bottles
and four operation pots, five bottle looks, its digits, the smoke puff, end scene).
Run it again after changing a shape: python3 numbrel_svg.py OUT.svg

A bottle's origin is its middle; a pot's origin is the middle of its bowl, where a new bottle
appears. Each pot's slot markers `pos1`/`pos2` are small dots at the middle of the dashed bottle
shapes above its rim, so that a bottle resting in one slot never touches the other slot's dot.
"""
import math
import sys

import kit
from kit import OUT, f, outline, scaled_path

P = "nb"  # gradient prefix

# Layout shared with the code's expectations (deal markers, pots, slots).
DEAL_X = [206, 410, 614, 818]
DEAL_Y = 262
POT_X = [128, 384, 640, 896]
POT_Y = 646
SLOT_DX = 62
SLOT_DY = -156
POT_SCALE = 0.85

BOTTLE_COLORS = {  # liquid (top, bottom), cork
    1: ("#ffa287", "#ff7a59"),
    2: ("#b9a3ff", "#9b7bff"),
    3: ("#6cc4ff", "#2a9df4"),
    4: ("#a6e67f", "#7ccf5a"),
    5: ("#ffe88a", "#ffb300"),
}
POTS = [  # id: gradient, symbol
    (1, "grass", "plus"),
    (2, "coral", "minus"),
    (3, "violet", "times"),
    (4, "water", "divide"),
]

# Digit centre lines on a 20 x 34 box centred on the origin (frames 1-9, 10 zero, 11 slash, 12 minus).
DIGITS = {
    "1": "M -5 -11 L 2 -17 L 2 17",
    "2": "M -9 -9 C -9 -21 10 -21 10 -8 C 10 1 -10 8 -10 17 L 10 17",
    "3": "M -9 -13 C -4 -20 10 -19 9 -8 C 8 -2 1 -1 -2 -1 C 6 -1 11 3 10 9 C 9 19 -5 20 -10 13",
    "4": "M 5 17 L 5 -17 L -11 6 L 11 6",
    "5": "M 9 -17 L -7 -17 L -9 -1 C -2 -6 10 -4 10 6 C 10 18 -4 20 -10 13",
    "6": "M 8 -15 C 0 -21 -10 -14 -10 3 C -10 14 -5 18 0 18 C 7 18 10 13 10 7 C 10 0 5 -3 0 -3 C -5 -3 -10 1 -10 5",
    "7": "M -10 -17 L 10 -17 L -3 17",
    "8": "M 0 -1 C -8 -1 -8 -17 0 -17 C 8 -17 8 -1 0 -1 C -10 -1 -10 17 0 17 C 10 17 10 -1 0 -1 Z",
    "9": "M -8 15 C 0 21 10 14 10 -3 C 10 -14 5 -18 0 -18 C -7 -18 -10 -13 -10 -7 C -10 0 -5 3 0 3 C 5 3 10 -1 10 -5",
    "0": "M 0 -17 C 13 -17 13 17 0 17 C -13 17 -13 -17 0 -17 Z",
    "slash": "M 7 -15 L -7 15",
    "minus": "M -8 0 L 2 0",  # short and left of centre: it stands clear of the digit after it
}
DIGIT_FRAMES = [str(i) for i in range(1, 10)] + ["0", "slash", "minus"]


def defs():
    d = kit.standard_defs(P)
    for i, (top, bottom) in BOTTLE_COLORS.items():
        d.append(kit.lin(f"{P}_liquid{i}", top, bottom))
    d += [kit.lin(f"{P}_glass", "#ffffff", "#e2f4ff"), kit.lin(f"{P}_wall", "#fff3d6", "#ffd9a0"),
          kit.lin(f"{P}_table", "#e2a865", "#a9692f"), kit.lin(f"{P}_shelf", "#f0bd7c", "#c98a4a"),
          kit.lin(f"{P}_cork", "#d9a272", "#a8703f"), kit.lin(f"{P}_digit", "#4d8cff", "#2a5fd6"),
          kit.rad(f"{P}_glow", "#fffbe0", "#ffd84a"), kit.lin(f"{P}_smoke", "#ffffff", "#dfe6f0")]
    return d


# --- pieces ---------------------------------------------------------------------------------------
# Digits are drawn narrower than they are tall: the bottles place them 23 px apart, and the ink of
# the widest (22 * DIGIT_SX + the outline) must stay under that so neighbours never touch.
DIGIT_SX, DIGIT_OUTLINE, DIGIT_INNER = 0.62, 7, 4.5
assert 22 * DIGIT_SX + DIGIT_OUTLINE <= 21


def digit_glyph(key):
    d = scaled_path(DIGITS[key], DIGIT_SX, 1)
    return (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{DIGIT_OUTLINE}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="url(#{P}_digit)" stroke-width="{DIGIT_INNER}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def bottle_art(i, label=True):
    """The glass bottle of look i around its origin: 92 x 142, cork on top, a white label."""
    liquid = f"url(#{P}_liquid{i})"
    s = [f'<ellipse cx="0" cy="70" rx="44" ry="8" fill="{OUT}" opacity="0.22"/>',
         # glass body with the neck
         f'<path d="M -14 -52 L -14 -38 C -14 -30 -44 -26 -44 -6 L -44 52 C -44 62 -36 68 -26 68 L 26 68 '
         f'C 36 68 44 62 44 52 L 44 -6 C 44 -26 14 -30 14 -38 L 14 -52 Z" fill="url(#{P}_glass)" {outline(4)}/>',
         # liquid
         f'<path d="M -40 -2 C -20 -10 20 6 40 -2 L 40 52 C 40 60 34 64 26 64 L -26 64 C -34 64 -40 60 -40 52 Z" '
         f'fill="{liquid}"/>',
         f'<path d="M -40 -2 C -20 -10 20 6 40 -2" fill="none" stroke="{OUT}" stroke-width="2.5" opacity="0.5"/>',
         # cork
         f'<rect x="-18" y="-70" width="36" height="22" rx="7" fill="url(#{P}_cork)" {outline(3.5)}/>',
         f'<path d="M -10 -64 L -10 -54 M 0 -64 L 0 -54 M 10 -64 L 10 -54" stroke="{OUT}" stroke-width="2" opacity="0.35" stroke-linecap="round"/>',
         # shine
         f'<path d="M -34 -4 L -34 40" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.7"/>',
         f'<circle cx="-24" cy="-22" r="4" fill="#ffffff" opacity="0.8"/>',
         f'<circle cx="20" cy="48" r="4" fill="#ffffff" opacity="0.45"/><circle cx="28" cy="34" r="2.5" fill="#ffffff" opacity="0.45"/>']
    if label:
        s.append(f'<rect x="-36" y="-20" width="72" height="70" rx="16" fill="#ffffff" {outline(3.5)}/>')
    if i == 5:  # the made bottle sparkles
        s += [kit.star(-30, -46, 9, kit.SUN, width=2.5, rotate=-10), kit.star(32, -40, 7, kit.SUN, width=2.5, rotate=12)]
    return "".join(s)


def bottle_symbol(m, i, preview):
    score = kit.named("score_mc", "", 0, 16)
    fraction = kit.named("fraction_mc",
                         kit.named("score1", "", 0, -2) +
                         f'<path d="M -22 15 L 22 15" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>' +
                         kit.named("score2", "", 0, 33),
                         visible=False)
    m.symbol(f"numbrel.bottle{i}", bottle_art(i) + score + fraction, preview=preview)


def slot_hint(x, y):
    """The see-through bottle shape above a pot where a bottle goes (solid strokes: the
    rasteriser draws stray lines from dashed ones)."""
    return (f'<g transform="translate({f(x)} {f(y)})">'
            f'<rect x="-44" y="-60" width="88" height="126" rx="24" fill="#ffffff" fill-opacity="0.3" '
            f'stroke="#ffffff" stroke-width="4" stroke-opacity="0.85"/>'
            f'<path d="M -14 -60 L -14 -74 L 14 -74 L 14 -60" fill="none" stroke="#ffffff" stroke-width="4" '
            f'stroke-opacity="0.85" stroke-linejoin="round"/></g>')


def op_symbol(kind, r=34):
    if kind == "plus":
        d = f"M {-r * 0.5} 0 L {r * 0.5} 0 M 0 {-r * 0.5} L 0 {r * 0.5}"
    elif kind == "minus":
        d = f"M {-r * 0.5} 0 L {r * 0.5} 0"
    elif kind == "times":
        a = r * 0.38
        d = f"M {-a} {-a} L {a} {a} M {a} {-a} L {-a} {a}"
    else:
        d = f"M {-r * 0.5} 0 L {r * 0.5} 0"
    s = kit.double_stroke(" ".join(f(float(t)) if _num(t) else t for t in d.split()), "#ffffff", 16, 9)
    if kind == "divide":
        for dy in (-r * 0.42, r * 0.42):
            s += (f'<circle cx="0" cy="{f(dy)}" r="7.5" fill="{OUT}"/>'
                  f'<circle cx="0" cy="{f(dy)}" r="4" fill="#ffffff"/>')
    return s


def _num(t):
    try:
        float(t)
        return True
    except ValueError:
        return False


def pot_art(grad, kind):
    """A round cauldron with its operation badge; the bowl's middle is the origin."""
    g = f"url(#{P}_{grad})"
    s = [f'<ellipse cx="0" cy="86" rx="112" ry="14" fill="{OUT}" opacity="0.25"/>',
         # feet
         f'<rect x="-78" y="62" width="30" height="26" rx="10" fill="{g}" {outline(3.5)}/>',
         f'<rect x="48" y="62" width="30" height="26" rx="10" fill="{g}" {outline(3.5)}/>',
         # bowl
         f'<path d="M -106 -60 C -112 10 -86 80 0 80 C 86 80 112 10 106 -60 Z" fill="{g}" {outline(4.5)}/>',
         f'<path d="M -86 -40 C -90 0 -74 40 -46 56" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" opacity="0.35"/>',
         # rim
         f'<rect x="-120" y="-76" width="240" height="30" rx="15" fill="{g}" {outline(4.5)}/>',
         f'<rect x="-106" y="-70" width="212" height="8" rx="4" fill="#ffffff" opacity="0.45"/>',
         # handles
         f'<path d="M -108 -30 C -138 -30 -138 10 -106 10" fill="none" stroke="{OUT}" stroke-width="12" stroke-linecap="round"/>',
         f'<path d="M -108 -30 C -132 -30 -132 10 -106 10" fill="none" stroke="{g}" stroke-width="6" stroke-linecap="round"/>',
         f'<path d="M 108 -30 C 138 -30 138 10 106 10" fill="none" stroke="{OUT}" stroke-width="12" stroke-linecap="round"/>',
         f'<path d="M 108 -30 C 132 -30 132 10 106 10" fill="none" stroke="{g}" stroke-width="6" stroke-linecap="round"/>',
         # the operation on a badge
         f'<g transform="translate(0 12)">{kit.badge(40, f"url(#{P}_{grad}_down)")}'
         f'{op_symbol(kind)}</g>']
    return "".join(s)


def light():
    """The lamp on the rim: frame 1 resting, frame 2 glowing."""
    return kit.named("light_mc",
                     kit.frame(1, f'<circle r="11" fill="#fff3c4" {outline(3)}/>') +
                     kit.frame(2, f'<circle r="20" fill="#fff6a0" opacity="0.6"/><circle r="11" fill="url(#{P}_glow)" {outline(3)}/>'),
                     0, round(-61 * POT_SCALE), play="stop", frames=2)


def pot_group(n, x, y, grad, kind):
    # Each dashed hint is followed by its marker, so every hint is a small leaf of its own.
    slots = "".join(slot_hint(sx, SLOT_DY) +
                    kit.named(f"pos{k + 1}", f'<circle r="9" fill="#ffffff" opacity="0.9" {outline(3)}/>', sx, SLOT_DY)
                    for k, sx in enumerate((-SLOT_DX, SLOT_DX)))
    body = f'<g transform="scale({f(POT_SCALE)})">{pot_art(grad, kind)}</g>'
    inner = kit.named("pot", body + light() + slots)
    return kit.named(f"pot{n}", inner, x, y)


def timer_dial(x, y, frames=30):
    """The clock: the elapsed share of the time fills coral clockwise from the top."""
    r = 34
    fr = []
    for k in range(1, frames + 1):
        share = (k - 1) / (frames - 1)
        if share <= 0:
            wedge = ""
        elif share >= 1:
            wedge = f'<circle r="{r}" fill="url(#{P}_coral)"/>'
        else:
            a = share * 2 * math.pi
            ex, ey = r * math.sin(a), -r * math.cos(a)
            large = 1 if share > 0.5 else 0
            wedge = f'<path d="M 0 0 L 0 {-r} A {r} {r} 0 {large} 1 {ex:.2f} {ey:.2f} Z" fill="url(#{P}_coral)"/>'
        fr.append(kit.frame(k, wedge) if wedge else kit.frame(k))
    ticks = "".join(f'<path d="M 0 {-r + 3} L 0 {-r + 9}" stroke="{OUT}" stroke-width="3" stroke-linecap="round" transform="rotate({a})"/>'
                    for a in range(0, 360, 30))
    body = (f'<rect x="-10" y="-57" width="20" height="14" rx="5" fill="url(#{P}_coral)" {outline(3.5)}/>'
            f'<circle r="{r + 10}" fill="url(#{P}_cream)" {outline(4)}/>'
            f'<circle r="{r}" fill="#ffffff"/>{"".join(fr)}{ticks}'
            f'<circle r="{r}" fill="none" stroke="{OUT}" stroke-width="3"/><circle r="6" fill="{OUT}"/>')
    return kit.named("timer", body, x, y, play="stop", frames=frames)


def undo_icon():
    d = "M 14 14 C 14 -4 2 -12 -12 -12"
    return (kit.double_stroke(d, "#ffffff", 14, 7) +
            f'<path d="M -22 -12 L -8 -24 L -8 0 Z" fill="#ffffff" {outline(3.5)}/>')


def restart_icon():
    d = "M 16 -8 C 10 -22 -12 -24 -20 -8 C -26 6 -16 22 0 22 C 10 22 18 14 20 6"
    return (kit.double_stroke(d, "#ffffff", 14, 7) +
            f'<path d="M 8 -22 L 24 -4 L 26 -26 Z" fill="#ffffff" {outline(3.5)}/>')


def wall(shelf=True):
    s = [f'<rect width="1024" height="768" fill="url(#{P}_sky)"/>',
         kit.cloud(130, 150, 0.7), kit.cloud(900, 170, 0.6), kit.cloud(560 if shelf else 760, 120, 0.5)]
    if shelf:  # the shelf the bottles stand on
        s += [f'<rect x="60" y="334" width="904" height="26" rx="13" fill="url(#{P}_shelf)" {outline(4)}/>',
              f'<rect x="80" y="338" width="864" height="6" rx="3" fill="#ffffff" opacity="0.4"/>',
              f'<path d="M 130 360 L 150 400 L 170 360 Z" fill="url(#{P}_shelf)" {outline(3.5)}/>',
              f'<path d="M 854 360 L 874 400 L 894 360 Z" fill="url(#{P}_shelf)" {outline(3.5)}/>']
    # the table the pots stand on
    s += [f'<path d="M 0 700 L 1024 700 L 1024 768 L 0 768 Z" fill="url(#{P}_table)" stroke="{OUT}" stroke-width="4"/>',
          f'<rect x="0" y="704" width="1024" height="8" fill="#ffffff" opacity="0.25"/>']
    return "".join(s)


def plaque(x, y, w, icon):
    """The score board: a star on a violet cap and a cream field for the digits."""
    return (f'<g transform="translate({f(x)} {f(y)})">' + kit.shadow_rect(-w / 2, -34, w, 68, 34, 6) +
            kit.round_rect(-w / 2, -34, w, 68, 34, f"url(#{P}_cream)") +
            f'<circle cx="{f(-w / 2 + 34)}" cy="0" r="28" fill="url(#{P}_violet)" {outline(3)}/>' +
            kit.star(-w / 2 + 34, 1, 17, kit.SUN, width=3) + '</g>')


def smoke_symbol(m, preview):
    puffs = [(-34, -10, 30), (30, -16, 34), (0, 22, 36), (-10, -40, 24), (40, 24, 24)]
    body = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#{P}_smoke)" {outline(3.5)}/>' for x, y, r in puffs)
    sparks = "".join(kit.star(x, y, 12, kit.SUN, width=2.5, rotate=a)
                     for x, y, a in [(-70, -50, 0), (70, -60, 15), (76, 40, -10), (-72, 46, 20)])
    s = (kit.frame((1, 14), body, tween="s:0.3>1.5 a:1>0") +
         kit.frame((1, 14), sparks, tween="s:0.6>1.3 r:0>60 a:1>0") + kit.frame((15, 16)))
    m.symbol("numbrel.smoke", s, frames=16, preview=preview)


def digits_symbol(m, preview):
    s = "".join(kit.frame(n + 1, digit_glyph(k)) for n, k in enumerate(DIGIT_FRAMES))
    m.symbol("numbrel.num", s, frames=12, preview=preview)


def title_board(y):
    return (f'<g transform="translate(512 {y})">' + kit.shadow_rect(-300, -70, 600, 132, 66, 8) +
            kit.round_rect(-300, -70, 600, 132, 66, f"url(#{P}_sun)", 5) + kit.shine(-270, -60, 540, 24, 0.45) +
            kit.text("巧算二十四", 0, 28, 86, OUT, 560, 112) + '</g>')


def cover_symbol(m):
    s = [wall(), title_board(128),
         f'<rect x="312" y="214" width="400" height="52" rx="26" fill="#ffffff" opacity="0.75" {outline(3)}/>',
         kit.text("把四个数变成24！", 512, 252, 32, OUT, 380, 46),
         # a little story: two bottles go into the plus pot
         f'<g transform="translate(206 262)">{bottle_art(1)}{big_number("3")}</g>',
         f'<g transform="translate(818 262)">{bottle_art(3)}{big_number("8")}</g>',
         f'<g transform="translate(180 {POT_Y}) scale(0.9)">{pot_art("violet", "times")}</g>',
         f'<g transform="translate(844 {POT_Y}) scale(0.9)">{pot_art("grass", "plus")}</g>',
         f'<g transform="translate(512 600)">{bottle_art(5)}{big_number("24", 2)}</g>',
         kit.star(420, 560, 16, kit.SUN, rotate=-10), kit.star(604, 548, 20, kit.SUN, rotate=14),
         kit.button("start_btn", 512, 420, 300, 104, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "开始", 46)]
    m.symbol("numbrel.scene_cover", s)


def big_number(text, n=1):
    """Digits drawn into a bottle's label for the cover picture."""
    w = 18.4
    out = []
    for k, ch in enumerate(text):
        x = (k - (len(text) - 1) / 2) * w
        out.append(f'<g transform="translate({f(x)} 16) scale(0.8)">{digit_glyph(ch)}</g>')
    return "".join(out)


def game_symbol(m):
    s = [wall(),
         plaque(300, 58, 230, "score"),
         kit.named("score_mc", "", 336, 58),
         timer_dial(512, 62),
         kit.round_button("prev_btn", 812, 60, 42, f"{P}_sun", f"{P}_sun", f"{P}_grey", undo_icon()),
         kit.round_button("reset_btn", 924, 60, 42, f"{P}_coral", f"{P}_coral_down", f"{P}_grey", restart_icon())]
    s += [kit.named(f"bp{i + 1}", "", x, DEAL_Y) for i, x in enumerate(DEAL_X)]
    s += [pot_group(n, POT_X[k], POT_Y, grad, kind) for k, (n, grad, kind) in enumerate(POTS)]
    s.append(kit.named("containerBottle", ""))
    m.symbol("numbrel.scene_game", s)


def end_symbol(m):
    trophy = (f'<path d="M -40 -50 L 40 -50 C 40 0 24 20 0 22 C -24 20 -40 0 -40 -50 Z" fill="url(#{P}_sun)" {outline(4)}/>'
              f'<path d="M -40 -40 C -66 -40 -64 -6 -34 -6 M 40 -40 C 66 -40 64 -6 34 -6" fill="none" stroke="{OUT}" stroke-width="5"/>'
              f'<rect x="-10" y="20" width="20" height="20" fill="url(#{P}_sun)" {outline(3.5)}/>'
              f'<rect x="-32" y="38" width="64" height="18" rx="6" fill="url(#{P}_wood)" {outline(3.5)}/>'
              + kit.star(0, -18, 16, "#ffffff", width=3))
    clock = (f'<circle r="46" fill="url(#{P}_cream)" {outline(4)}/><circle r="36" fill="url(#{P}_coral)"/>'
             f'<path d="M 0 0 L 0 -26 M 0 0 L 18 8" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>'
             f'<circle r="6" fill="{OUT}"/>')
    # Lost means the time ran out: the clock says it and so does the ribbon beside it.
    # Standing clear above the score's ribbon.
    timeout = (f'<g transform="translate(0 -26)"><g transform="translate(-120 0)">{clock}</g>' +
               kit.banner(60, 0, 260, 76, f"url(#{P}_water)", "时间到啦", 44, "#ffffff") + '</g>')
    result = kit.named("result_mc", kit.frame(1, trophy) + kit.frame(2, timeout), 512, 142, play="stop", frames=2)
    s = [wall(False),
         f'<g transform="translate(512 330)">' + kit.panel(-250, -140, 500, 270, f"url(#{P}_cream)", 48) + '</g>',
         f'<g transform="translate(512 222)">' + kit.round_rect(-150, -36, 300, 72, 36, f"url(#{P}_coral)") +
         kit.text("本局得分", 0, 14, 40, "#ffffff", 280, 54) + '</g>',
         result,
         kit.named("score_mc", "", 512, 340),
         kit.star(322, 336, 26, kit.SUN, rotate=-12), kit.star(702, 336, 26, kit.SUN, rotate=12),
         # "2" and "4" side by side, clear of the host's share button at the bottom right
         f'<g transform="translate(130 620)">{bottle_art(2)}{big_number("2")}</g>',
         f'<g transform="translate(236 620)">{bottle_art(4)}{big_number("4")}</g>',
         kit.button("cover_btn", 512, 560, 320, 104, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 44)]
    m.symbol("numbrel.scene_end", s)


def module():
    m = kit.Module("numbrel", comment="The twenty-four puzzle.")
    m.add_defs(defs())
    cover_symbol(m)
    game_symbol(m)
    end_symbol(m)
    for i in range(1, 6):
        bottle_symbol(m, i, (1100 + i * 110, 100))
    digits_symbol(m, (1100, 300))
    smoke_symbol(m, (1300, 300))
    return m


if __name__ == "__main__":
    kit.main_write(module, "numbrel.svg")
