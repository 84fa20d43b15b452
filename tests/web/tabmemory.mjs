// The page's renderer process in MB, as the browser test and the bench read it.
import { readFileSync } from 'fs';

const rss = (pid) => {
  const s = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(s)[1]) / 1024;
};
// The page's renderer process in MB: Chromium's own figure (its task manager's memory footprint, the
// process's private memory, from a memory-infra dump) and the kernel's resident size, which also
// counts the pages of Chromium's binary and fonts shared with its other processes.
export async function tabMemory(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const info = await cdp.send('SystemInfo.getProcessInfo');
  const renderers = info.processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['disabled-by-default-memory-infra'],
    memoryDumpConfig: { triggers: [] } }, transferMode: 'ReportEvents' });
  await cdp.send('Tracing.requestMemoryDump', { deterministic: true, levelOfDetail: 'background' });
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.end');
  await done;
  let footprint = 0;
  for (const e of events) {
    const total = e.ph === 'v' && renderers.includes(e.pid) && e.args?.dumps?.process_totals?.private_footprint_bytes;
    if (total) footprint = Math.max(footprint, parseInt(total, 16) / 2 ** 20);
  }
  return { footprint, rss: Math.max(...renderers.map(rss)) };
}

