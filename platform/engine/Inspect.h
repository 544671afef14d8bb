// Writes a controller's fields under their own names, and the observable state
// of a scene, as JSON: lists as arrays, references by object name.
#pragma once
#include <nlohmann/json.hpp>

namespace ff {

class Behaviour;
class Object;
class Scene;

nlohmann::json InspectFields(Behaviour& b);
nlohmann::json DescribeObject(const Object& o);

}  // namespace ff
