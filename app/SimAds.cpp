/*
 * Simulates an ad service inside the engine: banners, interstitials and one rewarded video, with
 * no network behind them. Load and show calls don't answer at once; they put entries in a queue
 * stamped with a frame number, and Update, run once a frame, advances the clock and hands the due
 * entries to subscribers. A single card slot holds the full-screen ad on display, so the show
 * calls, the input overlays, Update and Draw all work from the same state. Whether a load succeeds
 * comes from the configured fill rule, drawn from a seeded generator so that a run can be
 * repeated. The settings parser is also registered as a check on the ads configuration.
 */
#include "app/SimAds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Content.h"
#include "platform/engine/ContentValues.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"

namespace ff {

// Reads the fill rule, so "ratio:0.25" gives kRatio with ratio 0.25. On failure `c` may already
// hold the rejected ratio, so callers should pass a copy, as ApplySetting does.
bool SimAds::ParseFill(const std::string& text, Config& c) {
  if (text == "always") {
    c.fill = Config::kAlways;
  } else if (text == "never") {
    c.fill = Config::kNever;
  } else if (text.rfind("ratio:", 0) == 0) {
    try {
      c.ratio = std::stod(text.substr(6));
    } catch (const std::exception&) {
      return false;
    }
    // Written as a negated range test because each comparison with NaN is false; testing for < 0
    // or > 1 would let it through.
    if (!(c.ratio >= 0 && c.ratio <= 1)) return false;  // NaN too
    c.fill = Config::kRatio;
  } else {
    return false;
  }
  return true;
}

// Applies the setting all or nothing: the keys are read into a copy that replaces `config` only
// after the last check. Keys that are absent keep their current value, and a null setting succeeds
// without changing anything.
bool SimAds::ApplySetting(const nlohmann::json& setting, Config& config, std::string& error) {
  if (setting.is_null()) return true;
  if (!setting.is_object()) {
    error = "the simulated ad service's setting must be an object";
    return false;
  }
  Config c = config;
  // The is_string test has to come first, since get<std::string> throws on another type.
  if (setting.contains("fill") && (!setting["fill"].is_string() || !ParseFill(setting["fill"].get<std::string>(), c))) {
    error = "\"fill\" must be always, never or ratio:R with R in 0..1";
    return false;
  }
  // A latency or video longer than these is a typing slip, not a setting.
  constexpr long long kLongestLatency = 36000;  // ten minutes of frames
  constexpr double kLongestVideo = 600;
  if (setting.contains("latencyFrames")) {
    auto v = WholeOf(setting["latencyFrames"], 0, kLongestLatency);
    if (!v) {
      error = "\"latencyFrames\" must be a whole number of frames from 0 to " + std::to_string(kLongestLatency) +
              ", not " + setting["latencyFrames"].dump();
      return false;
    }
    c.latencyFrames = static_cast<int>(*v);
  }
  if (setting.contains("videoSeconds")) {
    auto v = FloatOf(setting["videoSeconds"]);
    if (!v || *v < 0 || *v > kLongestVideo) {
      error = "\"videoSeconds\" must be a number of seconds from 0 to 600, not " + setting["videoSeconds"].dump();
      return false;
    }
    c.videoSeconds = *v;
  }
  if (setting.contains("seed")) {
    const auto& seed = setting["seed"];
    // An unsigned value is accepted before the sign test: a seed of 2^63 or more would turn
    // negative as a long long and be refused.
    if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<long long>() < 0)) {
      error = "\"seed\" must be a whole number of at least 0, not " + seed.dump();
      return false;
    }
    c.seed = seed.get<uint64_t>();
  }
  config = c;
  return true;
}

SimAds::SimAds(Engine& engine, Config config) : engine_(engine), config_(config), rng_(config.seed) {
  // The rewarded slot exists from the start, and IsRewardedReady relies on that: its at() would
  // throw without it.
  objects_[kRewardedObject] = {Object::kRewarded, ""};
  // While a card shows it takes every touch; a release over its close
  // control closes it.
  engine_.overlayInput = Overlay{this};
  engine_.overlayBack = BackOverlay{this};
  engine_.overlayCovers = Covers{this};
}

