#!/usr/bin/env python3
"""The parents' side of the whole app, headless, on a stand-in leaderboard server that counts every
request. A logged-in child's settings box reaches the server (control); then a parent opens the
corner through the grown-up check, switches the leaderboard off and sets a 15-minute limit, and the
child plays word whack-a-mole rounds until the rest screen comes: no request reaches the server.
A restart (with the clock set back a day) still shows the rest screen, and a grown-up adds time
through the check. Last, a dozen rounds of three games fill the progress file, which the corner
exports. Usage: parents_road.py APP WORK"""
import csv
import http.server
import json
import os
import shutil
import subprocess
import sys
import threading

app, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
requests = []


class Counting(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        requests.append(self.path)
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(200)
        self.end_headers()
        self.wfile.write(b"not an answer")

    def do_GET(self):
        requests.append(self.path)
        self.send_response(404)
        self.end_headers()

    def log_message(self, *a):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Counting)
threading.Thread(target=server.serve_forever, daemon=True).start()
env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", TZ="UTC",
           KV_RANK_URL=f"http://127.0.0.1:{server.server_address[1]}/api/Test.php")
for k in ("KV_PARAMS_URL", "KV_ADS_URL", "KV_RANK_PORT"):
    env.pop(k, None)
failed = []
shots = os.path.join(work, "shots")
os.makedirs(shots)

START = "wait 6s\nexpect screen UIMap1\n"
OPEN_CORNER = """tap **/setting_btn
wait 3 frames
tap **/parents_btn
wait 2 frames
expect visible **/GrownUpGate/question_txt
gate wrong
gate answer
wait 2 frames
expect visible **/ParentsCorner
"""


def game_round(building, seconds):
    return f"""tap **/c{building}
wait 8s
expect screen UIGame
tap **/start_btn
wait {seconds}s
expect visible **/SceneEnd
"""


LEAVE = """tap **/back_btn
wait 5 frames
tap **/yes_btn
wait 1s
expect screen UIMap1
"""
ROUND_SECONDS = {3: 110, 1: 135, 6: 110}  # word whack-a-mole, tarot cards, turtle and fish


def run(name, script, storage, screen="1024x768", date="2027-01-04T09:00"):
    path = os.path.join(work, name + ".kvs")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(script)
    r = subprocess.run([app, "--headless", "--script", path, "--screenshot", shots, "--screen", screen,
                        "--date", date, "--storage", os.path.join(work, storage),
                        "--documents", os.path.join(work, storage + "_doc")],
                       env=env, capture_output=True, text=True, timeout=600)
    print(f"--- {name}: status {r.returncode}")
    if r.returncode != 0:
        failed.append(f"{name}: {r.stderr.strip()[-1500:]}")
    return r


def settings(storage):
    with open(os.path.join(work, storage, "settings.json"), encoding="utf-8") as fh:
        return json.load(fh)


def rounds(storage):
    with open(os.path.join(work, storage, "progress.csv"), encoding="utf-8") as fh:
        return [line.split(",") for line in fh.read().splitlines() if line.startswith("round,")]


