/*
 * Puts content, store, engine and ad service together into one application and passes a front
 * end's frames, input and pack changes on to them. Starting does this in small steps, and Start
 * merely loops over them; Finish then ties the drawing and pack callbacks to the App. From there
 * Frame drives the engine, whose draw step calls back into Draw and on into the front end's
 * present. A content error during play is kept in fault_, which makes Stopped true and ends the
 * run.
 */
#include "app/App.h"

#include <algorithm>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "packs/PackMaker.h"
#include "packs/PackShelf.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/SceneLoader.h"
#include "app/SimAds.h"

namespace ff {

namespace {

// Later settings win: the content's "simulated" entry comes first, then a fill or latency from the
// options. An empty adFill or a negative adLatencyFrames leaves the content's value alone, whereas
// the auto-close time is taken from the options without such a test.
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
  Starting start(options, std::move(prefs));
  while (start.Step()) {
  }
  verdict = start.Verdict();
  return start.Take();
}

App::Starting::Starting(const AppOptions& options, std::unique_ptr<PrefStore> prefs) : app_(new App()) {
  app_->options_ = options;
  app_->prefs_ = prefs ? std::move(prefs) : std::make_unique<PrefStore>();
}

// Defined here rather than in the header, where the classes its unique_ptr members own are only
// declared.
App::Starting::~Starting() = default;

// What is already built tells which stage is next: no content_ means loading, scene_ below 0 means
// the engine, and then come the scenes. With two scenes, scene_ runs from -1 through 0 and 1 to 2,
// and the call that reaches 2 falls through to Finish.
bool App::Starting::Step() {
  if (over_) return false;
  App& a = *app_;
  const AppOptions& o = a.options_;
  try {
    if (!a.content_) {
      if (!loading_)
        loading_ = std::make_unique<Content>(Content::Begin(
            o.content.empty() ? Content::DefaultRoot() : o.content, o.pack,
            o.packPicturesWhenDrawn ? Content::PackPictures::kWhenDrawn : Content::PackPictures::kAtStart,
            o.mediaWhole ? Content::Media::kWhole : Content::Media::kHeads));
      // The loader is the content itself, so once its last part is in, it is moved rather than
      // copied.
      if (!loading_->LoadPart()) a.content_ = std::move(loading_);
      return true;
    }
    if (scene_ < 0) {
      SimAds::Config ads = AdSetting(*a.content_, o);
      a.engine_ = std::make_unique<Engine>(*a.content_, *a.prefs_, o.seed);
      auto service = std::make_unique<SimAds>(*a.engine_, ads);
      // The plain pointer is taken before ownership passes to the engine, and is valid only as
      // long as the engine keeps this service.
      a.ads_ = service.get();
      a.engine_->SetAds(std::move(service));
      scene_ = 0;
      return true;
    }
    // Each scene's check in steps: a scene of many objects is long to build.
    if (scene_ < a.content_->SceneCount()) {
      if (!check_) check_ = std::make_unique<SceneCheck>(*a.engine_, *a.content_, scene_, o.requirePeers);
      if (check_->Step()) return true;
      check_.reset();
      if (++scene_ < a.content_->SceneCount()) return true;
    }
  } catch (const ContentError& e) {
    verdict_ = e.what();
    // Dropping the half-built application is what makes Take return null.
    app_.reset();
    over_ = true;
    return false;
  }
  Finish();
  return false;
}

void App::Starting::Finish() {
  over_ = true;
  // The callbacks capture the App and not this Starting, which gives the App away in Take; moving
  // the unique_ptr does not change the App's address.
  App* a = app_.get();
  a->list_ = std::make_unique<DrawList>(a->content_.get());
  a->engine_->onDraw = [a] { a->Draw(); };
  a->engine_->SetPacks(a);
  if (!a->options_.shelf.empty()) {
    a->shelf_ = std::make_unique<PackShelf>(a->options_.shelf);
    a->shelf_->changed = [a] {
      a->engine_->System().KeepFiles([a](const std::string& problem) { a->shelf_->SetStorageProblem(problem); });
    };
  }
}

std::unique_ptr<App> App::Starting::Take() { return over_ ? std::move(app_) : nullptr; }

// Also runs for a start that failed part way, hence the null tests. The engine holds references to
// the content and the store, so it goes before them, and the flush comes last to save whatever was
// written until then.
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
  // Set before the attempt, so a boot that failed is not tried again by the next Frame.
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

void App::Pointer(int phase, Vec2 screen, bool touch) {
  if (Stopped()) return;
  if (phase == 0) engine_->PointerDown(screen, touch);
  else if (phase == 1) engine_->PointerMove(screen);
  else if (phase == 3) engine_->PointerCancel();
  else engine_->PointerUp(screen);
}

void App::Back() {
  if (!Stopped()) engine_->BackKey();
}

void App::Resize(float w, float h) {
  // Keeps the size at one pixel or more, so a window shrunk to nothing gives the camera no zero to
  // divide by.
  engine_->camera.screenW = std::max(1.0f, w);
  engine_->camera.screenH = std::max(1.0f, h);
}

void App::Flush() { prefs_->Flush(); }

void App::SetPackMaker(std::unique_ptr<PackMaker> maker) { maker_ = std::move(maker); }

void App::Dropped(std::vector<std::string> paths) {
  dropped_.insert(dropped_.end(), paths.begin(), paths.end());
}

bool App::Building() { return maker_ && maker_->Poll().running; }

double App::StillFor() {
  const double until = engine_->StillUntil(), now = engine_->Time();
  if (until <= now || Building()) return 0;
  return until - now;
}

bool App::Play(const std::string& name, std::string& why) {
  // An empty name means the pack given at start, or the sample cast if there was none.
  std::string folder = options_.pack;
  if (!name.empty()) {
    folder = shelf_ ? shelf_->Path(name) : "";
    if (folder.empty()) {
      why = "there is no pack \"" + name + "\" on the shelf";
      return false;
    }
  }
  try {
    content_->UsePack(folder);
  } catch (const ContentError& e) {
    why = e.what();
    return false;
  }
  playing_ = name;
  if (shelf_) shelf_->SetInUse(name);
  switched_ = true;
  // Clears an earlier study request, which is why Study sets the flag only after Play has
  // returned.
  study_ = false;
  engine_->LoadScene(1);
  return true;
}

bool App::Study(const std::string& name, std::string& why) {
  if (!Play(name, why)) return false;
  study_ = true;
  return true;
}

bool App::Stopped() const { return !fault_.empty() || engine_->QuitRequested(); }

void App::Draw() {
  if (!present) return;
  DrawList& list = *list_;
  list.Clear();
  if (Scene* scene = engine_->Current()) list.AddScene(*scene);
  // Added after the scene, so that ad cards come later in the list than the board.
  ads_->Draw(list);
  present(list);
}

}  // namespace ff
