// A game run through the headless driver, for tests that play as a player
// would: script lines in, dumps and inspections out.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/BoardProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Inspect.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#include "platform/headless/SimDriver.h"

namespace ff::test {

// The driver's options with a seed and, when one is given, a picture pack.
inline SimDriver::Options Seeded(uint64_t seed, std::string pack = {}) {
  SimDriver::Options o;
  o.seed = seed;
  o.pack = std::move(pack);
  return o;
}

class Sim {
 public:
  explicit Sim(SimDriver::Options o = {}) : driver_(Defaults(std::move(o))) {}

  static SimDriver::Options Defaults(SimDriver::Options o) {
    if (!o.answers) o.answers = BoardProbe::FindAnswer;
    return o;
  }

  // Runs script lines; a line the driver refuses fails the test.
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
      std::string error;
      std::ostringstream out;
      ASSERT_TRUE(driver_.Command(line, out, error)) << "'" << line << "': " << error;
      last_ = out.str();
    }
  }
  nlohmann::json Dump() { return driver_.Dump(); }
  nlohmann::json Inspect(const std::string& cls) {
    Behaviour* b = driver_.GetEngine().Current()->FindController(cls);
    EXPECT_NE(b, nullptr) << "no " << cls;
    return b ? InspectFields(*b) : nlohmann::json();
  }
  Object* Find(const std::string& name) {
    Object* o = driver_.GetEngine().Current()->Find(name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return o;
  }
  template <class T> T* Get() { return driver_.GetEngine().Current()->Find<T>(); }
  Engine& GetEngine() { return driver_.GetEngine(); }

  // The board as a player reads it: photo q's name, slot N's label, and the
  // slot among the first `inUse` that carries photo q's name (0 if none).
  BoardProbe Board() { return BoardProbe(*driver_.GetEngine().Current()); }
  std::string PhotoName(int q) { return Board().PhotoName(q); }
  std::string LabelText(int slot) { return Board().Label(slot); }
  int RightSlot(int q, int inUse = 6) { return Board().RightSlot(q, inUse); }
  // Whether slot N's option lies wholly inside quarter q's photo where it
  // rests (its zone: the photo may still be sliding in).
  bool PlacedIn(int slot, int q) {
    Rect o = Find("btn " + std::to_string(slot))->WorldRect();
    Rect p = Find("zone " + std::to_string(q))->WorldRect();
    return o.cx - o.w / 2 >= p.cx - p.w / 2 - 0.01f && o.cx + o.w / 2 <= p.cx + p.w / 2 + 0.01f &&
           o.cy - o.h / 2 >= p.cy - p.h / 2 - 0.01f && o.cy + o.h / 2 <= p.cy + p.h / 2 + 0.01f;
  }
  PrefStore& Prefs() { return driver_.Prefs(); }
  SimDriver& Driver() { return driver_; }
  void Frames(int n) { driver_.Frames(n); }

 private:
  SimDriver driver_;
  std::string last_;
};

}  // namespace ff::test
