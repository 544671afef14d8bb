#include "platform/sdl/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/PackMaking.h"
#include "app/Store.h"
#include "platform/engine/Content.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlScript.h"
#include "platform/sdl/SdlSystem.h"

namespace ff {

namespace {

// A box on the desktop for a player who has no terminal to read the line in.
// Without a display there is nobody to show it to, and SDL's fallback helpers
// (zenity, kdialog) would only print their own complaints about the display.
void TellThePlayer(Uint32 flags, const char* title, const std::string& text, SDL_Window* window) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool headless = driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen");
  if (headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return;
  SDL_ShowSimpleMessageBox(flags, title, text.c_str(), window);
}

constexpr double kScriptDt = 1.0 / 60.0;  // scripted runs step a fixed frame, as fast as they can

// The game's font: its content's own copy where it has one (a build, `make
// install`), else the system's (the Debian package depends on fonts-quicksand,
// which puts the same files under the data folders' fonts/truetype/quicksand).
std::string FontFile(const Content& content, const std::string& name) {
  std::string own = content.PathOf("fonts/" + name);
  std::error_code ec;
  if (std::filesystem::is_regular_file(own, ec)) return own;
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(at, end - at);
    at = end + 1;
    // Only absolute folders: a relative one would depend on where the game was started.
    if (dir.empty() || dir[0] != '/') continue;
    std::filesystem::path system = std::filesystem::path(dir) / "fonts/truetype/quicksand" / name;
    if (std::filesystem::is_regular_file(system, ec)) return system.string();
  }
  return own;  // not found: the start names the content's path
}
constexpr double kLongestDt = 0.1;        // a stall (window dragged, debugger) is not a leap in game time

std::string DesktopPrefPath() {
  if (char* dir = SDL_GetPrefPath("fourfaces", "fourfaces")) {
    std::string path = std::string(dir) + "prefs.txt";
    SDL_free(dir);
    return path;
  }
  return DefaultStoreFile();
}

// The player's packs: $XDG_DATA_HOME/fourfaces/packs, else
// ~/.local/share/fourfaces/packs, else SDL's per-user folder.
std::string DesktopShelfPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/fourfaces/packs";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.local/share/fourfaces/packs";
  if (char* dir = SDL_GetPrefPath("fourfaces", "fourfaces")) {
    std::string path = std::string(dir) + "packs";
    SDL_free(dir);
    return path;
  }
  return "";
}

// What a file manager drops on the window arrives as a begin, one event per
// path and a complete; an older SDL sends the paths alone, each a drop.
struct Drops {
  bool open = false;
  std::vector<std::string> paths;
  // True when the event was a drop; a finished one goes to the game.
  bool Handle(const SDL_Event& e, App& app) {
    switch (e.type) {
      case SDL_DROPBEGIN: open = true, paths.clear(); return true;
      case SDL_DROPFILE:
        if (e.drop.file) paths.push_back(e.drop.file);
        SDL_free(e.drop.file);
        if (!open) app.Dropped(std::exchange(paths, {}));
        return true;
      case SDL_DROPTEXT: SDL_free(e.drop.file); return true;
      case SDL_DROPCOMPLETE:
        open = false;
        if (!paths.empty()) app.Dropped(std::exchange(paths, {}));
        return true;
      default: return false;
    }
  }
};

// Blocks until an event comes (handed to `handle`) or `seconds` pass;
// false when the event asks to quit.
bool SleepUntil(const std::function<bool(const SDL_Event&)>& handle, double seconds) {
  SDL_Event e;
  int got = 0;
  if (std::isinf(seconds)) {
    got = SDL_WaitEvent(&e);
  } else {
    int ms = static_cast<int>(std::ceil(seconds * 1000));
    got = ms > 0 ? SDL_WaitEventTimeout(&e, ms) : 0;
  }
  return !got || handle(e);
}

}  // namespace

