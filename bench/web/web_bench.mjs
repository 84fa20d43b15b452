// The browser app's budgets, measured in Debian's Chromium on loopback: node web_bench.mjs BASE ROUNDS
// Each round is a fresh browser profile (nothing cached): bytes transferred until the map shows,
// navigation to the start movie's first frame and to the map, the frame times of the busiest game
// (the plane shooter, the most moving pieces) while it plays, and the tab's memory. Prints medians.
import { createRequire } from 'module';
import { tabMemory } from '../../tests/web/tabmemory.mjs';

const require = createRequire(new URL('../../tests/server/console/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const [base, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 5);
const flags = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };

const probe = (page, p) => page.evaluate((q) => (typeof Module !== 'undefined' && Module.calledRun)
  ? JSON.parse(Module.ccall('kv_probe', 'string', ['string'], [q])) : { found: false }, p);
async function until(page, fn, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out');
    await page.waitForTimeout(10);
  }
}
const shown = (page, p, ms = 30000) => until(page, async () => { const o = await probe(page, p); return o.found && o.visible && o; }, ms);
const out = { bytes: [], firstFrameMs: [], mapMs: [], frameMs: [], frameP95Ms: [], tabMB: [], tabRssMB: [] };
for (let r = 0; r < rounds; ++r) {
  const browser = await chromium.launch({ executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium', args: flags });
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
    const page = await context.newPage();
    let bytes = 0;
    page.on('requestfinished', async (req) => { const s = await req.sizes(); bytes += s.responseBodySize + s.responseHeadersSize; });
    const t0 = Date.now();
    await page.goto(base + '/play/');
    await until(page, () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun && Module.ccall('kv_frames', 'number', [], []) > 0), 30000);
    out.firstFrameMs.push(Date.now() - t0);
    await shown(page, '**/UIMap1');
    out.mapMs.push(Date.now() - t0);
    out.bytes.push(bytes);

    const door = await shown(page, '**/UIMap1/**/c2');
    await page.touchscreen.tap(door.x + door.width / 2, door.y + door.height / 2);
    const start = await shown(page, '**/SceneCover/start_btn');
    await page.waitForTimeout(300);
    await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
    await shown(page, '**/SceneGame');
    await page.waitForTimeout(12000);  // the wave has come in; the last 10 s of frames are read
    const steps = JSON.parse(await page.evaluate(() => Module.ccall('kv_step_times', 'string', [], [])));
    out.frameMs.push(median(steps));
    out.frameP95Ms.push([...steps].sort((a, b) => a - b)[Math.floor(steps.length * 0.95)]);

    const mem = await tabMemory(browser);
    out.tabMB.push(mem.footprint);
    out.tabRssMB.push(mem.rss);
  } finally {
    await browser.close();
  }
}
const summary = Object.fromEntries(Object.entries(out).map(([k, v]) => [k, Math.round(median(v) * 100) / 100]));
summary.rounds = rounds;
console.log(JSON.stringify(summary));
