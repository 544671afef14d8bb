// The menu offers what the pack can fill: categories with a board's worth of
// photos, tiers with enough names, and the pack's own name, played by taps.
#include <gtest/gtest.h>

#include <string>

#include "PackFixture.h"
#include "SimFixture.h"

namespace ff {
namespace {

struct Offer {
  const char* what;
  int male, female, everyone;  // everyone < 0: a split pack
  bool men, women, all;        // categories shown
  const char* tap;             // a category to open
  int tiers;                   // tiers it can fill
  const char* lacks;           // word of the tiers it cannot
};

class MenuOffer : public ::testing::TestWithParam<Offer> {};

TEST_P(MenuOffer, CategoriesAndTiersFollowThePack) {
  const Offer& c = GetParam();
  test::TestPack pack;
  if (c.everyone < 0) pack.Split(c.male, c.female);
  else pack.Unsplit(c.everyone, "Class 4B");
  test::Sim sim(test::Seeded(2, pack.Dir()));
  sim.Run("frames 2\ntap play btn\nframes 1");
  EXPECT_EQ(sim.Find("category men")->Shown(), c.men);
  EXPECT_EQ(sim.Find("category women")->Shown(), c.women);
  EXPECT_EQ(sim.Find("category everyone")->Shown(), c.all);
  // The buttons offered close up from the top place.
  Object* first = c.men ? sim.Find("category men") : c.women ? sim.Find("category women") : sim.Find("category everyone");
  EXPECT_FLOAT_EQ(first->localPosition.y, 220);

  sim.Run(std::string("tap ") + c.tap + "\nframes 1");
  ASSERT_TRUE(sim.Find("m3")->Shown());
  for (int t = 1; t <= 3; ++t) {
    Object* tier = sim.Find("tier " + std::to_string(t));
    std::string label = sim.Find("tier " + std::to_string(t) + " text")->text->text;
    bool offered = t <= c.tiers;
    EXPECT_EQ(tier->button->interactable, offered) << "tier " << t;
    if (offered) {
      EXPECT_EQ(label, std::to_string(t + 3) + " names");
    } else {
      EXPECT_EQ(label, std::to_string(t + 3) + " names: needs " + std::to_string(t + 3) + " " + c.lacks);
      if (t >= 2) EXPECT_FALSE(sim.Find(t == 2 ? "g1" : "g2")->Shown()) << "a lock over a tier that cannot be played";
    }
  }
  // A tier that is not offered starts nothing when tapped.
  if (c.tiers < 3) {
    sim.Run("tap tier 3\nframes 2");
    EXPECT_FALSE(sim.Find("game")->Shown());
  }
  sim.Run("tap tier 1\nframes 2");
  EXPECT_TRUE(sim.Find("game")->Shown());
  EXPECT_NE(sim.PhotoName(1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuOffer,
    ::testing::Values(Offer{"unsplit", 0, 0, 25, false, false, true, "category everyone", 3, ""},
                      Offer{"five women", 9, 5, -1, true, true, true, "category women", 2, "women"},
                      Offer{"four men", 4, 9, -1, true, true, true, "category men", 1, "men"},
                      Offer{"three men", 3, 9, -1, false, true, true, "category women", 3, ""}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(MenuOffer, ThePackTitleShowsAndTheSampleCastShowsNone) {
  test::TestPack pack;
  pack.Unsplit(8, "Class 4B");
  test::Sim withTitle(test::Seeded(1, pack.Dir()));
  withTitle.Run("frames 2\ntap play btn");
  EXPECT_TRUE(withTitle.Find("pack title")->Shown());
  EXPECT_EQ(withTitle.Find("pack title")->text->text, "Class 4B");

  test::TestPack untitled;
  untitled.Unsplit(8);
  test::Sim named(test::Seeded(1, untitled.Dir()));
  named.Run("frames 2\ntap play btn");
  EXPECT_EQ(named.Find("pack title")->text->text, "class");

  test::Sim sample;
  sample.Run("frames 2\ntap play btn");
  EXPECT_FALSE(sample.Find("pack title")->Shown());
  for (const char* cat : {"category men", "category women", "category everyone"}) EXPECT_TRUE(sample.Find(cat)->Shown());
}

}  // namespace
}  // namespace ff
