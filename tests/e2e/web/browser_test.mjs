// The game's page in headless Chromium, driven in real time over the DevTools protocol and
// looked at through screenshots of its canvas, as a player would. Served with the isolation
// headers: opened without the focus, an invitation to play; black during the start-up fade, the scene at the page's scale, full screen and
// back, walking right, Space jumping as End does, losing the focus (the pause overlay) and the
// page's visibility and coming back, Escape's fade in full screen, the page's end message
// there and a key to play again, all without a reload; on a throttled line, the loading bar,
// and on a slow plain host the first visit's download counted by the same bar.
// Served by a plain static server under a sub-path: the page isolates itself with one reload
// and plays, Chromium counts it installable, a phone's touch screen with a notch upright and
// sideways plays with the on-screen controls inside the safe area and the picture filling its
// room, its boxes ask for a tap, the player's choice of size is kept, and a swipe does not
// leave the page, and with the server gone a
// reload plays again. Opened as a file, it says why it cannot start. The screenshots are
// checked by scene-check (tests/e2e), against the game's own pictures. Each example's page
// isolates itself on a plain static host beside the others, and starts and draws what it must
// (its canvas's colours, read in the page), and so does the guide's ball, built out of the
// engine's tree against its installed package for the browser. In a window that the whole
// factor fills badly, the picture fills it, enlarged from the frame pixel for pixel.
// Usage: node --test browser_test.mjs, with QUORVANE_URL (the page, isolated), QUORVANE_HOST
// (a folder holding a copy of the site at QUORVANE_SUBPATH), QUORVANE_SITE (the site),
// QUORVANE_CHECK (scene-check), QUORVANE_ART (quorvane-iml export of the pictures),
// QUORVANE_REFERENCE (a replay's frame), QUORVANE_WORK (an empty scratch folder of the
// caller's, which the caller removes), QUORVANE_EXAMPLES_URL (the folder of the examples'
// pages, served without the isolation headers), QUORVANE_SLOW_URL (the copy of the site on a
// slow plain host), QUORVANE_BALL_URL (the guide's ball's site, on a plain host);
// QUORVANE_SHOTS, when set, a folder for screenshots of the whole page (the
// phone upright and sideways, the loading bar, the pause, each example) to look at.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readdir, readFile, stat, writeFile } from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchChromium } from './chromium.mjs';

const env = name => {
  assert.ok(process.env[name], `${name} is not set`);
  return process.env[name];
};
const work = env('QUORVANE_WORK');
const startX = 40;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

