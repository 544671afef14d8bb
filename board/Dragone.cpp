#include "board/Dragone.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/Board.h"
#include "board/Dropfour.h"
#include "board/Dropone.h"
#include "board/Dropthree.h"
#include "board/Droptwo.h"
#include "feedback/Audiomanager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

namespace {
// How far above the fingertip a carried name's lower edge rides.
constexpr float kFingerClearance = 40;
}  // namespace

FF_CONTROLLER_NEEDS(Dragone, "Audiomanager", "Dropone", "Droptwo", "Dropthree", "Dropfour")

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

// An option is drawn raised off the board, as what a finger picks up.
void Dragone::Awake() {
  cg = GetObject().canvasGroup ? &*GetObject().canvasGroup : nullptr;
  if (GetObject().image) GetObject().image->raised = true;
}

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
  // Every return zone learns the option in hand, the bottom strip too, so a
  // release there cannot leave the option lying where the finger let go.
  if (auto* z = GetScene().Find<Droptwo>()) z->Ovalues(bvalue);
  if (auto* z = GetScene().Find<Dropthree>()) z->Ovalues(bvalue);
  if (auto* z = GetScene().Find<Dropfour>()) z->Ovalues(bvalue);
}

// A mouse holds the button on its pointer, with no offset. A finger would
// hide it, so a finger carries it above itself, its lower edge clear of the
// fingertip (as a phone's keyboard shows the key above the finger), and the
// drop lands where the button is seen. Either way it stays as far as the
// canvas reaches: a pointer in the letterbox bars or outside the window holds
// it at the edge, wholly in sight; a finger off the canvas drops at the
// finger, as a mouse does.
void Dragone::OnDrag() {
  Engine& engine = GetEngine();
  Vec3 p = engine.camera.ScreenToWorld(engine.PointerScreen());
  Object& o = GetObject();
  Vec3 s = o.WorldScale();
  const float halfW = o.size.x * std::fabs(s.x) * 0.5f, halfH = o.size.y * std::fabs(s.y) * 0.5f;
  const float canvasHalfH = engine.camera.CanvasH() * 0.5f;
  float reachX = std::max(0.0f, Camera::kCanvasW * 0.5f - halfW);
  float reachY = std::max(0.0f, canvasHalfH - halfH);
  const bool lifted = engine.PointerIsTouch();
  Vec3 at{std::clamp(p.x, -reachX, reachX), std::clamp(lifted ? p.y + halfH + kFingerClearance : p.y, -reachY, reachY), 0};
  o.SetWorldPosition(at);
  const bool onCanvas = std::fabs(p.x) <= Camera::kCanvasW * 0.5f && std::fabs(p.y) <= canvasHalfH;
  engine.SetDropPoint(lifted && onCanvas ? std::optional<Vec3>(at) : std::nullopt);
}

// Where the button stays is the drop handler's business, not the drag's; only
// a release that no drop target took, or a cancelled drag, sends it home here,
// free: the first with the return zones' sound, the second silently.
void Dragone::OnEndDrag() {
  if (cg) {
    cg->alpha = 1;
    cg->blocksRaycasts = true;
  }
  for (CanvasGroup* g : {bc1, bc2, bc3, bc4, bc5, bc6})
    if (g) g->blocksRaycasts = true;
  Engine& engine = GetEngine();
  if (engine.DropTarget() || bvalue < 1 || bvalue > 6) return;
  if (!engine.DragCancelled())
    if (auto* am = GetScene().Find<Audiomanager>()) am->Noterror();
  GetObject().localPosition = board::kHome[static_cast<size_t>(bvalue - 1)];
}

}  // namespace ff
