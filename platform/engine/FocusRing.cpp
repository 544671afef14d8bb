/*
 * Decides where keyboard focus can rest by testing each object of the current scene as if it were
 * tapped at its centre. Stop makes that test for one object, Stops filters and sorts the whole
 * scene with it, and Move picks a neighbour in that list. No focus is kept here: the caller passes
 * in the focused object, so the list follows the scene as it is now.
 */
#include "platform/engine/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace ff {

namespace {

// Centres closer than this in height read as one row.
constexpr float kRowTolerance = 24;

Object* ButtonOf(Object* from) {
  for (Object* o = from; o; o = o->Parent())
    if (o->button) return o;
  return nullptr;
}

const Object* RootOf(const Object* o) {
  while (o->Parent()) o = o->Parent();
  return o;
}

// Marked to come last, itself or with what it lies in (an offer's own card).
bool ComesLast(const Object* o) {
  for (; o; o = o->Parent())
    if (o->focusLast) return true;
  return false;
}

bool Stop(Engine& engine, Object* o) {
  if (o->unfocusable) return false;
  bool marked = o->focusable;
  if (!marked && (!o->button || !o->button->interactable)) return false;
  if (!o->Shown() || o->GroupAlpha() < 0.05f) return false;
  Rect r = o->WorldRect();
  // The canvas is centred on the origin and just the centre point counts: an object half off the
  // edge with its centre inside still passes.
  if (std::fabs(r.cx) > Camera::kCanvasW * 0.5f || std::fabs(r.cy) > engine.camera.CanvasH() * 0.5f) return false;
  if (engine.OverlayCovers({r.cx, r.cy, 0})) return false;
  auto hits = engine.HitsAt({r.cx, r.cy, 0});
  if (hits.empty()) return false;
  // The hit may be a label or picture inside the button, so the climb finds the button that would
  // take the tap.
  Object* reached = ButtonOf(hits.front());
  if (!reached || !reached->button->interactable) return false;
  // A marked stop takes the tap of a button of its own screen, never one of
  // a dialog drawn over it.
  if (marked) return RootOf(reached) == RootOf(o);
  return reached == o;
}

}  // namespace

bool FocusRing::IsStop(Engine& engine, Object* o) { return o && Stop(engine, o); }

std::vector<Object*> FocusRing::Stops(Engine& engine) {
  std::vector<Object*> stops;
  if (!engine.Current()) return stops;
  for (const auto& up : engine.Current()->Objects())
    if (Stop(engine, up.get())) stops.push_back(up.get());
  std::stable_sort(stops.begin(), stops.end(), [](Object* a, Object* b) {
    bool la = ComesLast(a), lb = ComesLast(b);
    if (la != lb) return lb;
    Vec3 pa = a->WorldPosition(), pb = b->WorldPosition();
    if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return stops;
}

Object* FocusRing::Move(Engine& engine, Object* from, FocusKey key) {
  std::vector<Object*> stops = Stops(engine);
  if (stops.empty()) return nullptr;
  auto at = std::find(stops.begin(), stops.end(), from);
  if (at == stops.end()) return key == FocusKey::kPrevious ? stops.back() : stops.front();
  size_t i = static_cast<size_t>(at - stops.begin());
  if (key == FocusKey::kNext) return stops[(i + 1) % stops.size()];
  // Adding the size first keeps the unsigned index from wrapping below zero: of 5 stops, index 0
  // goes to (0 + 5 - 1) % 5 = 4.
  if (key == FocusKey::kPrevious) return stops[(i + stops.size() - 1) % stops.size()];
  // Arrows: the nearest stop that way, favouring one straight ahead.
  Vec2 dir = key == FocusKey::kLeft    ? Vec2{-1, 0}
             : key == FocusKey::kRight ? Vec2{1, 0}
             : key == FocusKey::kUp    ? Vec2{0, 1}
                                       : Vec2{0, -1};
  Vec3 p = from->WorldPosition();
  Object* best = from;
  float bestScore = 0;
  for (Object* s : stops) {
    if (s == from) continue;
    Vec3 q = s->WorldPosition();
    float dx = q.x - p.x, dy = q.y - p.y;
    float ahead = dx * dir.x + dy * dir.y;
    if (ahead <= 1) continue;
    // For kRight, a stop at offset (100, 0) scores 100, while one at (60, 30) scores 60 + 2 * 30 =
    // 120, so the farther one straight ahead wins.
    float aside = std::fabs(dx * dir.y - dy * dir.x);
    float score = ahead + 2 * aside;
    // While best is still from, none has been found yet; on equal scores the earlier stop in
    // reading order stays.
    if (best == from || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace ff