let browser;
before(async () => {
  browser = await launchChromium(path.join(work, 'profile'), {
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

// A screenshot of the whole page for a person to look at, when QUORVANE_SHOTS names a folder.
async function keepShot(page, name) {
  if (process.env.QUORVANE_SHOTS)
    await page.screenshot({ path: path.join(process.env.QUORVANE_SHOTS, `${name}.png`) });
}

// The game has started: the form's caption is the page's title from the moment it is shown.
const gameStarted = (page, timeout = 60_000) =>
  page.waitForFunction(() => document.title !== 'Quorvane', { timeout });

// Counts the page's loads of its document (the first one included).
function countLoads(page) {
  const loads = { count: 0 };
  page.on('framenavigated', frame => { if (frame === page.mainFrame()) ++loads.count; });
  return loads;
}

const shown = (page, id) =>
  page.$eval(`#${id}`, element => getComputedStyle(element).display !== 'none');

// The canvas's pixels as the screen shows them. On a phone (3 device pixels to a CSS pixel) a
// picture at a whole factor of device pixels has a size that layout, in 64ths of a CSS pixel,
// cannot hold exactly, and the browser's screenshot of it may lose its last column: there the
// canvas's own frame is taken, and the page's layout is checked apart.
let shots = 0;
async function shot(page) {
  const file = path.join(work, `shot-${++shots}.png`);
  const canvas = await page.$('#screen');
  if ((page.viewport()?.deviceScaleFactor || 1) === 1) {
    await canvas.screenshot({ path: file, optimizeForSpeed: true });
  } else {
    const png = await canvas.evaluate(element => element.toDataURL('image/png'));
    await writeFile(file, Buffer.from(png.slice(png.indexOf(',') + 1), 'base64'));
  }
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

// Right held for a moment (by holdRight, the keyboard's arrow unless told), again while he has
// not walked far enough: a loaded machine slows the game's ticks, and one short hold may then
// cover too few of them.
async function walkRight(page, from = startX, holdRight = keyboardRight) {
  for (let hold = 1; ; ++hold) {
    await holdRight(page);
    try {
      return await within(5, () => scene(page, '--fighter-past', from + 20));
    } catch (error) {
      if (hold === 5) throw error;
    }
  }
}

async function keyboardRight(page) {
  await page.keyboard.down('ArrowRight');
  await sleep(300);
  await page.keyboard.up('ArrowRight');
}

// A finger on the on-screen right arrow for a moment.
async function touchRight(page) {
  const box = await (await page.$('#pad [data-code=ArrowRight]')).boundingBox();
  await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
  await sleep(300);
  await page.touchscreen.touchEnd();
}

// Space is End for the game: from standing he jumps (his standing picture leaves his start
// place for a moment) and comes down where he was; and the page keeps Space from scrolling.
async function spaceJumps(page) {
  await page.evaluate(() => {
    window.spaceStopped = null;
    window.addEventListener('keydown', event => {
      if (event.code === 'Space') window.spaceStopped = event.defaultPrevented;
    }, { once: true });
  });
  for (let attempt = 1; ; ++attempt) {
    await page.keyboard.down('Space');
    const deadline = Date.now() + 1500;
    let left = false;
    while (!left && Date.now() < deadline) {
      left = await scene(page, '--fighter-at', startX).then(() => false, () => true);
    }
    await page.keyboard.up('Space');
    if (left) break;
    assert.ok(attempt < 5, 'Space never made him leave his standing place');
  }
  assert.equal(await page.evaluate(() => window.spaceStopped), true, 'Space scrolled the page');
  return within(10, () => scene(page, '--fighter-at', startX));
}

test('a session with the game in the page', { timeout: 240_000 }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  const loads = countLoads(page);
  // Opened in the background: the page has not had the focus yet (headless Chromium gives every
  // page the focus, so the page is told otherwise before its script runs).
  await page.evaluateOnNewDocument(() => { document.hasFocus = () => false; });
  await page.goto(env('QUORVANE_URL'));

  console.log('-- the start-up fade, once the page has the focus');
  // The form's caption becomes the page's title when the form is shown, before its screen
  // fades in.
  await page.waitForFunction(() => document.title !== 'Quorvane', { timeout: 60_000 });
  const invitation = await page.$eval('#paused', notice =>
    getComputedStyle(notice).display !== 'none' ? notice.innerText.trim() : '');
  assert.equal(invitation, 'Click or tap to play', 'a page that never had the focus');
  await keepShot(page, 'first-focus');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  assert.equal(await shown(page, 'paused'), false, 'the invitation stays after the focus came');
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
  assert.equal(await shown(page, 'loading'), false, 'the loading bar stays after the start');

  console.log('-- Space jumps as End does');
  console.log(await spaceJumps(page));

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
  const pause = await page.$eval('#paused', notice =>
    getComputedStyle(notice).display !== 'none' ? notice.innerText.trim() : '');
  assert.equal(pause, 'Paused: click or press a key to go on (he returns to his start)');
  console.log(pause);
  await keepShot(page, 'paused');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  assert.equal(await shown(page, 'paused'), false, 'the pause overlay stays after the focus came back');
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

  // A key let go in another window never reaches the page (headless Chromium lets it through,
  // so the page's own events stand in): Right pressed, the focus lost, the focus back without a
  // release. Nothing is held for him then: End jumps on the spot, where a Right still held
  // would make it a jump forward.
  console.log('-- Right held when the focus goes, and let go elsewhere');
  await page.evaluate(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'ArrowRight', key: 'ArrowRight' }));
    window.dispatchEvent(new FocusEvent('blur'));
  });
  await sleep(500);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  console.log(await within(20, () => scene(page, '--fighter-at', startX)));
  console.log(await spaceJumps(page));

  console.log('-- Escape, in full screen');
  await page.click('#full-screen');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage', { timeout: 10_000 });
  await within(10, () => scene(page, '--fighter-at', startX));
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
  // The box is where the player looks: inside the full-screen element, or full screen left.
  assert.ok(await page.evaluate(() => {
    const box = document.querySelector('#ended > div').getBoundingClientRect();
    const seen = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return (!document.fullscreenElement || document.fullscreenElement.contains(seen)) &&
           document.getElementById('ended').contains(seen);
  }), 'the end box is not seen in full screen');
  const message = await page.$eval('#ended', notice => notice.innerText);
  assert.match(message, /Quorvane has ended/);
  assert.match(message, /Press a key or click to play again/);
  console.log(message.replace(/\s+/g, ' '));

  assert.equal(loads.count, 1, 'the page served with the headers reloaded');

  console.log('-- a key plays again');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Space')]);
  await page.waitForFunction(() => document.title !== 'Quorvane', { timeout: 60_000 });
  console.log('the game started again');
  assert.deepEqual(errors, []);
  await page.close();
});

