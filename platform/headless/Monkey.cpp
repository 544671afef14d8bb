/*
 * Plays the game at random through the driver's script commands and records what breaks its rules.
 * Run gets into play, then alternates a line from RandomAction, carried out by Do, with the
 * general checks in Check. CheckDeal runs separately, after each frame the driver steps, because
 * one command can span many frames. The random choices come from the seed, and the lines are kept
 * in script_ so that a failure can be retraced. The first failure ends the play.
 */
#include "platform/headless/Monkey.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "board/BoardProbe.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/headless/SimDriver.h"

namespace ff {

namespace {

// Every key the game may keep; anything else in the store is a fault.
bool KnownKey(const std::string& k) {
  static const std::set<std::string> keys = {
      "m1", "m2", "m3", "f1", "f2", "f3", "mf1", "mf2", "mf3", "p1", "p2", "p3", "a1", "a2", "a3",
      "koins", "hint", "u1", "u2", "u5", "u6", "moosic", "sownd", "backbn", "Back", "ads", "facts"};
  return keys.count(k) > 0;
}

// Ceilings on what may run at once; a count above either is reported as a failure by Check.
constexpr size_t kMaxSequences = 256;
constexpr size_t kMaxTweens = 64;

// Where options 1 to 6 rest, in order; CheckDeal looks up option i at index i - 1.
const Vec3 kHome[6] = {{-142, -298, 0}, {161, -298, 0}, {-143, -417, 0},
                       {161, -417, 0},  {-143, -538, 0}, {161, -538, 0}};

}  // namespace

Monkey::Monkey(SimDriver& driver, uint64_t seed) : driver_(driver), seed_(seed), rng_(seed) {}

// Frames are measured from the engine's own counter, since a line such as a drag may take several.
// A refused line counts as a step and as a failure.
bool Monkey::Do(const std::string& line) {
  script_.push_back(line);
  std::ostringstream out;
  std::string error;
  long before = driver_.GetEngine().FrameCount();
  bool ok = driver_.Command(line, out, error);
  result_.frames += driver_.GetEngine().FrameCount() - before;
  ++result_.steps;
  if (!ok) Fail("'" + line + "' refused: " + error);
  return ok;
}

void Monkey::Fail(const std::string& what) {
  std::ostringstream s;
  s << "seed " << seed_ << " step " << result_.steps << ": " << what;
  result_.failures.push_back(s.str());
}

// Returns one script line without running it. The roll of 0 to 99 gives 55 in 100 to drags, 20 to
// taps, 5 to the back key, 4 to the bulb, 3 to ads and the rest to waiting. When the chosen action
// has nothing to act on, "frames 1" takes its place, so time still moves. Adding, removing or
// reordering a pick changes what a given seed plays.
std::string Monkey::RandomAction() {
  Scene& scene = *driver_.GetEngine().Current();
  auto pick = [&](int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); };
  int roll = pick(100);
  if (roll < 55) {
    // Drag a shown option somewhere: a photo, between photos, a return zone, off the board.
    std::vector<std::string> options;
    for (int i = 1; i <= 6; ++i) {
      Object* o = scene.Find("btn " + std::to_string(i));
      if (o && o->Shown()) options.push_back(o->Name());
    }
    // Also keeps pick from being called with 0, which would divide by zero.
    if (options.empty()) return "frames 1";
    if (pick(5) < 3) {
      // Often a right drop: the option carrying a photo's name onto that photo.
      int q = 1 + pick(4);
      BoardProbe board(scene);
      if (int slot = board.ShownSlot(q, true)) return "drag " + board.Option(slot)->Name() + " " + board.Photo(q)->Name();
    }
    static const char* targets[] = {"photo 1", "photo 2", "photo 3", "photo 4", "0,124", "-180,124",
                                    "Droptwo", "Dropthree", "Dropfour", "-350,-630", "0,700"};
    std::string to = targets[pick(11)];
    // A named target the current scene lacks is swapped for a fixed point; coordinates, known by
    // their comma, pass as they are.
    if (!scene.Find(to) && to.find(',') == std::string::npos) to = "0,124";
    return "drag " + options[static_cast<size_t>(pick(static_cast<int>(options.size())))] + " " + to;
  }
  // Quitting ends the seed's play, so the monkey seldom asks for it.
  bool mayQuit = pick(50) == 0;
  if (roll < 75) {
    // Tap a shown, interactable control.
    std::vector<std::string> buttons;
    for (const auto& o : scene.Objects()) {
      if (!o->button || !o->button->interactable || !o->Shown()) continue;
      // A quitting button is known by its bound action's text, not by its own name, so renaming
      // that action means changing this test too.
      bool quits = std::any_of(o->button->onClick.begin(), o->button->onClick.end(),
                               [](const BoundAction& a) { return a.text.find("Quiting") != std::string::npos; });
      if (!quits || mayQuit) buttons.push_back(o->Name());
    }
    if (buttons.empty()) return "frames 1";
    return "tap " + buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))];
  }
  // With "backbn" set to anything but 0 the back key is pressed on each such roll; otherwise only
  // on the one roll in 50 that may quit.
  if (roll < 80) return mayQuit || driver_.Prefs().ReadInt("backbn", 0) != 0 ? "key back" : "frames 1";
  if (roll < 84) return scene.Find("bulb") ? "tap bulb" : "frames 1";
  if (roll < 86) return "ad close";
  if (roll < 87) return std::string("ad fill ") + (pick(2) ? "never" : "always");
  // One wait in four may last up to 240 frames, the others up to 30, so that both quick play and
  // long idling occur.
  return "frames " + std::to_string(1 + pick(pick(4) == 0 ? 240 : 30));
}

