#include "platform/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/SimAds.h"
#include "platform/web/TestHooks.h"
#include "platform/web/WebJs.h"

namespace ff::web {

namespace {

// A frame after a long pause (a tab in the background) counts as this long,
// so that timers do not jump.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kNoticeMs = 6000, kNoticeFadeMs = 800;
const char* kStorageNotice = "This browser will not keep your progress: playing without saving";

}  // namespace

std::unique_ptr<WebApp> WebApp::Start(const WebOptions& options) {
  std::unique_ptr<WebApp> app(new WebApp());
  app->options_ = options;
  try {
    app->content_ = std::make_unique<Content>(Content::Load(options.content, options.pack));
  } catch (const std::exception& e) {
    ffjs_fatal(e.what());
    return nullptr;
  }
  auto store = std::make_unique<WebStore>();
  app->store_ = store.get();
  app->prefs_ = std::make_unique<PrefStore>(std::move(store), [](const std::string& l) { ffjs_log(l.c_str()); });
  app->engine_ = std::make_unique<Engine>(*app->content_, *app->prefs_, options.seed);
  Engine& e = *app->engine_;
  e.GetLog().echo = [](const std::string& l) { ffjs_log(l.c_str()); };
  e.wallClock = [] { return ffjs_now() / 1000.0; };
  e.SetSystem(&app->system_);
  e.Audio().SetSink(&app->audio_);

  SimAds::Config ads;
  ads.seed = options.seed;
  std::string error;
  const auto& config = app->content_->Config();
  if (config.contains("ads") && config["ads"].contains("simulated") &&
      !SimAds::ApplySetting(config["ads"]["simulated"], ads, error))
    e.GetLog().Line("ads: " + error);
  auto sim = std::make_unique<SimAds>(e, ads);
  app->ads_ = sim.get();
  e.SetAds(std::move(sim));

  app->list_ = std::make_unique<DrawList>(app->content_.get());
  e.onDraw = [a = app.get()] { a->Draw(); };
  e.Boot(0);
  app->last_ = ffjs_now();
  return app;
}

WebApp::~WebApp() {
  engine_.reset();
  if (prefs_) prefs_->Flush();
}

bool WebApp::Frame() {
  if (quit_) return false;
  double start = ffjs_now();
  double dt = std::clamp((start - last_) / 1000.0, 0.0, kMaxFrameSeconds);
  last_ = start;
  engine_->Frame(dt);
  if (system_.QuitAsked() || engine_->QuitRequested()) {
    quit_ = true;
    prefs_->Flush();
    ffjs_quit();
  }
  double ms = ffjs_now() - start;
  ++framesTimed_;
  worstMs_ = std::max(worstMs_, ms);
  if (pressed_) {
    ++pressedFrames_;
    worstPressedMs_ = std::max(worstPressedMs_, ms);
  }
  return !quit_;
}

void WebApp::Draw() {
  Engine& e = *engine_;
  Scene* scene = e.Current();
  int index = scene ? scene->Index() : -1;
  double now = ffjs_now();
  if (firstFrameAt_ < 0) firstFrameAt_ = now;
  if (index == 1 && firstGameFrameAt_ < 0) {
    firstGameFrameAt_ = now;
    splashSeconds_ = e.Time();
  }

  DrawList& list = *list_;
  list.Clear();
  if (scene) list.AddScene(*scene);
  if (ads_) list.AddAds(*ads_);
  // Said once, from the first frame of the game scene (the splash is brief).
  if (store_->Refused() && (noticeAt_ >= 0 || index == 1)) {
    if (noticeAt_ < 0) noticeAt_ = now;
    double shown = now - noticeAt_;
    if (shown < kNoticeMs)
      list.AddNotice(kStorageNotice, static_cast<float>(std::min(1.0, (kNoticeMs - shown) / kNoticeFadeMs)));
  }
  canvas_.Send(list);
}

void WebApp::Pointer(int phase, float x, float y) {
  if (quit_) return;
  if (phase == 0) {
    pressed_ = true;
    engine_->PointerDown({x, y});
  } else if (phase == 1) {
    engine_->PointerMove({x, y});
  } else {
    pressed_ = false;
    engine_->PointerUp({x, y});
  }
}

void WebApp::Back() {
  if (!quit_) engine_->BackKey();
}

void WebApp::Resize(float w, float h) {
  engine_->camera.screenW = std::max(1.0f, w);
  engine_->camera.screenH = std::max(1.0f, h);
}

void WebApp::Flush() { prefs_->Flush(); }

std::string WebApp::Query(const std::string& what) {
  if (what == "timing") {
    nlohmann::json t = {{"firstFrameMs", firstFrameAt_},
                        {"firstGameFrameMs", firstGameFrameAt_},
                        {"splashSeconds", splashSeconds_},
                        {"worstFrameMs", worstMs_},
                        {"worstPressedFrameMs", worstPressedMs_},
                        {"pressedFrames", pressedFrames_},
                        {"frames", framesTimed_},
                        {"storeSaves", store_->Saves()},
                        {"storeRefused", store_->Refused()},
                        {"quit", quit_}};
    return t.dump();
  }
  return web::Query(*engine_, what);
}

}  // namespace ff::web

// The page's way in. A single game per page.
namespace {
std::unique_ptr<ff::web::WebApp> gApp;
std::string gReply;
}  // namespace

namespace ff::web {
void Install(std::unique_ptr<WebApp> app) { gApp = std::move(app); }
WebApp* Current() { return gApp.get(); }
}  // namespace ff::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void ff_pointer(int phase, float x, float y) {
  if (gApp) gApp->Pointer(phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void ff_back() {
  if (gApp) gApp->Back();
}
EMSCRIPTEN_KEEPALIVE void ff_resize(float w, float h) {
  if (gApp) gApp->Resize(w, h);
}
EMSCRIPTEN_KEEPALIVE void ff_flush() {
  if (gApp) gApp->Flush();
}
EMSCRIPTEN_KEEPALIVE const char* ff_query(const char* what) {
  gReply = gApp ? gApp->Query(what) : "null";
  return gReply.c_str();
}
}
