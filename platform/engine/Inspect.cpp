/*
 * Turns live game state into JSON without changing it. InspectFields hands an Inspector to a
 * controller's Fields, whose visitor calls each store a value under the field's name, and returns
 * the collected object; DescribeObject reads a scene object directly. References are written as
 * names, so two objects with the same name look alike in the result.
 */
#include "platform/engine/Inspect.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Content.h"
#include "platform/engine/Scene.h"

namespace ff {

using nlohmann::json;

namespace {

json ColorJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
json VecJson(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

// Finds the object that owns a component, to name a reference by it.
const Object* Owner(const Scene& scene, RefKind kind, const void* p) {
  // Components live inside their object's optional, so the address of the contained value
  // identifies the owner, and the kind says which component's address to compare. p must not be
  // null: a missing component also gives null, so the first object without one would match. The
  // search walks the scene's objects anew for each reference.
  for (const auto& o : scene.Objects()) {
    const void* c = nullptr;
    switch (kind) {
      case RefKind::Object: c = o.get(); break;
      case RefKind::Image: c = o->image ? &*o->image : nullptr; break;
      case RefKind::Text: c = o->text ? &*o->text : nullptr; break;
      case RefKind::Slider: c = o->slider ? &*o->slider : nullptr; break;
      case RefKind::Button: c = o->button ? &*o->button : nullptr; break;
      case RefKind::CanvasGroup: c = o->canvasGroup ? &*o->canvasGroup : nullptr; break;
      case RefKind::Canvas: c = o->canvas ? &*o->canvas : nullptr; break;
      case RefKind::Animator: c = o->animator ? &*o->animator : nullptr; break;
      case RefKind::Particles: c = o->particles ? &*o->particles : nullptr; break;
      case RefKind::Trail: c = o->trail ? &*o->trail : nullptr; break;
    }
    if (c == p) return o.get();
  }
  return nullptr;
}

// The overrides take writable references because the visitor interface does; here they only read
// them. A field name reported twice keeps its later value.
class Inspector : public FieldVisitor {
 public:
  explicit Inspector(const Scene& s) : scene_(s) {}
  // Starts as an object, so a controller that reports no fields gives {} and not null.
  json out = json::object();
  void Int(const char* n, int& v) override { out[n] = v; }
  void Float(const char* n, float& v) override { out[n] = v; }
  void Bool(const char* n, bool& v) override { out[n] = v; }
  void String(const char* n, std::string& v) override { out[n] = v; }
  void ColorField(const char* n, Color& v) override { out[n] = ColorJson(v); }
  void Vec3Field(const char* n, Vec3& v) override { out[n] = VecJson(v); }
  void IntList(const char* n, std::vector<int>& v) override { out[n] = v; }
  void StringList(const char* n, std::vector<std::string>& v) override { out[n] = v; }
  void Vec3List(const char* n, std::vector<Vec3>& v) override {
    json a = json::array();
    for (auto& e : v) a.push_back(VecJson(e));
    out[n] = a;
  }
  // A single slot gives a bare name and any other count an array, even an empty one. An unset
  // reference, or one whose owner is not in this scene, gives null, so array positions still match
  // the slots.
  void RefList(const char* n, RefKind kind, void** slots, size_t count) override {
    auto name = [&](void* p) -> json {
      if (!p) return nullptr;
      const Object* o = Owner(scene_, kind, p);
      return o ? json(o->Name()) : json(nullptr);
    };
    if (count == 1) {
      out[n] = name(slots[0]);
      return;
    }
    json a = json::array();
    for (size_t i = 0; i < count; ++i) a.push_back(name(slots[i]));
    out[n] = a;
  }
  void SpriteList(const char* n, std::vector<const Sprite*>& v) override {
    json a = json::array();
    for (auto* s : v) a.push_back(s ? json(s->name) : json(nullptr));
    out[n] = a;
  }
  void SpriteRef(const char* n, const Sprite*& v) override { out[n] = v ? json(v->name) : json(nullptr); }
  void SoundTable(const char* n, std::vector<Sound>& v) override {
    json a = json::array();
    for (auto& s : v)
      a.push_back({{"name", s.name}, {"volume", s.volume}, {"pitch", s.pitch}, {"loop", s.loop}, {"source", s.source}});
    out[n] = a;
  }
  void TextResource(const char* n, const TextAsset*& v) override { out[n] = v ? json(v->name) : json(nullptr); }

 private:
  const Scene& scene_;
};

}  // namespace

json InspectFields(Behaviour& b) {
  Inspector in(b.GetScene());
  b.Fields(in);
  return in.out;
}

json DescribeObject(const Object& o) {
  json j = json::object();
  j["shown"] = o.Shown();
  // The local position leaves out the shift for a tall canvas; the world position on the next line
  // includes it, along with the ancestors' transforms.
  j["pos"] = VecJson(o.localPosition);
  j["world"] = VecJson(o.WorldPosition());
  j["scale"] = VecJson(o.localScale);
  j["size"] = json::array({o.size.x, o.size.y});
  if (o.image) {
    j["color"] = ColorJson(o.image->color);
    j["sprite"] = o.image->sprite ? json(o.image->sprite->name) : json(nullptr);
    j["fill"] = o.image->fill;
    if (o.image->ownMaterial) j["material"] = ColorJson(o.image->material);
  }
  if (o.text) {
    j["text"] = o.text->text;
    j["textColor"] = ColorJson(o.text->color);
  }
  if (o.slider) j["value"] = o.slider->value;
  if (o.canvasGroup) {
    // This object's own group only; the ancestors' groups are not multiplied in as GroupAlpha
    // does.
    j["alpha"] = o.canvasGroup->alpha;
    j["blocks"] = o.canvasGroup->blocksRaycasts;
  }
  if (o.button) j["interactable"] = o.button->interactable;
  if (o.canvas) j["plane"] = o.canvas->planeDistance;
  if (o.animator) j["state"] = o.animator->state;
  if (o.particles) j["playing"] = o.particles->playing;
  if (o.trail) j["trail"] = o.trail->points.size();
  return j;
}

}  // namespace ff
