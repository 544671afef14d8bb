/*
 * Answers questions about an object by walking up its parent chain: visibility, scale, position,
 * alpha and pointer blocking are worked out on each call, not cached. The chain must be free of
 * cycles, or these walks would never end.
 */
#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace ff {

bool Object::Shown() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->shown_) return false;
  return true;
}

void Object::SetParent(Object* parent) {
  // Unlinks from the old parent first, so an object is in one child list at a time. The local
  // transform is kept, so the world position may change.
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

Vec3 Object::WorldScale() const {
  Vec3 s = localScale;
  for (const Object* p = parent_; p; p = p->parent_) s = s.Scaled(p->localScale);
  return s;
}

float Object::LayoutShift() const {
  if (anchorY == 0 || !scene_) return 0;
  return anchorY * scene_->ExtraHeight() * 0.5f;
}

Vec3 Object::WorldPosition() const {
  Vec3 local = localPosition;
  local.y += LayoutShift();
  if (!parent_) return local;
  return parent_->WorldPosition() + local.Scaled(parent_->WorldScale());
}

void Object::SetWorldPosition(const Vec3& world) {
  if (!parent_) {
    localPosition = world;
    localPosition.y -= LayoutShift();
    return;
  }
  Vec3 ps = parent_->WorldScale();
  Vec3 d = world - parent_->WorldPosition();
  // An axis scaled to zero cannot be inverted, so it gets 0.
  auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  // The shift comes off after the division because WorldPosition adds it before scaling: offset
  // 100, scale 2 and shift 10 give 40, and (40 + 10) * 2 = 100.
  localPosition = {div(d.x, ps.x), div(d.y, ps.y) - LayoutShift(), div(d.z, ps.z)};
}

Rect Object::WorldRect() const {
  Vec3 p = WorldPosition();
  Vec3 s = WorldScale();
  float h = size.y + (stretchY && scene_ ? scene_->ExtraHeight() : 0);
  return {p.x, p.y, size.x * std::fabs(s.x), h * std::fabs(s.y)};
}

float Object::GroupAlpha() const {
  float a = 1;
  for (const Object* o = this; o; o = o->parent_)
    if (o->canvasGroup) a *= o->canvasGroup->alpha;
  return a;
}

bool Object::BlocksRaycasts() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->canvasGroup && !o->canvasGroup->blocksRaycasts) return false;
  return true;
}

Image* Object::BackgroundImage() {
  for (Object* o = this; o; o = o->parent_)
    if (o->image) return &*o->image;
  return nullptr;
}

}  // namespace ff
