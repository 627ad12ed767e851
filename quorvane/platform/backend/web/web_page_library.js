// What the program calls in the page (quorvane-page.js's quorvanePage), linked into the
// program with --js-library. The game's thread calls these; each runs on the page's thread
// (__proxy), waiting for it ('sync') where the call hands memory the page reads at once or must
// be done before the program goes on.
mergeInto(LibraryManager.library, {
  quorvane_page_start__proxy: 'async',
  quorvane_page_start__sig: 'vi',
  quorvane_page_start: function(backend) {
    quorvanePage.start(backend);
  },

  // The program is ending; the page stops calling in before it goes on.
  quorvane_page_stop__proxy: 'sync',
  quorvane_page_stop__sig: 'v',
  quorvane_page_stop: function() {
    quorvanePage.stop();
  },

  quorvane_page_set_controls__proxy: 'sync',
  quorvane_page_set_controls__sig: 'vi',
  quorvane_page_set_controls: function(text) {
    quorvanePage.setControls(UTF8ToString(text));
  },

  // The page keeps a copy of the samples: an audio buffer does not take shared memory.
  quorvane_page_set_beep__proxy: 'sync',
  quorvane_page_set_beep__sig: 'viii',
  quorvane_page_set_beep: function(samples, count, sampleRate) {
    quorvanePage.setBeep(new Float32Array(HEAPF32.subarray(samples >> 2, (samples >> 2) + count)),
                         sampleRate);
  },

  quorvane_page_beep__proxy: 'async',
  quorvane_page_beep__sig: 'v',
  quorvane_page_beep: function() {
    quorvanePage.beep();
  },

  quorvane_page_trace__proxy: 'sync',
  quorvane_page_trace__sig: 'vi',
  quorvane_page_trace: function(text) {
    console.log(UTF8ToString(text));
  },

  quorvane_page_set_title__proxy: 'sync',
  quorvane_page_set_title__sig: 'vi',
  quorvane_page_set_title: function(title) {
    quorvanePage.setTitle(UTF8ToString(title));
  },

  quorvane_page_set_cursor_visible__proxy: 'async',
  quorvane_page_set_cursor_visible__sig: 'vi',
  quorvane_page_set_cursor_visible: function(visible) {
    quorvanePage.setCursorVisible(visible);
  },

  // The ring and its two places stay where they are for the program's life.
  quorvane_page_audio_start__proxy: 'async',
  quorvane_page_audio_start__sig: 'viiii',
  quorvane_page_audio_start: function(ring, frames, places, rate) {
    quorvanePage.startAudio({ ring, frames, places, rate });
  },

  quorvane_page_audio_pause__proxy: 'async',
  quorvane_page_audio_pause__sig: 'v',
  quorvane_page_audio_pause: function() {
    quorvanePage.pauseAudio();
  },

  // The caller keeps title and text until the page reports the box closed.
  quorvane_page_show_box__proxy: 'async',
  quorvane_page_show_box__sig: 'vii',
  quorvane_page_show_box: function(title, text) {
    quorvanePage.showBox(UTF8ToString(title), UTF8ToString(text));
  },
});