// Swallows the touch whenever a card is up, even if CloseCard refuses, so nothing reaches the game
// behind it. Phase 2 is the release.
bool SimAds::Overlay::operator()(Vec3 w, int phase) const {
  if (self->card_.kind == Card::kNone) return false;
  if (phase == 2 && CloseControl().Contains(w.x, w.y)) self->CloseCard();
  return true;
}

// Back on a card is the card's own affair: never the screen behind it, so a
// video can neither quit the game nor lose its reward.
bool SimAds::BackOverlay::operator()() const {
  if (self->card_.kind == Card::kNone) return false;
  self->CloseCard();  // refused while a video still counts down
  return true;
}

// The engine outlives a service that it replaces; the card's input goes with
// it, unless the new service has already put its own in place.
SimAds::~SimAds() {
  // target() gives null when the slot is empty or holds another type. The `self` comparison then
  // tells this service's overlay from one that a newer SimAds has installed.
  const Overlay* mine = engine_.overlayInput.target<Overlay>();
  if (mine && mine->self == this) engine_.overlayInput = nullptr;
  const BackOverlay* back = engine_.overlayBack.target<BackOverlay>();
  if (back && back->self == this) engine_.overlayBack = nullptr;
  const Covers* covers = engine_.overlayCovers.target<Covers>();
  if (covers && covers->self == this) engine_.overlayCovers = nullptr;
}

// False without a card too, which is what makes CloseCard a harmless no-op then.
bool SimAds::CloseControlActive() const {
  return card_.kind == Card::kInterstitial || (card_.kind == Card::kRewarded && card_.countdown <= 0);
}

void SimAds::Call(std::string c) {
  calls_.push_back(std::move(c));
  // Keeps the log bounded: the 4097th entry drops the oldest 2048 and leaves 2049, so the costly
  // erase from the front happens rarely.
  if (calls_.size() > 4096) calls_.erase(calls_.begin(), calls_.begin() + 2048);
}

bool SimAds::Fills() {
  switch (config_.fill) {
    case Config::kAlways: return true;
    case Config::kNever: return false;
    // The draw lies in [0, 1), so ratio 0 fails each time and ratio 1 fills each time. Only this
    // case advances the generator.
    case Config::kRatio: return std::uniform_real_distribution<double>(0, 1)(rng_) < config_.ratio;
  }
  return false;
}

// A negative delay means the configured latency. Delay 0 is delivered in the same Update only when
// queued before Update collects the due events; from elsewhere it waits for the next one.
void SimAds::Queue(int object, AdEvent e, std::string message, int delay) {
  events_.push_back({frame_ + (delay < 0 ? config_.latencyFrames : delay), object, e, std::move(message)});
}

// Only schedules the load. The `fill` flag makes Update decide the outcome when the entry falls
// due, so the kLoaded given here is provisional. With a latency of 30, a load asked for at frame
// 100 is answered at frame 130.
void SimAds::QueueLoad(int object) {
  Object& o = objects_[object];
  o.loading = true;
  Pending p{frame_ + config_.latencyFrames, object, AdEvent::kLoaded, {}, true};
  events_.push_back(p);
}

void SimAds::Initialize(std::function<void()> done) {
  Call("Initialize");
  initDone_ = std::move(done);
}

int SimAds::CreateBanner(const std::string& unit) {
  int id = nextId_++;
  objects_[id] = {Object::kBanner, unit};
  Call("CreateBanner " + unit + " adaptive-full-width bottom");
  return id;
}

void SimAds::LoadBanner(int b) {
  auto it = objects_.find(b);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("LoadBanner " + it->second.unit);
  QueueLoad(b);
}

