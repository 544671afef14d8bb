// The desktop game: the application core (app/App.h) with the SDL
// backend around it, and the one loop that drives a frame at a time.
#pragma once
#include <cstdint>
#include <string>

#include "app/App.h"
#include "app/PackMaking.h"
#include "app/Script.h"

namespace ff {

// The application's options (content, pack, shelf: empty = the user's data
// folder; seed: 0 = from the clock; firstScene 1 = --no-splash) and the
// window's own.
struct DesktopOptions : AppOptions {
  DesktopOptions() { seed = 0; }
  std::string prefs;       // store file; empty = SDL's per-user pref folder
  std::string script;      // commands played through SDL input (SdlScript.h)
  std::string screenshot;  // PNG of the frame after the script
  int windowW = 0, windowH = 0;
  bool printFirstFrame = false;  // say on stdout when the game scene's first frame is shown
  bool audio = true;
  // The board's answers for the script's `answer N` and `wrong N`; set only
  // by the test build (fourfaces-test), so the game a player runs has no such
  // commands.
  ScriptReader::AnswerFinder answers;
  // The pack builder (the native one, packs/PackMakerThread, which the
  // program hands in); unset, the game cannot build packs.
  MakePackMaker makeMaker;
};

// Runs the game until it quits. Exit codes: 0 done, 1 no display, 3 content
// that cannot serve, 4 a script line that cannot be played or a failed shot.
int RunDesktop(const DesktopOptions& o);

}  // namespace ff
