// The page around the game: it loads the program (whose main runs on a worker thread), hands
// the keyboard, the controllers, its focus and its refreshes to the web backend, copies each
// new frame to the canvas, and shows what the backend asks for (boxes, the pointer, the beep,
// the control text, the end). The backend calls the functions of quorvanePage on this, the
// page's thread. The game's own words (its title, its controls) come from the program and
// index.html.
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const stage = document.getElementById('stage');
  const bar = document.getElementById('bar');
  let backend = 0;  // the web backend, while the program runs
  let frameSize = 0;  // two words of the program's memory for a frame's width and height
  let image = null;
  let audio = null;
  let tone = null;         // the beep's AudioBuffer, once the program has handed its samples
  let sounding = null;     // the beep playing now
  let enterTaken = false;  // the Enter held now was an Alt+Enter: its release is the page's too
  let focused = document.hasFocus();  // followed by the window's focus and blur events
  const pageTitle = document.title;   // while the form has no caption

  function show(id, shown) {
    document.getElementById(id).classList.toggle('shown', shown);
  }

  // The picture at the largest whole factor that fits (at least 1), in device pixels, so
  // that every pixel of the frame is a square of whole screen pixels.
  function fit() {
    const full = document.fullscreenElement === stage;
    const width = full ? stage.clientWidth : window.innerWidth;
    const height = full ? stage.clientHeight : window.innerHeight - bar.offsetHeight;
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(Math.min(width * ratio / canvas.width,
                                                   height * ratio / canvas.height)));
    canvas.style.width = canvas.width * factor / ratio + 'px';
    canvas.style.height = canvas.height * factor / ratio + 'px';
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  }

  function key(event, down) {
    if (!backend) return;
    if (event.code === 'Enter' && (event.altKey || (!down && enterTaken))) {
      if (down && !event.repeat) toggleFullScreen();
      enterTaken = down;
      event.preventDefault();
      return;
    }
    const stops = Module.ccall('quorvane_web_key', 'number',
      ['number', 'string', 'number', 'number', 'number', 'number'],
      [backend, event.code, down, event.shiftKey, event.altKey, event.ctrlKey]);
    if (stops) event.preventDefault();
  }

  function reportActive() {
    if (!backend) return;
    const active = document.visibilityState === 'visible' && focused;
    Module._quorvane_web_page_active(backend, active);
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
    }
  }

  // samples: a Float32Array of its own, mono, at sampleRate; none is silence.
  function setBeep(samples, sampleRate) {
    tone = null;
    if (!samples.length) return;
    tone = new AudioBuffer({ length: samples.length, sampleRate });
    tone.copyToChannel(samples, 0);
  }

  // As on the desktop, a beep still sounding is cut off.
  function beep() {
    if (!tone) return;
    audio = audio || new AudioContext();
    if (audio.state === 'suspended') audio.resume();
    if (sounding) sounding.stop();
    sounding = audio.createBufferSource();
    sounding.buffer = tone;
    sounding.connect(audio.destination);
    sounding.start();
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
    if (text) document.getElementById('ended-text').textContent = text + ' Press a key or click to play again.';
    show('ended', true);
    const again = () => location.reload();
    window.addEventListener('keydown', again);
    window.addEventListener('click', again);
  }

  window.quorvanePage = {
    start(handed) {
      backend = handed;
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
    setCursorVisible(visible) { canvas.style.cursor = visible ? '' : 'none'; },
    showBox,
  };

  context.fillRect(0, 0, canvas.width, canvas.height);
  fit();
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
  document.getElementById('box-ok').addEventListener('click', closeBox);
  window.addEventListener('keydown', event => key(event, true));
  window.addEventListener('keyup', event => key(event, false));
  window.addEventListener('focus', () => { focused = true; reportActive(); });
  window.addEventListener('blur', () => { focused = false; reportActive(); });
  document.addEventListener('visibilitychange', reportActive);
  window.addEventListener('gamepaddisconnected', event => {
    if (backend) Module._quorvane_web_gamepad_gone(backend, event.gamepad.index);
  });

  // Without isolation the threads' shared memory does not exist: say so instead of starting.
  if (!window.crossOriginIsolated) {
    show('isolation', true);
    return;
  }
  window.Module = {
    print: text => console.log(text),
    printErr: text => console.error(text),
    onExit: status => ended(status ? 'It stopped with exit status ' + status + '.' : ''),
    onAbort: what => ended('It stopped: ' + what + '.'),
  };
  const program = document.createElement('script');
  program.src = 'quorvane.js';
  document.body.appendChild(program);
})();