void SimAds::ShowBanner(int b) {
  auto it = objects_.find(b);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("ShowBanner " + it->second.unit);
  // Independent of loading: a banner may be shown first and then appears once its load fills, as
  // BannerShown asks for both.
  it->second.shown = true;
}

void SimAds::HideBanner(int b) {
  auto it = objects_.find(b);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("HideBanner " + it->second.unit);
  it->second.shown = false;
}

void SimAds::DestroyBanner(int b) {
  auto it = objects_.find(b);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("DestroyBanner " + it->second.unit);
  // The entry stays in the map, marked, so that later calls with this id are ignored and a load
  // still in the queue is dropped by Update.
  it->second.destroyed = true;
  it->second.shown = false;
}

bool SimAds::BannerShown() const {
  for (auto& [id, o] : objects_)
    if (o.kind == Object::kBanner && o.shown && o.loaded && !o.destroyed) return true;
  return false;
}

int SimAds::CreateInterstitial(const std::string& unit) {
  int id = nextId_++;
  objects_[id] = {Object::kInterstitial, unit};
  Call("CreateInterstitial " + unit);
  return id;
}

void SimAds::LoadInterstitial(int ad) {
  auto it = objects_.find(ad);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("LoadInterstitial " + it->second.unit);
  QueueLoad(ad);
}

bool SimAds::IsInterstitialReady(int ad) const {
  auto it = objects_.find(ad);
  return it != objects_.end() && !it->second.destroyed && it->second.loaded;
}

void SimAds::ShowInterstitial(int ad) {
  auto it = objects_.find(ad);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("ShowInterstitial " + it->second.unit);
  // Like a real SDK, showing an unloaded interstitial does nothing.
  if (!it->second.loaded || card_.kind != Card::kNone) return;
  // One load pays for one show; the next needs a fresh load.
  it->second.loaded = false;
  card_ = {Card::kInterstitial, ad, it->second.unit};
  Queue(ad, AdEvent::kOpened, {}, 1);
}

void SimAds::DestroyInterstitial(int ad) {
  auto it = objects_.find(ad);
  if (it == objects_.end() || it->second.destroyed) return;
  Call("DestroyInterstitial " + it->second.unit);
  // A card of this ad that is already up stays until it is closed.
  it->second.destroyed = true;
}

void SimAds::LoadRewarded(const std::string& unit) {
  Call("LoadRewarded " + unit);
  objects_[kRewardedObject].unit = unit;
  QueueLoad(kRewardedObject);
}

bool SimAds::IsRewardedReady() const { return objects_.at(kRewardedObject).loaded; }

void SimAds::ShowRewarded() {
  Call("ShowRewarded");
  Object& o = objects_[kRewardedObject];
  if (!o.loaded || card_.kind != Card::kNone) return;
  o.loaded = false;
  card_ = {Card::kRewarded, kRewardedObject, o.unit, 0, config_.videoSeconds, false};
  // Opened and started are a frame apart, so subscribers get them in that order in separate
  // Updates.
  Queue(kRewardedObject, AdEvent::kOpened, {}, 1);
  Queue(kRewardedObject, AdEvent::kStarted, {}, 2);
}

int SimAds::Subscribe(int object, AdHandlers handlers) {
  subs_.push_back({nextToken_, object, std::move(handlers)});
  return nextToken_++;
}

void SimAds::Unsubscribe(int token) {
  std::erase_if(subs_, [token](const Sub& s) { return s.token == token; });
}

// Every way of closing comes through here: tap, back and auto-close. The object id is saved before
// the card is cleared because kClosed, sent on the next frame, still needs it.
bool SimAds::CloseCard() {
  if (!CloseControlActive()) return false;
  int object = card_.object;
  card_ = {};
  Queue(object, AdEvent::kClosed, {}, 1);
  return true;
}

