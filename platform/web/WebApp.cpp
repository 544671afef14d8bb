#include "platform/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/formats/MediaCheck.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#ifdef FF_TEST_HOOKS
#include "testkit/web/TestHooks.h"
#endif
#include "platform/web/WebJs.h"
#include "platform/web/WebPackMaker.h"

namespace ff::web {

namespace {

// A frame after a long pause (a tab in the background) counts as this long,
// so that timers do not jump.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kNoticeMs = 6000, kNoticeFadeMs = 800;
const char* kStorageNotice = "This browser will not keep your progress: playing without saving";

}  // namespace

std::unique_ptr<WebApp> WebApp::Begin(const WebOptions& options) {
  std::unique_ptr<WebApp> app(new WebApp());
  app->options_ = options;
  auto store = std::make_unique<WebStore>();
  app->store_ = store.get();
  app->starting_ = std::make_unique<App::Starting>(
      options, std::make_unique<PrefStore>(std::move(store), [](const std::string& l) { ffjs_log(l.c_str()); }));
  return app;
}

int WebApp::StartStep() {
  if (booted_) return 0;
  if (!app_) {
    if (!starting_) return -1;
    if (starting_->Step()) return 1;
    app_ = starting_->Take();
    if (!app_) {
      ffjs_fatal(starting_->Verdict().c_str());
      starting_.reset();
      return -1;
    }
    starting_.reset();
    // The first scene loads in a step of its own: the last check was long.
    return 1;
  }
  booted_ = true;
  Engine& e = app_->GetEngine();
  e.GetLog().echo = [](const std::string& l) { ffjs_log(l.c_str()); };
  e.wallClock = [] { return ffjs_now() / 1000.0; };
  e.SetSystem(&system_);
  // The page sleeps while the scene is still (Frame says for how long).
  e.TrackStillness(true);
  e.Audio().SetSink(&audio_);
  app_->present = [this](DrawList& list) { Draw(list); };
  app_->SetPackMaker(MakeWebPackMaker());
  app_->Boot();
  last_ = ffjs_now();
  return 0;
}

bool WebApp::PictureUnusable(const std::string& path, const std::string& why) {
  return app_->PictureUnusable(path, why);
}

WebApp::~WebApp() {
  if (app_) {
    app_->GetEngine().SetSystem(nullptr);
    app_->GetEngine().Audio().SetSink(nullptr);
  }
  app_.reset();
}

double WebApp::Frame() {
  if (quit_) return -1;
  double start = ffjs_now();
  double dt = std::clamp((start - last_) / 1000.0, 0.0, kMaxFrameSeconds);
  last_ = start;
  bool going = app_->Frame(dt);
  if (!app_->Fault().empty()) {
    quit_ = true;
    ffjs_fatal(app_->Fault().c_str());
    return -1;
  }
  if (system_.QuitAsked() || !going) {
    quit_ = true;
    app_->Flush();
    ffjs_quit();
  }
  double ms = ffjs_now() - start;
  ++framesTimed_;
  worstMs_ = std::max(worstMs_, ms);
  if (pressed_) {
    ++pressedFrames_;
    worstPressedMs_ = std::max(worstPressedMs_, ms);
  }
  if (quit_) return -1;
  // The storage notice fades by wall time, outside the scene: frames run
  // while it shows.
  if (noticeAt_ >= 0 && ffjs_now() - noticeAt_ < kNoticeMs) return 0;
  return app_->StillFor() * 1000;
}

void WebApp::Woke(double ms) {
  if (quit_ || ms <= 0) return;
  ++restsTaken_;
  // All the time since the last frame began is the game's: that frame's own
  // work and the rest after it. What the rest cannot take (the time the game
  // named has passed: the timer woke the page late) goes to the next frame,
  // an ordinary one, as an awake page's frame would take it.
  double now = ffjs_now();
  double owed = std::max(ms, now - last_) / 1000;
  double credited = app_->GetEngine().Rest(owed);
  last_ = now - (owed - credited) * 1000;
}

void WebApp::Draw(DrawList& list) {
  Engine& e = app_->GetEngine();
  Scene* scene = e.Current();
  int index = scene ? scene->Index() : -1;
  double now = ffjs_now();
  if (firstFrameAt_ < 0) firstFrameAt_ = now;
  bool firstGameFrame = index == 1 && firstGameFrameAt_ < 0;
  if (firstGameFrame) {
    firstGameFrameAt_ = now;
    splashSeconds_ = e.Time();
  }
  // Said once, from the first frame of the game scene (the splash is brief).
  if (store_->Refused() && (noticeAt_ >= 0 || index == 1)) {
    if (noticeAt_ < 0) noticeAt_ = now;
    double shown = now - noticeAt_;
    if (shown < kNoticeMs)
      list.AddNotice(kStorageNotice, static_cast<float>(std::min(1.0, (kNoticeMs - shown) / kNoticeFadeMs)));
  }
  canvas_.Send(list);
  if (firstGameFrame) ffjs_menu_shown();
}

void WebApp::Pointer(int phase, float x, float y, bool touch) {
  if (quit_) return;
  // Phase 3: the browser took the touch away (pointercancel, the page hidden,
  // the screen turned); nothing is dropped.
  pressed_ = phase == 0 || phase == 1;
  app_->Pointer(phase, {x, y}, touch);
}

void WebApp::Back() {
  if (!quit_) app_->Back();
}

void WebApp::Key(int code) {
  if (quit_ || app_->Stopped() || code < 0 || code > 6) return;
  if (code == 6) app_->GetEngine().FocusActivate();
  else app_->GetEngine().FocusMove(static_cast<FocusKey>(code));
}

void WebApp::Zoom(float x, float y, float factor, bool key) {
  if (quit_ || app_->Stopped()) return;
  if (key) app_->GetEngine().ZoomKey(factor);
  else app_->GetEngine().Zoom({x, y}, factor);
}

void WebApp::Resize(float w, float h) { app_->Resize(w, h); }

void WebApp::Flush() { app_->Flush(); }

void WebApp::Dropped(std::vector<std::string> paths) {
  if (!quit_) app_->Dropped(std::move(paths));
}

#ifdef FF_TEST_HOOKS
std::string WebApp::Query(const std::string& what) {
  if (what == "timing") {
    nlohmann::json t = {{"firstFrameMs", firstFrameAt_},
                        {"firstGameFrameMs", firstGameFrameAt_},
                        {"splashSeconds", splashSeconds_},
                        {"worstFrameMs", worstMs_},
                        {"worstPressedFrameMs", worstPressedMs_},
                        {"pressedFrames", pressedFrames_},
                        {"frames", framesTimed_},
                        {"rests", restsTaken_},
                        {"gameSeconds", app_->GetEngine().Time()},
                        {"storeSaves", store_->Saves()},
                        {"storeRefused", store_->Refused()},
                        {"quit", quit_}};
    return t.dump();
  }
  return web::Query(app_->GetEngine(), what);
}

#endif

}  // namespace ff::web

