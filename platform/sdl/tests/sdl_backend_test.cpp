// The SDL backend under SDL's dummy video and audio drivers: real windows,
// renderer, event queue and mixer, no screen needed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "testkit/BoardProbe.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DrawList.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlScript.h"
#include "tests/EngineFixture.h"

namespace ff::test {
namespace {

using nlohmann::json;

// SDL's drivers that need no screen or sound card, whatever the machine has.
void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

// A square window: the portrait canvas is letterboxed left and right.
struct BackendRig : EngineRig {
  explicit BackendRig(const json& scene, int w = 1000, int h = 1000, bool audio = false) : EngineRig(scene) {
    UseDummyDrivers();
    SdlOptions o;
    o.windowW = w;
    o.windowH = h;
    o.vsync = false;
    o.audio = audio;
    o.fontRegular = std::string(FF_SOURCE_DIR) + "/content/fonts/Quicksand-Regular.ttf";
    o.fontBold = std::string(FF_SOURCE_DIR) + "/content/fonts/Quicksand-Bold.ttf";
    std::string error;
    ok = SdlInit(b, o, engine, error);
    EXPECT_TRUE(ok) << error;
  }
  ~BackendRig() {
    engine.Audio().SetSink(nullptr);
    if (ok) SdlShutdown(b);
  }
  // One frame as the desktop loop runs it, with the script's events.
  void Frame(SdlScript* script = nullptr) {
    if (script) {
      std::string error;
      ASSERT_TRUE(script->Step(engine, b, error)) << error;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlProcessEvent(b, engine, e);
    SdlNewFrame(b, engine);
    engine.Frame(1.0 / 60);
  }
  void Play(const std::string& text) {
    SdlScript s;
    s.SetText(text);
    while (!s.Done()) Frame(&s);
    Frame();
  }
  Uint32 Pixel(int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(b.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xFFFFFF;
  }
  SdlBackend b;
  bool ok = false;
};

TEST(SdlRender, TheCanvasIsLetterboxedAndScaledIntoTheWindow) {
  BackendRig rig(json::array());
  ASSERT_TRUE(rig.ok);
  SdlNewFrame(rig.b, rig.engine);
  ASSERT_EQ(rig.b.pixelW, 1000);
  // Scale 1000 / 1280: the canvas is 562.5 pixels wide, from x = 218.75.
  DrawList red;
  // A full red canvas with a blue square in its top left corner.
  EngineRig scene(json::parse(R"([
    {"name": "page", "size": [720, 1280], "image": {"color": [1, 0, 0, 1]}},
    {"name": "corner", "pos": [-310, 590], "size": [100, 100], "image": {"color": [0, 0, 1, 1]}}
  ])"));
  red.AddScene(*scene.engine.Current());
  SdlRender(rig.b, red, rig.engine);
  EXPECT_NE(rig.Pixel(100, 500), 0xFF0000u) << "left of the canvas is the letterbox";
  EXPECT_NE(rig.Pixel(900, 500), 0xFF0000u) << "right of it too";
  EXPECT_EQ(rig.Pixel(500, 500), 0xFF0000u);
  EXPECT_EQ(rig.Pixel(700, 990), 0xFF0000u) << "the canvas reaches the window's foot";
  EXPECT_EQ(rig.Pixel(255, 40), 0x0000FFu) << "canvas (0..100, 0..100) maps to x 219..297, y 0..78";
  EXPECT_EQ(rig.Pixel(305, 40), 0xFF0000u);
  EXPECT_EQ(rig.Pixel(255, 85), 0xFF0000u);
}

TEST(SdlRender, ASavedFrameIsAPngOfTheOutput) {
  BackendRig rig(json::parse(R"([{"name": "page", "size": [720, 1280], "image": {"color": [0, 0.5, 1, 1]}}])"), 360, 640);
  ASSERT_TRUE(rig.ok);
  DrawList l;
  l.AddScene(*rig.engine.Current());
  SdlNewFrame(rig.b, rig.engine);
  SdlRender(rig.b, l, rig.engine);
  std::string file = rig.files.Root() + "/shot.png", error;
  ASSERT_TRUE(SdlSaveFrame(rig.b, file, error)) << error;
  SDL_Surface* s = IMG_Load(file.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 360);
  EXPECT_EQ(s->h, 640);
  SDL_FreeSurface(s);
}

// The software renderer keeps the window's pixels, so a frame repaints only
// what changed since the one before: whatever appears, goes, moves or is
// raised over another, the window then holds exactly what a whole repaint
// of that frame gives, and a small change stays a partial repaint.
TEST(SdlRender, APartialRepaintEndsAsAWholeOneWould) {
  BackendRig rig(json::parse(R"([
    {"name": "page", "size": [720, 1280], "image": {"color": [0.9, 0.9, 0.8, 1]}},
    {"name": "a", "pos": [-100, 100], "size": [200, 160], "image": {"color": [1, 0, 0, 1]}},
    {"name": "b", "pos": [0, 150], "size": [200, 160], "image": {"color": [0, 0, 1, 0.5]}},
    {"name": "c", "pos": [60, 60], "size": [120, 120], "image": {"color": [0, 0.6, 0, 1]}},
    {"name": "d", "pos": [-40, 0], "size": [150, 150], "shown": false, "image": {"color": [1, 1, 0, 0.7]}}
  ])"), 360, 640);
  ASSERT_TRUE(rig.ok);
  auto pixels = [&] {
    std::vector<Uint32> px(static_cast<size_t>(rig.b.pixelW) * rig.b.pixelH);
    SDL_RenderReadPixels(rig.b.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), rig.b.pixelW * 4);
    return px;
  };
  auto paint = [&](bool whole) {
    DrawList list;
    list.AddScene(*rig.engine.Current());
    rig.b.redrawAll = whole;
    SdlRender(rig.b, list, rig.engine);
    return pixels();
  };
  SdlNewFrame(rig.b, rig.engine);
  paint(true);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"one appears between others", [&] { rig.Find("d")->SetShown(true); }},
      {"one goes from under another", [&] { rig.Find("a")->SetShown(false); }},
      {"one moves", [&] { rig.Find("c")->localPosition.x += 30; }},
      {"one goes as another appears", [&] {
         rig.Find("a")->SetShown(true);
         rig.Find("d")->SetShown(false);
       }},
      {"two swap places in the order", [&] {
         Object* b = rig.Find("b");
         Object* c = rig.Find("c");
         std::swap(b->localPosition, c->localPosition);
         std::swap(b->size, c->size);
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    std::vector<Uint32> part = paint(false);
    EXPECT_EQ(rig.b.redrawn, SdlBackend::Redrawn::kPart) << "a small change repaints only its part";
    std::vector<Uint32> whole = paint(true);
    size_t differ = 0;
    for (size_t i = 0; i < whole.size(); ++i) differ += (part[i] & 0xFFFFFF) != (whole[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u);
  }
}

const char* kButtons = R"([
  {"name": "target", "pos": [0, 400], "size": [100, 100], "image": {"color": "#FFFFFF"}},
  {"name": "hide it", "pos": [-200, -300], "size": [160, 100], "image": {"color": "#3B6EA8"},
   "button": {"onClick": ["hide:target"]}},
  {"name": "show it", "pos": [200, -300], "size": [160, 100], "image": {"color": "#3B6EA8"},
   "button": {"onClick": ["show:target"]}}
])";

TEST(SdlInput, ScriptedTapsArriveAsSdlMouseEventsThroughTheLetterbox) {
  BackendRig rig(json::parse(kButtons));
  ASSERT_TRUE(rig.ok);
  rig.Frame();
  rig.Play("tap hide it\n");
  EXPECT_FALSE(rig.Find("target")->SelfShown());
  rig.Play("press show:target\n");
  EXPECT_TRUE(rig.Find("target")->SelfShown());
  // A press and release on two different buttons is no click.
  rig.Play("drag hide it show it\n");
  EXPECT_TRUE(rig.Find("target")->SelfShown());
}

TEST(SdlInput, OnlyTheFirstFingerDrivesThePointer) {
  BackendRig rig(json::parse(kButtons));
  ASSERT_TRUE(rig.ok);
  rig.Frame();
  auto finger = [&](Uint32 type, SDL_FingerID id, const char* over) {
    Vec2 px = rig.engine.camera.WorldToScreen(rig.Find(over)->WorldPosition());
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / rig.b.pixelW;
    e.tfinger.y = px.y / rig.b.pixelH;
    SdlProcessEvent(rig.b, rig.engine, e);
    rig.engine.Frame(1.0 / 60);
  };
  finger(SDL_FINGERDOWN, 1, "hide it");
  finger(SDL_FINGERDOWN, 2, "show it");  // a second finger is ignored...
  finger(SDL_FINGERUP, 2, "show it");
  EXPECT_TRUE(rig.Find("target")->SelfShown());
  finger(SDL_FINGERUP, 1, "hide it");    // ...and the first one's tap clicks
  EXPECT_FALSE(rig.Find("target")->SelfShown());
  finger(SDL_FINGERDOWN, 2, "show it");  // once it is up, any finger leads
  finger(SDL_FINGERUP, 2, "show it");
  EXPECT_TRUE(rig.Find("target")->SelfShown());
}

TEST(SdlInput, EscapeAndAndroidsBackButtonAreTheBackKeyButRepeatsAreNot) {
  BackendRig rig(json::array());
  ASSERT_TRUE(rig.ok);
  struct Case {
    SDL_Keycode sym;
    Uint8 repeat;
    bool back;
  } cases[] = {{SDLK_ESCAPE, 0, true}, {SDLK_AC_BACK, 0, true}, {SDLK_ESCAPE, 1, false}, {SDLK_BACKSPACE, 0, false}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    e.key.repeat = c.repeat;
    SdlProcessEvent(rig.b, rig.engine, e);
    rig.engine.Frame(1.0 / 60);
    EXPECT_EQ(rig.engine.BackKeyDown(), c.back) << SDL_GetKeyName(c.sym) << " repeat " << int(c.repeat);
  }
  SdlScript s;
  s.SetText("key back\n");
  std::string error;
  ASSERT_TRUE(s.Step(rig.engine, rig.b, error));
  SDL_Event e;
  while (SDL_PollEvent(&e)) SdlProcessEvent(rig.b, rig.engine, e);
  rig.engine.Frame(1.0 / 60);
  EXPECT_TRUE(rig.engine.BackKeyDown()) << "the script's key is a real SDL key event";
}

TEST(SdlInput, HighDpiWindowCoordinatesAreScaledToPixels) {
  BackendRig rig(json::parse(kButtons), 360, 640);
  ASSERT_TRUE(rig.ok);
  rig.Frame();
  // Pretend the output has twice the window's pixels, as on a Retina screen.
  rig.b.pixelW = 720;
  rig.b.pixelH = 1280;
  rig.engine.camera.screenW = 720;
  rig.engine.camera.screenH = 1280;
  Vec2 px = rig.engine.camera.WorldToScreen(rig.Find("hide it")->WorldPosition());
  Vec2 win = SdlPixelsToWindow(rig.b, px);
  EXPECT_FLOAT_EQ(win.x, px.x / 2);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(win.x);
    e.button.y = static_cast<int>(win.y);
    SdlProcessEvent(rig.b, rig.engine, e);
    rig.engine.Frame(1.0 / 60);
  }
  EXPECT_FALSE(rig.Find("target")->SelfShown());
}

TEST(SdlScriptLines, ABadLineStopsTheScriptNamingIt) {
  BackendRig rig(json::parse(kButtons));
  ASSERT_TRUE(rig.ok);
  rig.Frame();
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"tapp 0,0", "unknown command 'tapp'\nthe nearest commands: tap"},
      {"hop 3", "unknown command 'hop'\nfourfaces-sim --help lists the commands"},
      {"tap nowhere", "unknown object 'nowhere'"},
      {"press Nobody.Nothing(1)", "no shown button is bound to 'Nobody.Nothing(1)'"},
      {"answer 1", "no picture 'photo 1'"},
      {"answer 9", "quarter number"},
      {"frames -2", "positive number"},
  };
  for (const Case& c : cases) {
    SdlScript s;
    s.Reader().answers = BoardProbe::FindAnswer;  // as fourfaces-test plays
    s.SetText(std::string("# set-up\nframes 1\n") + c.line + "\n");
    std::string error;
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) ok = s.Step(rig.engine, rig.b, error);
    EXPECT_FALSE(ok) << c.line;
    EXPECT_NE(error.find("script line 3"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(SdlScriptLines, AnswerDragsTheOptionNamedLikeThePhoto) {
  BackendRig rig(json::parse(R"([
    {"name": "photo 1", "pos": [-180, 268], "size": [336, 264], "image": {"color": "#DDDDDD"}},
    {"name": "btn 1", "tag": "options", "pos": [-142, -298], "size": [260, 72], "image": {"color": "#FFFFFF"},
     "children": [{"name": "label 1", "size": [250, 64], "text": {"text": "Someone Else"}}]},
    {"name": "btn 2", "tag": "options", "pos": [161, -298], "size": [260, 72], "image": {"color": "#FFFFFF"},
     "children": [{"name": "label 2", "size": [250, 64], "text": {"text": "PLACEHOLDER"}}]}
  ])"));
  ASSERT_TRUE(rig.ok);
  const Sprite* face = (*rig.content.Pool("male"))[0];
  rig.Find("photo 1")->image->sprite = face;
  rig.Find("label 2")->text->text = face->name;
  // Record where the pointer goes down: the option the hook picked.
  std::vector<Vec2> downs;
  SdlScript s;
  s.Reader().answers = BoardProbe::FindAnswer;  // as fourfaces-test plays
  s.SetText("answer 1\nwrong 1\n");
  std::string error;
  while (!s.Done()) {
    ASSERT_TRUE(s.Step(rig.engine, rig.b, error)) << error;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_MOUSEBUTTONDOWN) downs.push_back({float(e.button.x), float(e.button.y)});
  }
  ASSERT_EQ(downs.size(), 2u);
  auto at = [&](const char* n) { return SdlPixelsToWindow(rig.b, rig.engine.camera.WorldToScreen(rig.Find(n)->WorldPosition())); };
  EXPECT_NEAR(downs[0].x, at("btn 2").x, 1) << "answer takes the option that reads the photo's name";
  EXPECT_NEAR(downs[1].x, at("btn 1").x, 1) << "wrong takes another";
}

// A chip that follows the pointer and notes how its drag ended.
class HeldChip : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kPointerDown | kDrag; }
  void OnDrag() override { GetObject().SetWorldPosition(GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen())); }
  void OnEndDrag() override { ended = GetEngine().DragCancelled() ? "cancelled" : "released"; }
  static inline std::string ended;
};
FF_CONTROLLER(HeldChip)

