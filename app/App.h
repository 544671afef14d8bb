// The application core that every front end runs: content, store, engine and
// ads setting put together under one policy, one start-up verdict on the
// content, and the frame / input / flush calls a front end's loop makes. A
// front end adds only its loop and its platform services (a window or a
// page, sound, system calls) and paints the draw list it is handed.
//
// Start-up policy, the same for the desktop, the page and the headless driver:
//   1. the content loads (pools, pictures, sounds, fonts, scenes, config);
//   2. the simulated ad service takes content/config/ads.json's "simulated"
//      setting, and then any setting the front end gives; an unusable one is
//      a content fault;
//   3. every scene is built once without waking a controller, resolving each
//      class, field, reference, bound action and the peers each controller
//      class needs;
//   4. only then does the first scene load.
// Any fault stops the start with one line that names the file, the object and
// the problem; nothing of it is found later in play. App::Starting takes the
// same steps in the same order one at a time, for a front end that must give
// its thread back between them (the page: the browser paints and answers
// between steps); Start runs them all at once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"
#include "platform/engine/PackHost.h"

namespace ff {

class Content;
class Engine;
class PackMaker;
class PackShelf;
class PrefStore;
class SceneCheck;
class SimAds;

struct AppOptions {
  std::string content;       // content folder; empty = Content::DefaultRoot()
  std::string pack;          // picture pack folder; empty = the sample cast
  // The pack's pictures are fetched from afar (the page's ?pack=): their
  // manifest is checked at start, each picture when a board first draws it.
  bool packPicturesWhenDrawn = false;
  // Every picture and sound is read whole at start (Content::Media); the
  // page, which holds only their first bytes, checks their starts.
  bool mediaWhole = true;
  std::string shelf;         // the player's own packs (PackShelf); empty = none kept
  uint64_t seed = 1;
  int firstScene = 0;        // 0 the splash, 1 the game scene
  std::string adFill;        // always | never | ratio:R; empty = the content's setting
  int adLatencyFrames = -1;  // < 0 = the content's setting
  double adAutoClose = 0;    // > 0: ad cards close by themselves after this many seconds
  // A scene built for one controller's own test may leave out the peers it
  // calls; every playable scene must have them.
  bool requirePeers = true;
};

// Switching packs: the content's pools are reloaded with the other pack's
// manifest (Content::UsePack) and the game scene loads afresh, as leaving a
// board does, so every controller deals from the new pools; the engine, the
// store, the ad service and the front end's window stay as they are.
class App : public PackHost {
 public:
  // Null when the content cannot serve; `verdict` then holds the one line.
  static std::unique_ptr<App> Start(const AppOptions& options, std::unique_ptr<PrefStore> prefs,
                                    std::string& verdict);

  // The start, one step per call: each content part, then the ad setting
  // and the engine, then each scene's check. No scene loads and no
  // controller wakes before the last step has passed.
  class Starting {
   public:
    Starting(const AppOptions& options, std::unique_ptr<PrefStore> prefs);
    ~Starting();
    Starting(const Starting&) = delete;
    Starting& operator=(const Starting&) = delete;
    // Takes the next step; false once none is left, when Take() gives the
    // application, or null with Verdict() holding the one line.
    bool Step();
    std::unique_ptr<App> Take();
    const std::string& Verdict() const { return verdict_; }

   private:
    void Finish();

    std::unique_ptr<App> app_;
    std::unique_ptr<Content> loading_;
    int scene_ = -1;  // the next scene to check; -1 before the engine is made
    std::unique_ptr<SceneCheck> check_;  // that scene's check, under way
    bool over_ = false;
    std::string verdict_;
  };
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Loads the first scene; the first Frame does it when nobody did before
  // (a script may write the store first).
  void Boot();
  // One frame of `dt` seconds. False once the game has quit or a fault has
  // stopped it (then Fault() says why); no further frame runs.
  bool Frame(double dt);
  // Pointer input in screen pixels: phase 0 down, 1 move, 2 up, 3 cancelled
  // (the platform took the pointer away; a drag ends with no drop); `touch`
  // when a finger rather than a mouse makes the press.
  void Pointer(int phase, Vec2 screen, bool touch = false);
  void Back();
  void Resize(float pixelW, float pixelH);
  // Saves the store now (the player leaves, the page hides).
  void Flush();

  bool Stopped() const;

  // A picture the front end could not draw (fetched and found cut short,
  // not a picture, too big): it is dealt no more, a board showing it is
  // dealt again, and one log line names the file. True when it was a
  // picture of the pools not reported before, so the front end tells the
  // player once.
  bool PictureUnusable(const std::string& file, const std::string& why);

  // The front end's pack builder; without one the menu cannot build.
  void SetPackMaker(std::unique_ptr<PackMaker> maker);
  // Photos, folders or an archive dropped on the window (or picked).
  void Dropped(std::vector<std::string> paths);
  // A build is under way: a front end that sleeps while nothing moves keeps
  // running frames, so its progress shows and its end is taken.
  bool Building();
  // How long every front end may sleep before its next frame: until the
  // scene's next timed change (Engine::StillUntil), and not at all while
  // something moves or a pack builds. A front end's own overlays (a notice
  // that fades) keep it awake as well.
  double StillFor();

  PackShelf* Shelf() override { return shelf_.get(); }
  PackMaker* Maker() override { return maker_.get(); }
  bool Play(const std::string& name, std::string& why) override;
  std::string Playing() const override { return playing_; }
  bool Study(const std::string& name, std::string& why) override;
  bool TakeSwitched() override { return std::exchange(switched_, false); }
  bool TakeStudy() override { return std::exchange(study_, false); }
  void Carry(const std::string& line) override { carried_ = line; }
  std::string TakeCarried() override { return std::exchange(carried_, {}); }
  std::vector<std::string> TakeDropped() override { return std::exchange(dropped_, {}); }
  const std::string& Fault() const { return fault_; }

  // Runs at the draw step of each frame with the scene and the ad service
  // already in the list; the front end adds its own notices and paints it.
  std::function<void(DrawList&)> present;

  Engine& GetEngine() { return *engine_; }
  PrefStore& Prefs() { return *prefs_; }
  const Content& GetContent() const { return *content_; }
  SimAds& Ads() { return *ads_; }

 private:
  App() = default;
  void Draw();

  AppOptions options_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
  SimAds* ads_ = nullptr;
  std::unique_ptr<DrawList> list_;
  std::string fault_;
  bool booted_ = false;
  std::unique_ptr<PackShelf> shelf_;
  std::unique_ptr<PackMaker> maker_;
  std::string playing_;
  bool switched_ = false;
  std::string carried_;
  bool study_ = false;
  std::vector<std::string> dropped_;
};

}  // namespace ff
