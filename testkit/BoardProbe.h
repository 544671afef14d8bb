// The board as a player reads it: the photo of each quarter and its right
// name, the option slots and the labels they carry. A photo and its option are
// linked only by text (the photo sprite's name is the right label), and this
// is the one place outside the controllers that knows it; the scripted runs,
// the browser tests' hooks, the monkey and the tests all ask here.
#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace ff {

class Object;
class Scene;

class BoardProbe {
 public:
  static constexpr int kQuarters = 4, kSlots = 6;

  explicit BoardProbe(const Scene& scene) : scene_(scene) {}

  // "photo N" (quarter 1..4) and "btn N" (slot 1..6); null when absent.
  const Object* Photo(int quarter) const;
  const Object* Option(int slot) const;
  // The photo's sprite name, the right answer; empty before a board is dealt.
  std::string PhotoName(int quarter) const;
  // The text on an option: its own label or its first labelled child's.
  std::string Label(int slot) const;
  // The slot among the first `inUse` whose label is the quarter's right name;
  // 0 when none carries it.
  int RightSlot(int quarter, int inUse = kSlots) const;
  // A shown option whose label is the quarter's right name (`right`) or any
  // other name (not `right`); 0 when there is none or no photo is dealt.
  int ShownSlot(int quarter, bool right) const;

  // The drag of a scripted `answer N` (right) or `wrong N`: from that option
  // to the quarter's photo, in world units; false with `error` when the board
  // offers none. Fits ScriptReader::AnswerFinder.
  static bool FindAnswer(Scene& scene, int quarter, bool right, Vec2& from, Vec2& to, std::string& error);

 private:
  const Scene& scene_;
};

// The text a player reads on an object: its own label or its first labelled
// descendant's; null when it carries none.
const std::string* LabelOf(const Object& o);

}  // namespace ff
