#include "menus/Backbtns.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(Backbtns)

namespace {
constexpr const char* kKey = "backbn";
// The control that closes a popup (an offer, a notice, a rating request, a
// result panel) carries this tag.
constexpr const char* kClosesTag = "back closes";
}  // namespace

void Backbtns::Fields(FieldVisitor& v) {
  v.Ref("bm", bm);
  v.Ref("bc", bc);
  v.Ref("bl", bl);
  v.Ref("bpl", bpl);
  v.Ref("bsa", bsa);
  v.Ref("bsb", bsb);
  v.Ref("bo", bo);
  v.Ref("be", be);
  v.Int("b", b);
  v.Int("c", c);
  v.Int("a", a);
}

void Backbtns::Ops(OpTable& t) {
  t.Add("Bchange", &Backbtns::Bchange);
  t.Add("Cchange", &Backbtns::Cchange);
  t.Add("Achange", &Backbtns::Achange);
}

void Backbtns::Start() {
  b = GetEngine().Prefs().ReadInt(kKey, 0);
  c = 0;
}

void Backbtns::Press(Object* button) {
  if (button) GetEngine().Click(*button);
}

// A popup sits over whatever screen the state names and has no state of its
// own: the key closes it, as its own control would, before anything beneath
// it is touched, and leaves the state alone.
bool Backbtns::ClosePopup() {
  const auto& order = GetScene().DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = *it;
    if (o->tag != kClosesTag || !o->button || !o->button->interactable || !o->Shown()) continue;
    Press(o);
    return true;
  }
  return false;
}

void Backbtns::Update() {
  Engine& engine = GetEngine();
  if (!engine.BackKeyDown()) return;
  b = engine.Prefs().ReadInt(kKey, 0);
  if (ClosePopup()) return;

  // The side flag belongs to an overlay that sits over whatever screen the
  // state names; closing it leaves the state alone.
  if (a == 3) {
    Press(bsb);
    a = 0;
    return;
  }
  if (a == 2) {
    Press(bm);
    a = 0;
    return;
  }
  if (a != 0) return;

  int next = b;
  switch (b) {
    case 0:
      engine.System().Quit();
      engine.RequestQuit();
      next = 0;
      break;
    case 1: Press(bc); next = 0; break;
    case 2: Press(bm); next = 0; break;
    case 3: Press(bl); next = 1; break;
    case 4: Press(bpl); next = 8; break;
    case 5: Press(bsa); next = 0; break;
    case 6: Press(bsb); next = 7; break;
    case 7:
      Press(bo);
      next = 4;
      c = 0;
      break;
    case 8:
      if (c == 0 || c == 1) {
        Press(be);
        next = c == 0 ? 4 : 7;
      }
      break;
    default: break;  // out of range: written back unchanged
  }
  // After the click, so that it replaces whatever state the click's own
  // actions stored.
  Bchange(next);
}

void Backbtns::Bchange(int v) {
  b = v;
  GetEngine().Prefs().WriteInt(kKey, v);
}

void Backbtns::Cchange(int v) { c = v; }
void Backbtns::Achange(int v) { a = v; }

}  // namespace ff
