// A simulated advertising service behind the AdService interface, for the
// desktop, the web and the headless driver: no ad network can run here.
// Fill is configurable (always, never, or a seeded ratio) with a load latency
// in frames. Every event reaches its handlers from Update, on the main thread,
// a few frames after its cause. A shown interstitial is a full-screen house
// card with a close control; a rewarded video is a card with a countdown that
// reports started, then rewarded and closed. Draw() lays the card and the
// banner over a frame's draw list, the close control where CloseBox() says
// and CloseControl() takes the tap; input goes to the
// card first while it shows, and so does the back key: it closes a card whose
// close control shows and is ignored while a video counts down.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AdService.h"
#include "platform/engine/Math.h"

namespace ff {

class DrawList;
class Engine;
struct Box;

class SimAds : public AdService {
 public:
  struct Config {
    enum Fill { kAlways, kNever, kRatio } fill = kAlways;
    double ratio = 1;       // share of loads that fill, for kRatio
    int latencyFrames = 3;  // frames from a call to its event
    uint64_t seed = 1;
    double videoSeconds = 3;     // countdown of a rewarded video
    double autoCloseSeconds = 0; // > 0: cards close by themselves (headless runs)
  };
  static bool ParseFill(const std::string& text, Config& config);
  // Applies the "simulated" object of the ads configuration: "fill" (always,
  // never, ratio:R), "latencyFrames", "videoSeconds", "seed". False with
  // `error` set when a value is unusable; `config` is then unchanged.
  static bool ApplySetting(const nlohmann::json& setting, Config& config, std::string& error);

  SimAds(Engine& engine, Config config);
  ~SimAds() override;
  void SetConfig(const Config& c) { config_ = c; }
  const Config& GetConfig() const { return config_; }

  void Initialize(std::function<void()> done) override;
  int CreateBanner(const std::string& unit) override;
  void LoadBanner(int banner) override;
  void ShowBanner(int banner) override;
  void HideBanner(int banner) override;
  void DestroyBanner(int banner) override;
  int CreateInterstitial(const std::string& unit) override;
  void LoadInterstitial(int ad) override;
  bool IsInterstitialReady(int ad) const override;
  void ShowInterstitial(int ad) override;
  void DestroyInterstitial(int ad) override;
  void LoadRewarded(const std::string& unit) override;
  bool IsRewardedReady() const override;
  void ShowRewarded() override;
  int Subscribe(int object, AdHandlers handlers) override;
  void Unsubscribe(int token) override;
  void Update(double dt) override;
  // Quiet while no event is queued and no card counts down or closes by itself.
  double QuietFor() const override;
  std::vector<std::string> TakeCalls() override { return std::exchange(calls_, {}); }

  // The card on screen, if any, for drawing and for input.
  struct Card {
    enum Kind { kNone, kInterstitial, kRewarded } kind = kNone;
    int object = -1;
    std::string unit;      // placement it was loaded for
    double shownFor = 0;   // seconds
    double countdown = 0;  // seconds left of a rewarded video
    bool rewarded = false;
  };
  const Card& CurrentCard() const { return card_; }
  bool BannerShown() const;
  // The card's close control, in canvas units: a square in the top right
  // corner. It takes a tap only once a rewarded video has finished counting.
  static Rect CloseControl() { return {294, 558, 96, 96}; }
  // The same control in canvas pixels, on a canvas of height h.
  static Box CloseBox(float h = 1280);
  // The card (full-screen house card with a close control; the rewarded one
  // with its countdown) and the banner, when they show, over what `list`
  // holds.
  void Draw(DrawList& list) const;
  bool CloseControlActive() const;
  // Taps the card's close control (ignored while a video still counts down).
  bool CloseCard();
  size_t Subscribers() const { return subs_.size(); }
  size_t PendingEvents() const { return events_.size(); }

 private:
  struct Object {
    enum Kind { kBanner, kInterstitial, kRewarded } kind;
    std::string unit;
    bool loaded = false, loading = false, shown = false, destroyed = false;
  };
  struct Pending {
    long due;
    int object;
    AdEvent event;
    std::string message;
    bool fill = false;  // a load's outcome is decided when it comes due
  };
  void Queue(int object, AdEvent e, std::string message = {}, int delay = -1);
  void QueueLoad(int object);
  void Deliver(const Pending& p);
  bool Fills();
  void Call(std::string c);
  // The engine's input overlay while this service is plugged in.
  struct Overlay {
    SimAds* self;
    bool operator()(Vec3 world, int phase) const;
  };
  // The engine's back-key overlay: a card on screen takes the key.
  struct BackOverlay {
    SimAds* self;
    bool operator()() const;
  };
  // What the card covers: the whole canvas while it shows.
  struct Covers {
    SimAds* self;
    bool operator()(Vec3) const { return self->card_.kind != Card::kNone; }
  };

  Engine& engine_;
  Config config_;
  std::mt19937_64 rng_;
  std::map<int, Object> objects_;
  int nextId_ = 1;
  struct Sub {
    int token;
    int object;
    AdHandlers handlers;
  };
  std::vector<Sub> subs_;
  int nextToken_ = 1;
  std::deque<Pending> events_;
  long frame_ = 0;
  Card card_;
  std::vector<std::string> calls_;
  std::function<void()> initDone_;
};

}  // namespace ff