// The loading box every fifth of a second while it is shown (through the first visit's reload,
// when it has one): whether it is shown, the bar's value and maximum, its words, and whether the
// page was isolated yet. A screenshot, named shotName, once the bar is a third of the way.
async function watchLoading(page, shotName) {
  const samples = [];
  let kept = false;
  for (const deadline = Date.now() + 90_000; Date.now() < deadline; await sleep(200)) {
    const sample = await page.evaluate(() => {
      const bar = document.getElementById('progress');
      return { shown: getComputedStyle(document.getElementById('loading')).display !== 'none',
               value: bar.hasAttribute('value') ? bar.value : null, max: bar.max,
               text: document.getElementById('loading-text').textContent,
               isolated: crossOriginIsolated, title: document.title };
    }).catch(() => null);  // the page between two documents
    if (!sample) continue;
    samples.push(sample);
    if (!kept && sample.value > sample.max / 3) {
      await keepShot(page, shotName);
      kept = true;
    }
    if (!sample.shown && sample.isolated) break;
  }
  return samples;
}

// What the bar showed while bytes arrived: at least three values, never going back, counting
// more than a megabyte, in the player's words with the game's title.
function barRose(samples, what) {
  const counted = samples.filter(sample => sample.shown && sample.value !== null);
  const values = [...new Set(counted.map(sample => sample.value))];
  console.log(`${what}: ${values.length} values up to ${counted.at(-1)?.max} bytes;`,
              `${samples.length} samples; "${counted.at(-1)?.text}"`);
  assert.ok(values.length >= 3, `${what}: the bar did not advance while the bytes arrived`);
  assert.ok(values.every((value, i) => i === 0 || value > values[i - 1]), `${what}: the bar went back`);
  assert.ok(counted.at(-1).max > 1_000_000, `${what}: the bar does not count the program's bytes`);
  for (const { text } of counted) assert.match(text, /^Loading Quorvane\u2026 \d+\.\d of \d+\.\d MB$/);
}

// A line of about 2 Mbit/s, on which the program takes seconds to arrive: the bar shows the
// bytes arriving, then goes when the game starts. A context of its own, so nothing is kept.
test('on a slow line the page shows its loading bar', { timeout: 120_000 }, async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const devtools = await page.createCDPSession();
  await devtools.send('Network.enable');
  await devtools.send('Network.emulateNetworkConditions', {
    offline: false, latency: 80, downloadThroughput: 250_000, uploadThroughput: 250_000,
  });
  await page.goto(env('QUORVANE_URL'), { waitUntil: 'domcontentloaded' });
  const samples = await watchLoading(page, 'loading');
  barRose(samples, 'the program');
  assert.equal(samples.at(-1).shown, false, 'the bar stayed');
  await gameStarted(page);
  await context.close();
});

// The first visit to a plain host on a slow line: the service worker fetches the whole site
// before the page can be isolated, and the bar counts those bytes as they arrive, before the
// reload and before the game starts.
test('the first visit to a plain host shows its download', { timeout: 150_000 }, async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(env('QUORVANE_SLOW_URL'), { waitUntil: 'domcontentloaded' });
  const samples = await watchLoading(page, 'loading-first-visit');
  const first = samples.filter(sample => !sample.isolated);
  barRose(first, 'the first visit');
  assert.ok(first.every(sample => sample.shown && sample.title === 'Quorvane'),
            'the bar went before the reload');
  const site = (await readdir(env('QUORVANE_SITE'))).filter(name => name !== 'service-worker.js');
  let siteBytes = 0;
  for (const name of site) siteBytes += (await stat(path.join(env('QUORVANE_SITE'), name))).size;
  assert.equal(first.at(-1).max, siteBytes, 'the bar does not count the whole site');
  assert.equal(samples.at(-1).shown, false, 'the bar stayed');
  await gameStarted(page);
  assert.deepEqual(errors, []);
  await context.close();
});

// A free port on this machine's loopback address.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    }).on('error', reject);
  });
}

