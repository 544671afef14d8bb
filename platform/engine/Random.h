// The game's one source of randomness, seedable so that a scripted session
// replays exactly.
#pragma once
#include <cstdint>
#include <random>

namespace ff {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Uniform integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    ++draws_;
    return min + static_cast<int>(gen_() % static_cast<uint64_t>(static_cast<int64_t>(max) - min));
  }
  // Uniform real in [0, 1].
  float Value() {
    ++draws_;
    return static_cast<float>(gen_() >> 11) * (1.0f / 9007199254740991.0f);
  }
  // How many numbers were drawn: a frame that draws one has changed the state.
  uint64_t Draws() const { return draws_; }

 private:
  std::mt19937_64 gen_;
  uint64_t draws_ = 0;
};

}  // namespace ff
