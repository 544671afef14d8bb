#include "testkit/Monkey.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "board/Dropone.h"
#include "testkit/BoardProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Inspect.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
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

constexpr size_t kMaxSequences = 256;
constexpr size_t kMaxTweens = 64;

const Vec3 kHome[6] = {{-142, -298, 0}, {161, -298, 0}, {-143, -417, 0},
                       {161, -417, 0},  {-143, -538, 0}, {161, -538, 0}};
// A wrong name stays 0.3 s where it was let go and is home at 0.6 s at most.
constexpr double kLongestReturn = 0.6;

bool Near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) <= 1.01f && std::abs(a.y - b.y) <= 0.5f; }

}  // namespace

Monkey::Monkey(SimDriver& driver, uint64_t seed) : driver_(driver), seed_(seed), rng_(seed) {}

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
    if (options.empty()) return "frames 1";
    if (pick(5) < 3) {
      // Often a right drop: the option carrying a photo's name onto that photo.
      int q = 1 + pick(4);
      BoardProbe board(scene);
      if (int slot = board.ShownSlot(q, true)) {
        Object* b = scene.Find(board.Option(slot)->Name());
        // Judged as a drop only when the finger takes the option itself: the
        // topmost object at the press, and a red name lying on it is on top.
        if (b && b->image && b->image->raycast && b->BlocksRaycasts()) {
          std::vector<Object*> hits = driver_.GetEngine().HitsAt(b->WorldPosition());
          Object* top = hits.empty() ? nullptr : hits.front();
          while (top && top != b) top = top->Parent();
          if (top == b) rightDrop_ = b->Name();
        }
        return "drag " + board.Option(slot)->Name() + " " + board.Photo(q)->Name();
      }
    }
    static const char* targets[] = {"photo 1", "photo 2", "photo 3", "photo 4", "0,124", "-180,124",
                                    "Droptwo", "Dropthree", "Dropfour", "-350,-630", "0,700"};
    std::string to = targets[pick(11)];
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
      bool quits = std::any_of(o->button->onClick.begin(), o->button->onClick.end(),
                               [](const BoundAction& a) { return a.text.find("Quiting") != std::string::npos; });
      if (!quits || mayQuit) buttons.push_back(o->Name());
    }
    if (buttons.empty()) return "frames 1";
    return "tap " + buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))];
  }
  if (roll < 80) return mayQuit || driver_.Prefs().ReadInt("backbn", 0) != 0 ? "key back" : "frames 1";
  if (roll < 84) return scene.Find("bulb") ? "tap bulb" : "frames 1";
  if (roll < 86) return "ad close";
  if (roll < 87) return std::string("ad fill ") + (pick(2) ? "never" : "always");
  return "frames " + std::to_string(1 + pick(pick(4) == 0 ? 240 : 30));
}

void Monkey::CheckDeal() {
  Scene& scene = *driver_.GetEngine().Current();
  // A new deal: four different photos, each name on an option in use; every
  // option home and white.
  BoardProbe board(scene);
  std::vector<std::string> photos;
  for (int q = 1; q <= BoardProbe::kQuarters; ++q) photos.push_back(board.PhotoName(q));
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
      if (std::abs(pos.x - kHome[i - 1].x) > 0.5f || std::abs(pos.y - kHome[i - 1].y) > 0.5f)
        Fail("after a deal btn " + std::to_string(i) + " is not home");
      if (b->image && !(b->image->color == Color::White()))
        Fail("after a deal btn " + std::to_string(i) + " is not white");
    }
    for (const std::string& p : photos)
      if (!labels.count(p)) Fail("photo \"" + p + "\" has no option carrying its name");
  }
  lastPhotos_ = photos;
}

