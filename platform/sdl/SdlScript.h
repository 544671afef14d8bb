// Plays a script through real SDL input: every press, move, release and key
// is an event pushed onto SDL's own queue (SDL_PushEvent), which the backend
// then takes like a mouse's, so a scripted run exercises the same input path
// as a player. The commands follow fourfaces-sim's (docs/sim.md), one a line;
// blank lines and lines starting with '#' are skipped:
//   frames N | seconds S    let N frames (S seconds at 60 frames a second) pass
//   tap NAME | tap X,Y      press and release on an object, or a world point
//   drag NAME TO            press on NAME, move in 8 steps to TO (object or X,Y), release
//   press ACTION            tap the shown button bound to ACTION, as written in the
//                           scene ("GameMenu.Sizedeclare(121)", "show:m2")
//   answer N                test hook: drag the shown option whose label equals
//                           the sprite name of "photo N" onto that photo
//   wrong N                 drag a shown option with any other label onto "photo N"
//   closead                 tap the ad card's close control, if a card shows
//   key KEY                 a key down, then up: back (Escape), tab, shift-tab,
//                           left, right, up, down, enter, space
//   call Class.Op[(N)]      perform a bound operation directly (screenshot set-up)
//   pref KEY VALUE          write a store key
//   shot FILE               save the next rendered frame as a PNG
//   quit                    push SDL_QUIT
// Each pointer or key event takes a frame, as in the headless driver.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace ff {

class Engine;
class Object;
struct SdlBackend;

class SdlScript {
 public:
  bool Load(const std::string& file, std::string& error);
  void SetText(const std::string& text);

  // Once a frame, before the backend polls SDL's events; false on a line it
  // cannot play, with `error` naming the line.
  bool Step(Engine& engine, SdlBackend& b, std::string& error);
  bool Done() const { return next_ >= lines_.size() && steps_.empty(); }
  // The file a `shot` asked for in this frame, once.
  std::string TakeShot() { return std::exchange(shot_, {}); }

 private:
  bool Command(const std::string& line, Engine& engine, SdlBackend& b, std::string& error);
  bool PointAt(Engine& engine, const std::string& target, Vec2& world, std::string& error);
  void Tap(Engine& engine, SdlBackend& b, Vec2 world);
  void Drag(Engine& engine, SdlBackend& b, Vec2 from, Vec2 to);
  bool Answer(Engine& engine, SdlBackend& b, int quarter, bool right, std::string& error);

  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::deque<std::function<void()>> steps_;  // one a frame
  std::string shot_;
};

// The text a player reads on an object: its own label or its first labelled child's.
const std::string* LabelOf(const Object& o);

}  // namespace ff