void SimAds::Deliver(const Pending& p) {
  // Copy: a handler may subscribe or unsubscribe others.
  std::vector<Sub> subs = subs_;
  for (const Sub& s : subs) {
    // The copy may hold a subscriber that an earlier handler has just removed, so each token is
    // looked up again in the live list. One added during delivery isn't in the copy and misses
    // this event.
    bool still = std::any_of(subs_.begin(), subs_.end(), [&](const Sub& x) { return x.token == s.token; });
    if (s.object == p.object && still && s.handlers.on) s.handlers.on(p.event, p.message);
  }
}

// Zero while Update still has something to deliver or count down. Infinity means that nothing more
// happens until a call or an input arrives, as with an interstitial that has no auto-close.
double SimAds::QuietFor() const {
  if (initDone_ || !events_.empty()) return 0;
  if (card_.kind == Card::kRewarded && card_.countdown > 0) return 0;
  if (card_.kind != Card::kNone && config_.autoCloseSeconds > 0) return 0;
  return std::numeric_limits<double>::infinity();
}

void SimAds::Update(double dt) {
  ++frame_;
  // The callback is taken out before it runs, so it fires once, and a new Initialize made from
  // inside it isn't wiped.
  if (initDone_) std::exchange(initDone_, nullptr)();
  if (card_.kind != Card::kNone) {
    card_.shownFor += dt;
    if (card_.kind == Card::kRewarded && card_.countdown > 0) {
      card_.countdown -= dt;
      if (card_.countdown <= 0) {
        card_.countdown = 0;
        card_.rewarded = true;
        // Delay 0 works because the due events are collected further down. The reward thus goes
        // out in this Update, ahead of kClosed, which comes at least a frame later.
        Queue(card_.object, AdEvent::kRewarded, {}, 0);
      }
    }
    // Refused while a video counts down and tried again each frame: with auto-close at 5 s and a
    // 30 s video, the card closes when the video ends.
    if (config_.autoCloseSeconds > 0 && card_.shownFor >= config_.autoCloseSeconds) CloseCard();
  }
  // Events due now, in the order they were caused.
  std::vector<Pending> due;
  // Due entries are moved out before any handler runs, as handlers may queue more and so change
  // events_. What they add waits for a later Update.
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->due <= frame_) {
      due.push_back(*it);
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    if (p.fill) {
      Object& o = objects_[p.object];
      o.loading = false;
      // Tested before Fills, so a destroyed ad uses up no random draw and sends no event.
      if (o.destroyed) continue;
      if (Fills()) {
        o.loaded = true;
        p.event = AdEvent::kLoaded;
      } else {
        p.event = AdEvent::kFailedToLoad;
        p.message = "No fill";
      }
    }
    Deliver(p);
  }
}

namespace {

// ads.json's "simulated": the service's setting, checked as it would be applied.
void CheckSetting(const std::string& file, const nlohmann::json& ads) {
  if (!ads.is_object() || !ads.contains("simulated")) return;
  // A throwaway config: only the verdict matters here, and a bad setting stops the content with
  // the file's name in the message.
  SimAds::Config dry;
  std::string why;
  if (!SimAds::ApplySetting(ads["simulated"], dry, why)) throw ContentError(file + ": " + why);
}

// The constant exists so that its initializer registers the check during static initialization.
[[maybe_unused]] const bool kChecked = Content::AddConfigCheck("ads", CheckSetting);

}  // namespace

// Drawn exactly where the service takes the tap that closes it.
Box SimAds::CloseBox(float h) { return DrawList::ToCanvas(CloseControl(), h); }

namespace {
using ink::kBlue;
using ink::kGold;
using ink::kInk;
using ink::kPaper;
using ink::WithAlpha;
constexpr float kW = Camera::kCanvasW;
}  // namespace

