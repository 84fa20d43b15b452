"""The shared art kit: palette, gradients, outlines and the common pieces (stars, buttons, clouds,
badges, panels) every module generator draws with, and the writer of the kv symbol/frame markup
(docs/art-format.md). A generator per module sits beside this file as <module>_svg.py and is run
as `python3 tools/art/<module>_svg.py OUT.svg`; tests/art regenerates every module and compares it
byte for byte with assets/art/<module>.svg, so edit the generator, never the SVG.

Sections: palette | gradients | shapes | pieces (button, badge, panel, banner, scenery) | markup | Module
"""
import math

# --- palette -------------------------------------------------------------------------------------
OUT = "#3b2a1a"        # the dark brown outline of every shape
SKY = "#8fd3ff"
GRASS = "#7ccf5a"
SUN = "#ffcc33"
CORAL = "#ff7a59"
VIOLET = "#9b7bff"
WATER = "#2a9df4"
CREAM = "#fffaf0"
WHITE = "#ffffff"
SOFT_BROWN = "#7a5a3a"  # secondary text on cream

# Two-stop gradients of the palette: name -> (top/inner, bottom/outer). A module prefixes the names
# (gradients must be module-unique ids) through `standard_defs(prefix)`.
LINEAR = {
    "sky": ("#c4ebff", SKY), "grass": ("#a6e67f", GRASS), "grass_down": ("#72c24f", "#5fae3f"),
    "sun": ("#ffe88a", SUN), "coral": ("#ffa287", CORAL), "coral_down": ("#f2694a", "#e05634"),
    "violet": ("#b9a3ff", VIOLET), "violet_down": ("#8b69f2", "#7654e0"),
    "water": ("#6cc4ff", WATER), "water_down": (WATER, "#1f86d6"), "grey": ("#e3ded8", "#bdb6ae"),
    "cream": (CREAM, "#ffe9b8"), "white": (WHITE, "#eaf6ff"), "wood": ("#e2a865", "#b8773d"),
    "sea": ("#7fd0ff", "#1f7fd0"), "deep": ("#2a9df4", "#155a9c"), "sand": ("#ffe6a8", "#e8c178"),
}
RADIAL = {
    "sun_r": ("#fff3b0", SUN), "grass_r": ("#c2f0a3", GRASS), "coral_r": ("#ffc2ae", CORAL),
    "violet_r": ("#d9ccff", VIOLET), "water_r": ("#b5e2ff", WATER), "cream_r": (WHITE, "#ffe9b8"),
}


def f(v):
    """A number as short SVG text: integers without a point, others with at most two decimals."""
    if abs(v - round(v)) < 1e-9:
        return str(int(round(v)))
    return f"{v:.2f}".rstrip("0").rstrip(".")


# --- gradients -----------------------------------------------------------------------------------
def lin(id_, top, bottom, x2=0, y2=1):
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def rad(id_, inner, outer, cx=0.4, cy=0.35, r=0.7):
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"><stop offset="0" stop-color="{inner}"/>'
            f'<stop offset="1" stop-color="{outer}"/></radialGradient>')


def standard_defs(prefix):
    """Every palette gradient under `prefix_name` (a module's `<defs>` starts with these)."""
    return ([lin(f"{prefix}_{k}", *v) for k, v in LINEAR.items()] +
            [rad(f"{prefix}_{k}", *v) for k, v in RADIAL.items()])


# --- shapes --------------------------------------------------------------------------------------
def outline(width=4):
    """Stroke attributes of the house outline."""
    return f'stroke="{OUT}" stroke-width="{f(width)}" stroke-linejoin="round" stroke-linecap="round"'


def scaled_path(d, sx, sy):
    """The path d with every coordinate pair scaled (for paths of absolute M, L, C and Z only)."""
    out, pair = [], []
    for t in d.split():
        if t.isalpha():
            out.append(t)
            continue
        pair.append(float(t))
        if len(pair) == 2:
            out += [f"{pair[0] * sx:g}", f"{pair[1] * sy:g}"]
            pair = []
    return " ".join(out)


