// The game's page in headless Chromium, driven in real time over the DevTools protocol and
// looked at through screenshots of its canvas, as a player would: black during the start-up
// fade, the scene at the page's scale, full screen and back, walking right, losing the focus
// and the page's visibility and coming back, Escape's fade, the page's end message and a key
// to play again; and the page served without the isolation headers, which must say so. The
// screenshots are checked by scene-check (tests/e2e), against the game's own pictures.
// Usage: node --test browser_test.mjs, with QUORVANE_URL (the page, isolated),
// QUORVANE_PLAIN_URL (the same site without the headers), QUORVANE_CHECK (scene-check),
// QUORVANE_ART (quorvane-iml export of the pictures), QUORVANE_REFERENCE (a replay's frame),
// QUORVANE_WORK (an empty scratch folder of the caller's, which the caller removes).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const env = name => {
  assert.ok(process.env[name], `${name} is not set`);
  return process.env[name];
};
const work = env('QUORVANE_WORK');
const startX = 40;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

let browser;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    // Room for the picture at 2x with the page's bar below it.
    defaultViewport: { width: 1320, height: 1040 },
  });
});
after(async () => {
  await browser?.close();
});

// scene-check's verdict on the named screenshots; throws with its reason when it fails.
function check(command, ...args) {
  try {
    return execFileSync(env('QUORVANE_CHECK'), [command, ...args], { encoding: 'utf8' }).trim();
  } catch (error) {
    throw new Error(`scene-check ${command}: ${(error.stderr || error.message).trim()}`);
  }
}

let shots = 0;
async function shot(page) {
  const file = path.join(work, `shot-${++shots}.png`);
  await (await page.$('#screen')).screenshot({ path: file, optimizeForSpeed: true });
  return file;
}

// Retries step every quarter second until it passes or the seconds are over.
async function within(seconds, step) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    try {
      return await step();
    } catch (error) {
      if (Date.now() > deadline) throw error;
      await sleep(250);
    }
  }
}

const scene = async (page, ...expect) =>
  check('scene', await shot(page), env('QUORVANE_ART'), env('QUORVANE_REFERENCE'), ...expect);

async function framesGoOn(page) {
  const first = await shot(page);
  await sleep(1000);
  return check('changed', first, await shot(page));
}

async function framesStand(page) {
  const first = await shot(page);
  await sleep(1000);
  return check('same', first, await shot(page));
}

// Right held for a moment, again while he has not walked far enough: a loaded machine slows
// the game's ticks, and one short hold may then cover too few of them.
async function walkRight(page) {
  for (let hold = 1; ; ++hold) {
    await page.keyboard.down('ArrowRight');
    await sleep(300);
    await page.keyboard.up('ArrowRight');
    try {
      return await within(5, () => scene(page, '--fighter-past', startX + 20));
    } catch (error) {
      if (hold === 5) throw error;
    }
  }
}

test('a session with the game in the page', { timeout: 180_000 }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(env('QUORVANE_URL'));

  console.log('-- the start-up fade');
  // The form's caption becomes the page's title when the form is shown, before its screen
  // fades in.
  await page.waitForFunction(() => document.title !== 'Quorvane', { timeout: 60_000 });
  console.log(check('black', await shot(page)));

  console.log('-- after the fade-in');
  const width = await page.$eval('#screen', canvas => canvas.getBoundingClientRect().width);
  assert.equal(width, 1280, 'the page shows the picture at 2x');
  console.log(await within(30, () => scene(page, '--fighter-at', startX)));
  console.log(await within(10, () => framesGoOn(page)));
  const rate = await page.evaluate(() => new Promise(resolve => {
    let count = 0;
    const start = performance.now();
    const step = now => (now - start < 1000 ? (++count, requestAnimationFrame(step)) : resolve(count));
    requestAnimationFrame(step);
  }));
  console.log(`the page refreshes ${rate} times a second`);

  console.log('-- full screen by the button, back by Alt+Enter');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', { timeout: 10_000 });
  assert.equal(await page.$eval('#stage', stage => getComputedStyle(stage).cursor), 'none');
  console.log(await within(10, () => scene(page, '--fighter-at', startX)));
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10_000 });
  console.log(await within(10, () => scene(page, '--fighter-at', startX)));

  console.log('-- Right held for a moment');
  console.log(await walkRight(page));

  console.log('-- the window loses the focus');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  // The game may take a moment to hear of it; from then on it composes nothing.
  console.log(await within(10, () => framesStand(page)), '(paused, though the page still refreshes)');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  console.log(await within(20, () => scene(page, '--fighter-at', startX)));
  console.log(await within(10, () => framesGoOn(page)));

  console.log('-- another tab hides the page');
  await walkRight(page);
  const other = await browser.newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
  await sleep(1000);
  await page.bringToFront();
  await other.close();
  console.log(await within(20, () => scene(page, '--fighter-at', startX)));

  console.log('-- Escape');
  const before = Number(check('brightest', await shot(page)));
  await page.keyboard.press('Escape');
  const fade = [];
  const ended = () => page.$eval('#ended', notice => notice.classList.contains('shown'));
  // A shot is kept only when the end message was not shown yet after it: the message covers
  // the canvas.
  while (!(await ended())) {
    assert.ok(fade.length < 300, 'the page never showed its end message');
    const file = await shot(page);
    if (!(await ended())) fade.push(file);
  }
  // The last frame, under the message: set aside for a moment, it shows the canvas as the
  // program left it.
  await page.$eval('#ended', notice => notice.classList.remove('shown'));
  fade.push(await shot(page));
  await page.$eval('#ended', notice => notice.classList.add('shown'));
  const levels = fade.map(file => Number(check('brightest', file)));
  console.log(`brightest channel from ${before}: ${levels.join(' ')}`);
  assert.ok(levels.every((level, i) => i === 0 || level <= levels[i - 1]), 'the fade brightened');
  assert.ok(new Set(levels.filter(level => level < before)).size >= 3,
            'the picture did not darken step by step');
  assert.equal(levels.at(-1), 0, 'the fade did not end black');
  const message = await page.$eval('#ended', notice => notice.innerText);
  assert.match(message, /The game has ended/);
  assert.match(message, /Press a key or click to play again/);
  console.log(message.replace(/\s+/g, ' '));

  console.log('-- a key plays again');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Space')]);
  await page.waitForFunction(() => document.title !== 'Quorvane', { timeout: 60_000 });
  console.log('the game started again');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page without the isolation headers says so', { timeout: 60_000 }, async () => {
  const page = await browser.newPage();
  await page.goto(env('QUORVANE_PLAIN_URL'));
  assert.equal(await page.evaluate(() => crossOriginIsolated), false);
  const notice = await page.$eval('#isolation', element =>
    getComputedStyle(element).display !== 'none' ? element.innerText : '');
  assert.match(notice, /not cross-origin isolated/);
  assert.match(notice, /Cross-Origin-Opener-Policy: same-origin/);
  assert.match(notice, /Cross-Origin-Embedder-Policy: require-corp/);
  console.log(notice.replace(/\s+/g, ' '));
  await page.close();
});
