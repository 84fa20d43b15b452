#!/usr/bin/env python3
"""Writes assets/art/shellop.svg: the turtle-and-fish game's art (cover, help box, the water with
the turtle, six fish kinds, the shot bubble, end scene). Run it again after changing a shape:
python3 tools/art/shellop_svg.py OUT.svg

A fish faces right with its origin in the middle of its body; the code mirrors it to swim left.
Its `st_mc` is the whole swimming fish, eight frames of a wagging tail and flapping fin; `bubble`
(frame 1 trapped, frame 2 matched) is drawn over it and `hot`, hidden, is the hit area. The turtle
is seen from above, facing up at rotation 0, its origin the middle of its shell.

Sections: scenery | fish | turtle | bubble | hud | scenes | main
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import (OUT, Module, banner, bubble, button, eyes, f, frame, lin, named, outline, panel,  # noqa: E402
                 rad, round_button, round_rect, shadow_rect, shine, smile, standard_defs, star, text, use)

P = "sh"  # gradient prefix

EXTRA_DEFS = [
    lin("sh_sea_bg", "#8fe0ff", "#1f7fd0"), lin("sh_ray", "#ffffff", "#bfeaff"),
    lin("sh_sand_top", "#ffe9b0", "#e8c178"), lin("sh_rock", "#8e9bb0", "#5d6a80"),
    lin("sh_weed", "#8fe36a", "#3f9a3a"), rad("sh_shell", "#9be07a", "#3f9a3a"),
    rad("sh_skin", "#d8f2a0", "#9fcf5a"),     # one body gradient per fish kind
    rad("sh_f1", "#ffc07a", "#ff7a1a"), rad("sh_f2", "#9fdcff", "#2a7ff4"), rad("sh_f3", "#fff3a0", "#ffcc33"),
    rad("sh_f4", "#d9ccff", "#8b69f2"), rad("sh_f5", "#c2f0a3", "#4fb83a"), rad("sh_f6", "#ffc6d6", "#ff6f96"),
]


# --- scenery -------------------------------------------------------------------------------------
def weed(x, y, h, lean=0):
    """A swaying strand of seaweed rooted at (x, y)."""
    d = (f"M {f(x - 8)} {f(y)} C {f(x - 22 + lean)} {f(y - h * 0.35)} {f(x + 14 + lean)} {f(y - h * 0.6)} "
         f"{f(x + lean)} {f(y - h)} C {f(x + 22 + lean)} {f(y - h * 0.6)} {f(x + 4 + lean)} {f(y - h * 0.3)} "
         f"{f(x + 10)} {f(y)} Z")
    return f'<path d="{d}" fill="url(#sh_weed)" {outline(3.5)}/>'


def coral(x, y, s, paint):
    arms = ("M -6 0 L -6 -30 C -6 -44 -26 -46 -28 -62 M -6 -30 C -2 -50 10 -52 12 -70 M 6 0 L 6 -24 "
            "C 8 -36 26 -38 30 -54")
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<path d="{arms}" fill="none" stroke="{OUT}" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{arms}" fill="none" stroke="{paint}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/></g>')


def rock(x, y, w, h):
    return (f'<path d="M {f(x - w / 2)} {f(y)} C {f(x - w / 2)} {f(y - h)} {f(x + w / 2)} {f(y - h * 1.1)} '
            f'{f(x + w / 2)} {f(y)} Z" fill="url(#sh_rock)" {outline(3.5)}/>'
            f'<ellipse cx="{f(x - w * 0.15)}" cy="{f(y - h * 0.6)}" rx="{f(w * 0.16)}" ry="{f(h * 0.12)}" fill="#ffffff" opacity="0.3"/>')


def shell(x, y, s, paint="#ffb3c7"):
    ribs = "".join(f'<path d="M 0 10 L {f(18 * math.cos(math.radians(a)))} {f(10 - 18 * math.sin(math.radians(a)))}" '
                   f'stroke="{OUT}" stroke-width="2" stroke-linecap="round"/>' for a in range(30, 160, 30))
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<path d="M -20 8 C -22 -16 22 -16 20 8 L 6 12 L -6 12 Z" fill="{paint}" {outline(3)}/>{ribs}</g>')


def starfish(x, y, s, rot=0):
    return star(x, y, 22 * s, "url(#sh_coral)", 10 * s, rot, 3)


def sea(sand=True, sand_top=684):
    """Water from light to deep, sun rays, far rocks and, optionally, the sand floor."""
    s = [f'<rect width="1024" height="768" fill="url(#sh_sea_bg)"/>']
    for (x0, w) in [(120, 90), (360, 60), (600, 110), (860, 70)]:
        s.append(f'<path d="M {x0} 0 L {x0 + w} 0 L {x0 + w * 2.4:.0f} 768 L {x0 + w * 0.6:.0f} 768 Z" '
                 f'fill="#ffffff" opacity="0.09"/>')
    s.append('<path d="M 0 600 C 120 520 230 560 320 600 C 420 540 560 540 660 600 C 780 530 900 540 1024 590 '
             'L 1024 768 L 0 768 Z" fill="#1a6fb8" opacity="0.45"/>')
    for (x, y, r) in [(70, 420, 10), (90, 380, 6), (960, 300, 12), (940, 260, 7), (300, 250, 6), (700, 200, 8)]:
        s.append(bubble(x, y, r))
    if sand:
        s.append(f'<path d="M 0 {sand_top + 6} C 180 {sand_top - 14} 340 {sand_top + 4} 512 {sand_top - 4} '
                 f'C 700 {sand_top - 12} 860 {sand_top + 8} 1024 {sand_top - 6} L 1024 768 L 0 768 Z" '
                 f'fill="url(#{P}_sand)" {outline(4)}/>')
        for (x, y) in [(90, 730), (250, 746), (420, 724), (640, 750), (800, 728), (960, 744), (330, 706), (720, 708)]:
            s.append(f'<ellipse cx="{x}" cy="{y}" rx="7" ry="3.5" fill="#d9ab62" opacity="0.8"/>')
    return s


def sea_floor_props():
    """Seaweed, corals, rocks, shells and a starfish on the sand, kept clear of the turtle."""
    return [weed(40, 700, 150, -10), weed(70, 706, 110, 12), rock(170, 700, 120, 60),
            coral(250, 706, 1.1, "#ff7a59"), weed(340, 700, 90, 8), shell(420, 730, 1),
            shell(640, 738, 0.9, "#fff0b0"), starfish(730, 724, 1, 18), coral(800, 702, 1.0, "#9b7bff"),
            rock(890, 704, 110, 54), weed(960, 704, 160, -14), weed(1000, 700, 100, 6)]


# --- fish ----------------------------------------------------------------------------------------
# kind -> body half-size, tail size, decoration
KINDS = {
    1: dict(rx=56, ry=34, tail=34, fin="#ff7a1a"),   # clownfish: orange with white bands
    2: dict(rx=58, ry=36, tail=36, fin="#ffcc33"),   # blue tang, yellow tail
    3: dict(rx=44, ry=42, tail=26, fin="#ffb020"),   # round yellow puffer with spots
    4: dict(rx=44, ry=48, tail=30, fin="#7654e0"),   # tall violet angelfish with stripes
    5: dict(rx=62, ry=28, tail=32, fin="#3f9a3a"),   # long green fish with a crest
    6: dict(rx=50, ry=40, tail=32, fin="#ff4f7e"),   # pink fish with polka dots
}


def fish_pose(kind, tail_deg, fin_deg, bob):
    k = KINDS[kind]
    rx, ry, t = k["rx"], k["ry"], k["tail"]
    body = f"url(#sh_f{kind})"
    fin = k["fin"] if kind != 2 else "#ffcc33"
    parts = []
    # tail, hinged at the back of the body
    tail = (f'<path d="M 4 0 C -10 {f(-t * 0.3)} {f(-t * 0.9)} {f(-t)} {f(-t)} {f(-t * 0.9)} C {f(-t * 0.7)} '
            f'{f(-t * 0.3)} {f(-t * 0.7)} {f(t * 0.3)} {f(-t)} {f(t * 0.9)} C {f(-t * 0.9)} {f(t)} -10 {f(t * 0.3)} 4 0 Z" '
            f'fill="{fin if kind in (2, 5) else body}" {outline(3.5)}/>')
    parts.append(f'<g transform="translate({f(-rx + 8)} 0) rotate({f(tail_deg)})">{tail}</g>')
    # top fin
    if kind == 4:
        parts.append(f'<path d="M -20 {f(-ry + 6)} C -10 {f(-ry - 40)} 20 {f(-ry - 36)} 18 {f(-ry + 4)} Z" fill="{body}" {outline(3.5)}/>'
                     f'<path d="M -20 {f(ry - 6)} C -10 {f(ry + 40)} 20 {f(ry + 36)} 18 {f(ry - 4)} Z" fill="{body}" {outline(3.5)}/>')
    elif kind == 5:
        spikes = " ".join(f"L {f(-30 + i * 12)} {f(-ry - (16 if i % 2 == 0 else 4))}" for i in range(7))
        parts.append(f'<path d="M -36 {f(-ry + 8)} {spikes} L 48 {f(-ry + 8)} Z" fill="{fin}" {outline(3.5)}/>')
    elif kind != 3:
        parts.append(f'<path d="M -24 {f(-ry + 8)} C -14 {f(-ry - 22)} 18 {f(-ry - 20)} 24 {f(-ry + 6)} Z" fill="{fin}" {outline(3.5)}/>')
    # body
    if kind == 3:
        spikes = "".join(f'<path d="M {f(ry * 0.95 * math.cos(math.radians(a)))} {f(ry * 0.95 * math.sin(math.radians(a)))} '
                         f'L {f((ry + 9) * math.cos(math.radians(a)))} {f((ry + 9) * math.sin(math.radians(a)))}" '
                         f'stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>' for a in range(-150, 180, 30))
        parts.append(spikes)
    parts.append(f'<ellipse rx="{rx}" ry="{ry}" fill="{body}" {outline(4)}/>')
    # markings
    if kind == 1:
        for bx in (-22, 14):
            parts.append(f'<path d="M {bx - 7} {f(-ry * 0.93)} C {bx + 3} {f(-ry * 0.3)} {bx + 3} {f(ry * 0.3)} {bx - 7} {f(ry * 0.93)} '
                         f'L {bx + 7} {f(ry * 0.95)} C {bx + 15} {f(ry * 0.3)} {bx + 15} {f(-ry * 0.3)} {bx + 7} {f(-ry * 0.95)} Z" '
                         f'fill="#ffffff" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>')
    elif kind == 2:
        parts.append(f'<path d="M -30 -6 C -10 -22 20 -20 34 -4 C 18 -10 -8 -10 -30 -6 Z" fill="#17478f" opacity="0.8"/>')
    elif kind == 3:
        for (sx, sy) in [(-20, -16), (-4, -26), (-22, 12), (2, 20), (-8, -2)]:
            parts.append(f'<circle cx="{sx}" cy="{sy}" r="4.5" fill="#e39a1a"/>')
    elif kind == 4:
        for bx in (-20, -2):
            parts.append(f'<path d="M {bx} {f(-ry * 0.8)} L {bx} {f(ry * 0.8)}" stroke="#5b3fc4" stroke-width="6" stroke-linecap="round"/>')
    elif kind == 5:
        parts.append(f'<path d="M -48 8 C -20 18 20 18 50 6" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>')
    elif kind == 6:
        for (sx, sy, r) in [(-24, -14, 6), (-6, 18, 5), (-30, 14, 4), (-8, -24, 4), (10, 22, 3.5)]:
            parts.append(f'<circle cx="{sx}" cy="{sy}" r="{r}" fill="#ffffff" opacity="0.9"/>')
    # belly shine, side fin (flapping), face
    parts.append(f'<ellipse cx="{f(-rx * 0.1)}" cy="{f(-ry * 0.55)}" rx="{f(rx * 0.45)}" ry="{f(ry * 0.16)}" fill="#ffffff" opacity="0.35"/>')
    parts.append(f'<g transform="translate(-2 {f(ry * 0.35)}) rotate({f(fin_deg)})">'
                 f'<path d="M 0 0 C -8 12 -24 14 -26 6 C -24 -2 -10 -4 0 0 Z" fill="{fin}" {outline(3)}/></g>')
    ex = rx * 0.52
    parts.append(f'<g transform="translate({f(ex)} {f(-ry * 0.22)})"><circle r="11" fill="#ffffff" {outline(3)}/>'
                 f'<circle cx="3" r="6" fill="{OUT}"/><circle cx="5" cy="-2.5" r="2.2" fill="#ffffff"/></g>')
    parts.append(f'<path d="M {f(rx * 0.62)} {f(ry * 0.3)} C {f(rx * 0.72)} {f(ry * 0.45)} {f(rx * 0.86)} {f(ry * 0.42)} '
                 f'{f(rx * 0.92)} {f(ry * 0.26)}" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>')
    parts.append(f'<ellipse cx="{f(rx * 0.36)}" cy="{f(ry * 0.3)}" rx="7" ry="4.5" fill="#ff8f7a" opacity="0.6"/>')
    return f'<g transform="translate(0 {f(bob)})">' + "".join(parts) + '</g>'


def fish_symbol(kind):
    k = KINDS[kind]
    frames = []
    for i in range(8):
        ph = 2 * math.pi * i / 8
        frames.append(frame(i + 1, fish_pose(kind, 16 * math.sin(ph), 18 * math.sin(ph + 1.2), 2 * math.sin(ph))))
    st = named("st_mc", "".join(frames), play="stop", frames=8)
    r = max(k["rx"] + k["tail"] * 0.6, k["ry"] + 20) + 6
    trap = (f'<circle r="{f(r)}" fill="#dff4ff" fill-opacity="0.3" stroke="#ffffff" stroke-width="5" stroke-opacity="0.95"/>'
            f'<circle r="{f(r)}" fill="none" stroke="{OUT}" stroke-width="2.5" opacity="0.45"/>'
            f'<ellipse cx="{f(-r * 0.4)}" cy="{f(-r * 0.5)}" rx="{f(r * 0.28)}" ry="{f(r * 0.14)}" fill="#ffffff" opacity="0.9" transform="rotate(-30 {f(-r * 0.4)} {f(-r * 0.5)})"/>'
            f'<circle cx="{f(r * 0.55)}" cy="{f(r * 0.5)}" r="5" fill="#ffffff" opacity="0.8"/>')
    gold = (f'<circle r="{f(r)}" fill="#ffe066" fill-opacity="0.35" stroke="#ffd23f" stroke-width="6"/>'
            f'<circle r="{f(r)}" fill="none" stroke="{OUT}" stroke-width="2.5" opacity="0.5"/>'
            f'<ellipse cx="{f(-r * 0.4)}" cy="{f(-r * 0.5)}" rx="{f(r * 0.28)}" ry="{f(r * 0.14)}" fill="#ffffff" opacity="0.9" transform="rotate(-30 {f(-r * 0.4)} {f(-r * 0.5)})"/>'
            + star(r * 0.72, -r * 0.62, 15, "url(#sh_sun)", 7, 10, 3) + star(-r * 0.75, r * 0.55, 11, "url(#sh_sun)", 5, -12, 2.5))
    bub = named("bubble", frame(1, trap) + frame(2, gold), play="stop", frames=2, visible=False)
    hot = named("hot", f'<rect x="{f(-k["rx"] - 8)}" y="{f(-k["ry"])}" width="{f(k["rx"] * 2 + 8)}" '
                       f'height="{f(k["ry"] * 2)}" fill="#ff0000" opacity="0.4"/>', visible=False)
    return [st, bub, hot]


# --- turtle --------------------------------------------------------------------------------------
def turtle_pose(head_y, mouth, puff, flip):
    """The turtle from above, facing up; origin in the middle of its shell."""
    s = []
    for sx in (-1, 1):  # flippers: front pair paddles with `flip`
        s.append(f'<g transform="translate({f(sx * 40)} -30) rotate({f(sx * (-35 - flip))})">'
                 f'<ellipse cx="{f(sx * 22)}" cy="0" rx="30" ry="14" fill="url(#sh_skin)" {outline(3.5)}/></g>')
        s.append(f'<g transform="translate({f(sx * 38)} 40) rotate({f(sx * 30)})">'
                 f'<ellipse cx="{f(sx * 14)}" cy="0" rx="20" ry="11" fill="url(#sh_skin)" {outline(3.5)}/></g>')
    s.append(f'<path d="M -8 58 L 0 76 L 8 58 Z" fill="url(#sh_skin)" {outline(3)}/>')
    # head with its eyes looking forward
    s.append(f'<g transform="translate(0 {f(head_y)})"><ellipse rx="24" ry="26" fill="url(#sh_skin)" {outline(3.5)}/>'
             f'{eyes(12, -6, 5.5)}'
             + (f'<ellipse cy="-20" rx="9" ry="6" fill="#7a2e1e" {outline(2.5)}/>' if mouth else
                smile(12, -18, -4, 3)) +
             f'<ellipse cx="-14" cy="6" rx="5" ry="3.5" fill="#ff8f7a" opacity="0.6"/><ellipse cx="14" cy="6" rx="5" ry="3.5" fill="#ff8f7a" opacity="0.6"/></g>')
    # shell
    s.append(f'<ellipse rx="52" ry="60" fill="url(#sh_shell)" {outline(4.5)}/>')
    hexes = [(0, -6, 20), (0, -38, 13), (0, 28, 14), (-30, -20, 12), (30, -20, 12), (-30, 16, 12), (30, 16, 12)]
    for (hx, hy, r) in hexes:
        pts = " ".join(f"{f(hx + r * math.cos(math.radians(a)))},{f(hy + r * math.sin(math.radians(a)))}" for a in range(0, 360, 60))
        s.append(f'<polygon points="{pts}" fill="#b8ec95" stroke="#2f7a2c" stroke-width="3" stroke-linejoin="round"/>')
    s.append(f'<ellipse cx="-18" cy="-36" rx="16" ry="8" fill="#ffffff" opacity="0.35" transform="rotate(-20 -18 -36)"/>')
    if puff:
        s.append(bubble(0, head_y - 34 - puff * 0.4, puff))
    return "".join(s)


def turtle_frames():
    # stand | draw back | blow (mouth open, puff) | settle; the clip goes back to 1 on frame 9
    poses = [(-70, False, 0, 0), (-64, False, 0, 6), (-60, False, 0, 12), (-66, True, 6, 6), (-74, True, 12, -4),
             (-76, True, 16, -10), (-74, True, 0, -6), (-72, False, 0, -2), (-70, False, 0, 0), (-70, False, 0, 0)]
    return "".join(frame(i + 1, turtle_pose(*p)) for i, p in enumerate(poses))


# --- bubble --------------------------------------------------------------------------------------
def shot_bubble():
    return [f'<circle r="22" fill="#dff4ff" fill-opacity="0.45" stroke="#ffffff" stroke-width="4"/>'
            f'<circle r="22" fill="none" stroke="{OUT}" stroke-width="2.5" opacity="0.5"/>'
            f'<ellipse cx="-8" cy="-9" rx="7" ry="4" fill="#ffffff" transform="rotate(-30 -8 -9)"/>'
            f'<circle cx="9" cy="9" r="3" fill="#ffffff" opacity="0.8"/>',
            named("hot", '<rect x="-16" y="-16" width="32" height="32" fill="#ff0000" opacity="0.4"/>', visible=False)]


# --- hud -----------------------------------------------------------------------------------------
def plaque(x, y, w, label, badge_paint):
    return (f'<g transform="translate({f(x)} {f(y)})">' + shadow_rect(-w / 2, -34, w, 68, 34, 6) +
            round_rect(-w / 2, -34, w, 68, 34, f"url(#{P}_cream)") +
            round_rect(-w / 2 + 6, -28, 96, 56, 28, f"url(#{P}_{badge_paint})", 3) +
            text(label, -w / 2 + 54, 10, 28, "#ffffff", 88, 40) + '</g>')


def clock_dial(name, x, y, n=25):
    """A stopwatch: frames 1..n fill the elapsed share in coral, clockwise from the top."""
    r = 34
    fr = []
    for k in range(1, n + 1):
        share = (k - 1) / (n - 1)
        if share <= 0:
            wedge = '<circle r="2" fill="#ffffff"/>'
        elif share >= 1:
            wedge = f'<circle r="{r}" fill="url(#{P}_coral)"/>'
        else:
            a = share * 2 * math.pi
            wedge = (f'<path d="M 0 0 L 0 {-r} A {r} {r} 0 {1 if share > 0.5 else 0} 1 {r * math.sin(a):.2f} '
                     f'{-r * math.cos(a):.2f} Z" fill="url(#{P}_coral)"/>')
        fr.append(frame(k, wedge))
    ticks = "".join(f'<path d="M 0 {-r + 3} L 0 {-r + 9}" stroke="{OUT}" stroke-width="3" stroke-linecap="round" '
                    f'transform="rotate({a})"/>' for a in range(0, 360, 30))
    inner = (f'<rect x="-10" y="-58" width="20" height="14" rx="5" fill="url(#{P}_coral)" {outline(3.5)}/>'
             f'<circle r="{r + 10}" fill="url(#{P}_white)" {outline(4)}/><circle r="{r}" fill="#eaf6ff"/>'
             + "".join(fr) + ticks + f'<circle r="{r}" fill="none" stroke="{OUT}" stroke-width="3"/><circle r="6" fill="{OUT}"/>')
    return named(name, inner, x, y, play="stop", frames=n)


# --- scenes --------------------------------------------------------------------------------------
def scene_game():
    s = sea()
    s += sea_floor_props()
    s.append(named("range", '<rect width="1024" height="420" fill="#ffffff" opacity="0"/>', 0, 170))
    s.append(named("containerFish", "", play="stop"))
    s.append(named("tirtle", turtle_frames(), 512, 706, play="stop", frames=10))
    s.append(plaque(252, 58, 200, "关卡", "violet"))
    s.append(named("level_mc", "", 304, 58))
    s.append(plaque(540, 58, 280, "得分", "coral"))
    s.append(named("score_mc", "", 592, 58))
    s.append(clock_dial("timer", 950, 66))
    return s


def cover_fish(kind, x, y, s, trapped=False, flip=False):
    sc = f"scale({f(-s if flip else s)} {f(s)})"
    inner = fish_pose(kind, 10, 10, 0)
    if trapped:
        inner += bubble(0, 0, 74)
    return f'<g transform="translate({f(x)} {f(y)}) {sc}">{inner}</g>'


def scene_cover():
    s = sea(sand_top=650)
    s += [weed(60, 680, 170, -10), weed(96, 690, 120, 10), coral(190, 690, 1.3, "#ff7a59"), rock(300, 684, 130, 70),
          weed(930, 680, 180, -12), coral(860, 690, 1.2, "#9b7bff"), shell(700, 720, 1.2), starfish(600, 730, 1.2, 12)]
    s.append(banner(512, 120, 620, 130, f"url(#{P}_sun)", "海龟吐泡泡", 80))
    s.append(f'<rect x="292" y="205" width="440" height="52" rx="26" fill="#ffffff" opacity="0.75" {outline(3)}/>')
    s.append(text("吐泡泡，把一样的小鱼配成对！", 512, 242, 30, OUT, 420, 46))
    s.append(f'<g transform="translate(220 450) scale(1.5)">{turtle_pose(-74, True, 0, -6)}</g>')
    s.append(bubble(220, 300, 18) + bubble(250, 262, 10))
    s.append(cover_fish(1, 820, 330, 0.95, trapped=True))
    s.append(cover_fish(1, 640, 330, 0.8, flip=True))
    s.append(cover_fish(4, 880, 540, 0.75, flip=True))
    s.append(cover_fish(3, 430, 330, 0.75))
    s.append(button("start_btn", 620, 520, 300, 104, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "开始", 46))
    s.append(button("help_btn", 620, 648, 240, 88, f"{P}_violet", f"{P}_violet_down", f"{P}_grey", "怎么玩", 36))
    return s


def box_help():
    s = [panel(-360, -250, 720, 500, f"url(#{P}_cream)")]
    s.append(banner(0, -250, 320, 76, f"url(#{P}_water)", "怎么玩", 40, "#ffffff"))
    # 1: tap, the turtle blows a bubble
    s.append(f'<g transform="translate(-230 -40)">' + round_rect(-100, -120, 200, 220, 30, f"url(#{P}_sea)", 3.5) +
             f'<g transform="translate(0 50) scale(0.7)">{turtle_pose(-74, True, 0, -6)}</g>' +
             f'<path d="M 0 -10 L 0 -70" stroke="#ffffff" stroke-width="5" stroke-dasharray="8 9" stroke-linecap="round"/>' +
             bubble(0, -86, 18) +
             f'<g transform="translate(46 -96) rotate(-20)"><path d="M -9 22 L -9 -8 C -9 -18 9 -18 9 -8 L 9 22 C 9 34 -9 34 -9 22 Z" '
             f'fill="#ffe0c8" {outline(3)}/></g>' + '</g>')
    s.append(text("点一点，吐泡泡", -230, 130, 28, OUT, 220, 40))
    # 2: two of a kind: +100
    s.append(f'<g transform="translate(0 -40)">' + round_rect(-100, -120, 200, 220, 30, f"url(#{P}_sea)", 3.5) +
             cover_fish(2, -44, -50, 0.55, trapped=True) + cover_fish(2, 44, 30, 0.55, trapped=True, flip=True) +
             f'<path d="M -6 -2 C -6 -14 8 -14 8 -4 C 8 -14 22 -14 22 -2 C 22 10 8 16 8 22 C 8 16 -6 10 -6 -2 Z" '
             f'fill="url(#{P}_coral)" {outline(3)} transform="translate(-8 -8)"/>' + '</g>')
    s.append(text("一样的鱼 +100", 0, 130, 28, "#2f8a2c", 220, 40))
    # 3: two kinds: -50 and the clock runs on
    s.append(f'<g transform="translate(230 -40)">' + round_rect(-100, -120, 200, 220, 30, f"url(#{P}_sea)", 3.5) +
             cover_fish(5, -40, -50, 0.5, trapped=True) + cover_fish(6, 44, 30, 0.5, trapped=True, flip=True) +
             f'<path d="M -14 -14 L 14 14 M 14 -14 L -14 14" stroke="{OUT}" stroke-width="14" stroke-linecap="round"/>'
             f'<path d="M -14 -14 L 14 14 M 14 -14 L -14 14" stroke="#ff5a3c" stroke-width="8" stroke-linecap="round"/>' + '</g>')
    s.append(text("不一样 -50分 -5秒", 230, 130, 26, "#d0462a", 220, 40))
    s.append(text("每关100秒，把鱼都配完就过关！", 0, 200, 30, "#7a5a3a", 640, 44))
    x = (f'<path d="M -12 -12 L 12 12 M 12 -12 L -12 12" stroke="{OUT}" stroke-width="13" stroke-linecap="round"/>'
         f'<path d="M -12 -12 L 12 12 M 12 -12 L -12 12" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>')
    s.append(round_button("close_btn", 330, -220, 40, f"{P}_coral_r", f"{P}_coral_down", f"{P}_grey", x))
    return s


def scene_end():
    s = sea(sand_top=660)
    s += [weed(60, 690, 170, -10), coral(170, 700, 1.2, "#ff7a59"), weed(960, 690, 170, 12), coral(860, 700, 1.1, "#9b7bff")]
    s.append(panel(262, 150, 500, 300, f"url(#{P}_cream)", 48))
    s.append(banner(512, 150, 340, 80, f"url(#{P}_coral)", "本局得分", 42, "#ffffff"))
    s.append(star(310, 260, 30, f"url(#{P}_sun)", 13, -12))
    s.append(star(714, 260, 30, f"url(#{P}_sun)", 13, 12))
    win = (text("真棒！五关全过啦", 512, 420, 32, "#2f8a2c", 440, 44) +
           f'<g transform="translate(150 600) rotate(-10)">{turtle_pose(-74, True, 0, -10)}</g>' +
           star(90, 470, 22, f"url(#{P}_sun)", 10, 8) + star(220, 440, 16, f"url(#{P}_sun)", 7, -8) +
           cover_fish(6, 880, 520, 0.7, flip=True) + cover_fish(2, 820, 420, 0.55, flip=True))
    lose = (text("时间到！再来一次吧", 512, 420, 32, "#7a5a3a", 440, 44) +
            f'<g transform="translate(150 600) rotate(-10)">{turtle_pose(-66, False, 0, 4)}</g>' +
            f'<g transform="translate(250 470) scale(0.8)"><circle r="40" fill="url(#{P}_white)" {outline(4)}/>'
            f'<circle r="30" fill="url(#{P}_coral)"/><path d="M 0 0 L 0 -22 M 0 0 L 14 8" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/></g>' +
            cover_fish(3, 870, 500, 0.7, flip=True))
    s.append(frame(1, win))
    s.append(frame(2, lose))
    s.append(named("score_mc", "", 512, 320))
    s.append(button("cover_btn", 512, 560, 320, 104, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 44))
    return s


# --- main ----------------------------------------------------------------------------------------
def build():
    m = Module("shellop", comment="The turtle-and-fish game.")
    m.add_defs(standard_defs(P), EXTRA_DEFS)
    m.symbol("shellop.scene_cover", scene_cover())
    m.symbol("shellop.box_help", box_help(), preview=(1536, 384))
    m.symbol("shellop.scene_game", scene_game(), preview=(0, 800))
    for k in range(1, 7):
        m.symbol(f"shellop.fish{k}", fish_symbol(k), preview=(1100 + 150 * ((k - 1) % 3), 800 + 150 * ((k - 1) // 3)))
    m.symbol("shellop.bubble", shot_bubble(), preview=(1100, 1150))
    m.symbol("shellop.scene_end", scene_end(), frames=2, preview=(0, 1600))
    return m


if __name__ == "__main__":
    build().write(sys.argv[1] if len(sys.argv) > 1 else "shellop.svg")
