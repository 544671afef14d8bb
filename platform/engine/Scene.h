// A loaded scene: its objects in creation order, its controllers, and the
// timed sequences and tweens that live and die with it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Tween.h"

namespace ff {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, int index, std::string file);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int Index() const { return index_; }
  // A scene built only to check its content: its controllers were never
  // woken, so they are not told when it goes away.
  void MarkCheckOnly() { checkOnly_ = true; }
  const std::string& File() const { return file_; }
  Engine& GetEngine() const { return engine_; }
  // How much taller than its design height the canvas is on this screen.
  float ExtraHeight() const;

  Object* Create(std::string name, Object* parent);
  Object* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
  const std::vector<Object*>& Roots() const { return roots_; }

  Behaviour* Attach(Object* object, std::unique_ptr<Behaviour> b);
  const std::vector<Behaviour*>& Controllers() const { return controllers_; }
  Behaviour* FindController(std::string_view className) const;
  // The scene's single instance of a controller class, or nullptr.
  template <class T>
  T* Find() const {
    auto it = cache_.find(std::type_index(typeid(T)));
    if (it != cache_.end()) return static_cast<T*>(it->second);
    T* found = nullptr;
    for (Behaviour* b : controllers_)
      if ((found = dynamic_cast<T*>(b))) break;
    cache_.emplace(std::type_index(typeid(T)), found);
    return found;
  }

  // Timed sequences and tweens of this scene.
  void StartSequence(Routine r);
  Scheduler& Sequences() { return scheduler_; }
  Tweens& GetTweens() { return tweens_; }

  // Objects in drawing order (back to front): root canvases farther from the
  // camera first, then depth first in creation order.
  const std::vector<Object*>& DrawOrder();
  void InvalidateOrder() { orderValid_ = false; }

  // Objects with a trigger collider, and with a particle effect or trail.
  const std::vector<Object*>& Colliders();
  // Colliders split by whether a controller on them takes trigger contacts.
  const std::vector<Object*>& TriggerZones();
  const std::vector<Object*>& TriggerMovers();
  const std::vector<Object*>& Effects();

 private:
  Engine& engine_;
  int index_;
  std::string file_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::unordered_map<std::string_view, Object*> byName_;
  std::vector<std::unique_ptr<Behaviour>> owned_;
  std::vector<Behaviour*> controllers_;
  mutable std::unordered_map<std::type_index, Behaviour*> cache_;
  Scheduler scheduler_;
  Tweens tweens_;
  std::vector<Object*> order_;
  std::vector<float> orderKeys_;
  bool orderValid_ = false;
  std::vector<Object*> colliders_, effects_, zones_, movers_;
  bool listsValid_ = false;
  bool checkOnly_ = false;
  void BuildLists();
};

}  // namespace ff
