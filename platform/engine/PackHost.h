// What the game's screens reach of the player's own packs: the shelf they
// are kept on, the builder, the photos dropped on the window, and the switch
// of the pack the game deals from. The application core (app/App)
// serves it; this plain one, for an engine with no front end's packs,
// offers nothing, so a screen that asks says so instead of failing.
#pragma once
#include <string>
#include <vector>

namespace ff {

class PackMaker;
class PackShelf;

class PackHost {
 public:
  virtual ~PackHost() = default;
  // Null when this front end keeps no packs, or cannot build one.
  virtual PackShelf* Shelf() { return nullptr; }
  virtual PackMaker* Maker() { return nullptr; }
  // Deals from shelf pack `name` from now on, or from the sample cast for "";
  // the game scene loads afresh to show it. False with `why` when the pack
  // cannot serve; the game then goes on with the pack it had.
  virtual bool Play(const std::string& name, std::string& why) {
    why = "packs are not kept here";
    return false;
  }
  // Play in study mode: the same switch, and the fresh scene's play follows
  // the pack's study schedule.
  virtual bool Study(const std::string& name, std::string& why) { return Play(name, why); }
  // The shelf pack being played, "" for the sample cast or a pack given at start.
  virtual std::string Playing() const { return ""; }
  // True once after Play switched packs: the menu then opens at the categories.
  virtual bool TakeSwitched() { return false; }
  // True once after Study switched packs.
  virtual bool TakeStudy() { return false; }
  // A line for the packs screen of the game scene a switch loads afresh:
  // what the player was just told must not be lost with the old scene.
  virtual void Carry(const std::string& line) {}
  // The carried line, once; empty when there is none.
  virtual std::string TakeCarried() { return ""; }
  // Paths dropped on the window (or chosen in a picker) since the last call.
  virtual std::vector<std::string> TakeDropped() { return {}; }
};

}  // namespace ff
