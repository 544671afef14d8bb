/*
 * Moves image colours and reveals label text a little on each Update, which writes the new value
 * straight into the target. Targets are held as bare pointers, so each must outlive its tween or
 * Clear must run first. Callbacks are collected during the walk and run only after the finished
 * tweens are gone.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Random.h"

namespace ff {

void Tweens::ColorTo(Image* target, Color to, double duration, std::function<void()> done) {
  if (!target) return;
  Tween t{target, nullptr, false, target->color, to, {}, duration, 0, std::move(done)};
  (updating_ ? added_ : tweens_).push_back(std::move(t));
}

void Tweens::TextTo(Text* target, std::string to, double duration) {
  if (!target) return;
  Tween t{nullptr, target, true, {}, {}, std::move(to), duration, 0, nullptr};
  (updating_ ? added_ : tweens_).push_back(std::move(t));
}

bool Tweens::Changes(const Image* image) const {
  for (const Tween& t : tweens_)
    if (!t.text && t.image == image) return true;
  return false;
}

bool Tweens::Changes(const Text* label) const {
  for (const Tween& t : tweens_)
    if (t.text && t.label == label) return true;
  return false;
}

// Makes the same end test as Update without advancing anything: 0.25 s into a 0.3 s tween, a `dt`
// of 0.1 gives true.
bool Tweens::Finishes(double dt) const {
  for (const Tween& t : tweens_)
    if (!t.text && t.done && (t.duration <= 0 || std::min(1.0, (t.elapsed + dt) / t.duration) >= 1.0)) return true;
  return false;
}

void Tweens::Update(double dt, Random& rng) {
  if (tweens_.empty()) return;
  updating_ = true;
  std::vector<std::function<void()>> finished;
  for (Tween& t : tweens_) {
    t.elapsed += dt;
    // A duration of zero or less ends at the first update, and is never divided by.
    double p = t.duration <= 0 ? 1.0 : std::min(1.0, t.elapsed / t.duration);
    if (t.text) {
      // Reveal from the left; pad the rest of the target's length with digits.
      size_t n = t.finalText.size();
      // Rounds down: halfway through a 5-character target 2 show and 3 are digits. At p = 1 the
      // whole target shows.
      size_t shown = static_cast<size_t>(std::floor(p * static_cast<double>(n)));
      std::string s = t.finalText.substr(0, shown);
      for (size_t i = shown; i < n; ++i) s.push_back(static_cast<char>('0' + rng.Range(0, 10)));
      t.label->text = std::move(s);
    } else {
      t.image->color = Color::Lerp(t.from, t.to, static_cast<float>(p));
    }
    if (p >= 1.0) {
      // The erase below looks for this negative value.
      t.duration = -1;  // mark finished
      if (t.done) finished.push_back(std::move(t.done));
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.duration < 0; });
  updating_ = false;
  // Completion callbacks may start new tweens (a colour cycle does).
  for (auto& f : finished) f();
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

}  // namespace ff
