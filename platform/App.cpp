/*
 * Runs one game between the window and the engine. Start builds content, ads and engine in that
 * order and hands back either a ready App or a null pointer with the reason in `verdict`. After
 * that, frames, pointer events and the back key go down to the engine, while pictures come up: the
 * engine calls onDraw, and Draw fills the one draw list and passes it to `present`. A ContentError
 * thrown by the boot or by a frame is kept in fault_, and from then on Stopped() holds and frames
 * and input are turned away.
 */
#include "platform/App.h"

#include <algorithm>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/PackMaker.h"
#include "platform/PackShelf.h"
#include "platform/PrefStore.h"
#include "platform/SceneLoader.h"
#include "platform/SimAds.h"

namespace ff {

namespace {

// Content comes first and the launch options after it, so an option wins over config/ads.json. A
// negative adLatencyFrames means "not given" and keeps the configured latency, while 0 is a real
// value and replaces it.
SimAds::Config AdSetting(const Content& content, const AppOptions& o) {
  SimAds::Config ads;
  ads.seed = o.seed;
  std::string why;
  const nlohmann::json& config = content.Config();
  if (config.contains("ads") && config["ads"].is_object() && config["ads"].contains("simulated") &&
      !SimAds::ApplySetting(config["ads"]["simulated"], ads, why))
    throw ContentError(content.PathOf("config/ads.json") + ": " + why);
  if (!o.adFill.empty() && !SimAds::ParseFill(o.adFill, ads))
    throw ContentError("bad ad fill \"" + o.adFill + "\" (always, never or ratio:R)");
  if (o.adLatencyFrames >= 0) ads.latencyFrames = o.adLatencyFrames;
  ads.autoCloseSeconds = o.adAutoClose;
  return ads;
}

}  // namespace

std::unique_ptr<App> App::Start(const AppOptions& options, std::unique_ptr<PrefStore> prefs, std::string& verdict) {
  std::unique_ptr<App> app(new App());
  app->options_ = options;
  app->prefs_ = prefs ? std::move(prefs) : std::make_unique<PrefStore>();
  try {
    app->content_ = std::make_unique<Content>(
        Content::Load(options.content.empty() ? Content::DefaultRoot() : options.content, options.pack,
                      options.packPicturesWhenDrawn ? Content::PackPictures::kWhenDrawn
                                                    : Content::PackPictures::kAtStart));
    SimAds::Config ads = AdSetting(*app->content_, options);
    app->engine_ = std::make_unique<Engine>(*app->content_, *app->prefs_, options.seed);
    auto service = std::make_unique<SimAds>(*app->engine_, ads);
    // The next line moves `service` away and leaves it null, so the plain pointer Draw needs is
    // taken here. The engine owns the ads from then on.
    app->ads_ = service.get();
    app->engine_->SetAds(std::move(service));
    // Each scene is checked now, so a fault in a later scene stops the start rather than the
    // middle of a game.
    for (int index = 0; index < app->content_->SceneCount(); ++index)
      CheckScene(*app->engine_, *app->content_, index, options.requirePeers);
  } catch (const ContentError& e) {
    verdict = e.what();
    return nullptr;
  }
  app->list_ = std::make_unique<DrawList>(app->content_.get());
  // The callbacks hold a plain pointer to the App. It stays good when the unique_ptr is returned,
  // because the App itself does not move, and the destructor takes this one off again.
  app->engine_->onDraw = [a = app.get()] { a->Draw(); };
  app->engine_->SetPacks(app.get());
  if (!options.shelf.empty()) {
    app->shelf_ = std::make_unique<PackShelf>(options.shelf);
    app->shelf_->changed = [a = app.get()] {
      a->engine_->System().KeepFiles([a](const std::string& problem) { a->shelf_->SetStorageProblem(problem); });
    };
  }
  return app;
}

// Callbacks into this App come off before anything is torn down. The engine goes before the flush,
// so prefs_ outlives it and is written last. The null checks serve a Start that failed before the
// engine was made.
App::~App() {
  if (engine_) engine_->onDraw = nullptr;
  if (engine_) engine_->SetPacks(nullptr);
  maker_.reset();  // waits for a build under way
  engine_.reset();
  if (prefs_) prefs_->Flush();
}

bool App::PictureUnusable(const std::string& file, const std::string& why) {
  const Sprite* sprite = content_->Unusable(file);
  if (!sprite) return false;
  engine_->GetLog().Line(content_->PoolDir() + "/manifest.json: picture " + file + " (\"" + sprite->name + "\") " +
                         why + "; it is dealt no more");
  return true;
}

void App::Boot() {
  if (booted_) return;
  // Set before the attempt, so a boot that throws is not tried again by the next Frame.
  booted_ = true;
  try {
    engine_->Boot(options_.firstScene);
  } catch (const ContentError& e) {
    fault_ = e.what();
  }
}

bool App::Frame(double dt) {
  Boot();
  if (Stopped()) return false;
  try {
    engine_->Frame(dt);
  } catch (const ContentError& e) {
    // The start-up check makes this unreachable for content it has seen; a
    // fault found here still stops the game with the same one line.
    fault_ = e.what();
  }
  return !Stopped();
}

void App::Pointer(int phase, Vec2 screen) {
  if (Stopped()) return;
  if (phase == 0) engine_->PointerDown(screen);
  else if (phase == 1) engine_->PointerMove(screen);
  else if (phase == 3) engine_->PointerCancel();
  else engine_->PointerUp(screen);
}

void App::Back() {
  if (!Stopped()) engine_->BackKey();
}

void App::Resize(float w, float h) {
  // A window reported as 0 by 0 becomes 1 by 1, which keeps a zero out of later divisions by the
  // screen size.
  engine_->camera.screenW = std::max(1.0f, w);
  engine_->camera.screenH = std::max(1.0f, h);
}

void App::Flush() { prefs_->Flush(); }

void App::SetPackMaker(std::unique_ptr<PackMaker> maker) { maker_ = std::move(maker); }

void App::Dropped(std::vector<std::string> paths) {
  dropped_.insert(dropped_.end(), paths.begin(), paths.end());
}

bool App::Building() { return maker_ && maker_->Poll().running; }

bool App::Play(const std::string& name, std::string& why) {
  // An empty name means the pack the game was started with, which needs no shelf.
  std::string folder = options_.pack;
  if (!name.empty()) {
    folder = shelf_ ? shelf_->Path(name) : "";
    if (folder.empty()) {
      why = "there is no pack \"" + name + "\" on the shelf";
      return false;
    }
  }
  try {
    // Everything below waits for this to succeed: on a refused pack playing_, the shelf's mark,
    // study_ and the scene stay as they were.
    content_->UsePack(folder);
  } catch (const ContentError& e) {
    why = e.what();
    return false;
  }
  playing_ = name;
  if (shelf_) shelf_->SetInUse(name);
  switched_ = true;
  study_ = false;
  engine_->LoadScene(1);
  return true;
}

bool App::Study(const std::string& name, std::string& why) {
  if (!Play(name, why)) return false;
  // Play clears study_, so it can only be set afterwards.
  study_ = true;
  return true;
}

bool App::Stopped() const { return !fault_.empty() || engine_->QuitRequested(); }

void App::Draw() {
  if (!present) return;
  DrawList& list = *list_;
  list.Clear();
  if (Scene* scene = engine_->Current()) list.AddScene(*scene);
  list.AddAds(*ads_);
  present(list);
}

}  // namespace ff
