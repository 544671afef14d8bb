/*
 * Glides a pointer from an option to a photo, over and over, to show a hint. Hinton picks the pair
 * and starts a timed sequence that puts the pointer on the option, while Update moves it towards
 * the photo each frame. Tclear hides the pointer and raises toff, which the sequence reads when it
 * next resumes at a step that checks it.
 */
#include "board/Trailgen.h"

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER(Trailgen)

void Trailgen::Fields(FieldVisitor& v) {
  v.Refs("options", options);
  v.Refs("photos", photos);
  v.Ref("tut", tut);
  v.Ref("ptrail", ptrail);
  v.Ref("bulb", bulb);
  v.Int("speed", speed);
  v.Bool("tutorial", tutorial);
  v.Bool("toff", toff);
  v.Vec3Field("orgin", orgin);
  v.Int("a", a);
  v.Int("btn", btn);
  v.Float("wait", wait);
}

void Trailgen::Ops(OpTable& t) {
  t.Add("Tclear", &Trailgen::Tclear);
}

void Trailgen::Awake() {
  if (ptrail) ptrail->Clear();
}

void Trailgen::Start() { orgin = GetObject().WorldPosition(); }

// The pointer always heads for the target photo; the sequence puts it back
// on the option every 3 seconds, which makes the glide repeat.
void Trailgen::Update() {
  if (!tut || a < 0 || a > 3 || !photos[static_cast<size_t>(a)]) return;
  Vec3 from = tut->WorldPosition();
  Vec3 to = photos[static_cast<size_t>(a)]->WorldPosition();
  float dx = to.x - from.x, dy = to.y - from.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  float step = static_cast<float>(speed * GetEngine().DeltaTime());
  // Landing exactly on the target avoids overshoot, and the zero test keeps the division below
  // defined. With offsets 3 and 4 the distance is 5, so a step of 1 gives k = 0.2 and a move of
  // 0.6 and 0.8.
  if (dist <= step || dist == 0) {
    tut->SetWorldPosition({to.x, to.y, 0});
  } else {
    float k = step / dist;
    tut->SetWorldPosition({from.x + dx * k, from.y + dy * k, 0});
  }
}

void Trailgen::Hinton(int ph, int bt) {
  // Bad indices are refused before the bulb is disabled, so it stays usable.
  if (ph < 0 || ph > 3 || bt < 0 || bt > 5) return;
  if (bulb) bulb->interactable = false;
  toff = false;
  a = ph;
  btn = bt;
  if (options[static_cast<size_t>(bt)]) orgin = options[static_cast<size_t>(bt)]->WorldPosition();
  // The step count must outlive each call, since the lambda returns at every wait and resumes from
  // here.
  auto step = std::make_shared<int>(0);
  GetScene().StartSequence([this, step]() -> Wait {
    Object* option = options[static_cast<size_t>(btn)];
    switch (*step) {
      case 0:
        *step = 1;
        return Wait::Seconds(wait);
      case 1:
        // A hint ended during the first wait must not leave its pointer behind.
        if (toff) return Wait::Done();
        if (tut) tut->SetShown(true);
        [[fallthrough]];
      case 2:
        if (toff) return Wait::Done();
        if (tut && option) {
          Vec3 p = option->WorldPosition();
          tut->SetWorldPosition({p.x, p.y, 0});
        }
        wait = 3.0f;
        tutorial = true;
        *step = 3;
        return Wait::Seconds(3);
      default:
        if (tut) tut->SetWorldPosition({orgin.x, orgin.y, 0});
        tutorial = false;
        *step = 2;
        return Wait::Seconds(wait);
    }
  });
}

void Trailgen::Tclear(int) {
  if (bulb) bulb->interactable = true;
  toff = true;
  // With no wait left, the next hint's pointer appears without the opening pause.
  wait = 0;
  if (tut) tut->SetShown(false);
  if (ptrail) ptrail->Clear();
}

}  // namespace ff
