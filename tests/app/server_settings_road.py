#!/usr/bin/env python3
"""The whole app headless against the real kelvanto-rankd on loopback, pointed at it three ways:
by the user's kelvanto.conf, by --rank-url over a kelvanto.conf naming a dead address, and not at
all. Pointed at the server, the settings box's board button opens the login box, the player
registers through the boxes (a grown-up answering the check first) and the board opens: the server's log shows that registration and
the board's request. Without an address the board button is off and the server hears nothing.
Usage: server_settings_road.py APP RANKD WORK"""
import json
import os
import shutil
import subprocess
import sys

app, rankd, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
log = os.path.join(work, "rankd.log")
with open(os.path.join(work, "rankd.conf"), "w") as fh:
    fh.write(f"argon2_ops = 1\nargon2_mem = 1048576\nlog = {log}\nrate_auth_per_sec = 0\n")

REGISTER = """wait 4500ms
expect screen UIMap1
tap **/setting_btn
wait 1s
tap **/board_btn
wait 1s
expect visible **/rank_boxLayer/**/login_btn
tap **/rank_boxLayer/**/register_btn
wait 2 frames
expect visible **/GrownUpGate/question_txt
gate answer
wait 1s
tap **/rank_boxLayer/**/username_txt/_txt
text {user}@kelvanto.cn
tap **/rank_boxLayer/**/playername_txt/_txt
text {user}
tap **/rank_boxLayer/**/password_txt/_txt
text secret77
tap **/rank_boxLayer/**/passwordAgain_txt/_txt
text secret77
tap **/rank_boxLayer/**/register_btn
wait 3s
expect visible **/rank_boxLayer/rank::BoxBoard
"""
# A disabled button shows frame 3.
NO_BOARD = """wait 4500ms
expect screen UIMap1
tap **/setting_btn
wait 1s
expect frame **/board_btn 3
tap **/board_btn
wait 1s
"""


def events():
    with open(log) as fh:
        return [json.loads(line) for line in fh if line.strip()]


server = subprocess.Popen([rankd, "--listen", "127.0.0.1", "--port", "0", "--db", os.path.join(work, "rank.db"),
                           "--config", os.path.join(work, "rankd.conf")], stdout=subprocess.PIPE, text=True)
failed = []
try:
    port = int(server.stdout.readline().rsplit(":", 1)[1])
    url = f"http://127.0.0.1:{port}/api/Test.php"
    dead = "http://127.0.0.1:9/api/Test.php"  # the discard port: nothing answers there
    cases = [
        # name, the user's kelvanto.conf (None: no file), extra arguments, script, registrations expected
        ("the user's kelvanto.conf", f"# the local server\nrank_url = {url}\n", [], REGISTER.format(user="Conf1"), 1),
        ("--rank-url over kelvanto.conf", f"rank_url = {dead}\n", ["--rank-url", url], REGISTER.format(user="Line2"), 1),
        ("no address anywhere", None, [], NO_BOARD, 0),
    ]
    for i, (name, conf, extra, script, registrations) in enumerate(cases):
        home = os.path.join(work, f"case{i}")
        os.makedirs(os.path.join(home, "config", "kelvanto"))
        if conf is not None:
            with open(os.path.join(home, "config", "kelvanto", "kelvanto.conf"), "w") as fh:
                fh.write(conf)
        with open(os.path.join(home, "road.kvs"), "w") as fh:
            fh.write(script)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   XDG_CONFIG_HOME=os.path.join(home, "config"))
        for var in ("KV_RANK_URL", "KV_PARAMS_URL", "KV_ADS_URL", "KV_RANK_PORT"):
            env.pop(var, None)
        before = events()
        r = subprocess.run([app, "--headless", "--storage", os.path.join(home, "storage"),
                            "--documents", os.path.join(home, "documents"), "--script", os.path.join(home, "road.kvs")]
                           + extra, env=env, capture_output=True, text=True, timeout=300)
        print(f"--- {name}: status {r.returncode}")
        if r.returncode != 0:
            failed.append(f"{name}: {r.stderr.strip()[-1500:]}")
            continue
        heard = events()[len(before):]
        got = len([e for e in heard if e.get("event") == "register"])
        lists = len([e for e in heard if e.get("event") == "request" and e.get("type") == 4 and e.get("state") == 0])
        if (got, lists) != (registrations, registrations):
            failed.append(f"{name}: the server took {got} registrations and answered {lists} board lists, "
                          f"expected {registrations} of each")
        if registrations == 0 and any(e.get("event") == "request" for e in heard):
            failed.append(f"{name}: the app reached the server without an address")
finally:
    server.terminate()
    server.wait(timeout=30)
if failed:
    print("FAIL: " + "\n".join(failed))
    sys.exit(1)
print("ok")
