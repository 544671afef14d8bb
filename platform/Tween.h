// Value tweens: a colour tween of an image and a text tween that reveals a
// target text with the unrevealed characters scrambled as random digits.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace ff {

class Random;

class Tweens {
 public:
  void ColorTo(Object* target, Color to, double duration, std::function<void()> done);
  void TextTo(Object* target, std::string to, double duration);
  void Update(double dt, Random& rng);
  void Clear() { tweens_.clear(); }
  size_t Running() const { return tweens_.size(); }

 private:
  struct Tween {
    Object* target;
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
