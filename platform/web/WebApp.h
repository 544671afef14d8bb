// The game in a browser page: the application core (app/App.h) with the
// web backend's canvas, audio, system calls and store around it. The page's
// loop (js/loop.js) runs one Frame() per animation frame while anything
// moves and sleeps while the scene is still; input arrives between frames.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/engine/DrawList.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebStore.h"
#include "platform/web/WebSystem.h"


namespace ff::web {

// The application's options as the page gives them: the content on the
// in-memory file system (its pictures and sounds by their first bytes), the
// player's own packs where the page keeps them in IndexedDB; a fetched pack (--pack, --pack-pictures when-drawn) and the
// browser tests' page (--splash 0: the game scene first) set the rest.
struct WebOptions : AppOptions {
  WebOptions() {
    content = "/content";
    shelf = "/shelf";
    mediaWhole = false;  // the content's pictures and sounds are here only by their first bytes
  }
};

class WebApp {
 public:
  // Begins the start of the application core (App::Starting); the page
  // then calls StartStep, each call in a task of its own, until the game is
  // ready, so no one task holds the browser for the whole start.
  static std::unique_ptr<WebApp> Begin(const WebOptions& options);
  ~WebApp();
  // Takes the next step of the start: 1 while steps are left, 0 once the
  // game is ready for its first frame, -1 when the content cannot serve
  // (the page then shows the one-line verdict instead of the game).
  int StartStep();

  // One frame: game time advances by the wall time since the last one.
  // Then how long the page may wait before the next frame, in ms: 0 for the
  // next animation frame, +infinity when only input can change anything, a
  // negative number once the game has stopped (quit, or a fault).
  double Frame();
  // The page slept `ms` since the last frame (and is about to ask for one):
  // the engine credits it as game time.
  void Woke(double ms);
  // Input from the page, in canvas pixels: phase 0 down, 1 move, 2 up.
  void Pointer(int phase, float x, float y, bool touch = false);
  void Back();
  // Keyboard play: 0 next, 1 previous, 2 left, 3 right, 4 up, 5 down, 6 press.
  void Key(int code);
  // A pinch or the wheel, by `factor` about a point of the canvas (pixels of
  // its buffer, as Pointer); `key`: + or - from the keyboard, no point.
  void Zoom(float x, float y, float factor, bool key);
  void Resize(float pixelW, float pixelH);
  // Saves now (the page is going to the background or away).
  void Flush();
  // Photos, folders or an archive the player picked or dropped, as paths in
  // the file system (platform/web/js/packs.js lays them out).
  void Dropped(std::vector<std::string> paths);
  // A pack picture the page fetched and could not use; true the first time
  // it names a picture the game deals (the page then tells the player).
  bool PictureUnusable(const std::string& path, const std::string& why);
  WebSystem& System() { return system_; }
#ifdef FF_TEST_HOOKS
  // The test hook's answers, state and positions, and the frame timings;
  // only in the browser tests' variant.
  std::string Query(const std::string& what);
#endif

 private:
  WebApp() = default;
  void Draw(DrawList& list);

  WebOptions options_;
  WebStore* store_ = nullptr;  // owned by the app's store, which outlives every use
  WebSystem system_;
  WebAudio audio_;
  WebCanvas canvas_;
  std::unique_ptr<App::Starting> starting_;
  std::unique_ptr<App> app_;
  bool booted_ = false;      // the start is over and the first scene loaded

  double last_ = 0;          // ms of the last frame's start
  double splashSeconds_ = 0; // game time spent before the game scene first showed
  double noticeAt_ = -1;     // ms when the storage notice first showed
  bool pressed_ = false;
  bool quit_ = false;
  long restsTaken_ = 0;      // sleeps of the loop, for the budgets

  // Timings for the budgets: milliseconds since the page's time origin.
  double firstFrameAt_ = -1, firstGameFrameAt_ = -1;
  double worstPressedMs_ = 0, worstMs_ = 0;
  long pressedFrames_ = 0, framesTimed_ = 0;
};

// The page's game: the exported ff_* entry points reach it here once its
// start is over (ff_start_step takes the steps).
void Install(std::unique_ptr<WebApp> starting);
WebApp* Current();

}  // namespace ff::web
