#!/usr/bin/env python3
"""The app against the real kelvanto-rankd serving the operator's files from a temporary static
folder: two starts sharing one storage (the second without the parameter file on the server, so
the kept copy must hold the first start's values), then one start with no ad server configured,
which must make no ad request and show nothing. Usage: app_ads_road.py APP RANKD SCRIPT_DIR WORK"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

app, rankd, scripts, work = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
static = os.path.join(work, "static")
os.makedirs(os.path.join(static, "ads", "gdt"))
group = "6100_house_top"
params = {
    "adsCpmfogMultiPlatform": "all=banner_gdt;full_gdt",
    "gdtKeys": group + "=1",
    "fullAdDelay": "1500",
    "showAdPerWhenBack": "0",
}
with open(os.path.join(static, "params.json"), "w") as fh:
    json.dump(params, fh)
with open(os.path.join(static, "ads", "gdt", group + ".json"), "w") as fh:
    json.dump({"interstitial": {"image": "full.png", "link": "https://example.org/house"},
               "banner": {"image": "banner.png", "link": "https://example.org/house"}}, fh)
pictures.write(os.path.join(static, "ads", "gdt", "full.png"), 640, 480)
pictures.write(os.path.join(static, "ads", "gdt", "banner.png"), 468, 60, 2)
with open(os.path.join(work, "rankd.conf"), "w") as fh:
    fh.write(f"argon2_ops = 1\nargon2_mem = 1048576\nlog = none\nstatic_dir = {static}\n")

server = subprocess.Popen([rankd, "--listen", "127.0.0.1", "--port", "0", "--db", os.path.join(work, "rank.db"),
                           "--config", os.path.join(work, "rankd.conf")], stdout=subprocess.PIPE, text=True)
failed = []
try:
    line = server.stdout.readline()
    port = int(line.rsplit(":", 1)[1])
    base = f"http://127.0.0.1:{port}/static"
    # No settings file of the user's: the addresses come from the command line and the environment.
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("KV_RANK_URL", None)
    env.pop("KV_PARAMS_URL", None)
    env.pop("KV_ADS_URL", None)

    def run(name, script, storage, extra):
        shots = os.path.join(work, "shots")
        os.makedirs(shots, exist_ok=True)
        r = subprocess.run([app, "--headless", "--rank-url", f"http://127.0.0.1:{port}/api/Test.php",
                            "--script", os.path.join(scripts, script), "--screenshot", shots,
                            "--storage", os.path.join(work, storage), "--documents", os.path.join(work, storage + "_doc")],
                           env=dict(env, **extra), capture_output=True, text=True, timeout=300)
        print(f"--- {name}: status {r.returncode}")
        if r.returncode != 0:
            failed.append(f"{name}: {r.stderr.strip()[-1500:]}")
        return r

    ads = {"KV_PARAMS_URL": base + "/params.json", "KV_ADS_URL": base + "/ads"}
    first = run("first start", "ads_first.kvs", "shared", ads)
    if "AdNetworkClient gdt: GET " + base + "/ads/gdt/" + group + ".json" not in first.stderr:
        failed.append("first start: no request for the operator's gdt key group")
    if not os.path.exists(os.path.join(work, "shared", "tavrel_params.json")):
        failed.append("first start: the parameter file was not kept")
    os.remove(os.path.join(static, "params.json"))
    second = run("second start", "ads_second.kvs", "shared", ads)
    if "TavrelClient: parameters: HTTP 404" not in second.stderr:
        failed.append("second start: the parameter file should have been missing on the server")
    if "InterstitialView" in second.stdout.split("tap **/InterstitialView/close_btn")[-1]:
        # the dump after the close must not hold the interstitial any more
        failed.append("second start: the interstitial is still there after its close button")

    none = run("no ad server", "ads_none.kvs", "plain", {})
    for word in ("AdNetworkClient", "TavrelClient: GET", "/static/"):
        if word in none.stderr:
            failed.append(f"no ad server: the log mentions {word!r}")
    for view in ("BannerView", "InterstitialView"):
        if view in none.stdout:
            failed.append(f"no ad server: {view} is on the display")
    if "share_btn" not in none.stdout:
        failed.append("no ad server: the game did not reach its end")
finally:
    server.terminate()
    server.wait(timeout=30)

for f in failed:
    print("FAIL:", f)
sys.exit(1 if failed else 0)
