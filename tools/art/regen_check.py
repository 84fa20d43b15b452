#!/usr/bin/env python3
"""Regenerates every art module from its generator (tools/art/<module>_svg.py) into a temporary
directory and compares it byte for byte with the committed assets/art/<module>.svg; every committed
assets/art/*.svg must have a generator. Exit 0 when all match; otherwise names each module that
drifted (and its first differing line) or has no generator."""
import glob
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
art = os.path.join(root, "assets", "art")

bad = []
gens = sorted(glob.glob(os.path.join(here, "*_svg.py")))
if not gens:
    print("no generators found under", here)
    sys.exit(1)
generated = {os.path.basename(g)[:-len("_svg.py")] for g in gens}
for svg in sorted(glob.glob(os.path.join(art, "*.svg"))):
    module = os.path.basename(svg)[:-len(".svg")]
    if module in generated:
        continue
    bad.append(f"{module}: assets/art/{module}.svg has no generator (write tools/art/{module}_svg.py)")
with tempfile.TemporaryDirectory() as tmp:
    for gen in gens:
        module = os.path.basename(gen)[:-len("_svg.py")]
        out = os.path.join(tmp, module + ".svg")
        r = subprocess.run([sys.executable, gen, out], cwd=tmp, capture_output=True, text=True)
        committed = os.path.join(art, module + ".svg")
        if r.returncode != 0:
            bad.append(f"{module}: generator failed: {r.stderr.strip()[-400:]}")
            continue
        if not os.path.exists(committed):
            bad.append(f"{module}: assets/art/{module}.svg is not committed")
            continue
        a = open(out, "rb").read()
        b = open(committed, "rb").read()
        if a != b:
            la, lb = a.split(b"\n"), b.split(b"\n")
            n = next((i for i in range(min(len(la), len(lb))) if la[i] != lb[i]), min(len(la), len(lb)))
            bad.append(f"{module}: differs from its generator at line {n + 1} (run python3 {os.path.relpath(gen, root)} assets/art/{module}.svg)")
        else:
            print(f"{module}: matches")
for b in bad:
    print(b)
sys.exit(1 if bad else 0)