def star_path(r_out, r_in, n=5):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / n
        pts.append(f"{r * math.cos(a):.1f} {r * math.sin(a):.1f}")
    return "M " + " L ".join(pts) + " Z"


def star(x, y, r_out, fill, r_in=None, rotate=0, width=3.5):
    r_in = r_out * 0.45 if r_in is None else r_in
    return (f'<path d="{star_path(r_out, r_in)}" transform="translate({f(x)} {f(y)}) rotate({f(rotate)})" '
            f'fill="{fill}" {outline(width)}/>')


def round_rect(x, y, w, h, r, fill, width=4, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" fill="{fill}" '
            f'{outline(width)}{extra}/>')


def shadow_rect(x, y, w, h, r, dy=6, opacity=0.25):
    return f'<rect x="{f(x)}" y="{f(y + dy)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" fill="{OUT}" opacity="{opacity}"/>'


def shine(x, y, w, h, opacity=0.35):
    """The soft white highlight stripe near the top of a shape."""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(h / 2)}" fill="#ffffff" opacity="{opacity}"/>'


def double_stroke(d, inner_paint, outer=12, inner=6.5):
    """A path drawn twice: the dark outline under a coloured stroke (digits, arrows, ticks)."""
    return (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="{f(outer)}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{inner_paint}" stroke-width="{f(inner)}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def eyes(dx, y, r=6, look=(0, 0)):
    """Two friendly eyes with highlights, centred on x = 0."""
    lx, ly = look
    return "".join(
        f'<circle cx="{f(sx * dx)}" cy="{f(y)}" r="{f(r)}" fill="{OUT}"/>'
        f'<circle cx="{f(sx * dx + lx + r * 0.3)}" cy="{f(y + ly - r * 0.35)}" r="{f(r * 0.35)}" fill="#ffffff"/>'
        for sx in (-1, 1))


def smile(w, y, depth=None, width=3.5):
    depth = w * 0.4 if depth is None else depth
    return (f'<path d="M {f(-w / 2)} {f(y)} C {f(-w / 4)} {f(y + depth)} {f(w / 4)} {f(y + depth)} {f(w / 2)} {f(y)}" '
            f'fill="none" stroke="{OUT}" stroke-width="{f(width)}" stroke-linecap="round"/>')


# --- pieces --------------------------------------------------------------------------------------
def button_faces(w, h, up, down, grey, label="", font=40, label_color="#ffffff"):
    """The inside of a button clip: a shadow, frames 1 up / 2 pressed / 3 disabled, and its label."""
    r = h / 2

    def body(g, dy):
        return (round_rect(-w / 2, -h / 2 + dy, w, h, r, f"url(#{g})") +
                shine(-w / 2 + 16, -h / 2 + 9 + dy, w - 32, round(h * 0.26)))

    s = (shadow_rect(-w / 2, -h / 2, w, h, r, 7) +
         f'<g kv:frame="1">{body(up, 0)}</g><g kv:frame="2">{body(down, 4)}</g><g kv:frame="3">{body(grey, 0)}</g>')
    if label:
        s += text(label, 0, font * 0.36, font, label_color, w - 24, font * 1.4)
    return s


def button(name, x, y, w, h, up, down, grey, label="", font=40, label_color="#ffffff"):
    """A named three-frame button (`*_btn`) centred on (x, y), stopped on frame 1."""
    return named(name, button_faces(w, h, up, down, grey, label, font, label_color), x, y, play="stop")


def round_button(name, x, y, r, up, down, grey, icon=""):
    """A round icon button (back, close, sound)."""
    def face(g, dy, sc):
        return (f'<g transform="translate(0 {f(dy)}) scale({f(sc)})"><circle r="{f(r)}" fill="url(#{g})" {outline(4)}/>'
                f'<ellipse cx="{f(-r * 0.3)}" cy="{f(-r * 0.45)}" rx="{f(r * 0.37)}" ry="{f(r * 0.2)}" fill="#ffffff" opacity="0.4"/>'
                f'{icon}</g>')
    inner = (f'<circle r="{f(r)}" cy="5" fill="{OUT}" opacity="0.25"/>'
             f'<g kv:frame="1">{face(up, 0, 1)}</g><g kv:frame="2">{face(down, 3, 0.94)}</g>'
             f'<g kv:frame="3">{face(grey, 0, 1)}</g>')
    return named(name, inner, x, y, play="stop")


def badge(r, paint):
    """A round glossy badge with a white halo."""
    return (f'<circle r="{f(r + 6)}" fill="#ffffff" opacity="0.55"/>'
            f'<circle r="{f(r)}" fill="{paint}" {outline(4)}/>'
            f'<ellipse cx="{f(-r * 0.3)}" cy="{f(-r * 0.45)}" rx="{f(r * 0.35)}" ry="{f(r * 0.18)}" '
            f'fill="#ffffff" opacity="0.45"/>')


def panel(x, y, w, h, paint, r=44, width=5):
    """A rounded board with its drop shadow and shine, top-left at (x, y)."""
    return (shadow_rect(x, y, w, h, r, 8) + round_rect(x, y, w, h, r, paint, width) +
            shine(x + 30, y + 24, w - 60, 18, 0.55))


def banner(x, y, w, h, paint, label, font, color=OUT):
    """A title ribbon centred on (x, y) with its text."""
    return (f'<g transform="translate({f(x)} {f(y)})">' + panel(-w / 2, -h / 2, w, h, paint, h / 2) +
            text(label, 0, font * 0.36, font, color, w - 30, font * 1.3) + '</g>')


def cloud(x, y, s):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<path d="M -70 20 C -95 20 -95 -12 -66 -12 C -62 -40 -22 -46 -8 -26 C 4 -52 52 -48 54 -16 '
            f'C 84 -18 90 20 62 20 Z" fill="#ffffff" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M -50 6 C -30 12 30 12 50 6" fill="none" stroke="#d8efff" stroke-width="6" stroke-linecap="round"/></g>')


