// Builds a scene from its content description: objects, their components and
// controllers, the references between them and each control's bound actions.
// Every name is resolved here; an unknown object, class, field, operation or
// reference stops the load with one message naming the file, the object and
// the problem (ContentError).
#pragma once
#include <memory>
#include <string>

namespace ff {

class Engine;
class Content;
class Scene;
struct BoundAction;

std::unique_ptr<Scene> BuildScene(Engine& engine, const Content& content, int index);

// Builds a scene the way BuildScene does but wakes no controller, and also
// refuses a controller whose peers (ControllerRegistry::Peers) the scene
// lacks; the scene is then thrown away. Throws the ContentError a real load
// of the same content would meet, so a start-up check over every scene stops
// bad content before play rather than at a scene switch.
void CheckScene(Engine& engine, const Content& content, int index, bool requirePeers = true);

// CheckScene in steps, for a start that answers between them: each root
// object of the scene in a step of its own, then its controllers. Step()
// throws what CheckScene throws, at the same fault; false once the scene
// has passed (it is then thrown away).
struct SceneBuild;
class SceneCheck {
 public:
  SceneCheck(Engine& engine, const Content& content, int index, bool requirePeers = true);
  ~SceneCheck();
  SceneCheck(const SceneCheck&) = delete;
  SceneCheck& operator=(const SceneCheck&) = delete;
  bool Step();

 private:
  const Content& content_;
  int index_;
  std::unique_ptr<SceneBuild> build_;
};

// Resolves a bound action's text ("Class.Operation", "Class.Operation(N)",
// "show:NAME", "hide:NAME") against a scene; the problem, or empty when it
// resolves. Content, the headless driver and the desktop script share it.
std::string ResolveBoundAction(Scene& scene, BoundAction& action);

}  // namespace ff
