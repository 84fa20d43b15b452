// The operator's console in a real browser: node console.mjs BASE_URL TOKEN [SCREENSHOT.png]
// The server (with a seeded board holding the forged score of "Cheat") is started by the caller.
import { chromium } from 'playwright-core';

const [base, token, shot] = process.argv.slice(2);
const fail = (why) => { console.error('console test: ' + why); process.exit(1); };

const browser = await chromium.launch({
  executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  timeout: 30000,
});
try {
  const page = await (await browser.newContext()).newPage();
  page.setDefaultTimeout(15000);
  page.on('dialog', (d) => d.accept());  // the console asks before every change

  // A wrong token is refused.
  await page.goto(base + '/admin');
  await page.fill('input[name=operator]', 'Kim');
  await page.fill('input[name=token]', token + 'x');
  const refused = await Promise.all([page.waitForNavigation(), page.click('button')]);
  if (refused[0].status() !== 403 || !(await page.textContent('body')).includes('Wrong token')) fail('wrong token let in');

  await page.goto(base + '/admin/login');
  await page.fill('input[name=operator]', 'Kim');
  await page.fill('input[name=token]', token);
  await Promise.all([page.waitForNavigation(), page.click('button')]);
  const row = page.locator('tr', { hasText: 'Cheat' }).first();
  if (!(await row.textContent()).includes('99999999')) fail('the forged score is not on the board');
  if (shot) await page.screenshot({ path: shot, fullPage: true });

  // A change without the form token is refused, even with the login cookie.
  const bare = await page.request.post(base + '/admin/remove', {
    form: { id: '2', gameid: '50000', board: '50001', reason: 'no form token' }, maxRedirects: 0,
  });
  if (bare.status() !== 403) fail('a change without the form token was taken: ' + bare.status());

  await row.locator('input[name=reason]').fill('forged score');
  await Promise.all([page.waitForNavigation(), row.locator('button').click()]);
  await page.goto(base + '/admin');
  if ((await page.locator('tr', { hasText: 'Cheat' }).count()) !== 0) fail('the forged score is still shown');
  if (!(await page.textContent('body')).includes('Ava')) fail('the honest score went too');

  await page.goto(base + '/admin/audit');
  const audit = await page.textContent('table');
  for (const part of ['Kim', 'remove score', 'forged score']) if (!audit.includes(part)) fail('audit lacks ' + part);
} finally {
  await browser.close();
}
console.log('console test: ok');
