/*
 * Starts a timed wait that ends in a scene change, and fills a progress bar from the same duration
 * while it runs.
 */
#include "menus/Loadgame.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(Loadgame)

namespace {
// The splash stays this long, whatever the player does; nothing here reads input.
constexpr double kSplashSeconds = 4.0;
constexpr int kGameScene = 1;
}  // namespace

void Loadgame::Fields(FieldVisitor& v) {
}

void Loadgame::Ops(OpTable& t) {
  t.Add("Loadnew", &Loadgame::Loadnew);
}

void Loadgame::Start() {
  Object* bar = GetScene().Find("splash bar");
  // Stays null when the object or its image is missing; Update then does nothing, but the wait
  // still runs.
  bar_ = bar && bar->image ? &*bar->image : nullptr;
  shownAt_ = GetEngine().Time();
  if (bar_) bar_->fill = 0;
  Loadnew();
}

void Loadgame::Update() {
  if (!bar_) return;
  double f = (GetEngine().Time() - shownAt_) / kSplashSeconds;
  // Clamped to 0..1: one second in gives 0.25, and five seconds still gives 1.
  bar_->fill = static_cast<float>(f < 0 ? 0 : f > 1 ? 1 : f);
}

void Loadgame::Loadnew() {
  Engine& engine = GetEngine();
  GetScene().StartSequence(Sequence().Wait(kSplashSeconds).Do([&engine] { engine.LoadScene(kGameScene); }));
}

}  // namespace ff