void Monkey::CheckOptions() {
  Engine& e = driver_.GetEngine();
  Scene& scene = *e.Current();
  const Dropone* judge = scene.Find<Dropone>();
  for (int i = 1; i <= 6; ++i) {
    double& since = strayFrom_[i - 1];
    Object* b = scene.Find("btn " + std::to_string(i));
    // Picked up again (in hand, or placed anew by a tap): its way home starts over.
    int pickups = judge ? judge->Pickups(i) : 0;
    if (pickups != pickups_[i - 1]) since = -1;
    pickups_[i - 1] = pickups;
    if (!b || !b->Shown()) {
      since = -1;
      continue;
    }
    // Placed: green and lying wholly inside one quarter's photo.
    bool placed = false;
    Rect r = b->WorldRect();
    for (int q = 1; q <= 4; ++q)
      if (const Object* z = scene.Find("zone " + std::to_string(q))) {
        Rect p = z->WorldRect();
        placed = placed || (std::abs(r.cx - p.cx) * 2 <= p.w - r.w + 0.5f && std::abs(r.cy - p.cy) * 2 <= p.h - r.h + 0.5f);
      }
    placed = placed && b->image && b->image->color == Color::Green();
    if (Near(b->localPosition, kHome[i - 1]) || e.Dragged() == b || placed) {
      since = -1;
      continue;
    }
    if (since < 0) since = e.Time();
    if (e.Time() - since > kLongestReturn + 1e-6) {
      Vec3 p = b->localPosition;
      Fail("btn " + std::to_string(i) + " has been astray at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           ") for " + std::to_string(e.Time() - since) + " s: neither home, in hand, nor placed green");
      since = -1;
    }
  }
}

int Monkey::RunAwards() {
  Behaviour* wallet = driver_.GetEngine().Current()->FindController("Progressdata");
  if (!wallet) return 0;
  nlohmann::json f = InspectFields(*wallet);
  return f.contains("sc") && f["sc"].is_number_integer() ? f["sc"].get<int>() : 0;
}

// The run's awards may only have moved by the right drop's 25 and the level
// award a step can also see: a wrong-drop charge of 20 would show.
void Monkey::CheckRightDrop(const std::string& option, int runAwardsBefore, bool redBefore) {
  Object* b = driver_.GetEngine().Current()->Find(option);
  if (!b) return;
  int moved = RunAwards() - runAwardsBefore;
  if ((moved % 100 != 0 && moved % 100 != 25) || moved < 0)
    Fail("a right name dropped on its photo moved the run's coins by " + std::to_string(moved));
  if (!redBefore && b->image && b->image->color == Color::Red()) Fail("a right name dropped on its photo turned red");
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

  for (auto& check : extraChecks)
    if (std::string f = check(driver_); !f.empty()) Fail(f);
}

Monkey::Result Monkey::Run(int category, int tier, long frames) {
  // A deal is checked in the frame it happens: a finger may move an option
  // again in the next one.
  driver_.afterFrame = [this] {
    CheckDeal();
    CheckOptions();
  };
  // Into play through the menu's own controls, with the tier locks open so
  // every tier is reachable.
  for (const char* lock : {"u1", "u2", "u5", "u6"}) Do(std::string("pref ") + lock + " 1");
  Do("frames 1");
  const char* chooser = category == 121 ? "category men" : category == 119 ? "category women" : "category everyone";
  Scene& scene = *driver_.GetEngine().Current();
  std::string tierButton = "tier " + std::to_string(tier);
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
  while (result_.frames < frames && result_.failures.empty() && !driver_.GetEngine().QuitRequested()) {
    rightDrop_.clear();
    std::string action = RandomAction();
    int awards = RunAwards();
    Object* right = rightDrop_.empty() ? nullptr : driver_.GetEngine().Current()->Find(rightDrop_);
    bool red = right && right->image && right->image->color == Color::Red();
    if (!Do(action)) break;
    if (right) CheckRightDrop(rightDrop_, awards, red);
    Check();
  }
  driver_.afterFrame = nullptr;
  return result_;
}

}  // namespace ff