int RunDesktop(const DesktopOptions& o) {
  auto started = std::chrono::steady_clock::now();
  AppOptions ao = o;
  if (ao.shelf.empty()) ao.shelf = DesktopShelfPath();
  if (!ao.seed) ao.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto prefs = FileStore(o.prefs.empty() ? DesktopPrefPath() : o.prefs);
  if (!prefs->Refusal().empty()) {
    // The line is on stderr too; a player who started the game from a menu
    // has no terminal to read it in.
    if (o.script.empty())
      TellThePlayer(SDL_MESSAGEBOX_INFORMATION, "Four Faces", prefs->Refusal(), nullptr);
    return 5;
  }
  std::string verdict;
  std::unique_ptr<App> app = App::Start(ao, std::move(prefs), verdict);
  if (!app) {
    std::fprintf(stderr, "fourfaces: %s\n", verdict.c_str());
    // A player who started the game from a desktop sees why it did not open.
    TellThePlayer(SDL_MESSAGEBOX_ERROR, "Four Faces cannot start", verdict, nullptr);
    return 3;
  }
  Engine& engine = app->GetEngine();
  if (o.makeMaker) app->SetPackMaker(o.makeMaker());
  engine.GetLog().echo = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
  SdlSystem system(engine);
  engine.SetSystem(&system);

  const bool scripted = !o.script.empty();
  SdlScript script;
  script.Reader().answers = o.answers;
  script.Reader().dt = kScriptDt;
  std::string error;
  if (scripted && !script.Load(o.script, error)) {
    std::fprintf(stderr, "fourfaces: %s\n", error.c_str());
    return 4;
  }

  SdlBackend b;
  SdlOptions so;
  so.windowW = o.windowW;
  so.windowH = o.windowH;
  so.vsync = !scripted;
  so.audio = o.audio;
  so.fontRegular = FontFile(app->GetContent(), "Quicksand-Regular.ttf");
  so.fontBold = FontFile(app->GetContent(), "Quicksand-Bold.ttf");
  if (!SdlInit(b, so, engine, error)) {
    engine.Audio().SetSink(nullptr);
    engine.SetSystem(nullptr);
    if (!b.noDisplay) {
      // The game's own files are at fault, as with any damaged content.
      std::fprintf(stderr, "fourfaces: %s\n", error.c_str());
      TellThePlayer(SDL_MESSAGEBOX_ERROR, "Four Faces cannot start", error, nullptr);
      return 3;
    }
    std::fprintf(stderr,
                 "fourfaces: %s.\n"
                 "The desktop game needs a display: start it from a desktop session (X11 or Wayland),\n"
                 "or set SDL_VIDEODRIVER=dummy for a run without a window.\n",
                 error.c_str());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(b.renderer, &info);
  const bool paced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  std::string shotFile;
  int exitCode = 0;
  app->present = [&](DrawList& list) {
    list.AddNotice(system.Notice(), system.NoticeAlpha(engine.Time()));
    system.Entry().Draw(list);
    SdlRender(b, list, engine);
    if (!shotFile.empty()) {
      std::string err;
      if (!SdlSaveFrame(b, shotFile, err)) {
        std::fprintf(stderr, "fourfaces: cannot save %s: %s\n", shotFile.c_str(), err.c_str());
        exitCode = 4;
      }
      shotFile.clear();
    }
  };
  app->Boot();
  Drops drops;
  // Drops and the question being typed take their events before the game.
  auto handle = [&](const SDL_Event& e) {
    if (drops.Handle(e, *app) || system.Entry().Handle(e)) return true;
    return SdlProcessEvent(b, engine, e);
  };

  bool firstReported = false, lastFrame = false, toldNotSaved = false;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  // A played game sleeps while nothing moves; a scripted one steps frames.
  engine.TrackStillness(!scripted);
  while (!app->Stopped()) {
    if (scripted) {
      if (!script.Step(engine, b, error)) {
        std::fprintf(stderr, "fourfaces: %s\n", error.c_str());
        exitCode = 4;
        break;
      }
      shotFile = script.TakeShot();
      if (script.Done()) {
        // The frame after the script's last step is the one a screenshot keeps.
        lastFrame = true;
        if (!o.screenshot.empty()) shotFile = o.screenshot;
      }
    }
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (!handle(e)) quit = true;
    if (std::vector<std::string> picked = system.TakePicked(); !picked.empty()) app->Dropped(std::move(picked));
    SdlNewFrame(b, engine);
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = scripted ? kScriptDt : std::clamp(static_cast<double>(now - last) / freq, 0.0, kLongestDt);
    last = now;
    bool gameScene = engine.Current() && engine.Current()->Index() == 1;
    app->Frame(dt);
    // Said once a run; the store's own line on stderr has the details.
    if (!toldNotSaved && !app->Prefs().SaveProblem().empty()) {
      toldNotSaved = true;
      system.ShowNotice("Progress is not being saved: " + app->Prefs().SaveProblem());
    }
    SdlPresent(b);
    if (o.printFirstFrame && gameScene && !firstReported) {
      firstReported = true;
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      std::printf("first game frame after %.1f ms\n", ms);
      std::fflush(stdout);
    }
    if (quit || lastFrame || app->Stopped()) break;
    if (scripted) continue;
    double still = app->StillFor();
    if (still > 0 && system.NoticeAlpha(engine.Time()) <= 0) {
      // Nothing moves: wait for input or for the next timed change, then
      // credit the sleep as game time and carry on with an ordinary frame.
      if (!SleepUntil(handle, still)) quit = true;
      // What the rest cannot take (woken after the time the game named)
      // goes to the next frame's duration.
      Uint64 woke = SDL_GetPerformanceCounter();
      double owed = static_cast<double>(woke - now) / freq;
      double left = owed - engine.Rest(owed);
      last = woke - static_cast<Uint64>(left * freq);
      if (quit) break;
    } else if (!paced) {
      // No vsync (software renderer): hold to about 60 frames a second.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
  }
  if (!app->Fault().empty()) {
    std::fprintf(stderr, "fourfaces: %s\n", app->Fault().c_str());
    TellThePlayer(SDL_MESSAGEBOX_ERROR, "Four Faces cannot go on", app->Fault(), b.window);
    exitCode = 3;
  }
  app->present = nullptr;
  // The store is safe before anything else can keep the player waiting.
  app->Flush();
  engine.Audio().SetSink(nullptr);
  engine.SetSystem(nullptr);
  SdlShutdown(b, /*processEnds=*/true);
  return exitCode;
}

}  // namespace ff
