// The browser app in Debian's Chromium, driven as a tablet is: touch taps on a 1024x768 and a 1136x640
// page served by kelvanto-rankd on loopback.  node web.mjs BASE_URL OUT_DIR
// The test reads where things are from the app's display tree (Module kv_probe, as the headless bots
// do) and acts only through the browser's touch input. Prints one JSON line of timings at the end.
import { createRequire } from 'module';
import { mkdirSync, readFileSync, writeFileSync } from 'fs';
import { colourSpread, decodePng } from './png.mjs';
import { tabMemory } from './tabmemory.mjs';

const require = createRequire(new URL('../server/console/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const [base, out] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const fail = (why) => { throw new Error(why); };

const exe = process.env.KV_CHROMIUM || '/usr/bin/chromium';
// Without the background-networking flags Chromium keeps dialling Google's hosts on a closed network.
const flags = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage', '--autoplay-policy=user-gesture-required'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');

// The grown-up check's question read as a parent reads it: a three-digit number in words to enter, or
// a product of two numbers in words.
const DIGITS = '零一二三四五六七八九', UNITS = { 千: 1000, 百: 100, 十: 10 };
function chineseNumber(text) {
  let total = 0, digit = -1;
  for (const ch of text) {
    const d = DIGITS.indexOf(ch);
    if (d >= 0) { digit = d; continue; }
    if (!UNITS[ch]) return null;
    total += (digit < 0 ? 1 : digit) * UNITS[ch];
    digit = -1;
  }
  return digit > 0 ? total + digit : total;
}
function solveGate(text) {
  let m = /^请输入：(.+)$/.exec(text);
  if (m) return chineseNumber(m[1]);
  m = /^(.+)乘以(.+)等于多少？$/.exec(text);
  if (!m) return null;
  const a = chineseNumber(m[1]), b = chineseNumber(m[2]);
  return a === null || b === null ? null : a * b;
}

class App {
  constructor(page) { this.page = page; }
  probe(path) {
    return this.page.evaluate((p) => (typeof Module !== 'undefined' && Module.ccall && Module.calledRun)
      ? JSON.parse(Module.ccall('kv_probe', 'string', ['string'], [p])) : { found: false }, path);
  }
  frames() {
    return this.page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun) ? Module.ccall('kv_frames', 'number', [], []) : 0);
  }
  async until(what, fn, ms = 20000) {
    const end = Date.now() + ms;
    for (;;) {
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) fail('timed out waiting for ' + what);
      await this.page.waitForTimeout(50);
    }
  }
  shows(path, ms) { return this.until(path + ' shown', async () => { const o = await this.probe(path); return o.found && o.visible && o; }, ms); }
  gone(path, ms) { return this.until(path + ' gone', async () => { const o = await this.probe(path); return !(o.found && o.visible); }, ms); }
  async tap(path, ms) {
    const o = await this.shows(path, ms);
    await this.page.touchscreen.tap(o.x + o.width / 2, o.y + o.height / 2);
    return o;
  }
  // Back out of a screen to the map; leaving asks first on some screens: yes.
  async backToMap() {
    await this.tap('**/back_btn', 15000);
    const ask = await this.until('the exit box or the map', async () => {
      const yes = await this.probe('**/yes_btn'), map = await this.probe('**/UIMap1');
      return (yes.found && yes.visible && 'yes') || (map.found && map.visible && 'map');
    }, 15000);
    if (ask === 'yes') await this.tap('**/yes_btn');
    await this.shows('**/UIMap1', 15000);
  }
  // Waits until the object stops moving (a box's entrance), so a tap lands where it stays.
  async settled(path) {
    let last = '';
    return this.until(path + ' settled', async () => {
      const o = await this.probe(path);
      const now = o.found && o.visible ? [o.x, o.y, o.width, o.height].map(Math.round).join() : '';
      const same = now && now === last;
      last = now;
      if (!same) await this.page.waitForTimeout(150);
      return same && o;
    });
  }
  // A tap on an input box, then the text on the keyboard; checked on the box's own text field and
  // typed again (after clearing) when the focus had not arrived.
  async typeInto(path, text) {
    for (let attempt = 0; attempt < 3; ++attempt) {
      await this.settled(path);
      await this.tap(path);
      await this.page.waitForTimeout(200);
      await this.page.keyboard.type(text, { delay: 30 });
      await this.page.waitForTimeout(200);
      const shown = (await this.probe(path + '/_txt')).text || '';
      if (shown === text || (shown.length === text.length && /^\*+$/.test(shown))) return;
      await this.tap(path);
      await this.page.keyboard.press('End');
      for (let i = 0; i < shown.length + 2; ++i) await this.page.keyboard.press('Backspace');
    }
    fail('could not type into ' + path);
  }
  // The grown-up check before a new account: the question read off the screen, its digits and OK tapped.
  async answerGrownUpCheck() {
    const q = await this.shows('**/GrownUpGate/question_txt', 15000);
    const answer = solveGate(q.text || '');
    if (answer === null) fail('the grown-up question cannot be read: ' + q.text);
    await this.settled('**/GrownUpGate/ok_btn');
    // Each digit shown before the next is tapped (taps are read at the app's next frame).
    let typed = '';
    for (const d of String(answer)) {
      await this.tap('**/GrownUpGate/key_' + d);
      typed += d;
      await this.until('the check showing ' + typed, async () => (await this.probe('**/GrownUpGate/answer_txt')).text === typed, 5000);
    }
    await this.tap('**/GrownUpGate/ok_btn');
    await this.gone('**/GrownUpGate', 10000);
  }
  async drawn(name) {
    const png = await this.page.locator('#canvas').screenshot({ path: `${out}/${name}.png` });
    const spread = colourSpread(decodePng(png));
    if (spread.colours < 40 || spread.commonest > 0.8) fail(`${name}: the canvas looks flat (${JSON.stringify(spread)})`);
    return spread;
  }
}