try:
    os.makedirs(os.path.join(work, "child"))
    with open(os.path.join(work, "child", "rankuixx.sav"), "w") as fh:
        json.dump({"kid": "road-key"}, fh)

    # Control: the board button of a logged-in child asks the server.
    run("control", START + "tap **/setting_btn\nwait 3 frames\ntap **/board_btn\nwait 3s\n", "child")
    if not requests:
        failed.append("control: the board button sent nothing, so the quiet below would prove nothing")
    before = len(requests)

    # The parent switches the leaderboard off and sets the limit; then rounds until the rest screen.
    # About 118 s of play a round: seven rounds stay below 15 minutes, the eighth reaches them; it
    # finishes, its result stays a minute, then the rest screen stands where the map was.
    limit = START + OPEN_CORNER + """tap **/leaderboard_btn
expect text **/leaderboard_btn/label_txt "关"
tap **/limit_15
screenshot parents_corner
tap **/ParentsCorner/close_btn
wait 2 frames
tap **/board_btn
wait 2s
tap **/BoxSetting/**/close_btn
wait 2 frames
"""
    limit += (game_round(3, ROUND_SECONDS[3]) + LEAVE) * 7
    limit += game_round(3, ROUND_SECONDS[3]) + "wait 62s\nexpect screen UIRest\nscreenshot parents_rest\n"
    run("limit", limit, "child")
    if len(requests) != before:
        failed.append(f"limit: {len(requests) - before} request(s) reached the server with the leaderboard off")
    s = settings("child")
    if s.get("leaderboard") is not False or s.get("dailyLimit") != 15:
        failed.append(f"limit: settings.json holds {s}")
    if len(rounds("child")) != 8:
        failed.append(f"limit: {len(rounds('child'))} rounds recorded, not 8")

    # A restart: still resting, also with the clock set back a day; a grown-up adds time.
    run("restart", START.replace("UIMap1", "UIRest") + """screenshot parents_rest_1136
date set 2027-01-03T10:00
wait 2s
expect screen UIRest
tap **/UIRest/more_btn
wait 2 frames
gate answer
wait 2 frames
expect screen UIMap1
""", "child", screen="1136x640", date="2027-01-04T11:00")
    if len(requests) != before:
        failed.append("restart: a request reached the server with the leaderboard off")
    if settings("child").get("playDay", {}).get("extraMinutes") != 15:
        failed.append(f"restart: no time added: {settings('child')}")

    # A dozen rounds of three games, then the progress pictures and the export.
    dozen = START
    for building in (3, 1, 6) * 4:
        dozen += game_round(building, ROUND_SECONDS[building]) + LEAVE
    dozen += OPEN_CORNER + """tap **/progress_tab
expect visible **/ScoreChart
expect visible **/MinutesChart
expect visible **/WeekTable
screenshot parents_progress
tap **/game_6
screenshot parents_progress_turtle
tap **/export_btn
wait 3 frames
expect visible **/ParentsCorner/toast/tip_txt
dump **/ParentsCorner/toast
screenshot parents_export
"""
    shown = run("dozen", dozen, "family", screen="1920x1080").stdout
    got = rounds("family")
    games = {}
    for r in got:
        games[r[3]] = games.get(r[3], 0) + 1
        if not (60 <= int(r[5]) <= 200) or r[7] not in ("won", "lost") or not r[1].startswith("2027-01-04 "):
            failed.append(f"dozen: an odd round line {','.join(r)}")
        # The games of levels (tarot, the turtle) say which level the round reached; the word game has none.
        if (r[2] in ("1", "6")) != (int(r[6]) >= 1):
            failed.append(f"dozen: the level of a round of game {r[2]} is {r[6]}")
    if len(got) != 12 or sorted(games.values()) != [4, 4, 4]:
        failed.append(f"dozen: rounds per game {games}")
    docs = os.path.join(work, "family_doc")
    exports = [f for f in os.listdir(docs) if f.startswith("kelvanto-progress-")] if os.path.isdir(docs) else []
    if len(exports) != 1:
        failed.append(f"dozen: exports {exports}")
    else:
        if "已导出到文稿文件夹：" + exports[0] not in shown:
            failed.append(f"dozen: the tip does not name {exports[0]}")
        with open(os.path.join(docs, exports[0]), encoding="utf-8-sig") as fh:
            rows = list(csv.reader(fh))
        if rows[0][:3] != ["日期时间", "游戏", "得分"] or len(rows) != 13:
            failed.append(f"dozen: the export holds {len(rows)} rows, header {rows[0] if rows else None}")
finally:
    server.shutdown()

if failed:
    print("\n".join(failed))
    sys.exit(1)
print("parents road: all good")
