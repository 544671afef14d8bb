// Builds a scene from its content description: objects, their components and
// controllers, the references between them and each control's bound actions.
// Every name is resolved here; an unknown object, class, field, operation or
// reference stops the load with one message naming the file, the object and
// the problem (ContentError).
#pragma once
#include <memory>

namespace ff {

class Engine;
class Content;
class Scene;

std::unique_ptr<Scene> BuildScene(Engine& engine, const Content& content, int index);

}  // namespace ff