void Monkey::CheckDeal() {
  Scene& scene = *driver_.GetEngine().Current();
  // A new deal: four different photos, each name on an option in use; every
  // option home and white.
  BoardProbe board(scene);
  std::vector<std::string> photos;
  for (int q = 1; q <= BoardProbe::kQuarters; ++q) photos.push_back(board.PhotoName(q));
  // A deal is seen as a change in the four names once none is blank, so a half-filled board waits
  // for a later frame. The same four in the same places count again only if the names differed in
  // between.
  if (photos != lastPhotos_ && std::find(photos.begin(), photos.end(), "") == photos.end()) {
    ++result_.deals;
    std::set<std::string> distinct(photos.begin(), photos.end());
    if (distinct.size() != 4) Fail("a board shows the same photo twice");
    std::set<std::string> labels;
    for (int i = 1; i <= BoardProbe::kSlots; ++i) {
      const Object* b = board.Option(i);
      if (!b || !b->Shown()) continue;
      labels.insert(board.Label(i));
      Vec3 pos = b->localPosition;
      // Half a unit of slack on each axis allows for float error.
      if (std::abs(pos.x - kHome[i - 1].x) > 0.5f || std::abs(pos.y - kHome[i - 1].y) > 0.5f)
        Fail("after a deal btn " + std::to_string(i) + " is not home");
      if (b->image && !(b->image->color == Color::White()))
        Fail("after a deal btn " + std::to_string(i) + " is not white");
    }
    for (const std::string& p : photos)
      if (!labels.count(p)) Fail("photo \"" + p + "\" has no option carrying its name");
  }
  // Kept even when the board is incomplete, so a blank in between makes the next full board a new
  // deal.
  lastPhotos_ = photos;
}

void Monkey::Check() {
  ++result_.checks;
  Engine& e = driver_.GetEngine();
  Scene& scene = *e.Current();
  for (const auto& [k, v] : driver_.Prefs().Entries())
    if (!KnownKey(k)) Fail("the store holds an unknown key \"" + k + "\"");
  if (scene.Sequences().Running() > kMaxSequences)
    Fail(std::to_string(scene.Sequences().Running()) + " timed sequences running");
  if (scene.GetTweens().Running() > kMaxTweens) Fail(std::to_string(scene.GetTweens().Running()) + " tweens running");

  // An added check returns an empty string when content, else the text of the failure.
  for (auto& check : extraChecks)
    if (std::string f = check(driver_); !f.empty()) Fail(f);
}

Monkey::Result Monkey::Run(int category, int tier, long frames) {
  // A deal is checked in the frame it happens: a finger may move an option
  // again in the next one.
  driver_.afterFrame = [this] { CheckDeal(); };
  // Into play through the menu's own controls, with the tier locks open so
  // every tier is reachable.
  for (const char* lock : {"u1", "u2", "u5", "u6"}) Do(std::string("pref ") + lock + " 1");
  // Gives the scene a frame with the locks open before its controls are looked up.
  Do("frames 1");
  const char* chooser = category == 121 ? "category men" : category == 119 ? "category women" : "category everyone";
  Scene& scene = *driver_.GetEngine().Current();
  std::string tierButton = "tier " + std::to_string(tier);
  // The menu is used only if all three controls exist; otherwise the category and tier are set by
  // calling the game's methods directly.
  if (scene.Find("play btn") && scene.Find(chooser) && scene.Find(tierButton)) {
    Do("tap play btn");
    Do(std::string("tap ") + chooser);
    Do("tap " + tierButton);
  } else {
    Do("call GameMenu.Sizedeclare(" + std::to_string(category) + ")");
    Do("call Randomgenerate.Setno(" + std::to_string(tier) + ")");
  }
  Do("frames 1");
  Check();
  // The budget includes the frames spent getting into play, and is tested between steps, so a long
  // wait can overrun it.
  while (result_.frames < frames && result_.failures.empty() && !driver_.GetEngine().QuitRequested()) {
    if (!Do(RandomAction())) break;
    Check();
  }
  // The callback holds this monkey's address, and the driver may outlive the monkey.
  driver_.afterFrame = nullptr;
  return result_;
}

}  // namespace ff
