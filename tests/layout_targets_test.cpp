// The game's screens as a phone shows them: on every screen a player reaches,
// at the shortest and the tallest canvas, each control is big enough for a
// finger and apart from its neighbours, stays clear of the banner and on the
// canvas, and every label is large enough to read.
//
// Canvas pixels are CSS pixels times two on a 360-pixel-wide phone (the
// canvas is 720 wide), so 48 CSS px is 96 here, 8 px is 16, 14 px text is 28.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "packs/PackMakerThread.h"
#include "platform/engine/Scene.h"
#include "app/SimAds.h"
#include "tests/PackFixture.h"
#include "tests/SimFixture.h"
#include "tests/pack_photos.h"

namespace ff::test {
namespace {

constexpr float kMinTarget = 96;   // 48 CSS px
constexpr float kMinGap = 16;      // 8 CSS px
constexpr float kMinText = 28;     // 14 CSS px
constexpr float kMinName = 32;     // 16 CSS px
constexpr float kBannerGap = 24;   // canvas px between a control and the banner

struct Screen {
  const char* name;
  const char* script;  // from a fresh game scene
  int packs = 0;       // packs of the player's own on the shelf; 0 = no shelf
};

// Coins enough for every lock and purchase; the sim's ads always fill.
const Screen kScreens[] = {
    {"main menu", "frames 5"},
    {"categories", "frames 5\ntap play btn\nframes 5"},
    {"tiers with locks", "frames 5\ntap play btn\nframes 5\ntap category women\nframes 5"},
    {"a locked tier's video offer",
     "pref koins 0\nframes 5\ntap play btn\nframes 5\ntap category women\nframes 5\ntap g1\nframes 2\ntap coin note\nframes 2"},
    {"board of six", "frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 3\nframes 30"},
    {"board of four", "frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 30"},
    {"sound panel", "frames 5\ntap options btn\nseconds 1"},
    {"follow panel", "frames 5\ntap social btn\nseconds 1"},
    {"shop panel", "frames 5\ntap shop btn\nseconds 1"},
    {"pause", "frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 30\n"
              "tap pause btn\nseconds 1"},
    {"time's up", "frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nseconds 13"},
    {"your people, nothing kept here", "frames 5\ntap people btn\nframes 5"},
    {"your people, a page of packs", "frames 5\ntap people btn\nframes 5", 5},
    {"your people, a pack's people", "frames 5\ntap people btn\nframes 5\ntap people row 2\nframes 2", 5},
    {"your people, a face's page", "frames 5\ntap people btn\nframes 5\ntap people row 1\nframes 2\n"
                                   "tap pack face 2\nframes 2", 1},
    {"your people, a face framed again", "frames 5\ntap people btn\nframes 5\ntap people row 1\nframes 2\n"
                                          "tap pack face 2\nframes 2\ntap face page reframe\nframes 2", 1},
    {"your people, delete asked", "frames 5\ntap people btn\nframes 5\ntap people row 1\nframes 2\n"
                                  "tap pack back\nframes 2\ntap people delete\nframes 2", 1},
    {"your people, problems", "frames 5\ntap people btn\nframes 5\ndrop /nonexistent/photos\nwait build\nframes 2", 1},
};

// A game with `packs` packs of eight faces on a shelf of its own (none: no
// shelf), which it can build more on.
class ShelfSim {
 public:
  explicit ShelfSim(int packs) {
    if (packs > 0) {
      shelf_ = std::filesystem::temp_directory_path() / ("fflayout-" + std::to_string(getpid()));
      std::filesystem::remove_all(shelf_);
      for (int k = 1; k <= packs; ++k) {
        TestPack pack;
        pack.Unsplit(8, "Pack " + std::to_string(k));
        std::filesystem::create_directories(shelf_);
        const std::filesystem::path at = shelf_ / ("pack-" + std::to_string(k));
        std::filesystem::copy(pack.Dir(), at, std::filesystem::copy_options::recursive);
        // Each face keeps its photo, as one made on the device does.
        nlohmann::json m = nlohmann::json::parse(std::ifstream(at / "manifest.json"));
        for (size_t i = 0; i < m["everyone"].size(); ++i) {
          const std::string source = "sources/" + std::to_string(i) + ".jpg";
          SaveJpeg(at / source, Solid(300, 400, 90, 120, static_cast<uint8_t>(20 * i)));
          m["everyone"][i]["source"] = source;
          m["everyone"][i]["size"] = {300, 400};
          m["everyone"][i]["frame"] = {0, 30, 300, 236};
        }
        std::ofstream(at / "manifest.json") << m.dump();
      }
    }
    SimDriver::Options o;
    if (packs > 0) o.shelf = shelf_.string();
    o.makeMaker = [] { return std::make_unique<PackMakerThread>(); };
    sim_ = std::make_unique<Sim>(o);
  }
  ~ShelfSim() {
    sim_.reset();
    if (!shelf_.empty()) std::filesystem::remove_all(shelf_);
  }
  Sim& operator*() { return *sim_; }