def sun(x, y, r, paint):
    rays = "".join(
        f'<path d="M 0 {f(-r - 10)} L 0 {f(-r - 30)}" stroke="{OUT}" stroke-width="10" stroke-linecap="round" transform="rotate({a})"/>'
        f'<path d="M 0 {f(-r - 10)} L 0 {f(-r - 30)}" stroke="{SUN}" stroke-width="5" stroke-linecap="round" transform="rotate({a})"/>'
        for a in range(0, 360, 30))
    return (f'<g transform="translate({f(x)} {f(y)})">{rays}<circle r="{f(r)}" fill="{paint}" {outline(4)}/>'
            + eyes(r * 0.3, -r * 0.1, 4) + smile(r * 0.6, r * 0.25, r * 0.3, 4) + '</g>')


def flower(x, y, petal):
    petals = "".join(f'<circle cx="0" cy="-9" r="7" fill="{petal}" stroke="{OUT}" stroke-width="2.5" transform="rotate({a})"/>'
                     for a in range(0, 360, 72))
    return (f'<g transform="translate({f(x)} {f(y)})"><path d="M 0 8 L 0 30" stroke="#4e9a36" stroke-width="4" stroke-linecap="round"/>'
            f'{petals}<circle r="6" fill="{SUN}" stroke="{OUT}" stroke-width="2.5"/></g>')


def bubble(x, y, r):
    """A see-through water bubble."""
    return (f'<g transform="translate({f(x)} {f(y)})"><circle r="{f(r)}" fill="#ffffff" fill-opacity="0.25" '
            f'stroke="#ffffff" stroke-width="{f(max(2, r * 0.12))}" stroke-opacity="0.9"/>'
            f'<ellipse cx="{f(-r * 0.35)}" cy="{f(-r * 0.4)}" rx="{f(r * 0.28)}" ry="{f(r * 0.16)}" fill="#ffffff" opacity="0.8"/></g>')


# --- markup --------------------------------------------------------------------------------------
def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(label, x, y, size, color=OUT, width=None, height=None, anchor="middle", name=None, bold=True, extra=""):
    """A text field (drawn by the app's text renderer). `y` is the baseline."""
    attrs = [f'x="{f(x)}"', f'y="{f(y)}"', f'font-size="{f(size)}"']
    if bold:
        attrs.append('font-weight="bold"')
    attrs.append(f'fill="{color}"')
    attrs.append(f'text-anchor="{anchor}"')
    if width is not None:
        attrs.append(f'kv:width="{f(width)}"')
    if height is not None:
        attrs.append(f'kv:height="{f(height)}"')
    nm = f'kv:name="{name}" ' if name else ""
    return f'<text {nm}{" ".join(attrs)}{extra}>{esc(label)}</text>'