// Python's own static server, which sends no isolation header: what a plain host does.
async function plainServer(port) {
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port),
                                   '--directory', env('QUORVANE_HOST')], { stdio: 'ignore' });
  await within(10, () => new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(); });
    socket.on('error', reject);
  }));
  return server;
}

async function stopServer(server) {
  const gone = new Promise(resolve => server.once('exit', resolve));
  server.kill();
  await gone;
}

// The game plays: the scene at his start, frames going on, Right walking him.
async function plays(page, holdRight = keyboardRight) {
  console.log(await within(30, () => scene(page, '--fighter-at', startX)));
  console.log(await within(10, () => framesGoOn(page)));
  console.log(await walkRight(page, startX, holdRight));
}

test('on a plain static host the page isolates itself, installs and plays offline',
     { timeout: 300_000 }, async () => {
  const port = await freePort();
  let server = await plainServer(port);
  const url = `http://127.0.0.1:${port}/${env('QUORVANE_SUBPATH')}`;
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    const loads = countLoads(page);

    console.log('-- the first visit: the service worker, one reload');
    await page.goto(url);
    await gameStarted(page);
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    assert.equal(loads.count, 2, 'the page did not reload exactly once');
    const scope = await page.evaluate(() => navigator.serviceWorker.controller &&
      navigator.serviceWorker.getRegistration().then(registration => registration.scope));
    assert.equal(scope, url, 'the service worker is not scoped to the site\'s folder');
    await plays(page);

    console.log('-- installable');
    const devtools = await page.createCDPSession();
    const { installabilityErrors: installErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installErrors, [], 'Chromium does not count the page installable');
    const { url: manifestUrl, data, errors: manifestErrors } =
      await devtools.send('Page.getAppManifest');
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Quorvane');
    assert.deepEqual(manifest.icons.map(icon => icon.sizes).sort(), ['192x192', '512x512']);
    assert.equal(new URL(manifest.start_url, manifestUrl).href, url);
    console.log(`installable; ${manifestUrl}: ${manifest.name}, icons`,
                manifest.icons.map(icon => icon.sizes).join(' '), `start ${manifest.start_url}`);

    console.log('-- a phone with a notch, upright and sideways');
    // The notch and the rounded corners: a safe area that the controls and the picture keep to.
    const upright = { top: 47, bottom: 34, left: 0, right: 0 };
    const sideways = { top: 0, bottom: 21, left: 47, right: 47 };
    for (const [width, height, name, insets] of [[390, 844, 'phone-upright', upright],
                                                 [844, 390, 'phone-sideways', sideways]]) {
      const phone = await browser.newPage();
      phone.on('pageerror', error => errors.push(error.message));
      await phone.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await (await phone.createCDPSession()).send('Emulation.setSafeAreaInsetsOverride', { insets });
      const phoneLoads = countLoads(phone);
      await phone.goto(url);
      await gameStarted(phone);
      assert.equal(phoneLoads.count, 1, 'the isolated worker\'s page reloaded');
      const layout = await phone.evaluate(() => {
        const box = id => {
          const { x, y, width, height } = document.getElementById(id).getBoundingClientRect();
          return [x, y, width, height];
        };
        const shown = document.querySelector('#view canvas:not([hidden])').id;
        return { screen: box(shown), pad: box('pad'), moves: box('moves'), bar: box('bar'),
                 view: document.getElementById('view').clientWidth,
                 turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
                 html: getComputedStyle(document.documentElement).touchAction + ' ' +
                       getComputedStyle(document.documentElement).overscrollBehaviorX };
      });
      console.log(`${width} x ${height}:`, JSON.stringify(layout));
      assert.equal(layout.html, 'none none');
      for (const part of ['screen', 'pad', 'moves', 'bar']) {
        const [x, y, w, h] = layout[part];
        assert.ok(x >= insets.left && y >= insets.top && x + w <= width - insets.right &&
                  y + h <= height - insets.bottom, `the ${part} is not inside the safe area`);
      }
      // The whole factor would leave much of the room empty: the picture fills its width.
      const [x, y, w, h] = layout.screen;
      assert.ok(w >= layout.view - 1 && Math.round(w * 3) % 640 !== 0,
                `the picture does not fill its room (${w} of ${layout.view})`);
      assert.equal(layout.turn, height > width, 'the hint to turn the phone');
      const [padX, padY, padW] = layout.pad;
      if (height > width) assert.ok(padY >= y + h, 'the pad is not below the picture');
      else assert.ok(padX + padW <= x && layout.moves[0] >= x + w, 'the controls are not beside it');
      await within(30, () => scene(phone, '--fighter-at', startX));
      console.log(await walkRight(phone, startX, touchRight));
      await keepShot(phone, name);

      // The player's choice of the picture's size, kept through a reload; then back to the best.
      if (name === 'phone-sideways') {
        await phone.tap('#picture-size');
        const whole = () => phone.evaluate(() => {
          const screen = document.getElementById('screen');
          return [screen.hidden, Math.round(screen.getBoundingClientRect().width * 3),
                  document.getElementById('picture-size').textContent];
        });
        assert.deepEqual(await whole(), [false, 640, 'Size: whole pixels']);
        await Promise.all([phone.waitForNavigation(), phone.evaluate(() => location.reload())]);
        await gameStarted(phone);
        assert.deepEqual(await whole(), [false, 640, 'Size: whole pixels'], 'the choice was not kept');
        await phone.tap('#picture-size');
        await phone.tap('#picture-size');
        assert.equal(await phone.$eval('#picture-size', button => button.textContent), 'Size: best');
      }

      // A touch screen's words: the pause and the end ask for a tap. (Before the swipe: a tap
      // that stops a swipe's fling is no click.)
      await phone.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      assert.equal(await phone.$eval('#paused', notice => notice.innerText.trim()),
                   'Paused: tap to go on (he returns to his start)');
      await phone.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
      await phone.tap('#quit');
      await phone.waitForFunction(() => document.getElementById('quitting').classList.contains('shown'));
      await phone.tap('#quit-yes');
      await phone.waitForFunction(() => document.getElementById('ended').classList.contains('shown'),
                                  { timeout: 20_000 });
      const end = await phone.$eval('#ended-text', text => text.innerText.trim());
      assert.equal(end, 'Tap to play again.');
      console.log(`the pause and the end on a touch screen: "${end}"`);
      if (name === 'phone-upright') await keepShot(phone, 'phone-ended');
      // A swipe over the ended game does not leave the page.
      const history = await phone.evaluate(() => history.length);
      await phone.touchscreen.touchStart(width - 10, height / 2);
      for (let step = 1; step <= 8; ++step)
        await phone.touchscreen.touchMove(width - 10 - step * (width - 20) / 8, height / 2);
      await phone.touchscreen.touchEnd();
      await sleep(500);
      assert.equal(phone.url(), url, 'a swipe left the page');
      assert.equal(await phone.evaluate(() => history.length), history);
      assert.equal(await phone.evaluate(() => window.scrollX + window.scrollY), 0, 'the page moved');
      await phone.close();
    }

    console.log('-- the network off: a reload plays again');
    await stopServer(server);
    server = null;
    // The page's own reload, as a player's: the protocol's reload passes the service worker by.
    await page.bringToFront();
    await Promise.all([page.waitForNavigation(), page.evaluate(() => location.reload())]);
    await gameStarted(page);
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    await plays(page);
    assert.deepEqual(errors, []);
    await page.close();

    console.log('-- a new build on the host replaces the kept one');
    const folder = path.join(env('QUORVANE_HOST'), env('QUORVANE_SUBPATH'));
    const worker = path.join(folder, 'service-worker.js');
    await writeFile(worker, (await readFile(worker, 'utf8'))
      .replace(/const version = '[^']*'/, "const version = 'next-build'"));
    await writeFile(path.join(folder, 'index.html'),
                    (await readFile(path.join(folder, 'index.html'), 'utf8'))
                      .replace('</body>', '<!-- next build --></body>'));
    server = await plainServer(port);
    const visits = [];
    for (let visit = 1; visit <= 3 && !visits.at(-1); ++visit) {
      const next = await browser.newPage();
      await next.goto(url);
      await gameStarted(next);
      visits.push(await next.evaluate(() => document.documentElement.outerHTML.includes('next build')));
      // Leaving the game's last tab lets a new version that is waiting take over.
      await next.close();
      await sleep(1000);
    }
    console.log(`the new build's page on visit ${visits.indexOf(true) + 1} after it was put up`);
    assert.ok(visits.at(-1), 'the new build never replaced the kept one');
  } finally {
    if (server) await stopServer(server);
  }
});