 private:
  std::filesystem::path shelf_;
  std::unique_ptr<Sim> sim_;
};

// The screen sizes: 16:9 (the design height), a 360 x 800 phone, 21:9.
const Vec2 kPhones[] = {{720, 1280}, {360, 800}, {1080, 2520}};

bool Within(const Object* inner, const Object* outer) {
  for (const Object* o = inner; o; o = o->Parent())
    if (o == outer) return true;
  return false;
}

// What a finger can press on this screen: a shown, interactable button that a
// tap at its own centre reaches (not covered by a panel or a shade).
std::vector<Object*> Controls(Engine& engine) {
  std::vector<Object*> out;
  Scene& scene = *engine.Current();
  for (const auto& up : scene.Objects()) {
    Object* o = up.get();
    if (!o->button || !o->button->interactable || !o->Shown() || o->GroupAlpha() < 0.05f) continue;
    Rect r = o->WorldRect();
    // A panel parked off the canvas waits out of sight and reach.
    if (std::fabs(r.cx) > Camera::kCanvasW * 0.5f || std::fabs(r.cy) > engine.camera.CanvasH() * 0.5f) continue;
    auto hits = engine.HitsAt({r.cx, r.cy, 0});
    if (hits.empty()) continue;
    Object* reached = nullptr;
    for (Object* h = hits.front(); h; h = h->Parent())
      if (h->button) {
        reached = h;
        break;
      }
    if (reached == o) out.push_back(o);
  }
  return out;
}

float Gap(const Rect& a, const Rect& b) {
  float dx = std::fabs(a.cx - b.cx) - (a.w + b.w) * 0.5f;
  float dy = std::fabs(a.cy - b.cy) - (a.h + b.h) * 0.5f;
  return std::max(dx, dy);
}

class ScreensTest : public ::testing::TestWithParam<Vec2> {};

TEST_P(ScreensTest, ControlsAreFingerSizedApartAndClearOfTheBanner) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ShelfSim game(screen.packs);
    Sim& sim = *game;
    sim.Prefs().WriteInt("koins", 100000);
    sim.GetEngine().camera.screenW = GetParam().x;
    sim.GetEngine().camera.screenH = GetParam().y;
    sim.Run(screen.script);
    Engine& engine = sim.GetEngine();
    const float h = engine.camera.CanvasH();
    auto controls = Controls(engine);
    ASSERT_FALSE(controls.empty()) << "nothing to press";
    const auto* ads = dynamic_cast<const SimAds*>(&engine.Ads());
    const bool banner = ads && ads->BannerShown();
    for (Object* c : controls) {
      Rect r = c->WorldRect();
      EXPECT_GE(r.w, kMinTarget) << c->Name() << " is too narrow";
      EXPECT_GE(r.h, kMinTarget) << c->Name() << " is too short";
      Box b = DrawList::ToCanvas(r, h);
      EXPECT_GE(b.x, 0) << c->Name() << " leaves the canvas";
      EXPECT_LE(b.x + b.w, Camera::kCanvasW) << c->Name() << " leaves the canvas";
      EXPECT_GE(b.y, 0) << c->Name() << " leaves the canvas";
      if (banner) EXPECT_LE(b.y + b.h, DrawList::BannerBox(h).y - kBannerGap) << c->Name() << " crowds the banner";
      for (Object* d : controls) {
        if (d == c || Within(d, c) || Within(c, d)) continue;
        EXPECT_GE(Gap(r, d->WorldRect()), kMinGap) << c->Name() << " and " << d->Name() << " are too close";
      }
      // A control over the timer or heart bar hides the time left.
      for (const char* bar : {"timer slider", "hearts"}) {
        Object* b = engine.Current()->Find(bar);
        if (b && b->Shown()) EXPECT_GT(Gap(r, b->WorldRect()), 0) << c->Name() << " lies over the " << bar;
      }
    }
  }
}

