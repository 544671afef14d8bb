// What the page's test hook (window.fourfaces) reports, as JSON: where the
// answers are, the store and the screens shown, and where a named object is.
// Rectangles are in screen pixels of the canvas (the engine camera's space);
// the page turns them into CSS pixels. Only the browser tests' variant of the
// page is built with these; the answers come from the game's board probe.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace ff {
class Engine;
}

namespace ff::web {

// For each quarter: the photo's name and rectangle, and the shown option
// that carries the same name (null when none does).
nlohmann::json Answers(Engine& engine);
// Scene index, every stored integer, the level label and which screens show.
nlohmann::json State(Engine& engine);
// The named object's rectangle and whether it shows; null when there is none.
nlohmann::json Where(Engine& engine, const std::string& name);
// One of the three above by name ("answers", "state", "where:NAME").
std::string Query(Engine& engine, const std::string& what);

}  // namespace ff::web
