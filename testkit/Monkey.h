// Monkey play: the headless driver fed seeded random taps, drags, back keys,
// hint presses, menu controls and ad events, with the game's invariants
// checked after every step. A failure names its seed and step so it replays.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ff {

class SimDriver;

class Monkey {
 public:
  struct Result {
    long frames = 0;
    long steps = 0;
    long checks = 0;
    long deals = 0;
    std::vector<std::string> failures;  // "seed S step N: what"
  };

  Monkey(SimDriver& driver, uint64_t seed);
  // Plays from the menu: picks `category` (121, 119, 240) and `tier`, then
  // acts at random until `frames` frames have run or an invariant fails.
  Result Run(int category, int tier, long frames);
  // Every script line the monkey ran, for replaying a failure.
  const std::vector<std::string>& Script() const { return script_; }

  // Extra invariants a caller adds (the wallet's ledger, say); each returns
  // an empty string when it holds.
  std::vector<std::function<std::string(SimDriver&)>> extraChecks;

 private:
  bool Do(const std::string& line);
  std::string RandomAction();
  void Check();
  void CheckDeal();
  // Every frame: each option is home, in hand, placed green, or on its way
  // home for no longer than a wrong drop takes.
  void CheckOptions();
  // After a step that dropped a right name on its photo: it was not charged
  // and did not turn red.
  void CheckRightDrop(const std::string& option, int runAwardsBefore, bool redBefore);
  int RunAwards();  // the wallet's net awards of this run, read as a tool reads fields
  void Fail(const std::string& what);

  SimDriver& driver_;
  uint64_t seed_;
  std::mt19937_64 rng_;
  Result result_;
  std::vector<std::string> script_;
  std::vector<std::string> lastPhotos_;
  double strayFrom_[6] = {-1, -1, -1, -1, -1, -1};  // game time an option was first seen astray
  int pickups_[6] = {};                          // each option's pick-ups when last seen
  std::string rightDrop_;                        // the option the action drags onto its own photo
};

}  // namespace ff