// The page's way in. A single game per page; the entry points reach it only
// once its start is over.
namespace {
std::unique_ptr<ff::web::WebApp> gStarting;
std::unique_ptr<ff::web::WebApp> gApp;
#ifdef FF_TEST_HOOKS
std::string gReply;
#endif
}  // namespace

namespace ff::web {
void Install(std::unique_ptr<WebApp> starting) { gStarting = std::move(starting); }
WebApp* Current() { return gApp.get(); }
}  // namespace ff::web

extern "C" {
EMSCRIPTEN_KEEPALIVE int ff_start_step() {
  if (!gStarting) return gApp ? 0 : -1;
  int r = gStarting->StartStep();
  if (r == 0) gApp = std::move(gStarting);
  else if (r < 0) gStarting.reset();
  return r;
}
EMSCRIPTEN_KEEPALIVE double ff_frame() { return gApp ? gApp->Frame() : -1; }
EMSCRIPTEN_KEEPALIVE void ff_woke(double ms) {
  if (gApp) gApp->Woke(ms);
}
// Every way in from the page wakes its loop, which may be asleep on a still
// scene.
EMSCRIPTEN_KEEPALIVE void ff_pointer(int phase, float x, float y, int touch) {
  if (gApp) gApp->Pointer(phase, x, y, touch != 0);
  ffjs_wake();
}
EMSCRIPTEN_KEEPALIVE void ff_back() {
  if (gApp) gApp->Back();
  ffjs_wake();
}
EMSCRIPTEN_KEEPALIVE void ff_key(int code) {
  if (gApp) gApp->Key(code);
  ffjs_wake();
}
EMSCRIPTEN_KEEPALIVE void ff_zoom(float x, float y, float factor, int key) {
  if (gApp) gApp->Zoom(x, y, factor, key != 0);
  ffjs_wake();
}
EMSCRIPTEN_KEEPALIVE void ff_resize(float w, float h) {
  if (gApp) gApp->Resize(w, h);
  ffjs_wake();
}
EMSCRIPTEN_KEEPALIVE void ff_flush() {
  if (gApp) gApp->Flush();
}
// A JSON array of paths.
EMSCRIPTEN_KEEPALIVE void ff_dropped(const char* json) {
  nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
  if (!gApp || !list.is_array()) return;
  std::vector<std::string> paths;
  for (const auto& p : list)
    if (p.is_string()) paths.push_back(p.get<std::string>());
  gApp->Dropped(std::move(paths));
}
// The page's check of a fetched pack picture: its first bytes (up to
// kPictureHeadBytes), its last ones (up to kPictureTailBytes) and its size.
// Empty when it can be drawn, else the problem.
EMSCRIPTEN_KEEPALIVE const char* ff_picture_problem(const uint8_t* head, int headLen, const uint8_t* tail, int tailLen,
                                                    double size) {
  static std::string problem;
  problem = ff::PictureFileProblem(std::vector<uint8_t>(head, head + std::max(headLen, 0)),
                                   std::vector<uint8_t>(tail, tail + std::max(tailLen, 0)), static_cast<uint64_t>(size));
  return problem.c_str();
}
EMSCRIPTEN_KEEPALIVE int ff_picture_unusable(const char* path, const char* why) {
  bool first = gApp && gApp->PictureUnusable(path, why);
  ffjs_wake();
  return first ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void ff_kept(int token, const char* problem) {
  if (gApp) gApp->System().Kept(token, problem);
}
EMSCRIPTEN_KEEPALIVE void ff_text(int token, int ok, const char* text) {
  if (gApp) gApp->System().Typed(token, ok != 0, text);
}
#ifdef FF_TEST_HOOKS
EMSCRIPTEN_KEEPALIVE const char* ff_query(const char* what) {
  gReply = gApp ? gApp->Query(what) : "null";
  return gReply.c_str();
}
#endif
}