void SimAds::Draw(DrawList& list) const {
  const float h = list.CanvasHeight();
  // The banner is drawn first so that a card, whose backdrop spans the whole canvas, covers it.
  if (BannerShown()) {
    Box bar = DrawList::BannerBox(h);
    list.Rect(bar, Color::White());
    list.Rect({0, bar.y, kW, 2}, WithAlpha(kInk, 0.15f));
    list.Rect({12, bar.y + 11, 52, 38}, kGold, 6);
    list.Text({12, bar.y + 11, 52, 38}, "Ad", 28, kInk, true);
    list.Text({76, bar.y, kW - 90, 60}, "Four Faces: a new board every day", 32, kInk, false, -1);
  }
  const SimAds::Card& card = CurrentCard();
  if (card.kind == SimAds::Card::kNone) return;
  bool rewarded = card.kind == SimAds::Card::kRewarded;
  list.Rect({0, 0, kW, h}, {0.07f, 0.08f, 0.16f, 0.97f});
  // The card keeps its design place around the canvas's centre.
  const float dy = (h - Camera::kCanvasH) * 0.5f;
  Box panel{60, 230 + dy, 600, 820};
  list.Rect(panel, kPaper, 28, 24);
  list.Text({panel.x, panel.y + 20, panel.w, 40}, rewarded ? "Rewarded video" : "Advertisement", 32,
            WithAlpha(kInk, 0.6f));
  // The house ad's picture: four faces, as four tiles.
  const Color tiles[] = {kGold, kBlue, {0.84f, 0.27f, 0.27f, 1}, {0.18f, 0.62f, 0.36f, 1}};
  for (int i = 0; i < 4; ++i) {
    // Tiles of 144 with a gap of 12 make a block 300 wide, and the 150 on either side centres it
    // in the 600-wide panel.
    Box tile{panel.x + 150 + (i % 2) * 156, panel.y + 100 + (i / 2) * 156, 144, 144};
    list.Rect(tile, tiles[i], 22, 8);
    list.Rect({tile.x + 47, tile.y + 34, 50, 50}, WithAlpha(Color::White(), 0.9f), 25);
    list.Rect({tile.x + 32, tile.y + 92, 80, 36}, WithAlpha(Color::White(), 0.9f), 18);
  }
  list.Text({panel.x, panel.y + 440, panel.w, 80}, "Four Faces", 60, kInk, true);
  list.Text({panel.x + 40, panel.y + 530, panel.w - 80, 90},
            rewarded ? "Watch to the end for your reward." : "Name the four faces. A new board every day!", 32,
            kInk);
  Box close = CloseBox(h);
  if (rewarded) {
    // The floor of 0.1 avoids dividing by zero when the video length is 0. With 7.5 s left of 30,
    // `done` is 0.75 and fills 360 of the track's 480.
    double total = std::max(0.1, config_.videoSeconds);
    float done = static_cast<float>(std::clamp(1.0 - card.countdown / total, 0.0, 1.0));
    Box track{panel.x + 60, panel.y + 660, panel.w - 120, 24};
    list.Rect(track, WithAlpha(kInk, 0.12f), 12);
    list.Rect({track.x, track.y, track.w * done, track.h}, kGold, 12);
    // Rounds up, so 7.5 s left reads 8. The small subtraction keeps a rounding error from
    // frame-by-frame subtraction, such as 5.0000001, from reading 6.
    std::string line = card.countdown > 0
                           ? "Reward in " + std::to_string(static_cast<int>(std::ceil(card.countdown - 1e-6))) + " s"
                           : "Reward earned! Close to go on.";
    list.Text({panel.x, panel.y + 700, panel.w, 60}, line, 32, kInk, true);
    if (!CloseControlActive()) {
      // No way out until the video ends: the corner shows the seconds left.
      list.Rect(close, WithAlpha(Color::White(), 0.25f), close.w * 0.5f);
      list.Text(close, std::to_string(static_cast<int>(std::ceil(card.countdown - 1e-6))), 36, Color::White(), true);
      return;
    }
  }
  list.Rect(close, Color::White(), close.w * 0.5f, 8);
  Box glyph{close.x + 26, close.y + 26, close.w - 52, close.h - 52};
  // Falls back to a plain letter when the icon can't be drawn, so the close control stays visible.
  if (!list.Icon("close", glyph, kInk)) list.Text(close, "X", 40, kInk, true);
}

}  // namespace ff
