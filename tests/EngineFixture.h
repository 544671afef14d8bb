// A small scene of the test's own, built by the real loader and run by the
// real engine, for checking the engine layer apart from the game.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/headless/RecordingSystem.h"

namespace ff::test {

class TempContent {
 public:
  // `game` is the game scene's root object list; the sample cast serves as pool.
  explicit TempContent(const nlohmann::json& game, const nlohmann::json& splash = nlohmann::json::array()) {
    char tmpl[] = "/tmp/ffcontent-XXXXXX";
    root_ = mkdtemp(tmpl);
    std::filesystem::create_directories(root_ + "/scenes");
    Write("scenes/game.json", nlohmann::json{{"objects", game}}.dump());
    Write("scenes/splash.json", nlohmann::json{{"objects", splash}}.dump());
  }
  ~TempContent() { std::filesystem::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(root_ + "/" + rel).parent_path());
    std::ofstream(root_ + "/" + rel) << text;
  }
  Content Load() const { return Content::Load(root_, std::string(FF_SOURCE_DIR) + "/content/pools"); }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

// Content, store and engine together, booted into the game scene.
struct EngineRig {
  explicit EngineRig(const nlohmann::json& game) : files(game), content(files.Load()), engine(content, prefs, 7) {
    engine.SetSystem(&system);
    engine.Boot(1);
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Object* Find(const std::string& n) { return engine.Current()->Find(n); }
  Vec2 ScreenOf(const std::string& n) { return engine.camera.WorldToScreen(Find(n)->WorldPosition()); }
  TempContent files;
  Content content;
  PrefStore prefs;
  RecordingSystem system;  // what the game asked of the system, for the tests
  Engine engine;
};

}  // namespace ff::test
