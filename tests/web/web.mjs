// The browser app in Debian's Chromium, driven as a tablet is: touch taps on a 1024x768 and a 1136x640
// page served by kelvanto-rankd on loopback.  node web.mjs BASE_URL OUT_DIR
// The test reads where things are from the app's display tree (Module kv_probe, as the headless bots
// do) and acts only through the browser's touch input. Prints one JSON line of timings at the end.
import { createRequire } from 'module';
import { mkdirSync, readFileSync, writeFileSync } from 'fs';
import { colourSpread, decodePng } from './png.mjs';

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
      // The player's reaction to the end: a tap on the sky, well within the sampled 5 s.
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

const times = {};
const browser = await chromium.launch({ executablePath: exe, args: flags, timeout: 30000 });
try {
  // A tablet in landscape: the start chain to the map, the robot, a walk into building 3.
  {
    const { context, page, app, errors } = await open(browser, 1024, 768);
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
    await app.tap('**/back_btn', 15000);
    const ask = await app.until('the exit box or the map', async () => {
      const yes = await app.probe('**/yes_btn'), map = await app.probe('**/UIMap1');
      return (yes.found && yes.visible && 'yes') || (map.found && map.visible && 'map');
    }, 15000);
    if (ask === 'yes') await app.tap('**/yes_btn');
    await app.shows('**/UIMap1', 15000);

    // Music off in the settings box; then everything stored, the page reloaded, and the save (the
    // reaction time taken after the round) and the setting are still there.
    await app.tap('**/setting_btn');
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
      await app.tap('**/back_btn');
      // Leaving asks first on some screens: yes.
      const ask = await app.until('the exit box or the map', async () => {
        const yes = await app.probe('**/yes_btn'), map = await app.probe('**/UIMap1');
        return (yes.found && yes.visible && 'yes') || (map.found && map.visible && 'map');
      }, 15000);
      if (ask === 'yes') await app.tap('**/yes_btn');
      await app.shows('**/UIMap1', 15000);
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
