// Animation states as data: tracks of position, scale, alpha and colour over
// time, applied to named objects of the scene. Playing a state switches to it
// at once; the last key of each track holds after the state ends.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ff {

class Scene;
struct Animator;

struct AnimationTrack {
  enum Prop { kPosition, kScale, kAlpha, kColor } prop = kPosition;
  std::string object;  // scene object the track moves; empty = the animator's own
  struct Key {
    float t;
    float v[4];
  };
  std::vector<Key> keys;
};

struct AnimationState {
  float duration = 0;
  std::vector<AnimationTrack> tracks;
};

struct AnimationSet {
  std::string name;
  std::map<std::string, AnimationState> states;
};

}  // namespace ff
