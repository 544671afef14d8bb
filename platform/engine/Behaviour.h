// The base of every controller. A controller sits on a scene object, is
// created with its scene and is called by the engine: Awake when created,
// Start once before its first frame, Update every frame, and the input and
// trigger handlers it overrides. Its fields are listed for the content loader
// (scene-set references and values) and for inspection; its bound operations
// are listed so that content can bind controls to them by name.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FocusRing.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ff {

class Engine;
class Scene;
struct Sound;
struct TextAsset;

enum class RefKind { Object, Image, Text, Slider, Button, CanvasGroup, Canvas, Animator, Particles, Trail };

// Visits a controller's fields in declaration order. The loader fills the
// scene-set ones from content; the inspector writes them all out.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Int(const char* name, int& v) = 0;
  virtual void Float(const char* name, float& v) = 0;
  virtual void Bool(const char* name, bool& v) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  virtual void ColorField(const char* name, Color& v) = 0;
  virtual void Vec3Field(const char* name, Vec3& v) = 0;
  virtual void IntList(const char* name, std::vector<int>& v) = 0;
  virtual void StringList(const char* name, std::vector<std::string>& v) = 0;
  virtual void Vec3List(const char* name, std::vector<Vec3>& v) = 0;
  virtual void RefList(const char* name, RefKind kind, void** slots, size_t n) = 0;
  virtual void SpriteList(const char* name, std::vector<const Sprite*>& v) = 0;
  virtual void SpriteRef(const char* name, const Sprite*& v) = 0;
  virtual void SoundTable(const char* name, std::vector<Sound>& v) = 0;
  virtual void TextResource(const char* name, const TextAsset*& v) = 0;

  template <class T> void Ref(const char* name, T*& p) { RefList(name, KindOf<T>(), reinterpret_cast<void**>(&p), 1); }
  template <class T, size_t N> void Refs(const char* name, std::array<T*, N>& a) {
    RefList(name, KindOf<T>(), reinterpret_cast<void**>(a.data()), N);
  }

  template <class T> static constexpr RefKind KindOf() {
    if constexpr (std::is_same_v<T, Object>) return RefKind::Object;
    else if constexpr (std::is_same_v<T, Image>) return RefKind::Image;
    else if constexpr (std::is_same_v<T, Text>) return RefKind::Text;
    else if constexpr (std::is_same_v<T, Slider>) return RefKind::Slider;
    else if constexpr (std::is_same_v<T, Button>) return RefKind::Button;
    else if constexpr (std::is_same_v<T, CanvasGroup>) return RefKind::CanvasGroup;
    else if constexpr (std::is_same_v<T, Canvas>) return RefKind::Canvas;
    else if constexpr (std::is_same_v<T, Animator>) return RefKind::Animator;
    else if constexpr (std::is_same_v<T, Particles>) return RefKind::Particles;
    else {
      static_assert(std::is_same_v<T, Trail>, "not a referenceable component");
      return RefKind::Trail;
    }
  }
};

// A controller's bound operations: no argument or one integer.
class OpTable {
 public:
  struct Op {
    std::string name;
    bool takesArg;
    std::function<void(Behaviour*, int)> fn;
  };
  template <class T> void Add(const char* name, void (T::*f)()) {
    ops_.push_back({name, false, [f](Behaviour* b, int) { (static_cast<T*>(b)->*f)(); }});
  }
  template <class T> void Add(const char* name, void (T::*f)(int)) {
    ops_.push_back({name, true, [f](Behaviour* b, int a) { (static_cast<T*>(b)->*f)(a); }});
  }
  template <class T> void Add(const char* name, void (T::*f)(float)) {
    ops_.push_back({name, true, [f](Behaviour* b, int a) { (static_cast<T*>(b)->*f)(static_cast<float>(a)); }});
  }
  int Find(std::string_view name) const;
  const Op& At(int i) const { return ops_[static_cast<size_t>(i)]; }
  const std::vector<Op>& All() const { return ops_; }

 private:
  std::vector<Op> ops_;
};

class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual const char* ClassName() const = 0;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  // When its scene goes away; the objects still exist.
  virtual void OnDestroy() {}

  // Pointer, drag and drop handlers; `Handles` says which ones a class has, so
  // that events bubble up to the nearest object that takes them.
  enum Handler : unsigned { kPointerDown = 1, kDrag = 2, kDrop = 4, kTrigger = 8, kZoom = 16, kArrows = 32 };
  virtual unsigned Handles() const { return 0; }
  virtual void OnPointerDown() {}
  virtual void OnBeginDrag() {}
  virtual void OnDrag() {}
  virtual void OnEndDrag() {}
  virtual void OnDrop() {}
  // A zoom (Engine::Zoom) by `factor` (above 1: closer) about the world
  // point `at`; none from the keyboard (Engine::ZoomKey): about what the
  // object zooms about of itself.
  virtual void OnZoom(std::optional<Vec3> at, float factor) {}
  // An arrow key, offered to a shown object that takes them before it moves
  // the focus; false leaves it to the focus.
  virtual bool OnArrow(FocusKey key) { return false; }
  virtual void OnTriggerEnter2D(Object& other) {}
  virtual void OnTriggerExit2D(Object& other) {}

  virtual void Fields(FieldVisitor& v) {}
  virtual void Ops(OpTable& t) {}
  const OpTable& Operations();

  Object& GetObject() const { return *object_; }
  Scene& GetScene() const;
  Engine& GetEngine() const;
  bool Started() const { return started_; }

 private:
  friend class Scene;
  friend class Engine;
  Object* object_ = nullptr;
  bool started_ = false;
  std::unique_ptr<OpTable> ops_;
};

// Creates controllers by class name; each controller's .cpp registers itself
// with FF_CONTROLLER(Class), or with FF_CONTROLLER_NEEDS(Class, "Peer", ...)
// when it calls other controllers of its scene. A controller reaches a peer by
// looking it up and does nothing when it is absent, so a scene that lacks one
// would play on wrongly without a word; the start-up check of every scene
// refuses such content instead.
class ControllerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  static ControllerRegistry& Get();
  bool Add(const std::string& name, Factory f, std::vector<std::string> peers = {});
  std::unique_ptr<Behaviour> Create(const std::string& name) const;
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;
  // The classes a controller class calls in its scene; empty for an unknown one.
  const std::vector<std::string>& Peers(const std::string& name) const;

 private:
  struct Entry {
    std::string name;
    Factory factory;
    std::vector<std::string> peers;
  };
  const Entry* Lookup(const std::string& name) const;
  std::vector<Entry> factories_;
};

#define FF_CONTROLLER_NEEDS(Class, ...)                                                \
  const char* Class::ClassName() const { return #Class; }                              \
  namespace {                                                                          \
  [[maybe_unused]] const bool registered_##Class = ::ff::ControllerRegistry::Get().Add(  \
      #Class, [] { return std::unique_ptr<::ff::Behaviour>(new Class()); }, {__VA_ARGS__}); \
  }
#define FF_CONTROLLER(Class) FF_CONTROLLER_NEEDS(Class)

#define FF_CLASS_NAME const char* ClassName() const override

}  // namespace ff
