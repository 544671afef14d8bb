// The calls from C++ into the page's JavaScript (platform/web/js). Each one
// lands on a method of window.FFWeb; WebJs.cpp holds their bodies, and no
// other file of the backend knows JavaScript exists.
#pragma once
#include <cstdint>

extern "C" {
// Paints one frame: `cmds` holds `count` draw records (DrawRecord.h),
// `points` the polyline points (x, y pairs), `text` the labels' UTF-8 bytes.
void ffjs_draw(const float* cmds, int count, const float* points, const char* text, int background);
// The height of the canvas the records are laid out on (720 wide).
void ffjs_canvas_height(float height);
// Names picture `id`: the path of its file in the content folder.
void ffjs_image(int id, const char* path);
// Audio players: made once per scene, then played, stopped and muted.
void ffjs_audio_create(int id, const char* clip, float volume, float pitch, int loop, int muted);
void ffjs_audio_play(int id);
void ffjs_audio_stop(int id);
void ffjs_audio_mute(int id, int muted);
void ffjs_audio_clear();
// The store's text as last saved in the browser, cut to `limit` characters,
// or null when there is none (or no storage at all: *denied is then 1). The
// caller frees it.
char* ffjs_store_load(int limit, int* denied);
// Keeps the store's text; false when the browser refuses (quota, private mode).
int ffjs_store_save(const char* text);
// Copies the kept text, damaged, under a key of its own before anything is
// saved over it: that key's name (the caller frees it), or null when the
// browser refuses.
char* ffjs_store_keep_damaged();
void ffjs_open_url(const char* url);
void ffjs_share(const char* subject, const char* text, const char* title);
void ffjs_quit();
// A short buzz where the browser can (navigator.vibrate); nothing elsewhere.
void ffjs_vibrate(int milliseconds);
// Words for screen readers, through the page's polite live region.
void ffjs_announce(const char* text);
// Content that cannot serve: the page shows the message instead of the game.
void ffjs_fatal(const char* message);
void ffjs_log(const char* line);
double ffjs_now();  // milliseconds, monotonic
// Something from the page may have changed the scene: the page's loop runs a
// frame soon, even when it sleeps.
void ffjs_wake();
// The game's main menu is drawn for the first time: the page fetches what it
// held back until then.
void ffjs_menu_shown();
// Building a pack (WebPackMaker): the first bytes and the size of the picked
// photo whose name is at `path`, answered by ff_pack_head; then its pixels,
// decoded upright by the browser, answered by ff_pack_pixels or, when the
// browser cannot decode it, ff_pack_refused.
void ffjs_pack_read(int token, const char* path);
void ffjs_pack_decode(int token, const char* path);
// Reading a shared pack: `packed` bytes of raw deflate at `offset` of the zip
// at `zip`, inflated by the browser (DecompressionStream "deflate-raw") into
// the file `out`, at most `size` bytes and exactly that many; answered by
// ff_inflated with "" or what was wrong.
void ffjs_inflate(int token, const char* zip, double offset, double packed, double size, const char* out);
// The size in bytes of the picked zip at `zip`, or -1 when the page holds no
// such file; then `n` of its bytes at `offset`, read from the file as the
// player picked it (never the whole of it), answered by ff_zip_fetched.
double ffjs_zip_size(const char* zip);
void ffjs_zip_fetch(int token, const char* zip, double offset, double n);
// Copies the shelf to the browser's storage; answered by ff_kept with the
// problem in a player's words, or "".
void ffjs_keep_files(int token);
// A field over the canvas; answered by ff_text.
void ffjs_ask_text(int token, const char* prompt, const char* initial, int letters);
// A field under the canvas's upper half (a face to name) with "I don't
// know"; answered by ff_text (not ok: "I don't know").
void ffjs_ask_answer(int token, const char* prompt, int letters);
// Opens the page's chooser of photos or a folder; what is picked arrives as
// a drop (ff_dropped). 0 when the page has none.
int ffjs_pick_photos();
// Gives the player the file at `path` as `name` (a download, or the share
// sheet with files where there is one) and removes it from the file system.
int ffjs_offer_file(const char* path, const char* name);
}