// SDL has no finger-cancel event for a mouse: whatever takes the mouse from
// the window mid-drag ends the drag as a cancel, so no name is left stuck to
// a pointer that will never come back up over the window.
TEST(SdlInput, AMouseDragEndsAsACancelWhenTheWindowLosesTheMouse) {
  const std::pair<const char*, SDL_WindowEventID> events[] = {
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST},
      {"mouse left the window", SDL_WINDOWEVENT_LEAVE},
      {"window hidden", SDL_WINDOWEVENT_HIDDEN},
      {"window minimised", SDL_WINDOWEVENT_MINIMIZED},
  };
  for (auto [what, event] : events) {
    SCOPED_TRACE(what);
    BackendRig rig(json::parse(R"([
      {"name": "chip", "tag": "options", "pos": [0, -100], "size": [120, 80], "image": {},
       "group": {"alpha": 1, "blocks": true}, "controllers": [{"class": "HeldChip"}]}
    ])"), 360, 640);
    ASSERT_TRUE(rig.ok);
    HeldChip::ended.clear();
    SdlScript s;
    s.SetText("frames 1\n");
    rig.Frame(&s);
    Vec2 at = SdlPixelsToWindow(rig.b, rig.ScreenOf("chip"));
    auto mouse = [&](Uint32 type, float dy) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(rig.b.window);
      e.button.button = SDL_BUTTON_LEFT;
      if (type == SDL_MOUSEMOTION) {
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y + dy);
      } else {
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y + dy);
      }
      SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 0);
    rig.Frame();
    for (float dy : {-20.0f, -60.0f, -120.0f}) {
      mouse(SDL_MOUSEMOTION, dy);
      rig.Frame();
    }
    ASSERT_NE(rig.engine.Dragged(), nullptr) << "the chip is under way";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(rig.b.window);
    e.window.event = event;
    SDL_PushEvent(&e);
    rig.Frame();
    EXPECT_EQ(rig.engine.Dragged(), nullptr);
    EXPECT_EQ(HeldChip::ended, "cancelled");
  }
}

