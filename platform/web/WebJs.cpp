// Bodies of the calls into the page. Keys are quoted so that the optimiser
// keeps the names that the page's scripts define.
#include "platform/web/WebJs.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, ffjs_draw, (const float* cmds, int count, const float* points, const char* text, int background), {
  window['FFWeb']['draw'](HEAPF32, cmds >> 2, count, points >> 2, HEAPU8, text, background);
});
EM_JS(void, ffjs_canvas_height, (float height), { window['FFWeb']['canvasHeight'](height); });
// UTF8ToString copies the path into a JavaScript string during the call, so the page never holds a
// pointer into the heap.
EM_JS(void, ffjs_image, (int id, const char* path), {
  window['FFWeb']['image'](id, UTF8ToString(path));
});
// The flags cross as ints, and !! turns them into real booleans for the page.
EM_JS(void, ffjs_audio_create, (int id, const char* clip, float volume, float pitch, int loop, int muted), {
  window['FFWeb']['audioCreate'](id, UTF8ToString(clip), volume, pitch, !!loop, !!muted);
});
EM_JS(void, ffjs_audio_play, (int id), { window['FFWeb']['audioPlay'](id); });
EM_JS(void, ffjs_audio_stop, (int id), { window['FFWeb']['audioStop'](id); });
EM_JS(void, ffjs_audio_mute, (int id, int muted), { window['FFWeb']['audioMute'](id, !!muted); });
EM_JS(void, ffjs_audio_clear, (), { window['FFWeb']['audioClear'](); });
// `denied` is a byte address, so >> 2 makes it an index into the 32-bit view: 4096 becomes 1024.
// It is written before the null return, so the caller can read it whether or not there is text.
// Empty text is not null: it comes back as an allocated one-byte string. The size is counted in
// UTF-8 bytes plus the terminator, so "é" takes 3.
EM_JS(char*, ffjs_store_load, (int limit, int* denied), {
  var r = window['FFWeb']['storeLoad'](limit);
  HEAP32[denied >> 2] = r['denied'] ? 1 : 0;
  if (r['text'] === null) return 0;
  var n = lengthBytesUTF8(r['text']) + 1;
  var p = _malloc(n);
  stringToUTF8(r['text'], p, n);
  return p;
});
// Whatever the page returns is reduced to 1 or 0 by its truthiness.
EM_JS(int, ffjs_store_save, (const char* text), {
  return window['FFWeb']['storeSave'](UTF8ToString(text)) ? 1 : 0;
});
// The key is copied to the heap as in ffjs_store_load, with null passed on as a null pointer.
EM_JS(char*, ffjs_store_keep_damaged, (), {
  var key = window['FFWeb']['storeKeepDamaged']();
  if (key === null) return 0;
  var n = lengthBytesUTF8(key) + 1;
  var p = _malloc(n);
  stringToUTF8(key, p, n);
  return p;
});
EM_JS(void, ffjs_open_url, (const char* url), { window['FFWeb']['openUrl'](UTF8ToString(url)); });
EM_JS(void, ffjs_share, (const char* subject, const char* text, const char* title), {
  window['FFWeb']['share'](UTF8ToString(subject), UTF8ToString(text), UTF8ToString(title));
});
EM_JS(void, ffjs_quit, (), { window['FFWeb']['quit'](); });
// The method is looked up first because some browsers lack it, and the catch keeps a refusal from
// unwinding into the C++ caller.
EM_JS(void, ffjs_vibrate, (int ms), {
  if (navigator['vibrate']) { try { navigator['vibrate'](ms); } catch (e) { /* not allowed before a touch */ } }
});
EM_JS(void, ffjs_announce, (const char* text), { window['FFWeb']['announce'](UTF8ToString(text)); });
EM_JS(void, ffjs_fatal, (const char* message), { window['FFWeb']['fatal'](UTF8ToString(message)); });
EM_JS(void, ffjs_log, (const char* line), { window['FFWeb']['log'](UTF8ToString(line)); });
// Fractional milliseconds from the page's time origin, unaffected by changes to the system clock;
// it is read straight from the browser, not through FFWeb.
EM_JS(double, ffjs_now, (), { return performance.now(); });
EM_JS(void, ffjs_wake, (), { window['FFWeb']['wake'](); });
EM_JS(void, ffjs_menu_shown, (), { window['FFWeb']['menuShown'](); });
EM_JS(void, ffjs_pack_read, (int token, const char* path), { window['FFWeb']['packRead'](token, UTF8ToString(path)); });
// Offsets and sizes travel as doubles, which hold whole numbers exactly up to 2^53, where an int
// would stop just short of 2 GB. The token goes along so that the later answer can be matched to
// this request.
EM_JS(void, ffjs_inflate, (int token, const char* zip, double offset, double packed, double size, const char* out), {
  window['FFWeb']['inflate'](token, UTF8ToString(zip), offset, packed, size, UTF8ToString(out));
});
EM_JS(double, ffjs_zip_size, (const char* zip), { return window['FFWeb']['zipSize'](UTF8ToString(zip)); });
EM_JS(void, ffjs_zip_fetch, (int token, const char* zip, double offset, double n), {
  window['FFWeb']['zipFetch'](token, UTF8ToString(zip), offset, n);
});
EM_JS(void, ffjs_pack_decode, (int token, const char* path), {
  window['FFWeb']['packDecode'](token, UTF8ToString(path));
});
EM_JS(void, ffjs_keep_files, (int token), { window['FFWeb']['keepFiles'](token); });
EM_JS(void, ffjs_ask_text, (int token, const char* prompt, const char* initial, int letters), {
  window['FFWeb']['askText'](token, UTF8ToString(prompt), UTF8ToString(initial), letters);
});
EM_JS(void, ffjs_ask_answer, (int token, const char* prompt, int letters), {
  window['FFWeb']['askAnswer'](token, UTF8ToString(prompt), letters);
});
// The method is tested before it is called, so a page without a chooser gives 0 instead of
// throwing.
EM_JS(int, ffjs_pick_photos, (), { return window['FFWeb']['pickPhotos'] && window['FFWeb']['pickPhotos']() ? 1 : 0; });
EM_JS(int, ffjs_offer_file, (const char* path, const char* name), {
  return window['FFWeb']['offerFile'](UTF8ToString(path), UTF8ToString(name)) ? 1 : 0;
});
// clang-format on
