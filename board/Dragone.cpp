#include "board/Dragone.h"

#include "board/Dropone.h"
#include "board/Dropthree.h"
#include "board/Droptwo.h"
#include "feedback/Audiomanager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Dragone, "Audiomanager", "Dropone", "Droptwo", "Dropthree")

void Dragone::Fields(FieldVisitor& v) {
  v.Ref("cg", cg);
  v.Int("bvalue", bvalue);
  v.Ref("bc1", bc1);
  v.Ref("bc2", bc2);
  v.Ref("bc3", bc3);
  v.Ref("bc4", bc4);
  v.Ref("bc5", bc5);
  v.Ref("bc6", bc6);
}

void Dragone::Ops(OpTable& t) {}

void Dragone::Awake() { cg = GetObject().canvasGroup ? &*GetObject().canvasGroup : nullptr; }

void Dragone::OnPointerDown() {
  if (auto* am = GetScene().Find<Audiomanager>()) am->Dragsound();
}

// The dragged button and, while the drag lasts, every other option let the
// pointer through, so the release reaches the zone beneath.
void Dragone::OnBeginDrag() {
  Dropone* board = GetScene().Find<Dropone>();
  if (board) board->CancelTap();
  if (cg) {
    cg->alpha = 0.3f;
    cg->blocksRaycasts = false;
  }
  static const char* const kNames[] = {"btn 1", "btn 2", "btn 3", "btn 4", "btn 5", "btn 6"};
  const std::array<CanvasGroup*, 6> groups = {bc1, bc2, bc3, bc4, bc5, bc6};
  for (int n = 1; n <= 6; ++n) {
    if (GetObject().Name() != kNames[n - 1]) continue;
    if (board) board->Optnum(n);
    bvalue = n;
    for (int k = 1; k <= 6; ++k)
      if (k != n && groups[static_cast<size_t>(k - 1)]) groups[static_cast<size_t>(k - 1)]->blocksRaycasts = false;
    break;
  }
  if (auto* z = GetScene().Find<Droptwo>()) z->Ovalues(bvalue);
  if (auto* z = GetScene().Find<Dropthree>()) z->Ovalues(bvalue);
}

// The button sits on the pointer itself, with no offset.
void Dragone::OnDrag() {
  Vec3 p = GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen());
  GetObject().SetWorldPosition({p.x, p.y, 0});
}

// Where the button stays is the drop handler's business, not the drag's.
void Dragone::OnEndDrag() {
  if (cg) {
    cg->alpha = 1;
    cg->blocksRaycasts = true;
  }
  for (CanvasGroup* g : {bc1, bc2, bc3, bc4, bc5, bc6})
    if (g) g->blocksRaycasts = true;
}

}  // namespace ff