test('the page opened as a file says why it cannot start and what to do', { timeout: 60_000 },
     async () => {
  const page = await browser.newPage();
  await page.goto(`file://${path.join(env('QUORVANE_SITE'), 'index.html')}`);
  assert.equal(await page.evaluate(() => crossOriginIsolated), false);
  const notice = await page.$eval('#isolation', element =>
    getComputedStyle(element).display !== 'none' ? element.innerText : '');
  assert.match(notice, /not cross-origin isolated/);
  assert.match(notice, /opened as a file/);
  assert.match(notice, /python3 -m http.server/);
  assert.match(notice, /Cross-Origin-Opener-Policy: same-origin/);
  assert.match(notice, /Cross-Origin-Embedder-Policy: require-corp/);
  console.log(notice.replace(/\s+/g, ' '));
  await page.close();
});

// The picture on an example's canvas: its size, the share of each colour (as 'r,g,b'), and a
// digest of its pixels that tells one frame from the next.
const canvasPicture = page => page.$eval('#screen', canvas => {
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const counts = new Map();
  let digest = 0;
  for (let at = 0; at < data.length; at += 4) {
    const colour = `${data[at]},${data[at + 1]},${data[at + 2]}`;
    counts.set(colour, (counts.get(colour) || 0) + 1);
    digest = (digest * 31 + data[at] * 65536 + data[at + 1] * 256 + data[at + 2]) | 0;
  }
  const pixels = data.length / 4;
  const shares = [...counts].map(([colour, count]) => [colour.split(',').map(Number), count / pixels])
    .sort((a, b) => b[1] - a[1]);
  return { width: canvas.width, height: canvas.height, shares, digest };
});

