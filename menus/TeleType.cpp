#include "menus/TeleType.h"

namespace ff {

FF_CONTROLLER(TeleType)

void TeleType::Fields(FieldVisitor& v) {
  v.StringList("lines", lines);
  v.TextResource("mfile", mfile);
  v.Int("i", i);
  v.Ref("label", label);
}

void TeleType::Ops(OpTable& t) {
}

void TeleType::Awake() {}
void TeleType::Start() {}

}  // namespace ff