TEST(SdlAudioMixer, PlayersLoopMuteSilentlyAndPauseTogether) {
  BackendRig rig(json::array(), 360, 640, /*audio=*/true);
  ASSERT_TRUE(rig.ok);
  ASSERT_TRUE(rig.b.audio.IsOpen()) << "SDL_AUDIODRIVER=dummy gives a device";
  AudioPlayer music;
  music.clip = std::string(FF_SOURCE_DIR) + "/content/sounds/music.mp3";
  music.loop = true;
  music.volume = 0.5f;
  AudioPlayer click;
  click.clip = std::string(FF_SOURCE_DIR) + "/content/sounds/clicksound.mp3";
  AudioSystem& audio = rig.engine.Audio();
  int m = audio.Create(music), c = audio.Create(click);
  audio.Play(m);
  audio.Play(c);
  EXPECT_TRUE(rig.b.audio.ChannelPlaying(m));
  EXPECT_TRUE(rig.b.audio.ChannelPlaying(c));
  EXPECT_EQ(rig.b.audio.ChannelVolume(m), 64);
  audio.SetMuted(m, true);
  EXPECT_TRUE(rig.b.audio.ChannelPlaying(m)) << "a muted player keeps playing";
  EXPECT_EQ(rig.b.audio.ChannelVolume(m), 0);
  audio.SetMuted(m, false);
  EXPECT_EQ(rig.b.audio.ChannelVolume(m), 64);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SdlProcessEvent(rig.b, rig.engine, e);
  EXPECT_TRUE(Mix_Paused(m));
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SdlProcessEvent(rig.b, rig.engine, e);
  EXPECT_FALSE(Mix_Paused(m));
  e = {};
  e.type = SDL_APP_DIDENTERBACKGROUND;
  SdlProcessEvent(rig.b, rig.engine, e);
  EXPECT_TRUE(Mix_Paused(m)) << "the background pauses too";
  e.type = SDL_APP_DIDENTERFOREGROUND;
  SdlProcessEvent(rig.b, rig.engine, e);
  EXPECT_FALSE(Mix_Paused(m));

  audio.Stop(c);
  EXPECT_FALSE(rig.b.audio.ChannelPlaying(c));
  audio.Clear();  // a scene change
  EXPECT_FALSE(rig.b.audio.ChannelPlaying(m));
}