const share = (picture, test) =>
  picture.shares.filter(([rgb]) => test(...rgb)).reduce((sum, [, part]) => sum + part, 0);

// What each example must show once it runs: hello, yellow text on a blue screen that stays as it
// is; palettes, bands of many colours that move; sprites, a backdrop of several colours with
// the balls moving over it.
const examples = {
  hello(first, second) {
    const [[background, part]] = first.shares;
    assert.ok(part > 0.9 && background[2] > 2 * Math.max(background[0], background[1]),
              `not a blue screen: ${JSON.stringify(first.shares.slice(0, 3))}`);
    const text = share(first, (r, g, b) => r > 200 && g > 200 && b < 100);
    assert.ok(text * 640 * 480 > 100 && text < 0.05, `no greeting's text (${text})`);
    assert.equal(second.digest, first.digest, 'the picture changes with nothing moving');
  },
  palettes(first, second) {
    const colours = first.shares.filter(([, part]) => part > 0.002).length;
    assert.ok(colours >= 32, `only ${colours} colours`);
    assert.notEqual(second.digest, first.digest, 'the colours do not cycle');
  },
  sprites(first, second) {
    const colours = first.shares.filter(([, part]) => part > 0.005).length;
    assert.ok(colours >= 3 && first.shares[0][1] < 0.9,
              `not a picture: ${JSON.stringify(first.shares.slice(0, 3))}`);
    assert.notEqual(second.digest, first.digest, 'the balls do not move');
  },
  paint(first, second) {
    const paper = share(first, (r, g, b) => r === 246 && g === 242 && b === 230);
    assert.ok(paper > 0.8, `not the paper: ${JSON.stringify(first.shares.slice(0, 3))}`);
    assert.equal(second.digest, first.digest, 'the picture changes with nothing done');
  },
};

// Served as a static host would, side by side on one origin: each page isolates itself with its
// own service worker and one reload, and each worker keeps its own site's files.
test('each example\'s page starts and draws its picture', { timeout: 180_000 }, async () => {
  const scopes = [];
  for (const [name, shows] of Object.entries(examples)) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    const loads = countLoads(page);
    const address = new URL(`${name}/`, env('QUORVANE_EXAMPLES_URL')).href;
    scopes.push(address);
    await page.goto(address);
    // The reload replaces the document that is being waited on.
    await within(60, () => page.waitForFunction(
      () => crossOriginIsolated && !document.getElementById('loading').classList.contains('shown'),
      { timeout: 5_000 }));
    assert.equal(loads.count, 2, `${name}: not one reload to isolate itself`);
    await within(10, async () => {
      const first = await canvasPicture(page);
      assert.deepEqual([first.width, first.height], [640, 480]);
      await sleep(500);
      shows(first, await canvasPicture(page));
    });
    assert.ok(!(await shown(page, 'ended')), `${name} ended`);
    assert.deepEqual(errors, []);
    await keepShot(page, `web-${name}`);
    const kept = await within(10, async () => {
      const names = await page.evaluate(() => caches.keys());
      assert.deepEqual(scopes.map(scope => names.filter(cache => cache.includes(scope)).length),
                       scopes.map(() => 1), `the sites' caches: ${names}`);
      return names;
    });
    if (name === 'sprites') console.log(`the examples' caches: ${kept.join(' ')}`);
    await page.close();
  }
});

