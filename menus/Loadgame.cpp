#include "menus/Loadgame.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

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

void Loadgame::Start() { Loadnew(); }

void Loadgame::Loadnew() {
  Engine& engine = GetEngine();
  GetScene().StartSequence(Sequence().Wait(kSplashSeconds).Do([&engine] { engine.LoadScene(kGameScene); }));
}

}  // namespace ff
