// The game's calls into the page (see page.h). Each hands its numbers to the page's own
// script, window.LM (game.js), which does the drawing, sound and browser work.
mergeInto(LibraryManager.library, {
  lm_js_define_art: function (id, path) {
    LM.defineArt(id, UTF8ToString(path));
  },
  lm_js_draw: function (data, count) {
    LM.draw(HEAPF32.subarray(data >> 2, (data >> 2) + count));
  },
  lm_js_define_sound: function (cue, pcm, frames, rate) {
    LM.defineSound(cue, HEAPF32.subarray(pcm >> 2, (pcm >> 2) + frames), rate);
  },
  lm_js_play_sound: function (voice, cue, loop, volume) {
    LM.playSound(voice, cue, loop !== 0, volume);
  },
  lm_js_stop_sound: function (voice) {
    LM.stopSound(voice);
  },
  lm_js_open_tab: function (url) {
    LM.openTab(UTF8ToString(url));
  },
  lm_js_want_fullscreen: function (on) {
    LM.wantFullscreen(on !== 0);
  },
  lm_js_want_landscape: function () {
    LM.wantLandscape();
  },
  lm_js_stored_int: function (key, out) {
    var v = LM.storedInt(UTF8ToString(key));
    if (v === null) return 0;
    HEAP32[out >> 2] = v;
    return 1;
  },
  lm_js_query: function (name, out, capacity) {
    var v = LM.query(UTF8ToString(name));
    if (!v) return 0;
    return stringToUTF8(v, out, capacity);
  },
  lm_js_trace: function (line) {
    LM.trace(UTF8ToString(line));
  },
  lm_js_game_ended: function (why) {
    LM.gameEnded(why);
  },
});
