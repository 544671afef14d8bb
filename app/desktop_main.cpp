// fourfaces: the desktop game in an SDL2 window. Built a second time as
// fourfaces-test, whose scripts may also play the board's answers.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/OptionValues.h"
#include "packs/PackMakerThread.h"
#include "platform/sdl/DesktopApp.h"
#ifdef FF_TEST_HOOKS
#include "testkit/BoardProbe.h"
#endif

namespace {

// Returns 2 whatever the stream, so an error branch can return the call itself as the exit status;
// --help drops the result and returns 0.
int Usage(FILE* to) {
  std::fprintf(to,
               "usage: fourfaces [--prefs FILE] [--pack DIR] [--shelf DIR] [--content DIR] [--seed N] [--no-splash]\n"
               "                 [--window WxH] [--no-audio] [--script FILE] [--screenshot FILE]\n"
               "                 [--print-first-frame] [--headless]\n"
               "  --no-splash          start at the game scene, without the splash's 4 s wait\n"
               "  --shelf DIR          keep your own packs there (default ~/.local/share/fourfaces/packs)\n"
               "  --script FILE        play commands through SDL input, then quit (docs/sim.md)\n"
               "  --screenshot FILE    after the script, save the frame as a PNG\n"
               "Without a display set SDL_VIDEODRIVER=dummy (manual: man fourfaces).\n");
  return 2;
}

// Hands on the 2 from Usage for main to return. The value goes straight into %s, so it must not be
// null; main has ruled that out before it calls this.
int BadValue(const std::string& option, const char* value) {
  std::fprintf(stderr, "fourfaces: bad value for %s: '%s'\n", option.c_str(), value);
  return Usage(stderr);
}

// "WxH", at least 90 x 160 and at most 16384 a side.
bool ReadWindow(const char* text, int& w, int& h) {
  // Splits at the first 'x': "720x1280" gives "720" and "1280". Both outputs stay as they were
  // until every check has passed, so a refused size leaves the caller's defaults alone.
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  uint64_t pw = 0, ph = 0;
  if (!ff::ReadWhole(std::string(text, x).c_str(), 16384, pw) || !ff::ReadWhole(x + 1, 16384, ph)) return false;
  if (pw < 90 || ph < 160) return false;
  // Both sides are at most 16384 by now, so narrowing to int loses nothing.
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ff::DesktopOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference: taking a value also moves the loop past it, so it is not read as an
    // option next. Null when the option is the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    try {
      if (a == "--headless") {
        std::printf("fourfaces is the windowed game; a build from the source also makes the headless "
                    "runner, fourfaces-sim (build/bin/fourfaces-sim --help, docs/sim.md).\n");
        return 2;
      } else if (a == "--no-splash") {
        o.firstScene = 1;
      } else if (a == "--no-audio") {
        o.audio = false;
      } else if (a == "--print-first-frame") {
        o.printFirstFrame = true;
      } else if (a == "--help" || a == "-h") {
        Usage(stdout);
        return 0;
      } else if (a == "--prefs" || a == "--pack" || a == "--shelf" || a == "--content" || a == "--seed" || a == "--script" ||
                 a == "--screenshot" || a == "--window") {
        // One fetch serves every option that takes a value, so the missing-value check stands once
        // and the branches below can use v freely.
        const char* v = value();
        if (!v) return Usage(stderr);
        // The --seed and --window tests do their parsing inside the condition. A good seed makes
        // its test false, the chain goes on to --window, which does not match, and nothing is
        // returned; only a bad value reaches BadValue.
        if (a == "--prefs") o.prefs = v;
        else if (a == "--pack") o.pack = v;
        else if (a == "--shelf") o.shelf = v;
        else if (a == "--content") o.content = v;
        else if (a == "--script") o.script = v;
        else if (a == "--screenshot") o.screenshot = v;
        else if (a == "--seed" && !ff::ReadWhole(v, UINT64_MAX, o.seed)) return BadValue(a, v);
        else if (a == "--window" && !ReadWindow(v, o.windowW, o.windowH)) return BadValue(a, v);
      } else {
        std::fprintf(stderr, "fourfaces: unknown option %s\n", a.c_str());
        return Usage(stderr);
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "fourfaces: bad value for %s\n", a.c_str());
      return Usage(stderr);
    }
  }
  // Checked after the loop, so the two options may come in either order.
  if (!o.screenshot.empty() && o.script.empty()) {
    std::fprintf(stderr, "fourfaces: --screenshot is taken after a --script\n");
    return Usage(stderr);
  }
#ifdef FF_TEST_HOOKS
  // Only a build with FF_TEST_HOOKS sets this; otherwise the field keeps its default.
  o.answers = ff::BoardProbe::FindAnswer;
#endif
  // A factory, not an object: no maker is built until something calls it.
  o.makeMaker = [] { return std::make_unique<ff::PackMakerThread>(); };
  return ff::RunDesktop(o);
}