// The content ships its sounds compressed; the desktop must decode every one
// whole: the music to its 32 beats at 90 a minute (a gap or a cut would break
// the loop), each effect to more than nothing.
TEST(SdlAudioMixer, EveryShippedClipDecodesToItsFullLength) {
  BackendRig rig(json::array(), 360, 640, /*audio=*/true);
  ASSERT_TRUE(rig.ok);
  ASSERT_TRUE(rig.b.audio.IsOpen());
  const std::string dir = std::string(FF_SOURCE_DIR) + "/content/sounds/";
  std::ifstream in(dir + "sounds.json");
  ASSERT_TRUE(in) << "the sound table";
  const json table = json::parse(in);
  ASSERT_FALSE(table.empty());
  AudioSystem& audio = rig.engine.Audio();
  for (const auto& e : table) {
    AudioPlayer p;
    p.clip = dir + e["clip"].get<std::string>();
    const double seconds = rig.b.audio.ClipSeconds(audio.Create(p));
    if (e["name"] == "music")
      EXPECT_NEAR(seconds, 32 * 60.0 / 90, 0.005) << p.clip;
    else
      EXPECT_GT(seconds, 0.03) << p.clip << " decodes";
  }
}

// A software renderer drawing into a surface of the test's own, whose
// pixels the test reads.
struct Canvas {
  Canvas(int w, int h) {
    target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    soft = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  }
  ~Canvas() {
    if (soft) SDL_DestroyRenderer(soft);
    if (target) SDL_FreeSurface(target);
  }
  void Clear(Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(soft, r, g, b, 255);
    SDL_RenderClear(soft);
  }
  Uint32 At(int x, int y) {
    SDL_RenderFlush(soft);
    return static_cast<Uint32*>(target->pixels)[y * target->pitch / 4 + x] & 0xFFFFFF;
  }
  // The pixels of a rectangle, row by row.
  std::vector<Uint32> Area(SDL_Rect r) {
    std::vector<Uint32> out;
    out.reserve(static_cast<size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) out.push_back(At(r.x + x, r.y + y));
    return out;
  }
  SDL_Surface* target = nullptr;
  SDL_Renderer* soft = nullptr;
};

