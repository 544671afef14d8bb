// The script language of scripted runs, one command a line (docs/sim.md):
// one table of commands with their usage, and one reader that turns a line
// into input steps against the running game. Two executors play the steps:
// the headless driver feeds them to the engine (platform/headless/SimDriver),
// the desktop pushes them onto SDL's event queue (platform/sdl/SdlScript), so
// a line means the same on both. Each step takes one frame.
//
// What a line does at once (pref, call, ad fill, inspect, dump) it does in
// the reader; what a finger or a key would do becomes steps.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/FocusRing.h"
#include "platform/engine/Math.h"

namespace ff {

class Engine;
class Scene;

class ScriptReader;
struct ScriptLine;

// One command of the language: how it is written, what it does, a line
// that plays it (the tests read every row's example), and the code that
// reads it. The reader dispatches through this table and the help prints
// it, so a command exists, is described and is played in one place.
struct ScriptCommand {
  const char* name;
  const char* args;
  const char* help;
  const char* example;
  bool testBuild;   // only where the board's answers are known (AnswerFinder)
  bool beforeBoot;  // may run before the first scene (it only writes the store)
  bool (*read)(const ScriptReader& reader, ScriptLine& line);
};
const std::vector<ScriptCommand>& ScriptCommands();
// The table as help text, one command a line; test-build commands only when
// `withTestBuild`.
std::string ScriptUsage(bool withTestBuild);
// A command's line in that help: its name and arguments, then what it does
// in a column of its own (on a second line when they are wider than that).
std::string ScriptUsageLine(const ScriptCommand& command);

struct ScriptStep {
  enum Kind {
    kIdle, kDown, kMove, kUp, kBack, kFocus, kActivate, kCloseAd, kShot, kQuit,
    kDrop,       // paths dropped on the window
    kType,       // `file` typed into the text the game asks for, then confirmed
    kWaitBuild,  // repeats, a frame at a time, while a pack is being built
    kWaitChooser,  // repeats, a frame at a time, while the system's file chooser is open
    kZoom,         // a zoom by `factor` about `screen`: a pinch, or the wheel (`file` "wheel")
    kZoomKey,      // + (`factor` above 1) or -
  } kind = kIdle;
  Vec2 screen;       // pointer steps, in screen pixels
  std::string file;  // kShot; kType: the text
  FocusKey focus = FocusKey::kNext;  // kFocus: Tab, Shift+Tab or an arrow
  std::vector<std::string> paths = {};  // kDrop
  int frames = 1;                       // kIdle: how many frames pass, one step for them all; a wheel's notches
  float factor = 1;                     // kZoom, kZoomKey
};

// What one `frames` or `seconds` line may ask for, and the frame times a
// driver accepts: beyond them a line is a typing slip, refused with a line.
inline constexpr long long kMostScriptFrames = 10'000'000;  // about 46 hours at 60 a second
inline constexpr double kShortestFrameTime = 0.0001;
inline constexpr double kLongestFrameTime = 1.0;

class ScriptReader {
 public:
  // Where the drag of `answer N` (right) or `wrong N` starts and ends, in
  // world units; false with `error` when the board has no such option. Only
  // test builds set it: without it the two commands do not exist.
  using AnswerFinder = std::function<bool(Scene& scene, int quarter, bool right, Vec2& from, Vec2& to,
                                          std::string& error)>;
  AnswerFinder answers;
  // What `dump` prints; the executor may add its own parts to DumpGame's.
  std::function<nlohmann::json()> dump;
  bool canShoot = false;   // the executor saves pictures (shot FILE)
  double dt = 1.0 / 60.0;  // frame time, for `seconds`

  // Reads one line. Appends its steps; prints what it reports on `out`.
  // False with `error` set when the line cannot be played.
  bool Read(const std::string& line, Engine& engine, std::vector<ScriptStep>& steps, std::ostream& out,
            std::string& error) const;
  // True when the line only writes the store (it may run before the first scene).
  static bool BeforeBoot(const std::string& line);
  // The row of the table that reads `name` here (test-build rows only with
  // the board's answers); null when there is none.
  const ScriptCommand* Find(const std::string& name) const;
  // For a line whose command is unknown here: a line naming the nearest
  // commands, or where the list of them is; empty for a known command.
  std::string Suggest(const std::string& line) const;
};

// The game's observable state for `dump`: scene, time, store, objects, and
// the log, sounds, animation states and ad calls since the last dump.
nlohmann::json DumpGame(Engine& engine);

}  // namespace ff
