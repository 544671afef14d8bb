// Value tweens: a colour tween of an image and a text tween that reveals a
// target text with the unrevealed characters scrambled as random digits.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ff {

class Random;

class Tweens {
 public:
  // Moves an image's colour from its current one to `to`; `done` runs at the end.
  void ColorTo(Image* target, Color to, double duration, std::function<void()> done);
  // Turns a label's text into `to`, revealing it from the left over `duration`;
  // the characters not yet revealed show random digits.
  void TextTo(Text* target, std::string to, double duration);
  void Update(double dt, Random& rng);
  // Whether advancing by `dt` ends a colour tween that has a `done` to run.
  bool Finishes(double dt) const;
  void Clear() { tweens_.clear(); }
  size_t Running() const { return tweens_.size(); }
  // Whether a running tween changes this image or label.
  bool Changes(const Image* image) const;
  bool Changes(const Text* label) const;

 private:
  struct Tween {
    Image* image;
    Text* label;
    bool text;
    Color from, to;
    std::string finalText;
    double duration, elapsed = 0;
    std::function<void()> done;
  };
  std::vector<Tween> tweens_;
  std::vector<Tween> added_;
  bool updating_ = false;
};

}  // namespace ff