// Pictures drawn by the window's image cache onto a software canvas that the
// test reads back; the rig brings the content (the pack's photos).
class SdlPictures : public ::testing::Test {
 protected:
  void Draw(int w, int h) {
    surface = std::make_unique<Canvas>(w, h);
    ASSERT_TRUE(rig.ok);
    ASSERT_NE(surface->soft, nullptr);
    images.SetRenderer(surface->soft, nullptr);
  }
  void TearDown() override { images.Clear(); }
  BackendRig rig{json::array(), 360, 640};
  std::unique_ptr<Canvas> surface;
  SdlImages images{4};
};

TEST_F(SdlPictures, AreDecodedWhenDrawnAndTheLeastRecentGoFirst) {
  ASSERT_TRUE(rig.ok);
  SdlImages few(3);  // a cache of three pictures, on the window's renderer
  few.SetRenderer(rig.b.renderer, nullptr);
  const auto& pool = *rig.content.Pool("female");
  const SDL_Rect at{0, 0, 100, 80};
  for (long frame = 1; frame <= 5; ++frame) ASSERT_TRUE(few.Draw(pool[frame]->file, frame, at));
  EXPECT_EQ(few.Decodes(), 5u);
  few.Draw(pool[1]->file, 6, at);  // drawn again, so recent
  EXPECT_EQ(few.Decodes(), 5u) << "a held picture is not decoded again";
  few.Trim(7);
  EXPECT_EQ(few.Held(), 3u);
  few.Draw(pool[1]->file, 8, at);
  few.Draw(pool[5]->file, 8, at);
  EXPECT_EQ(few.Decodes(), 5u) << "the most recent pictures stayed";
  few.Draw(pool[2]->file, 8, at);
  EXPECT_EQ(few.Decodes(), 6u) << "the oldest went";
  EXPECT_FALSE(few.Draw(rig.files.Root() + "/missing.png", 9, at));
  few.Clear();
}

int Channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
int Distance(Uint32 a, Uint32 b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

// The board's entry animation draws each photo at a new scale every frame,
// so its corner share changes every frame: the picture is still decoded once,
// and its corners follow the latest radius, square again at none.
TEST_F(SdlPictures, AreDecodedOnceWhateverTheirCorners) {
  ASSERT_NO_FATAL_FAILURE(Draw(400, 300));
  Canvas& canvas = *surface;
  const std::string file = (*rig.content.Pool("male"))[0]->file;
  SDL_Surface* decoded = IMG_Load(file.c_str());
  ASSERT_NE(decoded, nullptr);
  const int w = decoded->w, h = decoded->h;
  SDL_FreeSurface(decoded);
  for (long frame = 1; frame <= 60; ++frame) {
    float scale = 0.2f + 0.85f * static_cast<float>(frame) / 60;
    SDL_Rect at{0, 0, static_cast<int>(w * scale), static_cast<int>(h * scale)};
    ASSERT_TRUE(images.Draw(file, frame, at, 1, 0.04f / scale));
  }
  EXPECT_EQ(images.Decodes(), 1u);
  EXPECT_EQ(images.Held(), 1u);
  EXPECT_EQ(images.ScaledCopies(), 0u) << "a size that changes every frame is not worth a copy";

  auto draw = [&](float round) {
    canvas.Clear(0, 0, 0);
    images.Draw(file, 61, {0, 0, w, h}, 1, round);
  };
  auto pixel = [&](int x, int y) { return canvas.At(x, y); };
  draw(0);
  const int nearX = static_cast<int>(0.05f * static_cast<float>(w));
  const Uint32 corner = pixel(0, 0), farCorner = pixel(w - 1, h - 1), middle = pixel(w / 2, h / 2), near = pixel(nearX, 1);
  ASSERT_NE(corner, 0u) << "the sample photo's corner is not black, so a cut corner shows";
  draw(0.1f);
  EXPECT_EQ(pixel(0, 0), 0u) << "the corner is cut";
  EXPECT_NE(pixel(nearX, 1), near) << "a large radius reaches this far";
  EXPECT_EQ(pixel(w - 1, h - 1), 0u);
  EXPECT_EQ(pixel(w / 2, h / 2), middle);
  draw(0.02f);
  EXPECT_EQ(pixel(nearX, 1), near) << "a smaller radius gives back what the larger one cut";
  EXPECT_EQ(pixel(0, 0), 0u);
  draw(0);
  EXPECT_EQ(pixel(0, 0), corner) << "square again";
  EXPECT_EQ(pixel(w - 1, h - 1), farCorner);
  EXPECT_EQ(images.Decodes(), 1u);
}

// A photo is drawn unblended in pieces around four blended corners: at any
// size, scaled as it is drawn or from a copy made for that size, faded or
// cut short by its fill, its corners show the background and every pixel
// between them is the photo's, with no seam where the pieces meet.
TEST_F(SdlPictures, PhotosKeepRoundCornersAndNoSeamsAtEverySize) {
  ASSERT_NO_FATAL_FAILURE(Draw(400, 300));
  Canvas& canvas = *surface;
  const std::string file = (*rig.content.Pool("female"))[3]->file;
  const Uint32 kBack = 0xFF00FF;
  struct Case {
    const char* name;
    SDL_Rect at;
    float fill;
    uint8_t alpha;
  };
  const Case cases[] = {
      {"scaled down", {7, 5, 250, 197}, 1, 255},
      {"scaled up", {3, 2, 390, 290}, 1, 255},
      {"its own size", {10, 10, 336, 264}, 1, 255},
      {"cut short by its fill", {5, 5, 180, 200}, 0.6f, 255},
  };
  long frame = 0;
  for (const Case& c : cases) {
    const int fullW = static_cast<int>(std::lround(c.at.w / c.fill));
    const int r = static_cast<int>(std::lround(0.08f * fullW));
    // The same size twice: drawn scaled, then from the copy made for it.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(std::string(c.name) + (pass ? ", from its scaled copy" : ", scaled as drawn"));
      canvas.Clear(0, 0, 0);
      images.Draw(file, ++frame, c.at, c.fill, 0);
      const std::vector<Uint32> square = canvas.Area(c.at);
      canvas.Clear(0xFF, 0, 0xFF);
      images.Draw(file, ++frame, c.at, c.fill, 0.08f);
      images.Draw(file, ++frame, c.at, c.fill, 0.08f);
      EXPECT_EQ(canvas.At(c.at.x, c.at.y), kBack) << "top left corner cut";
      EXPECT_EQ(canvas.At(c.at.x, c.at.y + c.at.h - 1), kBack) << "bottom left corner cut";
      if (c.fill == 1) EXPECT_EQ(canvas.At(c.at.x + c.at.w - 1, c.at.y), kBack) << "top right corner cut";
      else EXPECT_NE(canvas.At(c.at.x + c.at.w - 1, c.at.y), kBack) << "a cut-short photo ends square";
      long off = 0, seams = 0;
      for (int y = 0; y < c.at.h; ++y)
        for (int x = 0; x < c.at.w; ++x) {
          bool inCorner = (x < r || (c.fill == 1 && x >= c.at.w - r)) && (y < r || y >= c.at.h - r);
          if (inCorner) continue;
          Uint32 p = canvas.At(c.at.x + x, c.at.y + y);
          if (p == kBack) ++seams;
          off += Distance(p, square[static_cast<size_t>(y) * c.at.w + x]);
        }
      EXPECT_EQ(seams, 0) << "the background shows between the pieces";
      EXPECT_LT(static_cast<double>(off) / (static_cast<double>(c.at.w) * c.at.h), 2.0) << "the photo is not itself";
      EXPECT_LE(Distance(canvas.At(c.at.x + r, c.at.y + r), square[static_cast<size_t>(r) * c.at.w + r]), 8)
          << "inside the curve the corner is the photo";
    }
  }
  // Faded, the photo and its corners let the background through alike.
  canvas.Clear(0, 0, 0);
  SDL_Rect at{20, 20, 250, 197};
  images.Draw(file, ++frame, at, 1, 0);
  const Uint32 middle = canvas.At(at.x + 125, at.y + 98), inCorner = canvas.At(at.x + 20, at.y + 20);
  canvas.Clear(0xFF, 0, 0xFF);
  images.Draw(file, ++frame, at, 1, 0.08f, 0xFFFFFF, 128);
  EXPECT_EQ(canvas.At(at.x, at.y), kBack);
  auto half = [](Uint32 a, Uint32 b) {
    Uint32 m = 0;
    for (int shift : {0, 8, 16}) m |= static_cast<Uint32>((Channel(a, shift) + Channel(b, shift)) / 2) << shift;
    return m;
  };
  EXPECT_LE(Distance(canvas.At(at.x + 125, at.y + 98), half(middle, kBack)), 3) << "half the photo over the background";
  EXPECT_LE(Distance(canvas.At(at.x + 20, at.y + 20), half(inCorner, kBack)), 3) << "its corners fade alike";
  EXPECT_EQ(images.Decodes(), 1u);
}