// The idiom whack-a-mole, played as the headless bot plays it: read the word box, work out the
// characters it misses from the idioms the bank holds, tap the standing moles that carry one.
const bank = readFileSync(new URL('../../assets/lib1/que/chengyu/word.txt', import.meta.url), 'utf8')
  .split('[1]').slice(1).map((r) => r.split('\t\\n')[0].trim()).filter((w) => [...w].length === 4);
// The round's length is the app's own clock: on a loaded machine it may take longer than on a
// device, so the bot gives up only when the app stops running frames.
async function playBopkin(app) {
  let taps = 0, lastFrames = -1, stuckSince = Date.now();
  for (;;) {
    const frames = await app.frames();
    if (frames !== lastFrames) { lastFrames = frames; stuckSince = Date.now(); }
    if (Date.now() - stuckSince > 15000) fail('the app stopped running frames during the round');
    const look = await app.page.evaluate((idioms) => {
      const probe = (p) => JSON.parse(Module.ccall('kv_probe', 'string', ['string'], [p]));
      if (probe('**/SceneEnd').found) return { over: true };
      const shown = [1, 2, 3, 4].map((i) => probe('**/wordBox/t' + i + '/_txt').text || '');
      const need = new Set();
      for (const w of idioms) {
        const cs = [...w];
        if (!shown.every((c, i) => !c || c === cs[i])) continue;
        cs.forEach((c, i) => { if (!shown[i]) need.add(c); });
      }
      for (let i = 1; ; ++i) {
        const mole = probe('**/susliks' + i);
        if (!mole.found) return { over: false };
        if (mole.frame !== 6) continue;
        const sign = probe('**/susliks' + i + '/word_txt/_txt');
        if (sign.found && need.has(sign.text)) return { over: false, x: sign.x + sign.width / 2, y: sign.y + sign.height / 2 };
      }
    }, bank);
    if (look.over) {
      if (!taps) fail('the round ended without one right mole tapped');
      // The player's reaction to the end: a tap on the sky, half a second of the app's time after
      // the end (a sample counts from 50 ms to 5 s).
      const end = await app.frames();
      await app.until('half a second after the end', async () => (await app.frames()) >= end + 12, 15000);
      await app.page.touchscreen.tap(app.page.viewportSize().width / 2, 12);
      return { taps };
    }
    if (look.x !== undefined) {
      await app.page.touchscreen.tap(look.x, look.y);
      if (++taps === 6) await app.drawn('bopkin-round-1024x768');
    }
    await app.page.waitForTimeout(120);
  }
}