TEST_P(ScreensTest, LabelsAreLargeEnoughToRead) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ShelfSim game(screen.packs);
    Sim& sim = *game;
    sim.GetEngine().camera.screenW = GetParam().x;
    sim.GetEngine().camera.screenH = GetParam().y;
    sim.Run(screen.script);
    DrawList list;
    list.AddScene(*sim.GetEngine().Current());
    int labels = 0;
    for (const DrawCmd& d : list.Commands()) {
      if (d.kind != DrawCmd::kText) continue;
      ++labels;
      EXPECT_GE(d.size, kMinText) << "'" << d.text << "'";
    }
    EXPECT_GT(labels, 0) << "no label drawn";
    for (int slot = 1; slot <= 6; ++slot) {
      Object* label = sim.Find("label " + std::to_string(slot));
      ASSERT_NE(label, nullptr);
      EXPECT_GE(label->text->size, kMinName) << "name on slot " << slot;
    }
  }
}

// What sits beside a control keeps apart from it as drawn: a locked tier's
// video button from the tier's own words, the menu's video offers from the
// tip card below them, and the pause card's close box from the card's edges.
TEST_P(ScreensTest, ControlsKeepClearOfWhatLiesBesideThem) {
  struct Case {
    const char* script;
    const char* a;
    const char* b;
    bool inside;  // a lies within b, this far from every edge
  } cases[] = {
      {"pref koins 0\nframes 5\ntap play btn\nframes 5\ntap category women\nframes 5\ntap g1\nframes 2",
       "video lock", "g1 text", false},
      {"pref koins 0\nframes 5\ntap play btn\nframes 5\ntap category women\nframes 5\ntap g2\nframes 2",
       "video lock 2", "g2 text", false},
      {"frames 5", "video coins", "tips panel", false},
      {"frames 5", "video hint", "tips panel", false},
      {"frames 5\ntap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 30\ntap pause btn\nseconds 1",
       "pause close", "pause card", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    Sim sim;
    sim.GetEngine().camera.screenW = GetParam().x;
    sim.GetEngine().camera.screenH = GetParam().y;
    sim.Run(c.script);
    ASSERT_TRUE(sim.Find(c.a)->Shown());
    Rect a = sim.Find(c.a)->WorldRect(), b = sim.Find(c.b)->WorldRect();
    if (c.inside) {
      EXPECT_GE((a.cx - a.w / 2) - (b.cx - b.w / 2), kMinGap) << "against the left edge";
      EXPECT_GE((b.cx + b.w / 2) - (a.cx + a.w / 2), kMinGap) << "against the right edge";
      EXPECT_GE((b.cy + b.h / 2) - (a.cy + a.h / 2), kMinGap) << "against the top edge";
      EXPECT_GE((a.cy - a.h / 2) - (b.cy - b.h / 2), kMinGap) << "against the bottom edge";
    } else {
      EXPECT_GE(Gap(a, b), kMinGap / 2) << "they touch";
    }
  }
}

// A pack's page of faces: each face's learning state and name lie under
// its photo, never over it (a badge on the photo hides the chin), the state
// in words read at 16 CSS px.
TEST_P(ScreensTest, AFacesStateAndNameLieUnderItsPhoto) {
  ShelfSim game(1);
  Sim& sim = *game;
  sim.GetEngine().camera.screenW = GetParam().x;
  sim.GetEngine().camera.screenH = GetParam().y;
  sim.Run("frames 5\ntap people btn\nframes 5\ntap people row 1\nframes 2");
  int cells = 0;
  for (int k = 1; k <= 12; ++k) {
    const std::string cell = "pack face " + std::to_string(k);
    if (!sim.Find(cell)->Shown()) continue;
    SCOPED_TRACE(cell);
    ++cells;
    Rect photo = sim.Find(cell + " photo")->WorldRect(), box = sim.Find(cell)->WorldRect();
    for (const std::string& label : {cell + " state text", cell + " name"}) {
      Object* o = sim.Find(label);
      ASSERT_TRUE(o && o->text && o->Shown()) << label;
      EXPECT_FALSE(o->text->text.empty()) << label;
      Rect r = o->WorldRect();
      EXPECT_LE(r.cy + r.h / 2, photo.cy - photo.h / 2 + 0.5f) << label << " lies over the photo";
      EXPECT_GE(r.cy - r.h / 2, box.cy - box.h / 2 - 0.5f) << label << " leaves its cell";
    }
    EXPECT_GE(sim.Find(cell + " state text")->text->size, kMinName);
  }
  EXPECT_EQ(cells, 8) << "the pack's eight faces";
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreensTest, ::testing::ValuesIn(kPhones));

}  // namespace
}  // namespace ff::test
