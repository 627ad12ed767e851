// The page around a program on the engine (the game's, an example's): it makes itself
// cross-origin isolated where the server does not (service-worker.js, registered once, then one
// reload), loads the program (whose main runs on a worker thread) with a progress bar, hands the
// keyboard, the touch controls, the controllers, its focus and its refreshes to the web backend,
// copies each new frame to the canvas, and shows what the backend asks for (boxes, the pointer,
// the beep, the control text, the end) and what a player must be told (the pause, how to go on,
// in a touch screen's words or a keyboard's). The backend calls the functions of quorvanePage on
// this, the page's thread. The program's own words (its title, its controls, a note on what a
// pause does: paused-text's data-note) come from the program and its index.html, which holds
// the elements named here.
'use strict';
(function () {
  const canvas = document.getElementById('screen');  // the program's frame, pixel for pixel
  const context = canvas.getContext('2d', { alpha: false });
  const scaled = document.getElementById('scaled');  // the frame at a factor that is not whole
  const scaledContext = scaled.getContext('2d', { alpha: false });
  const stage = document.getElementById('stage');
  const view = document.getElementById('view');
  const progress = document.getElementById('progress');
  const loadingText = document.getElementById('loading-text');
  let backend = 0;  // the web backend, while the program runs
  let frameSize = 0;  // two words of the program's memory for a frame's width and height
  let image = null;
  let audio = null;
  let tone = null;         // the beep's AudioBuffer, once the program has handed its samples
  let sounding = null;     // the beep playing now
  let enterTaken = false;  // the Enter held now was an Alt+Enter: its release is the page's too
  let focused = document.hasFocus();  // followed by the window's focus and blur events
  let hadFocus = focused;             // a page opened in the background has not played yet
  let touch = false;                  // the on-screen controls are shown
  const pageTitle = document.title;   // the game's own name, and the page's while the form has none

  function show(id, shown) {
    document.getElementById(id).classList.toggle('shown', shown);
  }

  // How big the picture is, the player's choice, kept for the site: 'auto' is the largest whole
  // factor where that fills the room well (wellFilled of the largest size that fits) and the
  // largest size otherwise; 'whole' always the whole factor; 'fill' always the largest size.
  const sizeWords = { auto: 'Size: best', whole: 'Size: whole pixels', fill: 'Size: fill' };
  const sizeKey = 'quorvane-picture-size ' + new URL('./', location).href;
  const wellFilled = 0.85;
  let size = 'auto';
  try { size = localStorage.getItem(sizeKey) || size; } catch (error) { /* none kept */ }
  if (!(size in sizeWords)) size = 'auto';

  function nextSize() {
    const sizes = Object.keys(sizeWords);
    size = sizes[(sizes.indexOf(size) + 1) % sizes.length];
    try { localStorage.setItem(sizeKey, size); } catch (error) { /* kept for this visit only */ }
    fit();
  }

  // Device pixels to a frame pixel, given the largest that fits: at least 1 when whole.
  function pictureFactor(largest) {
    const whole = Math.max(1, Math.floor(largest));
    return size === 'whole' || (size === 'auto' && whole / largest >= wellFilled) ? whole : largest;
  }

  // A factor that is not whole shows the frame enlarged by the next whole factor, pixel for
  // pixel, then smoothed down to its size: the smoothing blends only where two of the frame's
  // pixels meet, at most one screen pixel wide, rather than across whole pixels.
  function drawScaled() {
    scaledContext.imageSmoothingEnabled = false;
    scaledContext.drawImage(canvas, 0, 0, scaled.width, scaled.height);
  }

  // The picture beside the touch controls or above them, in device pixels: at a whole factor
  // every pixel of the frame is a square of whole screen pixels.
  // The picture is placed by whole CSS pixels from the view's corner: centred by layout, it may
  // start between two device pixels (a third of a CSS pixel on many phones) and be smoothed.
  function fit() {
    document.getElementById('picture-size').textContent = sizeWords[size];
    const upright = touch && window.matchMedia('(orientation: portrait)').matches;
    const width = view.clientWidth;
    let height = view.clientHeight;
    if (upright) {
      const below = ['pad', 'moves', 'turn'].map(id => document.getElementById(id));
      height = stage.clientHeight - Math.max(below[0].offsetHeight, below[1].offsetHeight) -
               below[2].offsetHeight - 64;
    }
    const ratio = window.devicePixelRatio || 1;
    const factor = pictureFactor(Math.min(width * ratio / canvas.width,
                                          height * ratio / canvas.height));
    const whole = Number.isInteger(factor);
    const shown = whole ? canvas : scaled;
    canvas.hidden = !whole;
    scaled.hidden = whole;
    if (!whole) {
      scaled.width = canvas.width * Math.ceil(factor);
      scaled.height = canvas.height * Math.ceil(factor);
      drawScaled();
    }
    // Layout counts in 64ths of a CSS pixel: a size it cannot hold (640 / 3) is rounded up, not
    // down, so that the picture still covers its last device pixel.
    const css = pixels => Math.ceil(pixels * factor / ratio * 64) / 64;
    const cssWidth = css(canvas.width), cssHeight = css(canvas.height);
    shown.style.width = cssWidth + 'px';
    shown.style.height = cssHeight + 'px';
    shown.style.marginLeft = Math.max(0, Math.floor((width - cssWidth) / 2)) + 'px';
    shown.style.marginTop = upright ? '0' : Math.max(0, Math.floor((height - cssHeight) / 2)) + 'px';
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  }

  // The keys the program was told are down (the keyboard's and the touch controls'), and how
  // each touch control lets go of its key.
  const heldKeys = new Set();
  const touchReleases = new Set();

  // A key by its KeyboardEvent.code, pressed or released: true when the page should stop the
  // browser's own action for it.
  function sendKey(code, down, shift = false, alt = false, ctrl = false) {
    if (down) heldKeys.add(code);
    else heldKeys.delete(code);
    return Module.ccall('quorvane_web_key', 'number',
      ['number', 'string', 'number', 'number', 'number', 'number'],
      [backend, code, down, shift, alt, ctrl]);
  }

  function key(event, down) {
    hideNeeds();
    if (!backend) return;
    if (event.code === 'Enter' && (event.altKey || (!down && enterTaken))) {
      if (down && !event.repeat) toggleFullScreen();
      enterTaken = down;
      event.preventDefault();
      return;
    }
    if (sendKey(event.code, down, event.shiftKey, event.altKey, event.ctrlKey)) event.preventDefault();
    if (down) sendTyped(event);
  }

  // The character a key types, as the keyboard's layout and a dead key before it make it
  // ("Dead" names the dead key itself, which types nothing yet). A key held with Ctrl or the
  // system's key is a shortcut, unless AltGr (Ctrl with Alt) types the character.
  function sendTyped(event) {
    if ([...event.key].length !== 1 || event.metaKey || (event.ctrlKey && !event.altKey)) return;
    Module.ccall('quorvane_web_typed', null, ['number', 'string'], [backend, event.key]);
  }

  const modifiers = event => (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);

  // The pointer over the picture, in the frame's pixels, whatever the picture's size on the page:
  // a mouse, a pen or a finger, whose button goes down with the press. While a button is held
  // the picture keeps the pointer, so its moves and its release come back from anywhere.
  function pointer(kind, event) {
    if (!backend || event.target.closest('.touch-key, button')) return;
    const shown = canvas.hidden ? scaled : canvas;
    const place = shown.getBoundingClientRect();
    if (place.width <= 0 || place.height <= 0) return;
    const x = Math.floor((event.clientX - place.left) * canvas.width / place.width);
    const y = Math.floor((event.clientY - place.top) * canvas.height / place.height);
    const button = { 0: 0, 2: 1, 1: 2 }[event.button] ?? 0;
    if (kind === 1) view.setPointerCapture(event.pointerId);
    // A mouse's other buttons come as moves with its buttons changed: only the three are told.
    if (kind !== 0 && event.button > 2) return;
    Module._quorvane_web_pointer(backend, kind, x, y, button, modifiers(event));
    if (kind !== 0) event.preventDefault();
  }

  // A wheel's notch is 120 units (WHEEL_DELTA), positive away from the player, as on the desktop:
  // browsers count it in pixels (about 100 a notch), lines (3) or pages.
  function wheel(event) {
    if (!backend) return;
    const notches = event.deltaY / [100, 3, 1][event.deltaMode];
    const delta = Math.round(-notches * 120);
    if (delta !== 0) Module._quorvane_web_wheel(backend, delta, modifiers(event));
    event.preventDefault();
  }

  // A key let go in another tab or window never reaches the page: whatever is held when the
  // page is hidden or loses the focus is released, as a desktop window's keys are, so that
  // nobody walks on by himself on the way back.
  function releaseHeld() {
    for (const release of [...touchReleases]) release();
    for (const code of [...heldKeys]) sendKey(code, false);
    enterTaken = false;
  }

  // What the player does to go on, in the words of the screen he has: a touch screen is
  // tapped, a desktop takes a key or a click.
  const goOn = () => (touch ? 'Tap' : 'Press a key or click');

  // The pause's words: a page that never had the focus (opened in the background) has not
  // started for the player yet, so it asks him to play rather than saying it paused.
  function pausedWords() {
    const text = document.getElementById('paused-text');
    if (!hadFocus) text.textContent = touch ? 'Tap to play' : 'Click or tap to play';
    else text.textContent = `Paused: ${touch ? 'tap' : 'click or press a key'} to go on` +
                            (text.dataset.note ? ` (${text.dataset.note})` : '');
  }

  // Losing the focus or the view pauses the game; the page says so, and what coming back does.
  function reportActive() {
    if (!backend) return;
    const active = document.visibilityState === 'visible' && focused;
    if (!active) releaseHeld();
    pausedWords();
    show('paused', !active);
    Module._quorvane_web_page_active(backend, active);
  }

  // The on-screen controls press a key while a finger stays on them, as the keyboard's would.
  function holdTouchKey(button) {
    let held = false;
    const release = () => {
      touchReleases.delete(release);
      if (!held) return;
      held = false;
      button.classList.remove('held');
      if (backend) sendKey(button.dataset.code, false);
    };
    button.addEventListener('pointerdown', event => {
      event.preventDefault();
      if (held || !backend) return;
      held = true;
      touchReleases.add(release);
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      sendKey(button.dataset.code, true);
    });
    for (const name of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(name, release);
    }
  }

  function useTouch() {
    if (touch) return;
    touch = true;
    document.body.classList.add('touch');
    hideNeeds();
    pausedWords();
    fit();
  }

  function hideNeeds() { document.getElementById('needs').hidden = true; }

  // Escape ends the game: on a touch screen only after a question.
  function quitAsked(quit) {
    show('quitting', false);
    if (!quit || !backend) return;
    sendKey('Escape', true);
    sendKey('Escape', false);
  }

  function sampleGamepads() {
    if (!navigator.getGamepads) return;
    for (const pad of navigator.getGamepads()) {
      if (!pad || pad.mapping !== 'standard') continue;
      let buttons = 0;
      pad.buttons.forEach((button, index) => { if (button.pressed && index < 32) buttons |= 1 << index; });
      Module._quorvane_web_gamepad(backend, pad.index, buttons, pad.axes[0] || 0, pad.axes[1] || 0);
    }
  }

  // One refresh: the blank the game's presents wait for, then the newest frame to the canvas.
  function refresh() {
    if (!backend) return;
    sampleGamepads();
    Module._quorvane_web_refresh(backend);
    drawNewestFrame();
    requestAnimationFrame(refresh);
  }

  function drawNewestFrame() {
    const pixels = Module._quorvane_web_take_frame(backend, frameSize);
    if (pixels) {
      const width = Module.HEAP32[frameSize >> 2], height = Module.HEAP32[(frameSize >> 2) + 1];
      if (!image || image.width !== width || image.height !== height) {
        image = new ImageData(width, height);
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      image.data.set(Module.HEAPU8.subarray(pixels, pixels + width * height * 4));
      context.putImageData(image, 0, 0);
      if (!scaled.hidden) drawScaled();
    }
  }

  // samples: a Float32Array of its own, mono, at sampleRate; none is silence.
  function setBeep(samples, sampleRate) {
    tone = null;
    if (!samples.length) return;
    tone = new AudioBuffer({ length: samples.length, sampleRate });
    tone.copyToChannel(samples, 0);
  }

  // One audio context for the beep and the program's sound, at the rate the program mixes at
  // (web_audio.h); the browser converts it to the device's.
  const audioContext = () => (audio = audio || new AudioContext({ sampleRate: 48000 }));

  // As on the desktop, a beep still sounding is cut off.
  function beep() {
    if (!tone) return;
    audioContext();
    if (audio.state === 'suspended') audio.resume();
    if (sounding) sounding.stop();
    sounding = audio.createBufferSource();
    sounding.buffer = tone;
    sounding.connect(audio.destination);
    sounding.start();
  }

  // The program's sound: it mixes ahead into a ring of samples in its own memory, shared with
  // this page, and a worklet on the browser's audio thread plays from it, reading how far the
  // program has written and giving back how far it has played (the two places, web_audio.h).
  // Browsers start audio only from a key, a click or a tap: until one the ring waits unplayed.
  const ringWorklet = `
    class QuorvaneRing extends AudioWorkletProcessor {
      constructor() {
        super();
        Object.assign(this, { playing: false, played: 0, heard: 0, blocks: 0 });
        this.port.onmessage = ({ data }) => {
          if (data.memory) {
            this.samples = new Float32Array(data.memory, data.ring, data.frames * 2);
            this.places = new Int32Array(data.memory, data.places, 2);
            this.mask = data.frames - 1;
          }
          if ('playing' in data) this.playing = data.playing;
        };
      }
      process(inputs, [[left, right]]) {
        if (!this.samples || !this.playing) return true;
        const written = Atomics.load(this.places, 0) >>> 0;
        const read = Atomics.load(this.places, 1) >>> 0;
        const count = Math.min(left.length, (written - read) >>> 0);
        for (let i = 0; i < count; ++i) {
          const at = ((read + i) & this.mask) * 2;
          left[i] = this.samples[at];
          right[i] = this.samples[at + 1];
          if (left[i] !== 0 || right[i] !== 0) ++this.heard;
        }
        Atomics.store(this.places, 1, (read + count) | 0);
        this.played += count;
        if (++this.blocks % 32 === 0) this.port.postMessage({ played: this.played, heard: this.heard });
        return true;
      }
    }
    registerProcessor('quorvane-ring', QuorvaneRing);`;
  let ring = null;            // where the program's ring and places are, once its sound starts
  let ringNode = null;        // the worklet playing the ring, once made
  let ringPlaying = false;    // the program's sound plays (not paused)
  const sound = { played: 0, heard: 0 };  // the frames the worklet played, and those not silent

  async function makeRingNode() {
    ringNode = 'making';
    const url = URL.createObjectURL(new Blob([ringWorklet], { type: 'text/javascript' }));
    await audio.audioWorklet.addModule(url);
    const node = new AudioWorkletNode(audio, 'quorvane-ring',
                                      { numberOfInputs: 0, outputChannelCount: [2] });
    node.port.onmessage = ({ data }) => Object.assign(sound, data);
    node.port.postMessage({ memory: Module.HEAPU8.buffer, ...ring, playing: ringPlaying });
    node.connect(audio.destination);
    ringNode = node;
  }

  // From a key, click or tap (and when the program starts its sound): the context runs, and the
  // worklet plays the ring while the program's sound is not paused.
  function wakeSound() {
    if (!ring) return;
    audioContext();
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    if (!ringNode) makeRingNode().catch(error => console.log(`No sound: ${error.message}`));
    else if (ringNode !== 'making') ringNode.port.postMessage({ playing: ringPlaying });
  }

  function startAudio(where) {
    ring = where;
    ringPlaying = true;
    wakeSound();
  }

  function pauseAudio() {
    ringPlaying = false;
    if (ringNode && ringNode !== 'making') ringNode.port.postMessage({ playing: false });
  }

  function showBox(title, text) {
    document.getElementById('box-title').textContent = title;
    document.getElementById('box-text').textContent = text;
    show('box', true);
    document.getElementById('box-ok').focus();
  }

  function closeBox() {
    show('box', false);
    if (backend) Module._quorvane_web_box_closed(backend);
  }

  function ended(text) {
    backend = 0;
    show('paused', false);
    show('quitting', false);
    document.getElementById('ended-text').textContent =
      (text ? text + ' ' : '') + `${goOn()} to play again.`;
    show('ended', true);
    const again = () => location.reload();
    window.addEventListener('keydown', again);
    window.addEventListener('click', again);
  }

  window.quorvanePage = {
    start(handed) {
      backend = handed;
      show('loading', false);
      keepForOffline();
      frameSize = Module._malloc(8);
      reportActive();
      requestAnimationFrame(refresh);
    },
    // The program is ending: its last frame (the end of a fade, say) stays on the canvas.
    stop() {
      drawNewestFrame();
      backend = 0;
    },
    beep,
    setBeep,
    setControls(text) { document.getElementById('controls').textContent = text; },
    setTitle(title) { document.title = title || pageTitle; },
    setCursorVisible(visible) { view.style.cursor = visible ? '' : 'none'; },
    showBox,
    startAudio,
    pauseAudio,
    // How much of the program's sound the page has played, for a test: frames, and frames not
    // silent.
    soundPlayed: () => ({ ...sound }),
  };

  // The bar and its words, for bytes arriving here or in the service worker.
  function showProgress(received, total) {
    // A compressed answer's length counts fewer bytes than arrive.
    progress.max = Math.max(total, received);
    progress.value = received;
    loadingText.textContent = `Loading ${pageTitle}\u2026 ${(received / 1e6).toFixed(1)} of ` +
                              `${(progress.max / 1e6).toFixed(1)} MB`;
  }

  // The program's bytes fetched here rather than by the runtime, so that the bar shows them
  // arriving; then compiled, with the bar waiting.
  async function fetchProgram(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      showProgress(received, total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }

  function instantiateProgram(imports, receive) {
    fetchProgram('quorvane.wasm').then(bytes => {
      progress.removeAttribute('value');
      loadingText.textContent = `Starting ${pageTitle}\u2026`;
      return WebAssembly.instantiate(bytes, imports);
    }).then(result => receive(result.instance, result.module))
      .catch(error => ended('It could not load: ' + error.message + '.'));
    return {};  // the exports come later, through receive
  }

  function loadProgram() {
    window.Module = {
      print: text => console.log(text),
      printErr: text => console.error(text),
      instantiateWasm: instantiateProgram,
      onExit: status => ended(status ? 'It stopped with exit status ' + status + '.' : ''),
      onAbort: what => ended('It stopped: ' + what + '.'),
    };
    const program = document.createElement('script');
    program.src = 'quorvane.js';
    program.onerror = () => ended('It could not load quorvane.js.');
    document.body.appendChild(program);
  }

  // Where the server isolates the page itself, the worker only keeps the site for offline play;
  // registered once the game runs, so that its fetching does not slow the first start.
  function keepForOffline() {
    if ('serviceWorker' in navigator && !navigator.serviceWorker.controller) {
      navigator.serviceWorker.register('service-worker.js', { scope: './' }).catch(() => {});
    }
  }

  // Why the page cannot make itself isolated, shown with what a player can do.
  function cannotIsolate(why) {
    show('loading', false);
    document.getElementById('isolation-why').textContent = why;
    show('isolation', true);
  }

  // A page whose server sends no isolation headers gets them from the site's service worker:
  // registered, then one reload that the worker answers. A second reload in the same tab
  // would be a loop, so it stops with the reason instead. The worker fetches the whole site
  // before the reload, which is the first visit's download: the bar shows its bytes, which the
  // worker reports on a channel of the site's own (service-worker.js.in).
  function isolate() {
    const mark = 'quorvane-isolating';
    if (location.protocol === 'file:') {
      cannotIsolate('It was opened as a file. Serve its folder with any web server (for ' +
                    'example python3 -m http.server in that folder) and open the address it gives.');
      return;
    }
    if (!('serviceWorker' in navigator)) {
      cannotIsolate('This browser runs no service worker on this page.');
      return;
    }
    try {
      if (sessionStorage.getItem(mark)) {
        sessionStorage.removeItem(mark);
        cannotIsolate('The page reloaded with its service worker and is still not isolated.');
        return;
      }
      sessionStorage.setItem(mark, '1');
    } catch (error) {
      cannotIsolate('This browser keeps no storage for this page, which a reload needs.');
      return;
    }
    const channel = new BroadcastChannel('quorvane-loading ' + new URL('./', location).href);
    channel.onmessage = ({ data }) => showProgress(data.received, data.total);
    navigator.serviceWorker.register('service-worker.js', { scope: './' }).then(registration => {
      const worker = registration.installing || registration.waiting || registration.active;
      const reloadWhenActive = () => {
        if (worker.state === 'activated') location.reload();
        if (worker.state === 'redundant') {
          cannotIsolate('The service worker could not fetch the site\'s files.');
        }
      };
      worker.addEventListener('statechange', reloadWhenActive);
      reloadWhenActive();
    }).catch(error => cannotIsolate('The browser refused the service worker: ' + error.message));
  }

  context.fillRect(0, 0, canvas.width, canvas.height);
  loadingText.textContent = `Loading ${pageTitle}\u2026`;
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
  document.getElementById('picture-size').addEventListener('click', nextSize);
  document.getElementById('box-ok').addEventListener('click', closeBox);
  document.getElementById('quit').addEventListener('click', () => show('quitting', true));
  document.getElementById('quit-yes').addEventListener('click', () => quitAsked(true));
  document.getElementById('quit-no').addEventListener('click', () => quitAsked(false));
  document.getElementById('paused').addEventListener('click', () => window.focus());
  document.querySelectorAll('.touch-key[data-code]').forEach(holdTouchKey);
  document.addEventListener('contextmenu', event => event.preventDefault());
  window.addEventListener('pointerdown', event => { if (event.pointerType === 'touch') useTouch(); });
  window.addEventListener('keydown', wakeSound);
  window.addEventListener('pointerdown', wakeSound);
  window.addEventListener('keydown', event => key(event, true));
  view.addEventListener('pointerdown', event => pointer(1, event));
  view.addEventListener('pointermove', event => pointer(0, event));
  view.addEventListener('pointerup', event => pointer(2, event));
  view.addEventListener('pointercancel', event => pointer(2, event));
  view.addEventListener('wheel', wheel, { passive: false });
  window.addEventListener('keyup', event => key(event, false));
  window.addEventListener('focus', () => { focused = hadFocus = true; reportActive(); });
  window.addEventListener('blur', () => { focused = false; reportActive(); });
  document.addEventListener('visibilitychange', reportActive);
  window.addEventListener('gamepadconnected', hideNeeds);
  window.addEventListener('gamepaddisconnected', event => {
    if (backend) Module._quorvane_web_gamepad_gone(backend, event.gamepad.index);
  });
  if (window.matchMedia('(pointer: coarse)').matches) useTouch();
  // Nothing to play with: no touch screen, no mouse, so likely no keyboard either (a TV).
  if (!touch && !window.matchMedia('(any-pointer: fine)').matches) {
    document.getElementById('needs').hidden = false;
  }
  fit();

  if (!window.crossOriginIsolated) {
    isolate();
    return;
  }
  try { sessionStorage.removeItem('quorvane-isolating'); } catch (error) { /* none kept */ }
  loadProgram();
})();
