/*
 * Runs the app without a screen, driven by script lines. Command has the reader turn a line into
 * steps, passes each to the engine or app as input, and lets a frame follow so the game can react.
 * System calls go to a RecordingSystem, whose records Dump hands out. A refused line comes back as
 * false with a message, while a fault in the app itself is thrown as ContentError.
 */
#include "platform/headless/SimDriver.h"

#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "app/PackMaking.h"
#include "app/Store.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "app/Script.h"
#include "app/SimAds.h"
#include "platform/headless/RecordingSystem.h"

namespace ff {

using nlohmann::json;

namespace {
// Real time, not game time, since the build runs on its own thread.
constexpr std::chrono::minutes kLongestBuild{10};
}  // namespace

// The app must start first, because the engine and the store used below belong to it. The reader's
// dump callback captures this, so the driver has to stay at one address.
SimDriver::SimDriver(Options options) : options_(std::move(options)) {
  auto prefs = options_.prefs.empty() ? std::make_unique<PrefStore>() : FileStore(options_.prefs);
  std::string verdict;
  app_ = App::Start(options_, std::move(prefs), verdict);
  if (!app_) throw ContentError(verdict);
  engine_ = &app_->GetEngine();
  if (options_.makeMaker) app_->SetPackMaker(options_.makeMaker());
  prefs_ = &app_->Prefs();
  system_ = std::make_unique<RecordingSystem>();
  engine_->SetSystem(system_.get());
  reader_.answers = options_.answers;
  reader_.dt = options_.dt;
  reader_.dump = [this] { return Dump(); };
  if (options_.echoLog) engine_->GetLog().echo = [](const std::string& l) { fprintf(stderr, "log: %s\n", l.c_str()); };
}

SimDriver::~SimDriver() {
  // The engine holds a plain pointer to system_, so it is detached before the members are
  // destroyed.
  if (engine_) engine_->SetSystem(nullptr);
}

Engine& SimDriver::GetEngine() {
  Boot();
  return *engine_;
}

void SimDriver::Boot() {
  app_->Boot();
  if (!app_->Fault().empty()) throw ContentError(app_->Fault());
}

void SimDriver::Frames(int n) {
  Boot();
  for (int i = 0; i < n && !engine_->QuitRequested(); ++i) {
    // False with a fault is thrown; false without one just ends the run of frames early.
    if (!app_->Frame(options_.dt)) {
      if (!app_->Fault().empty()) throw ContentError(app_->Fault());
      break;
    }
    if (afterFrame) afterFrame();
  }
}

bool SimDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    std::string error;
    if (!Command(line, out, error)) {
      err << "line " << number << ": " << error << "\n";
      return false;
    }
    // A script that quits the game counts as a success, and its remaining lines are not read.
    if (engine_->QuitRequested()) break;
  }
  return true;
}

bool SimDriver::Command(const std::string& line, std::ostream& out, std::string& error) {
  // Some lines must be read before the app boots, so the reader is asked first.
  if (!ScriptReader::BeforeBoot(line)) Boot();
  std::vector<ScriptStep> steps;
  if (!reader_.Read(line, *engine_, steps, out, error)) {
    if (std::string near = reader_.Suggest(line); !near.empty()) error += "\n" + near;
    return false;
  }
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      // A wait of 30 frames runs 29 here and the last one after the switch.
      case ScriptStep::kIdle: Frames(step.frames - 1); break;  // and the one every step takes
      case ScriptStep::kDown: engine_->PointerDown(step.screen); break;
      case ScriptStep::kMove: engine_->PointerMove(step.screen); break;
      case ScriptStep::kUp: engine_->PointerUp(step.screen); break;
      case ScriptStep::kBack: engine_->BackKey(); break;
      case ScriptStep::kFocus: engine_->FocusMove(step.focus); break;
      case ScriptStep::kZoom: engine_->Zoom(step.screen, step.factor); break;
      case ScriptStep::kZoomKey: engine_->ZoomKey(step.factor); break;
      case ScriptStep::kActivate: engine_->FocusActivate(); break;
      case ScriptStep::kCloseAd: app_->Ads().CloseCard(); break;
      case ScriptStep::kShot: break;  // the reader refuses it here: nothing is drawn
      case ScriptStep::kQuit: engine_->RequestQuit(); break;
      case ScriptStep::kDrop: app_->Dropped(step.paths); break;
      case ScriptStep::kType:
        if (!system_->AnswerText(step.file)) {
          error = "nothing asks for text";
          return false;
        }
        break;
      case ScriptStep::kWaitChooser: break;  // no file chooser here
      case ScriptStep::kWaitBuild: {
        // The build runs on its own thread in real time; frames go on, a
        // little apart, until it has ended and the game has taken it.
        auto until = std::chrono::steady_clock::now() + kLongestBuild;
        while (app_->Building()) {
          // The limit is checked before each frame on the steady clock, which changes to the
          // system time do not move.
          if (std::chrono::steady_clock::now() > until) {
            error = "the pack was still being built after 10 minutes";
            return false;
          }
          Frames(1);
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        break;
      }
    }
    // One frame per step keeps a press, a move and a release in separate frames.
    Frames(1);
  }
  return true;
}

json SimDriver::Dump() {
  Boot();
  json d = DumpGame(*engine_);
  // Take empties the record, so each dump shows only the calls made since the one before.
  d["system"] = system_->Take();
  d["announced"] = system_->TakeAnnounced();
  return d;
}

}  // namespace ff
