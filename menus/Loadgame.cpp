#include "menus/Loadgame.h"

namespace ff {

FF_CONTROLLER(Loadgame)

void Loadgame::Fields(FieldVisitor& v) {
}

void Loadgame::Ops(OpTable& t) {
  t.Add("Loadnew", &Loadgame::Loadnew);
}

void Loadgame::Start() {}
void Loadgame::Loadnew() {}

}  // namespace ff
