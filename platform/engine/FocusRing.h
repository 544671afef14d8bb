// Keyboard play: which control has the keyboard's focus, and where Tab and
// the arrow keys move it. A stop is anything a tap at its centre would press
// (a shown, interactable button that is not covered, by the scene or by an
// overlay such as an ad card), plus objects the content marks "focus": true,
// such as a photo whose tap goes to the board under it. Enter or Space then taps the focused stop at its centre, so
// keyboard play is exactly tap play.
#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace ff {

class Engine;
class Object;

enum class FocusKey { kNext, kPrevious, kLeft, kRight, kUp, kDown };

class FocusRing {
 public:
  // The stops on screen now, in reading order: rows from the top, each row
  // from the left; stops marked to come last ("focus": "last") after all
  // the others, in the same order among themselves.
  static std::vector<Object*> Stops(Engine& engine);
  // Whether `o` is one of them: a focused control a panel has come over is
  // not, and shows no focus until a key moves it.
  static bool IsStop(Engine& engine, Object* o);
  // The stop a key moves to from `from` (nullptr or no longer a stop: the
  // first stop, or the last for kPrevious); `from` when no stop lies that way.
  static Object* Move(Engine& engine, Object* from, FocusKey key);
};

}  // namespace ff
