// A simulated advertising service behind the AdService interface, for the
// desktop, the web and the headless driver: no ad network can run here.
// Fill is configurable (always, never, or a seeded ratio) with a load latency
// in frames. Every event reaches its handlers from Update, on the main thread,
// a few frames after its cause. A shown interstitial is a full-screen house
// card with a close control; a rewarded video is a card with a countdown that
// reports started, then rewarded and closed. Backends draw the card from
// Card(); input goes to it first while it shows.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdService.h"

namespace ff {

class Engine;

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

  SimAds(Engine& engine, Config config);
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
  std::vector<std::string> TakeCalls() override { return std::exchange(calls_, {}); }

  // The card on screen, if any, for drawing and for input.
  struct Card {
    enum Kind { kNone, kInterstitial, kRewarded } kind = kNone;
    int object = -1;
    double shownFor = 0;   // seconds
    double countdown = 0;  // seconds left of a rewarded video
    bool rewarded = false;
  };
  const Card& CurrentCard() const { return card_; }
  bool BannerShown() const;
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