async function open(browser, width, height) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return { context, page, app: new App(page), errors };
}

// The scores on the server's own board, read in its operator console.
async function serverBoard(browser) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(process.env.KV_WEB_CONSOLE + '/admin/login');
  await page.fill('input[name=operator]', 'web');
  await page.fill('input[name=token]', process.env.KV_WEB_TOKEN);
  await Promise.all([page.waitForNavigation(), page.click('button')]);
  const rows = await page.$$eval('table:not(#figures) tr', (trs) =>
    trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent.trim())).filter((r) => r.length >= 3));
  await context.close();
  return rows;
}

// Two characters of the register rules' range that no text of the app has: only the names font draws them.
const RARE = '龘靐';
const times = {};
const browser = await chromium.launch({ executablePath: exe, args: flags, timeout: 30000 });
try {
  // A tablet in landscape: the start chain to the map, the robot, a walk into building 3.
  {
    const { context, page, app, errors } = await open(browser, 1024, 768);
    // The names font is held back until the board has been seen without it: the app runs on meanwhile
    // (it is fetched, never waited for), and once it is in, the same name is drawn anew.
    let releaseNames, namesAsked = 0;
    const namesHeld = new Promise((r) => { releaseNames = r; });
    await page.route('**/kelvanto-names.otf', async (route) => { ++namesAsked; await namesHeld; await route.continue(); });
    const t0 = Date.now();
    await page.goto(base + '/play/');
    await app.until('the first frame', async () => (await app.frames()) > 0, 30000);
    times.firstFrameMs = Date.now() - t0;
    await app.shows('**/UIMap1', 30000);
    times.mapMs = Date.now() - t0;
    await page.waitForTimeout(500);  // the map's fade-in
    await app.drawn('map-1024x768');
    await app.shows('**/UIMap1/**/robot');
    await app.tap('**/UIMap1/**/c3');
    await app.shows('**/SceneCover/start_btn', 30000);
    await app.drawn('bopkin-cover-1024x768');
    await app.tap('**/SceneCover/start_btn');
    await app.shows('**/SceneGame', 10000);
    const round = await playBopkin(app);
    times.roundTaps = round.taps;
    await app.drawn('bopkin-end-1024x768');
    if (namesAsked) fail('the names font was fetched before a box of the board opened');
    // The score goes up the board: the login box, the grown-up check before a new account, the
    // register box typed on the keyboard (a nickname with characters only the names font has).
    await app.tap('**/rank_btn', 15000);
    await app.tap('**/rank_boxLayer/**/register_btn', 15000);
    await app.answerGrownUpCheck();
    const player = 'kim' + String(Date.now() % 100000), nick = RARE + 'Kim';
    for (const [field, text] of [['username_txt', player + '@kelvanto.cn'], ['playername_txt', nick],
      ['password_txt', 'secret77'], ['passwordAgain_txt', 'secret77']]) {
      await app.typeInto('**/rank_boxLayer/**/' + field, text);
    }
    await app.drawn('register-1024x768');
    await app.tap('**/rank_boxLayer/**/register_btn');
    // The app's tip of the server's answer: the new player is first on a fresh board.
    await app.until('the upload answered', () => page.evaluate(() =>
      Module.ccall('kv_dump', 'string', ['string'], ['']).includes('text="分数提交成功，当前排名第1名"')), 30000);
    if (namesAsked !== 1) fail(`the names font was asked for ${namesAsked} times by the boxes of the board`);
    // The server's own board holds the score under the nickname.
    const board = await serverBoard(browser);
    const row = board.find((r) => r[1] === nick);
    if (!row || row[0] !== '1' || !(Number(row[2]) > 0)) fail('the server\'s board lacks the score: ' + JSON.stringify(board));
    times.score = Number(row[2]);
    await app.backToMap();

    // The board from the settings box shows the nickname: boxes while the names font is held back,
    // the characters themselves once it is in.
    await app.tap('**/setting_btn');
    await app.tap('**/BoxSetting/**/board_btn');
    const nameRow = '**/rank_boxLayer/**/list_container/**/name_txt';
    const held = await app.until('the board listing the player', async () => {
      const o = await app.probe(nameRow);
      return o.found && o.visible && o.text === nick && o;
    }, 20000);
    await app.settled(nameRow);
    if (held.missing !== [...RARE].length) fail(`the app's own font should lack ${RARE}, it lacks ${held.missing}`);
    const clip = { x: held.x, y: held.y, width: held.width, height: held.height };
    const tofu = decodePng(await page.screenshot({ clip }));
    releaseNames();
    await app.until('the names font in use', async () => (await app.probe(nameRow)).missing === 0, 30000);
    await page.waitForTimeout(300);  // a few frames: the row drawn anew
    const drawn = decodePng(await page.screenshot({ clip, path: `${out}/board-name-1024x768.png` }));
    let changed = 0;
    for (let i = 0; i < drawn.px.length; i += drawn.bpp) {
      const d = [0, 1, 2].reduce((n, c) => n + Math.abs(drawn.px[i + c] - tofu.px[i + c]), 0);
      if (d > 60) ++changed;
    }
    if (changed < 40) fail(`the nickname looks the same with the names font (${changed} pixels changed)`);
    times.nameInkChanged = changed;
    await app.drawn('board-1024x768');
    await app.tap('**/rank_boxLayer/**/close_btn');
    await app.gone('**/rank_boxLayer/**/list_container', 10000);

    // Music off in the settings box; then everything stored, the page reloaded, and the save (the
    // reaction time taken after the round) and the setting are still there.
    await app.shows('**/BoxSetting/**/music_btn');
    const on = await app.shows('**/BoxSetting/**/music_btn/state_mc');
    await app.tap('**/BoxSetting/**/music_btn');
    const off = await app.until('the music switch turned', async () => {
      const o = await app.probe('**/BoxSetting/**/music_btn/state_mc');
      return o.frame !== on.frame && o;
    }, 5000);
    await app.tap('**/BoxSetting/**/close_btn');
    await app.until('storage written to IndexedDB', () => page.evaluate(() => Module.kvStored()), 10000);
    const files = () => page.evaluate(() => {
      const read = (f) => { try { return FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; } };
      return { settings: read('/kv/storage/settings.json'), save: read('/kv/documents/xxgame/zav1/v1.sav') };
    });
    const before = await files();
    if (!before.settings || JSON.parse(before.settings).music !== false) fail('the music setting was not written: ' + before.settings);
    const clicks = (save) => (save && JSON.parse(Buffer.from(save, 'base64').toString('utf8')).clickData) || [];
    if (!clicks(before.save).length) fail('no reaction time was saved after the round');
    await page.reload();
    await app.shows('**/UIMap1', 30000);
    const after = await files();
    if (after.settings !== before.settings) fail('the settings did not survive the reload: ' + after.settings);
    if (JSON.stringify(clicks(after.save)) !== JSON.stringify(clicks(before.save))) fail('the save did not survive the reload');
    await app.tap('**/setting_btn');
    const again = await app.shows('**/BoxSetting/**/music_btn/state_mc');
    if (again.frame !== off.frame) fail('the settings box shows the music on after the reload');
    // The tab's memory after a round, the board and the names font: Chromium's own figure.
    const mem = await tabMemory(browser);
    times.tabMB = Math.round(mem.footprint);
    times.tabRssMB = Math.round(mem.rss);
    if (!(mem.footprint > 0) || mem.footprint > 200) fail(`the tab holds ${mem.footprint} MB (at most 200)`);
    if (errors.length) fail('page errors: ' + errors.join(' | '));
    await context.close();
  }
  // A phone's wide screen: every other building's game entered from the map and left again.
  {
    const { context, page, app, errors } = await open(browser, 1136, 640);
    await page.goto(base + '/play/');
    await app.shows('**/UIMap1', 30000);
    await page.waitForTimeout(500);
    await app.drawn('map-1136x640');
    for (const id of [1, 2, 4, 5, 6, 7]) {
      await app.tap('**/UIMap1/**/c' + id);
      await app.gone('**/UIMap1', 30000);
      await app.shows('**/back_btn', 15000);
      await page.waitForTimeout(300);
      await app.drawn(`game-${id}-1136x640`);
      await app.backToMap();
      await page.waitForTimeout(300);
    }
    if (errors.length) fail('page errors: ' + errors.join(' | '));
    await context.close();
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify(times));
console.log('web test: ok');
