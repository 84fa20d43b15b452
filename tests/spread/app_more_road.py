#!/usr/bin/env python3
"""The app against the real kelvanto-rankd: the operator's parameter file sets `spread`, the
settings box's "more" button shows the promotion picture served from the static folder, and its
close button takes it away. Usage: app_more_road.py APP RANKD SCRIPT WORK WxH"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "remote"))
import pictures  # noqa: E402

app, rankd, script, work, screen = sys.argv[1:6]
shutil.rmtree(work, ignore_errors=True)
static = os.path.join(work, "static")
os.makedirs(os.path.join(static, "promo"))
pictures.write(os.path.join(static, "promo", "app3.png"), 1000, 500, 1)
with open(os.path.join(work, "rankd.conf"), "w") as fh:
    fh.write(f"argon2_ops = 1\nargon2_mem = 1048576\nlog = none\nstatic_dir = {static}\n")
server = subprocess.Popen([rankd, "--listen", "127.0.0.1", "--port", "0", "--db", os.path.join(work, "rank.db"),
                           "--config", os.path.join(work, "rankd.conf")], stdout=subprocess.PIPE, text=True)
status = 1
try:
    port = int(server.stdout.readline().rsplit(":", 1)[1])
    base = f"http://127.0.0.1:{port}/static"
    with open(os.path.join(static, "params.json"), "w") as fh:
        json.dump({"spread": f"3||三号乐园||{base}/promo/app3.png||https://example.org/app3", "spreadCountPerDay": "2",
                   "isShowAd": "false"}, fh)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               KV_RANK_URL=f"http://127.0.0.1:{port}/api/Test.php", XDG_CONFIG_HOME=os.path.join(work, "config"),
               KV_PARAMS_URL=base + "/params.json")
    env.pop("KV_ADS_URL", None)
    shots = os.path.join(work, "shots")
    os.makedirs(shots)
    r = subprocess.run([app, "--headless", "--screen", screen, "--script", script, "--screenshot", shots,
                        "--storage", os.path.join(work, "s"), "--documents", os.path.join(work, "d")],
                       env=env, capture_output=True, text=True, timeout=300)
    status = r.returncode
    if status:
        print(r.stderr[-2000:])
    elif "BoxSpread [" in r.stdout or "[Black]" in r.stdout:
        print("the black layer is still on the display root after the close button")
        status = 1
    saved = os.path.join(work, "s", "sprxx.sav")
    if status == 0 and not os.path.exists(saved):
        print("sprxx.sav was not written")
        status = 1
finally:
    server.terminate()
    server.wait(timeout=30)
sys.exit(status)