// The paint example's page takes the mouse and the keyboard's text: the pointer in the frame's
// pixels whatever the picture's size on the page, both buttons, the wheel, and a typed name
// with a letter the keyboard's layout makes (its trace line comes to the console).
test('the paint example takes the pointer, the wheel and typed text', { timeout: 120_000 },
     async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });  // the picture at 2x
  const errors = [], lines = [];
  page.on('pageerror', error => errors.push(error.message));
  page.on('console', message => lines.push(message.text()));
  await page.goto(new URL('paint/', env('QUORVANE_EXAMPLES_URL')).href);
  await within(60, () => page.waitForFunction(
    () => crossOriginIsolated && !document.getElementById('loading').classList.contains('shown'),
    { timeout: 5_000 }));
  await page.waitForFunction(() => document.title === 'Paint', { timeout: 30_000 });
  const place = await page.$eval('#screen', canvas => {
    const { left, top, width } = canvas.getBoundingClientRect();
    return { left, top, scale: width / canvas.width };
  });
  assert.equal(place.scale, 2, 'the picture is not at 2x');
  const at = (x, y) => [place.left + (x + 0.5) * place.scale, place.top + (y + 0.5) * place.scale];
  const pixel = (x, y) => page.$eval('#screen', (canvas, x, y) =>
    [...canvas.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)], x, y);
  const blue = [50, 110, 220], red = [220, 40, 50];
  await page.mouse.click(...at(190, 24));  // the blue swatch
  await page.mouse.move(...at(100, 300));
  await page.mouse.down();
  await page.mouse.move(...at(300, 300), { steps: 8 });
  await page.mouse.up();
  await page.mouse.click(...at(350, 20));  // the heart
  await page.mouse.move(...at(420, 380));
  await page.mouse.down({ button: 'right' });
  await page.mouse.up({ button: 'right' });
  await page.mouse.wheel({ deltaY: -300 });  // three notches away: the brush from 2 to 5
  // 'ë' as a layout that has a key for it sends it (the keyboard's E key, here), which is also
  // what a dead key and the letter after it make.
  await page.keyboard.type('Zo');
  const keyboard = await page.createCDPSession();
  for (const type of ['keyDown', 'keyUp'])
    await keyboard.send('Input.dispatchKeyEvent', { type, key: 'ë', code: 'KeyE', text: 'ë' });
  await page.keyboard.press('Enter');
  await within(10, async () => {
    assert.deepEqual(await pixel(200, 301), blue, 'no line along row 300');
    assert.deepEqual(await pixel(420, 380), red, 'no heart stamped');
    assert.deepEqual(await pixel(467, 19), blue, 'the brush did not grow');
    assert.ok(lines.includes('Signed by Zoë'), `no signature: ${lines}`);
  });
  assert.deepEqual(errors, []);
  await keepShot(page, 'web-paint-used');
  await page.close();
});

// The sprites example's sound in the page: its ship's hum, mixed by the program into the ring
// the page's audio worklet plays, from the first key on.
test('the sprites example sounds in the page from the first key', { timeout: 120_000 },
     async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(new URL('sprites/', env('QUORVANE_EXAMPLES_URL')).href);
  await within(60, () => page.waitForFunction(
    () => crossOriginIsolated && !document.getElementById('loading').classList.contains('shown'),
    { timeout: 5_000 }));
  await page.waitForFunction(() => document.title === 'Sprites', { timeout: 30_000 });
  await page.keyboard.press('ArrowLeft');
  const played = await within(20, async () => {
    const sound = await page.evaluate(() => quorvanePage.soundPlayed());
    assert.ok(sound.heard > 4800, `the page played ${JSON.stringify(sound)} frames`);
    return sound;
  });
  console.log(`the sprites' sound: ${played.played} frames played, ${played.heard} not silent`);
  assert.deepEqual(errors, []);
  await page.close();
});

