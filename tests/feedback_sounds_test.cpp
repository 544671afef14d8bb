// The sound registry in the real game scene: players per sound, the music and
// effects switches and their icons, the store keys, lookups and the delayed
// second win sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "feedback/Audiomanager.h"

namespace ff::test {
namespace {

using nlohmann::json;

const json kOn = {59 / 255.0, 110 / 255.0, 168 / 255.0, 1.0};  // c1 of the scene
const json kOff = {169 / 255.0, 166 / 255.0, 160 / 255.0, 1.0};  // c2

// Every named sound but the music, that is, those the effects switch mutes. A new effect must be
// added here and to the count of eight below.
const char* kEffects[] = {"clicksound", "dragsound", "dropsound", "error", "noterror", "win1", "win2"};

// The size check guards the indexing, but it leaves only this helper and the calling test goes on.
// The tolerance is finer than one step of an 8-bit channel, about 0.0039, so a colour one step off
// still fails.
void ExpectColour(const json& got, const json& want, const std::string& what) {
  ASSERT_EQ(got.size(), 4u) << what;
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i].get<double>(), want[i].get<double>(), 1e-3) << what;
}

// The player made for a named sound, through the registry's own table.
const AudioPlayer* PlayerOf(Sim& sim, const std::string& name) {
  // The table gives the player's id and the engine's audio gives the player. The result is null
  // when no entry carries the name.
  json table = sim.Inspect("Audiomanager")["sounds"];
  for (const json& s : table)
    if (s["name"] == name) return sim.GetEngine().Audio().Get(s["source"].get<int>());
  return nullptr;
}

// Gives the sounds played since the last dump. Tests also call it just to clear the list before
// the part they check.
std::vector<std::string> Sounds(Sim& sim) { return sim.Dump()["sounds"].get<std::vector<std::string>>(); }

TEST(FeedbackSounds, EveryNamedSoundHasItsOwnPlayerWithTheTableSettings) {
  Sim sim;
  sim.Run("frames 1");
  json table = sim.Inspect("Audiomanager")["sounds"];
  // Seven effects and the music.
  ASSERT_EQ(table.size(), 8u);
  std::vector<int> ids;
  for (const json& s : table) {
    const AudioPlayer* p = sim.GetEngine().Audio().Get(s["source"].get<int>());
    ASSERT_NE(p, nullptr) << s["name"];
    EXPECT_EQ(p->name, s["name"].get<std::string>());
    EXPECT_FLOAT_EQ(p->volume, s["volume"].get<float>());
    EXPECT_EQ(p->loop, s["loop"].get<bool>());
    ids.push_back(s["source"].get<int>());
  }
  std::sort(ids.begin(), ids.end());
  // Sorting brings equal ids together, which std::unique needs; it returns the end only when it
  // found no repeat.
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "two sounds share a player";
  EXPECT_TRUE(PlayerOf(sim, "music")->loop);
}

// What the stored switches make of the music, the effects and the icons at start.
struct StartCase {
  // An empty value means that the key is not stored at all, which must act like a stored 1.
  std::optional<int> moosic, sownd;
  bool musicMuted, effectsMuted;
  int m, s;
  json musicIcons, soundIcons;  // null: left as the scene drew them
};

class FeedbackSoundsStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(FeedbackSoundsStart, AppliesTheStoredSwitchesAndStartsTheMusic) {
  const StartCase& c = GetParam();
  Sim sim;
  // The switches have to be stored before the first frame, because the registry reads them as it
  // starts.
  if (c.moosic) sim.Run("pref moosic " + std::to_string(*c.moosic));
  if (c.sownd) sim.Run("pref sownd " + std::to_string(*c.sownd));
  // The icons as the scene draws them, before the registry starts.
  std::map<std::string, json> drawn;
  for (const char* icon : {"music icon", "music icon 2", "sound icon", "sound icon 2"}) {
    const Color& k = sim.Find(icon)->image->color;
    drawn[icon] = {k.r, k.g, k.b, k.a};
  }
  sim.Run("frames 1");
  std::vector<std::string> played = Sounds(sim), music;
  // The prefix finds the music whether or not it is marked as muted. Comparing the whole list then
  // shows that it was started exactly once, even when it is muted.
  for (const std::string& p : played)
    if (p.rfind("music", 0) == 0) music.push_back(p);
  EXPECT_EQ(music, std::vector<std::string>{c.musicMuted ? "music (muted)" : "music"});
  EXPECT_TRUE(PlayerOf(sim, "music")->playing);
  for (const char* e : kEffects) EXPECT_EQ(PlayerOf(sim, e)->muted, c.effectsMuted) << e;
  json f = sim.Inspect("Audiomanager");
  // Stored 0 reads back here as 1 and stored 1 as 0, while other values come through unchanged, as
  // 2 and 7 do in the last case.
  EXPECT_EQ(f["m"], c.m);
  EXPECT_EQ(f["s"], c.s);
  json d = sim.Dump()["objects"];
  for (const char* icon : {"music icon", "music icon 2"})
    ExpectColour(d[icon]["color"], c.musicIcons.is_null() ? drawn[icon] : c.musicIcons, icon);
  for (const char* icon : {"sound icon", "sound icon 2"})
    ExpectColour(d[icon]["color"], c.soundIcons.is_null() ? drawn[icon] : c.soundIcons, icon);
  // Starting reads the switches and writes nothing.
  json store = sim.Dump()["store"];
  // A key may be present afterwards only if the case put it there, so defaults must not be written
  // back.
  EXPECT_EQ(store.contains("moosic"), c.moosic.has_value());
  EXPECT_EQ(store.contains("sownd"), c.sownd.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Stored, FeedbackSoundsStart,
    ::testing::Values(StartCase{std::nullopt, std::nullopt, false, false, 0, 0, kOn, kOn},
                      StartCase{0, 1, true, false, 1, 0, kOff, kOn},
                      StartCase{1, 0, false, true, 0, 1, kOn, kOff},
                      StartCase{0, 0, true, true, 1, 1, kOff, kOff},
                      // Values other than 0 and 1 leave that switch as the scene made it.
                      StartCase{2, 7, false, false, 2, 7, nullptr, nullptr}));

TEST(FeedbackSounds, MusicSwitchedBackOnResumesWhereItPlaysSilently) {
  Sim sim;
  sim.Run("pref moosic 0\nframes 1");
  ASSERT_EQ(Sounds(sim), std::vector<std::string>{"music (muted)"});
  // Muted music keeps running, so after two seconds its position has moved on by about as much.
  sim.Run("seconds 2");
  double before = PlayerOf(sim, "music")->position;
  EXPECT_GT(before, 1.9);
  // No frame runs between the two readings of the position, which is why they can be compared
  // exactly.
  sim.Run("call Audiomanager.Cmusic");
  const AudioPlayer* music = PlayerOf(sim, "music");
  EXPECT_FALSE(music->muted);
  EXPECT_TRUE(music->playing);
  EXPECT_DOUBLE_EQ(music->position, before) << "unmuting must not restart the music";
  json d = sim.Dump();
  // An empty list shows that the switch only lifted the mute and did not play the music anew.
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(d["store"]["moosic"], 1);
  ExpectColour(d["objects"]["music icon"]["color"], kOn, "music icon");
  ExpectColour(d["objects"]["music icon 2"]["color"], kOn, "music icon 2");
  EXPECT_EQ(sim.Inspect("Audiomanager")["m"], 0);
}

TEST(FeedbackSounds, StrayStoredMusicValueMutesOnTheNextSwitch) {
  Sim sim;
  // With 2 stored the music starts unmuted, so the switch takes it as on and turns it off, storing
  // 0. From then on the stored value is a regular one.
  sim.Run("pref moosic 2\nframes 1\ncall Audiomanager.Cmusic");
  EXPECT_TRUE(PlayerOf(sim, "music")->muted);
  EXPECT_EQ(sim.Dump()["store"]["moosic"], 0);
  EXPECT_EQ(sim.Inspect("Audiomanager")["m"], 1);
}

TEST(FeedbackSounds, EffectsSwitchGoesOffAndOnAgain) {
  Sim sim;
  sim.Run("frames 1");
  Sounds(sim);
  // Muted effects are still played and listed with a mark, so the switch changes the players and
  // not the operations that use them.
  sim.Run("call Audiomanager.Csound\ncall Audiomanager.Clicksound\ncall Audiomanager.Errorsound");
  json d = sim.Dump();
  EXPECT_EQ(d["store"]["sownd"], 0);
  EXPECT_EQ(d["sounds"], json({"clicksound (muted)", "error (muted)"}));
  ExpectColour(d["objects"]["sound icon"]["color"], kOff, "sound icon");
  ExpectColour(d["objects"]["sound icon 2"]["color"], kOff, "sound icon 2");
  EXPECT_FALSE(PlayerOf(sim, "music")->muted) << "the effects switch leaves the music alone";

  sim.Run("call Audiomanager.Csound\ncall Audiomanager.Dropsound");
  d = sim.Dump();
  EXPECT_EQ(d["store"]["sownd"], 1);
  EXPECT_EQ(d["sounds"], json({"dropsound"}));
  ExpectColour(d["objects"]["sound icon"]["color"], kOn, "sound icon");
  // The first switch muted all seven, so each of them has to be heard again, not just the one
  // played here.
  for (const char* e : kEffects) EXPECT_FALSE(PlayerOf(sim, e)->muted) << e;
}

TEST(FeedbackSounds, OneLineOperationsPlayTheirNamedSounds) {
  struct Case {
    const char* op;
    const char* sound;
  };
  const Case cases[] = {{"Clicksound", "clicksound"}, {"Dragsound", "dragsound"}, {"Dropsound", "dropsound"},
                        {"Errorsound", "error"},      {"Winsound1", "win1"},      {"Noterror", "noterror"},
                        {"Musicplay", "music"}};
  Sim sim;
  sim.Run("frames 1");
  Sounds(sim);
  for (const Case& c : cases) {
    sim.Run(std::string("call Audiomanager.") + c.op);
    // Each operation must add exactly one entry, and reading the list clears it for the next case.
    EXPECT_EQ(Sounds(sim), std::vector<std::string>{c.sound}) << c.op;
  }
  // Muting leaves the music running silently, while stopping ends playback; the two are separate
  // states of the player.
  sim.Run("call Audiomanager.Musicoff");
  EXPECT_TRUE(PlayerOf(sim, "music")->muted);
  EXPECT_TRUE(PlayerOf(sim, "music")->playing);
  sim.Run("call Audiomanager.Stopmusic");
  EXPECT_FALSE(PlayerOf(sim, "music")->playing);
}

TEST(FeedbackSounds, MissingNameLogsOneLineAndTouchesNothing) {
  Sim sim;
  sim.Run("frames 1");
  sim.Dump();
  auto* audio = sim.Get<Audiomanager>();
  ASSERT_NE(audio, nullptr);
  audio->Play("moosic");
  audio->Stop("moosic");
  audio->Mute("moosic");
  audio->UnMute("Music");
  json d = sim.Dump();
  // Four calls with unknown names leave a single line. The text is compared exactly, with the name
  // running straight into the words after it.
  EXPECT_EQ(d["log"], json({"Sound:moosicnot found on game"}));
  EXPECT_TRUE(d["sounds"].empty());
  const AudioPlayer* music = PlayerOf(sim, "music");
  EXPECT_TRUE(music->playing);
  EXPECT_FALSE(music->muted);
}

TEST(FeedbackSounds, SecondWinSoundComesExactlyOnePointTwoSecondsLater) {
  Sim sim;
  sim.Run("frames 1");
  Sounds(sim);
  // At 60 frames a second 1.2 s are 72 frames: silent through the seventy-first, played on the
  // next.
  sim.Run("call Audiomanager.Winsound2\nframes 71");
  EXPECT_TRUE(Sounds(sim).empty());
  sim.Run("frames 1");
  EXPECT_EQ(Sounds(sim), std::vector<std::string>{"win2"});
  // Two starts make two independent sequences.
  sim.Run("call Audiomanager.Winsound2\nframes 30\ncall Audiomanager.Winsound2\nseconds 2");
  EXPECT_EQ(Sounds(sim), (std::vector<std::string>{"win2", "win2"}));
}

TEST(FeedbackSounds, ReloadedSceneReadsTheSwitchesAgain) {
  Sim sim;
  // Both switches start on, so one call each turns them off and stores 0.
  sim.Run("frames 1\ncall Audiomanager.Cmusic\ncall Audiomanager.Csound\nframes 1");
  // The reloaded scene must take the muted state from the store, since its players are looked up
  // afresh below.
  sim.GetEngine().LoadScene(1);
  sim.Run("frames 2");
  EXPECT_TRUE(PlayerOf(sim, "music")->muted);
  EXPECT_TRUE(PlayerOf(sim, "win1")->muted);
  EXPECT_EQ(sim.Inspect("Audiomanager")["m"], 1);
  EXPECT_EQ(sim.Inspect("Audiomanager")["s"], 1);
}

}  // namespace
}  // namespace ff::test
