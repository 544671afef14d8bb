// Scene objects and the components a scene can give them. An object is a node
// of the scene tree with a transform, a UI size and optional components; the
// controllers (Behaviour) sit on objects too.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ff {

class Behaviour;
class Object;
class Scene;

// A picture of a pool or of the scene; its name is what the game compares.
struct Sprite {
  std::string name;
  std::string file;  // path relative to the content root, empty for a plain colour
};

struct Image {
  Color color = Color::White();
  const Sprite* sprite = nullptr;
  float fill = 1;                // 0..1, drawn horizontally from the left
  bool raycast = true;           // catches the pointer
  bool ownMaterial = false;      // draws with a material of its own
  Color material = Color::White();  // colour of that material
  // Scene data: a green colour carries a tick badge and a red one a cross
  // badge, so that a judged control never tells right from wrong by colour alone.
  bool badges = false;
  // Drawn raised off the page with a button's soft shadow, button or not:
  // scene data, or set by the game on what a finger picks up (the options).
  bool raised = false;
};

struct Text {
  std::string text;
  Color color = {0.1f, 0.1f, 0.15f, 1};
  float size = 28;
  bool bold = false;
  int align = 0;  // -1 left, 0 centre, 1 right
  bool raycast = false;
  // Drawn at least this opaque while its canvas group fades it (not while
  // the group hides it): a name held in a faded option stays readable.
  float minAlpha = 0;
};

struct Slider {
  float value = 0;
  float min = 0, max = 1;
};

// One click action of a control: a controller operation ("GameMenu.Sizedeclare(121)")
// or showing or hiding an object ("show:m2", "hide:m1").
struct BoundAction {
  std::string text;        // as written in the content
  Behaviour* target = nullptr;
  int op = -1;             // index in the target's operation table
  bool hasArg = false;
  int arg = 0;
  Object* object = nullptr;  // for show: and hide:
  bool show = false;
};

struct Button {
  bool interactable = true;
  std::vector<BoundAction> onClick;
};

struct CanvasGroup {
  float alpha = 1;
  bool blocksRaycasts = true;
};

struct Canvas {
  float planeDistance = 100;
};

struct Collider {
  Vec2 size;     // trigger box around the object's position, in its own scale
  Vec2 offset;
};

struct AnimationSet;
struct Animator {
  const AnimationSet* set = nullptr;
  Object* owner = nullptr;
  std::string state;    // state playing, empty before the first play
  float time = 0;
  int plays = 0;
};

struct Particles {
  bool playing = false;
  float time = 0;
  float duration = 2;
  int plays = 0;
  void Play() {
    playing = true;
    time = 0;
    ++plays;
  }
};

struct Trail {
  std::vector<Vec2> points;
  size_t maxPoints = 64;
  float minDistance = 4;
  Color color = {1, 0.85f, 0.2f, 0.8f};
  float width = 10;
  void Clear() { points.clear(); }
};

class Object {
 public:
  Object(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  Scene& GetScene() const { return *scene_; }
  std::string tag;

  // Shown state. A hidden parent hides its children.
  bool SelfShown() const { return shown_; }
  bool Shown() const;
  void SetShown(bool shown) { shown_ = shown; }

  Object* Parent() const { return parent_; }
  const std::vector<Object*>& Children() const { return children_; }
  void SetParent(Object* parent);

  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec2 size;  // UI width and height

  // Against a canvas taller than the design height the object moves by
  // anchorY times half the extra height (1 keeps it at the top edge, -1 at
  // the bottom, 0 centred) and, stretched, grows by the whole extra height.
  // Code keeps working in design positions: localPosition never includes it.
  float anchorY = 0;
  bool stretchY = false;
  // A keyboard focus stop even without a button of its own (a photo whose
  // tap goes to the board under it); content's "focus": true. Its "focus":
  // false makes a button no stop at all (a whole board that takes taps
  // between the stops drawn over it). Its "focus": "last" keeps the stop
  // and the stops within it but puts them after every other one on the
  // screen, so Tab reaches the screen's own controls first (an offer
  // floating over a menu).
  bool focusable = false;
  bool unfocusable = false;
  bool focusLast = false;
  // What the control says to a screen reader when it takes the focus, when
  // its labels do not say it (a photo: "Photo 3 of 4, not named yet"); set
  // by its controller as its state changes.
  std::string spoken;
  float LayoutShift() const;

  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& world);
  Vec3 WorldScale() const;
  Rect WorldRect() const;  // the UI rectangle in world units

  std::optional<Image> image;
  std::optional<Text> text;
  std::optional<Slider> slider;
  std::optional<Button> button;
  std::optional<CanvasGroup> canvasGroup;
  std::optional<Canvas> canvas;
  std::optional<Collider> collider;
  std::optional<Animator> animator;
  std::optional<Particles> particles;
  std::optional<Trail> trail;

  const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }
  template <class T>
  T* Get() const {
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }
  void AddBehaviour(Behaviour* b) { behaviours_.push_back(b); }

  // Alpha and pointer blocking from this object's and its ancestors' canvas groups.
  float GroupAlpha() const;
  bool BlocksRaycasts() const;

  // The background image: the one on this object or on its nearest ancestor.
  Image* BackgroundImage();

 private:
  Scene* scene_;
  std::string name_;
  bool shown_ = true;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<Behaviour*> behaviours_;
};

}  // namespace ff
