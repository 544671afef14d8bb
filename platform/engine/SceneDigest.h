// A 64-bit digest of what a frame can change that matters: each shown
// object's transform, size and components, every field a controller lists,
// and whether a tween is changing something on screen. Two frames with the
// same digest left the player the same picture and the controllers the same
// state, which is how the engine tells a front end that the game is at rest.
// The colour of an image under a colour tween is left out and reported as a
// fade instead: a slow fade needs far fewer frames than a motion, and the
// engine paces it apart.
// Hidden objects count only as hidden: a colour cycle on a hidden panel
// never keeps the game awake, and it simply advances less while the game
// sleeps. A digest is a hash, not a copy: a collision would only cost one
// sleep that should have been a frame, and the next input wakes the game.
#pragma once
#include <cstdint>

namespace ff {

class Scene;

struct SceneDigest {
  uint64_t state = 0;
  bool tweening = false;  // a text tween changes a shown label
  bool fading = false;    // a colour tween changes a shown image
  static SceneDigest Of(Scene& scene);
};

}  // namespace ff
