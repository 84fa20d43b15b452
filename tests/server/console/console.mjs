// The operator's console in a real browser: node console.mjs BASE_URL OPERATOR TOKEN [SCREENSHOT.png]
// The server (with a seeded board holding the forged score of "Cheat", and OPERATOR's token) is
// started by the caller. The address's failed logins are used up at the end: the caller checks
// that the lock runs out.
import { chromium } from 'playwright-core';

const [base, operator, token, shot] = process.argv.slice(2);
const fail = (why) => { console.error('console test: ' + why); process.exit(1); };

async function logIn(page, name, secret) {
  await page.fill('input[name=operator]', name);
  await page.fill('input[name=token]', secret);
  const [answer] = await Promise.all([page.waitForNavigation(), page.click('button')]);
  return answer;
}

const browser = await chromium.launch({
  executablePath: process.env.KV_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  timeout: 30000,
});
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.setDefaultTimeout(15000);
  page.on('dialog', (d) => d.accept());  // the console asks before every change

  // The login page loads nothing but itself.
  const loaded = [];
  page.on('request', (r) => loaded.push(r.url()));
  await page.goto(base + '/admin');
  if (!page.url().endsWith('/admin/login')) fail('the console opened without a login: ' + page.url());
  const extra = loaded.filter((u) => !u.endsWith('/admin') && !u.endsWith('/admin/login'));
  if (extra.length) fail('the login page loads ' + extra.join(' '));

  // A wrong token is refused.
  const refused = await logIn(page, operator, token + 'x');
  if (refused.status() !== 403 || !(await page.textContent('body')).includes('Wrong name or token')) fail('wrong token let in');

  await page.goto(base + '/admin/login');
  await logIn(page, operator, token);
  if (!page.url().endsWith('/admin')) fail('the right token did not open the console: ' + page.url());
  // The browser holds a random session id, not the token.
  const cookies = await context.cookies();
  if (cookies.length !== 1 || cookies[0].name !== 'kv_session' || !cookies[0].httpOnly) fail('cookies: ' + JSON.stringify(cookies));
  if (!/^[0-9a-f]{64}$/.test(cookies[0].value) || cookies[0].value.includes(token)) fail('the cookie is not a session id');

  const row = page.locator('tr', { hasText: 'Cheat' }).first();
  if (!(await row.textContent()).includes('99999999')) fail('the forged score is not on the board');
  if (shot) await page.screenshot({ path: shot, fullPage: true });

  // A change without the form token is refused, even with the session cookie.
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
  const entry = page.locator('tr', { hasText: 'remove score' }).first();
  const audit = await entry.textContent();
  for (const part of [operator, 'forged score']) if (!audit.includes(part)) fail('audit lacks ' + part + ': ' + audit);

  // Logout ends the session: the console asks for a login again, also when the old cookie is replayed.
  await Promise.all([page.waitForNavigation(), page.click('#logout')]);
  if (!page.url().endsWith('/admin/login')) fail('logout did not lead to the login page: ' + page.url());
  await page.goto(base + '/admin/audit');
  if (!page.url().endsWith('/admin/login')) fail('the console stayed open after logout');
  const replay = await browser.newContext();
  await replay.addCookies(cookies);
  const replayed = await replay.newPage();
  await replayed.goto(base + '/admin/audit');
  if (!replayed.url().endsWith('/admin/login')) fail('the logged-out session id still opens the console');
  await replay.close();

  // Failed logins from one address lock it: after a few, even the right token is refused.
  let status = 0;
  for (let i = 0; i < 10 && status !== 429; ++i) {
    await page.goto(base + '/admin/login');
    status = (await logIn(page, operator, 'guess-' + i + '-0123456789')).status();
  }
  if (status !== 429) fail('ten wrong tokens in a row were not throttled');
  await page.goto(base + '/admin/login');
  const held = await logIn(page, operator, token);
  if (held.status() !== 429 || !(await page.textContent('body')).includes('Too many failed logins')) {
    fail('a locked address got in: ' + held.status());
  }
} finally {
  await browser.close();
}
console.log('console test: ok');
