/*
 * Keeps the objects and controllers of one scene and answers questions about them: which object
 * has this name, which class is present, what is drawn in which order. Create and Attach add to
 * the scene and mark what was derived from it as stale. The next request rebuilds it, so callers
 * get a reference to a cached vector that a later call may refill.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace ff {

float Scene::ExtraHeight() const { return engine_.camera.CanvasH() - Camera::kCanvasH; }

Scene::Scene(Engine& engine, int index, std::string file)
    : engine_(engine), index_(index), file_(std::move(file)) {}

Scene::~Scene() {
  scheduler_.Clear();
  tweens_.Clear();
  if (!checkOnly_)
    for (Behaviour* b : controllers_) b->OnDestroy();
}

Object* Scene::Create(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(this, std::move(name)));
  Object* o = objects_.back().get();
  // emplace keeps an existing entry, so if two objects share a name Find returns the one created
  // first.
  byName_.emplace(o->Name(), o);
  if (parent) {
    o->SetParent(parent);
  } else {
    roots_.push_back(o);
  }
  orderValid_ = listsValid_ = false;
  return o;
}

Object* Scene::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

Behaviour* Scene::Attach(Object* object, std::unique_ptr<Behaviour> b) {
  b->object_ = object;
  Behaviour* raw = b.get();
  owned_.push_back(std::move(b));
  controllers_.push_back(raw);
  object->AddBehaviour(raw);
  // Find<T> also remembers a miss, so a stored nullptr could hide the controller just added.
  cache_.clear();
  listsValid_ = false;
  return raw;
}

Behaviour* Scene::FindController(std::string_view className) const {
  for (Behaviour* b : controllers_)
    if (className == b->ClassName()) return b;
  return nullptr;
}

void Scene::StartSequence(Routine r) {
  scheduler_.Start(std::move(r), engine_.Time(), engine_.FrameCount());
}

const std::vector<Object*>& Scene::DrawOrder() {
  // Root canvases sort by plane distance, farthest first; a control may move one.
  std::vector<float> keys;
  keys.reserve(roots_.size());
  for (Object* r : roots_) keys.push_back(r->canvas ? r->canvas->planeDistance : 1e9f);
  if (orderValid_ && keys == orderKeys_) return order_;
  orderKeys_ = keys;
  std::vector<Object*> roots = roots_;
  // Farther planes come first and ties keep creation order. A root without a canvas counts as 1e9,
  // so roots at 50, none and 100 come out as none, 100, 50.
  std::stable_sort(roots.begin(), roots.end(), [](Object* a, Object* b) {
    float da = a->canvas ? a->canvas->planeDistance : 1e9f;
    float db = b->canvas ? b->canvas->planeDistance : 1e9f;
    return da > db;
  });
  order_.clear();
  std::vector<Object*> stack;
  // Pushed in reverse, so the first root, and below it the first child, is popped first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    order_.push_back(o);
    const auto& ch = o->Children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  orderValid_ = true;
  return order_;
}

void Scene::BuildLists() {
  colliders_.clear();
  effects_.clear();
  zones_.clear();
  movers_.clear();
  for (const auto& o : objects_) {
    if (o->collider) {
      colliders_.push_back(o.get());
      bool zone = false;
      // One controller that handles triggers makes the object a zone; with none it is a mover, so
      // a collider lands in exactly one of these two lists.
      for (Behaviour* b : o->Behaviours()) zone = zone || (b->Handles() & Behaviour::kTrigger);
      (zone ? zones_ : movers_).push_back(o.get());
    }
    if (o->particles || o->trail) effects_.push_back(o.get());
  }
  listsValid_ = true;
}

const std::vector<Object*>& Scene::Colliders() {
  if (!listsValid_) BuildLists();
  return colliders_;
}

const std::vector<Object*>& Scene::TriggerZones() {
  if (!listsValid_) BuildLists();
  return zones_;
}

const std::vector<Object*>& Scene::TriggerMovers() {
  if (!listsValid_) BuildLists();
  return movers_;
}

const std::vector<Object*>& Scene::Effects() {
  if (!listsValid_) BuildLists();
  return effects_;
}

}  // namespace ff