// The guide's ball: a game of one's own, built out of the engine's tree against its installed
// package for the browser, whose site (made by quorvane_web_site from its title, description and
// picture) isolates itself on a plain host and plays: the checked backdrop in the game's two
// blues, the red ball in the middle, moved right by the Right arrow.
test('the guide\'s ball, built on the installed package, plays in its page', { timeout: 120_000 },
     async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(env('QUORVANE_BALL_URL'));
  await within(60, () => page.waitForFunction(
    () => crossOriginIsolated && !document.getElementById('loading').classList.contains('shown'),
    { timeout: 5_000 }));
  const ball = () => page.$eval('#screen', canvas => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let blue = 0, red = 0, x = 0;
    for (let at = 0; at < data.length; at += 4) {
      const [r, g, b] = [data[at], data[at + 1], data[at + 2]];
      if ((r === 20 && g === 40 && b === 90) || (r === 40 && g === 80 && b === 160)) ++blue;
      if (r === 220 && g === 30 && b === 30) { ++red; x += (at / 4) % canvas.width; }
    }
    return { size: [canvas.width, canvas.height], blue: blue / (data.length / 4), red,
             x: red ? x / red : null };
  });
  const start = await within(20, async () => {
    const shown = await ball();
    assert.deepEqual(shown.size, [640, 480]);
    assert.ok(shown.blue > 0.8 && shown.red > 150, `no backdrop and ball: ${JSON.stringify(shown)}`);
    return shown;
  });
  assert.ok(Math.abs(start.x - 320) < 4, `the ball does not start in the middle (${start.x})`);
  const moved = await within(20, async () => {
    await keyboardRight(page);
    const shown = await ball();
    assert.ok(shown.x > start.x + 20, `Right did not move the ball (${start.x} to ${shown.x})`);
    return shown;
  });
  console.log(`the ball: ${Math.round(start.red)} red pixels about x ${start.x.toFixed(1)},`,
              `then about x ${moved.x.toFixed(1)}; ${(start.blue * 100).toFixed(1)}% backdrop`);
  assert.equal(await page.title(), 'Ball');
  const manifest = await page.evaluate(() => fetch('manifest.json').then(answer => answer.json()));
  assert.equal(manifest.name, 'Ball');
  const icon = await page.evaluate(() => fetch('icon-512.png').then(answer =>
    answer.ok && answer.headers.get('Content-Type')));
  assert.equal(icon, 'image/png');
  assert.deepEqual(errors, []);
  await keepShot(page, 'guide-ball');
  await page.close();
});

// A window that the whole factor would leave a fifth empty: the picture fills it, enlarged pixel
// for pixel by the next whole factor and smoothed down from there, so that a blend is never wider
// than the edge between two of the frame's pixels.
test('in a window the whole factor fills badly, the picture fills it, crisp', { timeout: 90_000 },
     async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1300 });
  await page.goto(env('QUORVANE_URL'));
  await gameStarted(page);
  const shown = await within(20, () => page.evaluate(() => {
    const frame = document.getElementById('screen'), scaled = document.getElementById('scaled');
    const box = scaled.getBoundingClientRect();
    const source = frame.getContext('2d').getImageData(0, 0, frame.width, frame.height).data;
    const big = scaled.getContext('2d').getImageData(0, 0, scaled.width, scaled.height).data;
    const k = scaled.width / frame.width;
    let differ = 0;
    const colours = new Set();
    for (let y = 0; y < frame.height; y += 7) {
      for (let x = 0; x < frame.width; x += 5) {
        const at = (y * frame.width + x) * 4;
        colours.add(source[at] * 65536 + source[at + 1] * 256 + source[at + 2]);
        for (const [dx, dy] of [[0, 0], [k - 1, k - 1]]) {
          const there = ((y * k + dy) * scaled.width + x * k + dx) * 4;
          if ([0, 1, 2].some(c => big[there + c] !== source[at + c])) ++differ;
        }
      }
    }
    if (colours.size < 8) throw new Error('the game has not faded in yet');
    return { hidden: scaled.hidden, k, width: box.width, differ,
             room: document.getElementById('view').clientWidth,
             size: document.getElementById('picture-size').textContent };
  }));
  console.log(`the picture ${shown.width} wide in ${shown.room}, from the frame at ${shown.k}x;`,
              `${shown.differ} enlarged pixels differ from the frame's`);
  assert.equal(shown.hidden, false, 'the picture is at a whole factor');
  assert.equal(shown.size, 'Size: best');
  assert.equal(shown.k, 3);
  assert.ok(Math.abs(shown.width - shown.room) <= 1, 'the picture does not fill the window');
  assert.equal(shown.differ, 0, 'the enlarged frame is not the frame pixel for pixel');
  await keepShot(page, 'fill');
  await page.close();
});