def named(name, content, x=0, y=0, play=None, frames=None, mask=None, visible=True, scale=None, extra=""):
    """A named child group (a nested clip) at (x, y)."""
    attrs = [f'kv:name="{name}"'] if name else []
    if play:
        attrs.append(f'kv:play="{play}"')
    if frames:
        attrs.append(f'kv:frames="{frames}"')
    if mask:
        attrs.append('kv:mask="' + " ".join(f(v) for v in mask) + '"')
    if not visible:
        attrs.append('kv:visible="false"')
    tr = f"translate({f(x)} {f(y)})" + (f" scale({f(scale)})" if scale is not None else "")
    if tr != "translate(0 0)":
        attrs.append(f'transform="{tr}"')
    return f'<g {" ".join(attrs)}{extra}>{content}</g>'


def frame(n, content="", label=None, tween=None):
    """A frame group: `n` is a frame number or a (first, last) range."""
    spec = f"{n[0]}-{n[1]}" if isinstance(n, tuple) else str(n)
    attrs = [f'kv:frame="{spec}"']
    if label:
        attrs.append(f'kv:label="{label}"')
    if tween:
        attrs.append(f'kv:tween="{tween}"')
    return f'<g {" ".join(attrs)}>{content}</g>' if content else f'<g {" ".join(attrs)}/>'


def use(symbol, x=0, y=0, name=None, play=None, scale=None, extra=""):
    """An instance of another symbol (any module)."""
    attrs = [f'kv:symbol="{symbol}"']
    if name:
        attrs.append(f'kv:name="{name}"')
    if play:
        attrs.append(f'kv:play="{play}"')
    tr = f"translate({f(x)} {f(y)})" + (f" scale({f(scale)})" if scale is not None else "")
    if tr != "translate(0 0)":
        attrs.append(f'transform="{tr}"')
    return f'<use {" ".join(attrs)}{extra}/>'


class Module:
    """One art module file: its defs and its symbols, written in a stable order."""

    def __init__(self, name, width=1024, height=768, comment=None):
        self.name, self.width, self.height = name, width, height
        self.comment = comment
        self.defs = []
        self.symbols = []

    def add_defs(self, *defs):
        for d in defs:
            if isinstance(d, (list, tuple)):
                self.defs.extend(d)
            else:
                self.defs.append(d)

    def symbol(self, name, content, frames=None, preview=(0, 0), mask=None):
        """A top-level symbol. `preview` only lays symbols out for a browser; the loader ignores it."""
        attrs = [f'kv:symbol="{name}"', f'id="{name}"']
        if frames:
            attrs.append(f'kv:frames="{frames}"')
        if mask:
            attrs.append('kv:mask="' + " ".join(f(v) for v in mask) + '"')
        if tuple(preview) != (0, 0):
            attrs.append(f'transform="translate({f(preview[0])} {f(preview[1])})"')
        body = content if isinstance(content, str) else "\n    ".join(content)
        self.symbols.append(f'  <g {" ".join(attrs)}>\n    {body}\n  </g>')

    def render(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"\n'
                f'     xmlns:kv="https://kelvanto.app/art" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">')
        out = [head]
        out.append(f"  <!-- {self.comment or self.name} Written by tools/art/{self.name}_svg.py. -->")
        out.append("  <defs>\n    " + "\n    ".join(self.defs) + "\n  </defs>")
        out.extend(self.symbols)
        out.append("</svg>\n")
        return "\n".join(out)

    def write(self, path):
        with open(path, "w", encoding="utf-8", newline="\n") as fh:
            fh.write(self.render())


def main_write(module_fn, default_name):
    """Entry point of a generator: `python3 <module>_svg.py [OUT.svg]`."""
    import sys
    module_fn().write(sys.argv[1] if len(sys.argv) > 1 else default_name)
