/*
 * Reduces a scene to one 64-bit number, plus two flags for running tweens, so that two frames can
 * be compared cheaply. SceneDigest::Of walks the shown object tree through AddTree, then hands
 * FieldHash to each controller, whose Fields call feeds its values into the same running hash. The
 * result depends on the order of the values, so they have to be visited in a fixed order.
 */
#include "platform/engine/SceneDigest.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"

namespace ff {

namespace {

// FNV-1a over the raw bytes of each value.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Takes the bytes as they lie in memory, so a type with padding would bring in stray bytes;
  // colours and vectors go in member by member instead.
  template <class T> void Pod(const T& v) { Bytes(&v, sizeof v); }
  void Str(const std::string& s) {
    // With the length in front, "ab" then "c" differs from "a" then "bc", though the letters are
    // the same.
    Pod(s.size());
    Bytes(s.data(), s.size());
  }
  void Col(const Color& c) {
    Pod(c.r);
    Pod(c.g);
    Pod(c.b);
    Pod(c.a);
  }
  void V3(const Vec3& v) {
    Pod(v.x);
    Pod(v.y);
    Pod(v.z);
  }
};

// Uses the visitor that also fills fields at load time, here only to read them. Field names are
// ignored, so a value is told apart by its place alone.
class FieldHash : public FieldVisitor {
 public:
  explicit FieldHash(Hash& h) : h_(h) {}
  void Int(const char*, int& v) override { h_.Pod(v); }
  void Float(const char*, float& v) override { h_.Pod(v); }
  void Bool(const char*, bool& v) override { h_.Pod(v); }
  void String(const char*, std::string& v) override { h_.Str(v); }
  void ColorField(const char*, Color& v) override { h_.Col(v); }
  void Vec3Field(const char*, Vec3& v) override { h_.V3(v); }
  void IntList(const char*, std::vector<int>& v) override {
    h_.Pod(v.size());
    if (!v.empty()) h_.Bytes(v.data(), v.size() * sizeof(int));
  }
  void StringList(const char*, std::vector<std::string>& v) override {
    h_.Pod(v.size());
    for (const auto& s : v) h_.Str(s);
  }
  void Vec3List(const char*, std::vector<Vec3>& v) override {
    h_.Pod(v.size());
    for (const auto& p : v) h_.V3(p);
  }
  // Hashes which targets the slots point to, not their contents; what a shown object holds goes in
  // through AddObject.
  void RefList(const char*, RefKind, void** slots, size_t n) override { h_.Bytes(slots, n * sizeof(void*)); }
  void SpriteList(const char*, std::vector<const Sprite*>& v) override {
    h_.Pod(v.size());
    if (!v.empty()) h_.Bytes(v.data(), v.size() * sizeof(void*));
  }
  void SpriteRef(const char*, const Sprite*& v) override { h_.Pod(v); }
  void SoundTable(const char*, std::vector<Sound>& v) override {
    h_.Pod(v.size());
    for (const Sound& s : v) h_.Pod(s.source);
  }
  void TextResource(const char*, const TextAsset*& v) override { h_.Pod(v); }

 private:
  Hash& h_;
};

// `fading`: the image's colour is left to its running tween.
void AddObject(Hash& h, const Object& o, bool fading) {
  h.V3(o.localPosition);
  h.V3(o.localScale);
  h.Pod(o.size.x);
  h.Pod(o.size.y);
  if (const auto& i = o.image) {
    if (!fading) h.Col(i->color);
    h.Pod(i->sprite);
    h.Pod(i->fill);
    h.Pod(i->raycast);
    h.Pod(i->ownMaterial);
    h.Col(i->material);
  }
  if (const auto& t = o.text) {
    h.Str(t->text);
    h.Col(t->color);
    h.Pod(t->size);
    h.Pod(t->bold);
    h.Pod(t->align);
    h.Pod(t->raycast);
  }
  if (const auto& s = o.slider) {
    h.Pod(s->value);
    h.Pod(s->min);
    h.Pod(s->max);
  }
  if (const auto& b = o.button) {
    h.Pod(b->interactable);
    h.Pod(b->onClick.size());
  }
  if (const auto& g = o.canvasGroup) {
    h.Pod(g->alpha);
    h.Pod(g->blocksRaycasts);
  }
  if (const auto& c = o.canvas) h.Pod(c->planeDistance);
  if (const auto& a = o.animator) {
    h.Str(a->state);
    h.Pod(a->time);
    h.Pod(a->plays);
  }
  if (const auto& p = o.particles) {
    h.Pod(p->playing);
    h.Pod(p->time);
    h.Pod(p->plays);
  }
  if (const auto& t = o.trail) {
    // The point count and the last point stand for the whole trail.
    h.Pod(t->points.size());
    if (!t->points.empty()) {
      h.Pod(t->points.back().x);
      h.Pod(t->points.back().y);
    }
    h.Col(t->color);
  }
}

// Depth first from the roots; a hidden object's subtree is left out.
void AddTree(Hash& h, const Object& o, const Tweens& tweens, SceneDigest& d) {
  // The address tells objects apart, so digests compare only within one run and one loaded scene.
  h.Pod(&o);
  // Hashed before the early return, so hiding an object changes the digest even though its
  // contents drop out.
  h.Pod(o.SelfShown());
  if (!o.SelfShown()) return;
  bool fading = o.image && tweens.Changes(&*o.image);
  d.fading = d.fading || fading;
  d.tweening = d.tweening || (o.text && tweens.Changes(&*o.text));
  AddObject(h, o, fading);
  for (const Object* c : o.Children()) AddTree(h, *c, tweens, d);
}

}  // namespace

SceneDigest SceneDigest::Of(Scene& scene) {
  SceneDigest d;
  Hash h;
  h.Pod(scene.Index());
  h.Pod(scene.Objects().size());
  // The walk also sets the two flags in d, so it must come before they are hashed below.
  for (const Object* o : scene.Roots()) AddTree(h, *o, scene.GetTweens(), d);
  FieldHash fields(h);
  for (Behaviour* b : scene.Controllers()) {
    h.Pod(b->Started());
    b->Fields(fields);
  }
  h.Pod(scene.Sequences().Running());
  h.Pod(d.tweening);
  h.Pod(d.fading);
  d.state = h.h;
  return d;
}

}  // namespace ff
