#!/usr/bin/env python3
"""Writes assets/art/gamebase.svg: the mini-game framework's art (back button, exit box, loading
indicator, ready-start countdown, right/star/wrong effects, score fly, digit glyphs).

Digits are drawn as rounded strokes twice (a dark brown outline under a coloured stroke), so every
glyph set shares one hand. Run it again after changing a shape: python3 gamebase_svg.py OUT.svg
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT, lin, rad, scaled_path, star_path  # noqa: E402

# Digit centre lines on a 20 x 34 box centred on the origin.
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
    "colon": "M 0 -8 L 0 -7.5 M 0 8 L 0 8.5",
    "minus": "M -8 0 L 8 0",
    "plus": "M -8 0 L 8 0 M 0 -8 L 0 8",
}
# frame -> glyph: 1-9 digits, 10 zero, 11 colon, 12 minus
FRAMES = [(i, str(i)) for i in range(1, 10)] + [(10, "0"), (11, "colon"), (12, "minus")]


def stroke(d, grad, outline=12, inner=6.5, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{outline}" stroke-linecap="round" '
            f'stroke-linejoin="round"{extra}/>'
            f'<path d="{d}" fill="none" stroke="url(#{grad})" stroke-width="{inner}" stroke-linecap="round" '
            f'stroke-linejoin="round"{extra}/>')


def glyph(name, grad, scale, preview_x):
    parts = [f'  <g kv:symbol="{name}" id="{name}" kv:frames="12" transform="translate({preview_x} 40)">']
    for frame, key in FRAMES:
        parts.append(f'    <g kv:frame="{frame}"><g transform="scale({scale})">{stroke(DIGITS[key], grad)}</g></g>')
    parts.append("  </g>")
    return "\n".join(parts)


def narrow_glyph(name, grad, preview_x, advance):
    """Score digits for tight spacings: each glyph's ink is at most `advance` - 2 wide, so digits
    placed `advance` apart never touch ("0000" stays four zeros)."""
    sx, sy, outline, inner = 0.6, 1.15, 6.5, 4
    parts = [f'  <g kv:symbol="{name}" id="{name}" kv:frames="12" transform="translate({preview_x} 40)">']
    for frame, key in FRAMES:
        parts.append(f'    <g kv:frame="{frame}">{stroke(scaled_path(DIGITS[key], sx, sy), grad, outline, inner)}</g>')
    parts.append("  </g>")
    assert 22 * sx + outline <= advance - 2, "a narrow digit is wider than its advance"
    return "\n".join(parts)








def badge(r, grad):
    return (f'<circle r="{r + 6}" fill="#ffffff" opacity="0.55"/>'
            f'<circle r="{r}" fill="url(#{grad})" stroke="{OUT}" stroke-width="4"/>'
            f'<ellipse cx="{-r * 0.3:.0f}" cy="{-r * 0.45:.0f}" rx="{r * 0.35:.0f}" ry="{r * 0.18:.0f}" '
            f'fill="#ffffff" opacity="0.45"/>')


def button(name, x, y, w, h, grad_up, grad_down, label, label_color="#ffffff"):
    r = h / 2
    body = lambda g, dy: (f'<rect x="{-w / 2}" y="{-h / 2 + dy}" width="{w}" height="{h}" rx="{r}" '
                         f'fill="url(#{g})" stroke="{OUT}" stroke-width="4"/>'
                         f'<rect x="{-w / 2 + 14}" y="{-h / 2 + 8 + dy}" width="{w - 28}" height="{h * 0.28:.0f}" '
                         f'rx="{h * 0.14:.0f}" fill="#ffffff" opacity="0.35"/>')
    return (f'    <g kv:name="{name}" transform="translate({x} {y})">\n'
            f'      <rect x="{-w / 2}" y="{-h / 2 + 6}" width="{w}" height="{h}" rx="{r}" fill="{OUT}" opacity="0.25"/>\n'
            f'      <g kv:frame="1">{body(grad_up, 0)}</g>\n'
            f'      <g kv:frame="2">{body(grad_down, 4)}</g>\n'
            f'      <g kv:frame="3">{body("gb_grey", 0)}</g>\n'
            f'      <text x="0" y="{13}" font-size="36" font-weight="bold" fill="{label_color}" '
            f'text-anchor="middle" kv:width="{w - 20}" kv:height="50">{label}</text>\n'
            f'    </g>')


def main(path):
    defs = "\n    ".join([
        lin("gb_sun", "#ffe88a", "#ffcc33"), lin("gb_coral", "#ffa287", "#ff7a59"),
        lin("gb_coral_down", "#f2694a", "#e05634"), lin("gb_grass", "#a6e67f", "#7ccf5a"),
        lin("gb_grass_down", "#72c24f", "#5fae3f"), lin("gb_water", "#6cc4ff", "#2a9df4"),
        lin("gb_water_down", "#2a9df4", "#1f86d6"), lin("gb_violet", "#b9a3ff", "#9b7bff"),
        lin("gb_grey", "#e3ded8", "#bdb6ae"), lin("gb_cream", "#fffaf0", "#ffe9b8"),
        lin("gb_white", "#ffffff", "#eaf6ff"), lin("gb_sky", "#c4ebff", "#8fd3ff"),
        rad("gb_sun_r", "#fff3b0", "#ffcc33"), rad("gb_grass_r", "#c2f0a3", "#7ccf5a"),
        rad("gb_coral_r", "#ffc2ae", "#ff7a59"), rad("gb_violet_r", "#d9ccff", "#9b7bff"),
    ])
    s = []
    s.append('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"\n'
             '     xmlns:kv="https://kelvanto.app/art" width="1400" height="900" viewBox="0 0 1400 900">')
    s.append("  <!-- Framework art shared by every mini-game. Written by tools/gamebaseart/gamebase_svg.py. -->")
    s.append(f"  <defs>\n    {defs}\n  </defs>")

    # Back button overlay: drawn in design coordinates, the button at the top left.
    arrow = "M 10 -14 L -8 0 L 10 14"
    back_face = lambda g, dy, sc: (
        f'<g transform="translate(0 {dy}) scale({sc})"><circle r="40" fill="url(#{g})" stroke="{OUT}" stroke-width="4"/>'
        f'<ellipse cx="-12" cy="-18" rx="15" ry="8" fill="#ffffff" opacity="0.4"/>'
        f'{stroke(arrow, "gb_white", 13, 7)}</g>')
    s.append(f'''  <g kv:symbol="b_box" id="b_box">
    <g kv:name="back_btn" transform="translate(62 62)">
      <circle r="40" cy="5" fill="{OUT}" opacity="0.25"/>
      <g kv:frame="1">{back_face("gb_coral_r", 0, 1)}</g>
      <g kv:frame="2">{back_face("gb_coral_down", 3, 0.94)}</g>
      <g kv:frame="3">{back_face("gb_grey", 0, 1)}</g>
    </g>
  </g>''')

    # Exit confirmation, drawn around its origin.
    s.append(f'''  <g kv:symbol="box_exit" id="box_exit" transform="translate(700 250)">
    <rect x="-290" y="-172" width="580" height="356" rx="44" fill="{OUT}" opacity="0.25"/>
    <rect x="-290" y="-180" width="580" height="356" rx="44" fill="url(#gb_cream)" stroke="{OUT}" stroke-width="4"/>
    <rect x="-250" y="-150" width="500" height="18" rx="9" fill="#ffffff" opacity="0.6"/>
    <rect x="-190" y="-214" width="380" height="76" rx="38" fill="url(#gb_violet)" stroke="{OUT}" stroke-width="4"/>
    <text x="0" y="-162" font-size="38" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="360" kv:height="52">退出游戏</text>
    <g transform="translate(-175 -40)">
      {badge(34, "gb_sun_r")}
      <circle cx="-11" cy="-6" r="4.5" fill="{OUT}"/><circle cx="11" cy="-6" r="4.5" fill="{OUT}"/>
      <path d="M -12 14 C -5 8 5 8 12 14" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>
    </g>
    <text x="40" y="-24" font-size="40" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="360" kv:height="56">要离开游戏吗？</text>
    <text x="40" y="20" font-size="26" fill="#7a5a3a" text-anchor="middle" kv:width="360" kv:height="36">这一局的进度不会保存</text>
{button("yes_btn", -130, 100, 210, 84, "gb_coral", "gb_coral_down", "离开")}
{button("no_btn", 130, 100, 210, 84, "gb_grass", "gb_grass_down", "继续玩")}
  </g>''')

    # Loading indicator: a ring of dots turning, and the percentage.
    dots = "".join(
        f'<circle cx="0" cy="-34" r="{4 + i * 0.9:.1f}" fill="url(#gb_water)" stroke="{OUT}" stroke-width="2.5" '
        f'transform="rotate({i * 45})" opacity="{0.35 + i * 0.09:.2f}"/>' for i in range(8))
    s.append(f'''  <g kv:symbol="b_loading" id="b_loading" transform="translate(1150 250)">
    <rect x="-120" y="-92" width="240" height="200" rx="40" fill="{OUT}" opacity="0.2"/>
    <rect x="-120" y="-100" width="240" height="200" rx="40" fill="url(#gb_white)" stroke="{OUT}" stroke-width="4"/>
    <g kv:name="circle_mc" transform="translate(0 -22)" kv:frames="12">
      <g kv:name="ring" kv:frame="1-12" kv:tween="r:0>330">{dots}</g>
    </g>
    <text kv:name="loading_txt" x="0" y="72" font-size="30" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="200" kv:height="42"></text>
  </g>''')

    # Ready-start countdown: 3, 2, 1 pop in on sun badges with a burst ring, then 开始 on a banner.
    def number(label, f0, grad, text_color=OUT):
        f1, f2, f3 = f0 + 5, f0 + 6, f0 + 17
        return (
            f'    <g kv:frame="{f0}-{f0 + 9}" kv:tween="s:1>2.2 a:1>0"><circle r="96" fill="none" stroke="#ffffff" stroke-width="10"/></g>\n'
            f'    <g kv:frame="{f0}-{f1}" kv:tween="s:0.3>1.25">{badge(92, grad)}'
            f'<text x="0" y="42" font-size="132" font-weight="bold" fill="{text_color}" text-anchor="middle" kv:width="180" kv:height="170">{label}</text></g>\n'
            f'    <g kv:frame="{f2}-{f3}" kv:tween="s:1.25>1">{badge(92, grad)}'
            f'<text x="0" y="42" font-size="132" font-weight="bold" fill="{text_color}" text-anchor="middle" kv:width="180" kv:height="170">{label}</text></g>')
    sparkle = "".join(
        f'<path d="{star_path(14, 6)}" transform="rotate({a}) translate(0 -150)" fill="url(#gb_sun)" stroke="{OUT}" stroke-width="3"/>'
        for a in range(0, 360, 60))
    banner = (f'<rect x="-190" y="-70" width="380" height="140" rx="70" fill="url(#gb_grass)" stroke="{OUT}" stroke-width="5"/>'
              f'<rect x="-160" y="-56" width="320" height="30" rx="15" fill="#ffffff" opacity="0.35"/>'
              f'<text x="0" y="40" font-size="104" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="360" kv:height="130">开始</text>')
    s.append(f'''  <g kv:symbol="b_ready" id="b_ready" kv:frames="80" transform="translate(200 650)">
{number("3", 1, "gb_sun_r")}
{number("2", 19, "gb_sun_r")}
{number("1", 37, "gb_sun_r")}
    <g kv:frame="55-80" kv:tween="r:0>60">{sparkle}</g>
    <g kv:frame="55-62" kv:tween="s:0.2>1.15">{banner}</g>
    <g kv:frame="63-80" kv:tween="s:1.15>1">{banner}</g>
  </g>''')

    # Right: a green badge with a tick, popping in.
    tick = stroke("M -30 2 L -8 24 L 32 -22", "gb_white", 20, 11)
    s.append(f'''  <g kv:symbol="b_right" id="b_right" kv:frames="20" transform="translate(480 650)">
    <g kv:frame="1-8" kv:tween="s:0.2>1.2">{badge(62, "gb_grass_r")}{tick}</g>
    <g kv:frame="9-20" kv:tween="s:1.2>1">{badge(62, "gb_grass_r")}{tick}</g>
  </g>''')

    # Wrong: a coral badge with a cross, popping in and shaking.
    cross = stroke("M -22 -22 L 22 22 M 22 -22 L -22 22", "gb_white", 20, 11)
    wrong = f'{badge(62, "gb_coral_r")}{cross}'
    s.append(f'''  <g kv:symbol="b_wrong" id="b_wrong" kv:frames="20" transform="translate(680 650)">
    <g kv:frame="1-6" kv:tween="s:0.2>1.1">{wrong}</g>
    <g kv:frame="7-10" kv:tween="x:-12>12">{wrong}</g>
    <g kv:frame="11-14" kv:tween="x:12>-10">{wrong}</g>
    <g kv:frame="15-20" kv:tween="x:-10>0">{wrong}</g>
  </g>''')

    # Star: a big star that spins in, with four little stars flying out.
    big = f'<path d="{star_path(70, 32)}" fill="url(#gb_sun_r)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>' \
          f'<circle cx="-12" cy="-8" r="5" fill="{OUT}"/><circle cx="12" cy="-8" r="5" fill="{OUT}"/>' \
          f'<path d="M -10 10 C -4 16 4 16 10 10" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
    little = f'<path d="{star_path(16, 7)}" fill="url(#gb_sun)" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>'
    flying = "\n".join(
        f'    <g kv:frame="4-20" kv:tween="x:0>{dx} y:0>{dy} a:1>0 r:0>180">{little}</g>'
        for dx, dy in ((-110, -80), (110, -80), (-100, 90), (100, 90)))
    s.append(f'''  <g kv:symbol="b_star" id="b_star" kv:frames="20" transform="translate(880 650)">
{flying}
    <g kv:frame="1-10" kv:tween="s:0.2>1.25 r:-40>0">{big}</g>
    <g kv:frame="11-20" kv:tween="s:1.25>1">{big}</g>
  </g>''')

    # Score fly: a sign and the digits (b_num1) to its right.
    sign = lambda key, grad: f'<g kv:frame="{1 if key == "plus" else 2}">{stroke(DIGITS[key], grad, 12, 6.5)}</g>'
    s.append(f'''  <g kv:symbol="b_score_fly" id="b_score_fly" transform="translate(1080 650)">
    <g kv:name="sign" kv:play="stop" transform="translate(-6 0)">{sign("plus", "gb_grass")}{sign("minus", "gb_coral")}</g>
    <g kv:name="containerScore" transform="translate(24 0)"></g>
  </g>''')

    # Digit glyph sets: num (general), b_num (clock digits), b_num1 (scores, narrow enough for the
    # games' 22 px spacing), b_num2 (small, violet).
    s.append(glyph("num", "gb_sun", 1.0, 100))
    s.append(glyph("b_num", "gb_white", 1.0, 160))
    s.append(narrow_glyph("b_num1", "gb_sun", 220, 22))
    s.append(glyph("b_num2", "gb_violet", 0.8, 280))
    s.append("</svg>\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(s))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "gamebase.svg")