// An icon drawn at one size frame after frame is scaled once, to a copy of
// that size that later frames copy unscaled; a new window size drops the
// copies, and the next steady size makes one again.
TEST_F(SdlPictures, IconsAreScaledOnceForTheSizeTheyStayAt) {
  ASSERT_NO_FATAL_FAILURE(Draw(200, 200));
  Canvas& canvas = *surface;
  const std::string icon = std::string(FF_SOURCE_DIR) + "/content/art/coin.png";
  const SDL_Rect at{10, 10, 61, 61};
  std::vector<Uint32> first;
  for (long frame = 1; frame <= 5; ++frame) {
    canvas.Clear(30, 60, 90);
    ASSERT_TRUE(images.Draw(icon, frame, at));
    const std::vector<Uint32> now = canvas.Area(at);
    if (frame == 1) first = now;
    int worst = 0;
    for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, Distance(now[i], first[i]));
    EXPECT_LE(worst, 2) << "frame " << frame << " looks like the first";
  }
  EXPECT_EQ(images.ScaledCopies(), 1u);
  images.Draw(icon, 6, {10, 10, 128, 128});  // its own size needs no copy
  images.Draw(icon, 7, {10, 10, 128, 128});
  EXPECT_EQ(images.ScaledCopies(), 1u);
  images.Resized();
  for (long frame = 8; frame <= 10; ++frame) images.Draw(icon, frame, {10, 10, 45, 45});
  EXPECT_EQ(images.ScaledCopies(), 2u);
  EXPECT_EQ(images.Decodes(), 1u);
}

