// The headless driver behind fourfaces-sim: runs the game with no window at a
// fixed frame time and plays a script of commands, one per line (docs/sim.md,
// app/Script.h). It presses, drags and releases through the same input
// dispatch as a player's finger.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Script.h"

namespace ff {

class Content;
class Engine;
class PackMaker;
class PrefStore;
class RecordingSystem;

class SimDriver {
 public:
  // The application's options (app/App.h) and the driver's own. A run
  // starts on the game scene (firstScene 0: the splash first), and an ad
  // card closes itself after a second unless adAutoClose says otherwise
  // (0: it stays until closed, as a player who watches to the end).
  struct Options : AppOptions {
    Options() {
      firstScene = 1;
      adAutoClose = 1.0;
    }
    double dt = 1.0 / 60.0;
    std::string prefs;  // store file; empty = in memory
    // Makes the pack builder (the native one, packs/PackMakerThread);
    // unset, the game cannot build packs.
    std::function<std::unique_ptr<PackMaker>()> makeMaker;
    bool echoLog = false;  // print log lines as they happen
    // The board's answers for `answer N` and `wrong N` (the game's board probe).
    ScriptReader::AnswerFinder answers;
  };

  explicit SimDriver(Options options);
  ~SimDriver();

  // Content that cannot serve throws the one-line ContentError of App::Start.
  // Runs a whole script; false on the first bad line (message in `err`).
  bool Run(std::istream& script, std::ostream& out, std::ostream& err);
  // One command; false with `error` set when it is not understood.
  bool Command(const std::string& line, std::ostream& out, std::string& error);

  Engine& GetEngine();
  App& GetApp() { return *app_; }
  PrefStore& Prefs() { return *prefs_; }
  void Frames(int n);
  // Runs after every frame the driver advances (checks and tools).
  std::function<void()> afterFrame;
  nlohmann::json Dump();

 private:
  void Boot();

  Options options_;
  std::unique_ptr<RecordingSystem> system_;
  std::unique_ptr<App> app_;
  Engine* engine_ = nullptr;
  PrefStore* prefs_ = nullptr;
  ScriptReader reader_;
};

}  // namespace ff
