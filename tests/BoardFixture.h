// A player at the board, for every board test: the game scene with a
// category and tier chosen, the board as a player reads it (photos, labels,
// which option is right for a quarter) and a finger on the options.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace ff::test {

class BoardPlay {
 public:
  explicit BoardPlay(uint64_t seed = 1, bool ads = true)
      : sim(test::Seeded(seed)) {
    if (!ads) sim.Run("pref ads 3");  // no ad card over the board between levels
  }
  explicit BoardPlay(SimDriver::Options o) : sim(std::move(o)) {}

  // Chooses the category and the tier, as the menu's buttons do.
  void Play(int code, int tier) {
    nob = 3 + tier;
    sim.Run("call GameMenu.Sizedeclare(" + std::to_string(code) + ")\ncall Randomgenerate.Setno(" +
            std::to_string(tier) + ")\nframes 2");
  }

  std::string Photo(int q) { return sim.PhotoName(q); }
  std::string Label(int slot) { return sim.LabelText(slot); }
  std::vector<std::string> Photos() { return {Photo(1), Photo(2), Photo(3), Photo(4)}; }
  std::vector<std::string> Labels(int n) {
    std::vector<std::string> l;
    for (int k = 1; k <= n; ++k) l.push_back(Label(k));
    return l;
  }
  // The option that names quarter q, and one that does not.
  int Right(int q) {
    if (int s = sim.RightSlot(q, nob)) return s;
    ADD_FAILURE() << "no option carries " << Photo(q);
    return 1;
  }
  int Wrong(int q) {
    for (int s = 1; s <= nob; ++s)
      if (Label(s) != Photo(q)) return s;
    return 1;
  }
  Object& Btn(int slot) { return *sim.Find("btn " + std::to_string(slot)); }

  // A whole drag of an option to a point of the world, by the script.
  void DragTo(int slot, Vec2 at) {
    sim.Run("drag btn " + std::to_string(slot) + " " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
  // A finger in screen pixels, which may lie off the canvas or the window:
  // pressed on the option, moved there in 8 frames, held.
  void HoldAtScreen(int slot, Vec2 screen) {
    Engine& e = sim.GetEngine();
    Vec2 from = e.camera.WorldToScreen(Btn(slot).WorldPosition());
    e.PointerDown(from);
    sim.Frames(1);
    for (int i = 1; i <= 8; ++i) {
      float u = i / 8.0f;
      e.PointerMove({from.x + (screen.x - from.x) * u, from.y + (screen.y - from.y) * u});
      sim.Frames(1);
    }
  }
  // The same finger held over a point of the world, and let go there.
  void Hold(int slot, Vec2 at) { HoldAtScreen(slot, sim.GetEngine().camera.WorldToScreen({at.x, at.y, 0})); }
  void Release(Vec2 at) {
    Engine& e = sim.GetEngine();
    e.PointerUp(e.camera.WorldToScreen({at.x, at.y, 0}));
    sim.Frames(1);
  }
  void Frames(int n) { sim.Frames(n); }

  Sim sim;
  int nob = 4;
};

}  // namespace ff::test