TEST(SdlLabels, ShrinkAndWrapToFitTheirBox) {
  BackendRig rig(json::array(), 360, 640);
  ASSERT_TRUE(rig.ok);
  const std::string longName = "Maximiliana Featherstonehaugh-Worthington";
  const SdlText::Label* free = rig.b.text.Get(longName, 28, false, 0xFFFFFF, 0, 0, 0, 1);
  ASSERT_NE(free, nullptr);
  const SdlText::Label* boxed = rig.b.text.Get(longName, 28, false, 0xFFFFFF, 0, 250, 64, 1);
  ASSERT_NE(boxed, nullptr);
  EXPECT_GT(free->w, 250) << "the name is wider than an option at full size";
  EXPECT_LE(boxed->w, 250);
  EXPECT_LE(boxed->h, 64);
  const SdlText::Label* bold = rig.b.text.Get("Level 12", 28, true, 0xFFFFFF, 0, 0, 0, 1);
  const SdlText::Label* regular = rig.b.text.Get("Level 12", 28, false, 0xFFFFFF, 0, 0, 0, 1);
  ASSERT_TRUE(bold && regular);
  EXPECT_GE(bold->w, regular->w);
  const SdlText::Label* sharp = rig.b.text.Get("Level 12", 56, false, 0xFFFFFF, 0, 0, 0, 1);
  EXPECT_GT(sharp->h, regular->h * 3 / 2) << "twice the pixels, twice the glyphs";
}

// A pack saved deep in the download folder is told in a notice that fits its
// box at the notice's own size: the file's name and a short folder, the home
// folder as ~, however deep the path.
TEST(SdlLabels, TheSavedNoticeFitsItsBox) {
  BackendRig rig(json::array(), 360, 640);
  ASSERT_TRUE(rig.ok);
  const char* home = std::getenv("HOME");
  std::string saved = std::string(home ? home : "/home/player") +
                      "/Downloads/school/year four/class pictures for the autumn term/class-4b.zip";
  std::string notice = SdlSystem::SavedNotice(saved);
  EXPECT_NE(notice.find("class-4b.zip"), std::string::npos) << notice;
  if (home) EXPECT_NE(notice.find("~/"), std::string::npos) << notice;
  // The notice's text box (DrawList::AddNotice), in canvas units.
  const int boxW = 552, boxH = 124;
  const SdlText::Label* shown = rig.b.text.Get(notice, 28, false, 0xFFFFFF, 0, boxW, 0, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_LE(shown->w, boxW) << notice;
  EXPECT_LE(shown->h, boxH) << notice << " takes more lines than the notice has";
}


// A shared pack is saved in the download folder under a name no file there
// has, and a folder that takes no file is told in plain words, not as a
// device that shares nothing.
TEST(SdlShare, APackIsSavedBesideFilesOfItsNameOrTheFailureIsSaid) {
  namespace fs = std::filesystem;
  BackendRig rig(json::array(), 360, 640);
  ASSERT_TRUE(rig.ok);
  const fs::path root = fs::temp_directory_path() / ("ff-share-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "downloads");
  std::ofstream(root / "downloads" / "class-4b.zip") << "mine";
  const char* was = std::getenv("XDG_DOWNLOAD_DIR");
  const std::string before = was ? was : "";
  auto zip = [&](const char* leaf) {
    fs::path p = root / leaf;
    std::ofstream(p) << "PK zip";
    return p.string();
  };
  SdlSystem system(rig.engine);

  setenv("XDG_DOWNLOAD_DIR", (root / "downloads").c_str(), 1);
  std::string why;
  EXPECT_TRUE(system.OfferFile(zip("a.zip"), "class-4b.zip", why)) << why;
  EXPECT_TRUE(why.empty()) << why;
  std::ifstream saved(root / "downloads" / "class-4b (2).zip");
  std::string text((std::istreambuf_iterator<char>(saved)), {});
  EXPECT_EQ(text, "PK zip");
  std::ifstream mine(root / "downloads" / "class-4b.zip");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(mine)), {}), "mine");
  EXPECT_NE(system.Notice().find("class-4b (2).zip"), std::string::npos) << system.Notice();

  // A folder no file can be written in, even for the superuser.
  setenv("XDG_DOWNLOAD_DIR", "/proc", 1);
  why.clear();
  const std::string kept = zip("b.zip");
  EXPECT_FALSE(system.OfferFile(kept, "class-4b.zip", why));
  EXPECT_NE(why.find("could not be saved"), std::string::npos) << why;
  EXPECT_EQ(why.find("/proc"), std::string::npos) << "a path for the player: " << why;

  if (was) setenv("XDG_DOWNLOAD_DIR", before.c_str(), 1);
  else unsetenv("XDG_DOWNLOAD_DIR");
  fs::remove_all(root);
}

}  // namespace
}  // namespace ff::test
