// The advertising service as the game sees it, shaped like a mobile ads SDK:
// initialise with a callback; one banner at the bottom; interstitials with
// load, is-ready, show and destroy; one rewarded-video object shared by the
// whole application. Every event reaches its handlers on the main thread,
// from Update, a few frames after its cause. A real SDK plugs in behind this
// interface; the simulated one (SimAds) stands in where none can run.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ff {

enum class AdEvent { kLoaded, kFailedToLoad, kOpened, kClosed, kLeftApplication, kStarted, kRewarded };

struct AdHandlers {
  // One callback per event; the message is set for kFailedToLoad.
  std::function<void(AdEvent, const std::string& message)> on;
};

class AdService {
 public:
  static constexpr int kRewardedObject = 0;  // id of the one shared rewarded-video object

  virtual ~AdService() = default;
  virtual void Initialize(std::function<void()> done) = 0;

  virtual int CreateBanner(const std::string& unit) = 0;  // adaptive full width, bottom
  virtual void LoadBanner(int banner) = 0;
  virtual void ShowBanner(int banner) = 0;
  virtual void HideBanner(int banner) = 0;
  virtual void DestroyBanner(int banner) = 0;

  virtual int CreateInterstitial(const std::string& unit) = 0;
  virtual void LoadInterstitial(int ad) = 0;
  virtual bool IsInterstitialReady(int ad) const = 0;
  virtual void ShowInterstitial(int ad) = 0;
  virtual void DestroyInterstitial(int ad) = 0;

  virtual void LoadRewarded(const std::string& unit) = 0;
  virtual bool IsRewardedReady() const = 0;
  virtual void ShowRewarded() = 0;

  // Handlers of an object (a banner, an interstitial or kRewardedObject);
  // returns a token for Unsubscribe. Every set of an object hears each event,
  // in the order they subscribed.
  virtual int Subscribe(int object, AdHandlers handlers) = 0;
  virtual void Unsubscribe(int token) = 0;

  // Delivers due events; called by the engine at the start of every frame.
  virtual void Update(double dt) = 0;
  // Seconds of game time within which the service has nothing to deliver or
  // to count down, so a front end may sleep that long. A service that cannot
  // tell keeps the default: it is always busy.
  virtual double QuietFor() const { return 0; }

  // Calls made since the last Take, for dumps ("LoadRewarded ca-app-pub-...").
  virtual std::vector<std::string> TakeCalls() = 0;
};

}  // namespace ff
