// Plays a script through real SDL input: every press, move, release and key
// is an event pushed onto SDL's own queue (SDL_PushEvent), which the backend
// then takes like a mouse's, so a scripted run exercises the same input path
// as a player. The language is the headless driver's (app/Script.h,
// docs/sim.md); `shot FILE` saves the frame drawn next, and `answer N` and
// `wrong N` exist only in the test build (fourfaces-test), which gives the
// reader the board's answers.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "app/Script.h"

namespace ff {

class Engine;
struct SdlBackend;

class SdlScript {
 public:
  SdlScript() { reader_.canShoot = true; }
  bool Load(const std::string& file, std::string& error);
  void SetText(const std::string& text);
  ScriptReader& Reader() { return reader_; }

  // Once a frame, before the backend polls SDL's events; false on a line it
  // cannot play, with `error` naming the line.
  bool Step(Engine& engine, SdlBackend& b, std::string& error);
  bool Done() const { return next_ >= lines_.size() && steps_.empty(); }
  // The file a `shot` asked for in this frame, once.
  std::string TakeShot() { return std::exchange(shot_, {}); }

 private:
  ScriptReader reader_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::deque<ScriptStep> steps_;  // one a frame
  Vec2 last_;                     // where the pointer was last pushed
  std::string shot_;
};

}  // namespace ff
