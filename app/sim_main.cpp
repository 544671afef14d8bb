// fourfaces-sim: the game with no window, driven by a script (docs/sim.md).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/OptionValues.h"
#include "testkit/BoardProbe.h"
#include "platform/engine/Content.h"
#include "packs/PackMakerThread.h"
#include "platform/engine/PrefStore.h"
#include "app/Script.h"
#include "platform/headless/SimDriver.h"

namespace {

// The 2 is the exit status for a bad command line, so error branches return this call directly;
// --help ignores it and returns 0.
int Usage() {
  std::fprintf(stderr,
               "usage: fourfaces-sim [--seed N] [--dt SECONDS] [--prefs FILE] [--splash]\n"
               "                     [--content DIR] [--pack DIR] [--shelf DIR] [--ad-fill always|never|ratio:R]\n"
               "                     [--ad-latency FRAMES] [--ad-autoclose SECONDS] [--log] [SCRIPT]\n"
               "Reads commands from SCRIPT or standard input, one a line (docs/sim.md):\n%s",
               ff::ScriptUsage(true).c_str());
  return 2;
}

// An hour of frames at 60 a second: more is a typing slip.
constexpr uint64_t kMostLatencyFrames = 216000;

// A missing or malformed value: said with the option, then the usage.
int BadValue(const std::string& option, const char* value) {
  // A null value means the option was the last argument; it needs a message of its own because
  // null must not reach %s.
  if (value) std::fprintf(stderr, "fourfaces-sim: bad value for %s: '%s'\n", option.c_str(), value);
  else std::fprintf(stderr, "fourfaces-sim: %s needs a value\n", option.c_str());
  return Usage();
}

}  // namespace

// Exit status: 0 when the script ran well, 1 when Run reports failure, 2 for a bad command line or
// an unreadable script, 3 for a ContentError, 4 when the store refuses.
int main(int argc, char** argv) {
  ff::SimDriver::Options o;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own i, so the value taken is not read again as an option or as the
    // script's name. Null when no argument is left.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--seed") {
      const char* v = next();
      if (!ff::ReadWhole(v, UINT64_MAX, o.seed)) return BadValue(a, v);
    } else if (a == "--dt") {
      const char* v = next();
      // Tested before parsing because the range message below prints v with %s.
      if (!v) return BadValue(a, v);
      // Written as the negation of "inside the range" so that NaN is refused too: it fails both
      // comparisons, while a test for "below or above" would let it through.
      if (!ff::ReadDecimal(v, o.dt) || !(o.dt >= ff::kShortestFrameTime && o.dt <= ff::kLongestFrameTime)) {
        std::fprintf(stderr, "fourfaces-sim: bad value for --dt: '%s' (a frame lasts from %g to %g seconds)\n", v,
                     ff::kShortestFrameTime, ff::kLongestFrameTime);
        return Usage();
      }
    } else if (a == "--prefs") {
      const char* v = next();
      if (!v) return Usage();
      o.prefs = v;
    } else if (a == "--splash") {
      // Scene 0 is the splash; without the option the driver's own default stands.
      o.firstScene = 0;
    } else if (a == "--content") {
      const char* v = next();
      if (!v) return Usage();
      o.content = v;
    } else if (a == "--pack") {
      const char* v = next();
      if (!v) return Usage();
      o.pack = v;
    } else if (a == "--shelf") {
      const char* v = next();
      if (!v) return Usage();
      o.shelf = v;
    } else if (a == "--ad-fill") {
      const char* v = next();
      if (!v) return Usage();
      o.adFill = v;
    } else if (a == "--ad-latency") {
      const char* v = next();
      // Read into a 64-bit local first, as the option field is narrower; the limit of 216000 makes
      // the cast to int exact.
      uint64_t frames = 0;
      if (!ff::ReadWhole(v, kMostLatencyFrames, frames)) return BadValue(a, v);
      o.adLatencyFrames = static_cast<int>(frames);
    } else if (a == "--ad-autoclose") {
      const char* v = next();
      if (!ff::ReadDecimal(v, o.adAutoClose) || o.adAutoClose < 0) return BadValue(a, v);
    } else if (a == "--log") {
      o.echoLog = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      // Reached only after every known option has been tried, so a script whose name starts with
      // '-' has to be given with a path, as in ./-name.
      std::fprintf(stderr, "fourfaces-sim: unknown option %s\n", a.c_str());
      return Usage();
    } else {
      // A later name replaces an earlier one. If script stays empty, the commands come from
      // standard input.
      script = a;
    }
  }
  // Set in every build of this runner, whereas the desktop game sets it only under FF_TEST_HOOKS.
  o.answers = ff::BoardProbe::FindAnswer;
  o.makeMaker = [] { return std::make_unique<ff::PackMakerThread>(); };
  try {
    // Built inside the try, so a ContentError thrown during construction also ends in status 3.
    ff::SimDriver driver(o);
    // The store has said why on stderr (another game holds it, it is no
    // plain file); playing on would save nothing or overwrite that game.
    if (!driver.Prefs().Refusal().empty()) return 4;
    bool ok;
    if (script.empty()) {
      ok = driver.Run(std::cin, std::cout, std::cerr);
    } else {
      // Opened only once the driver stands and the store has accepted, so those failures are
      // reported ahead of an unreadable script.
      std::ifstream in(script);
      if (!in) {
        std::fprintf(stderr, "fourfaces-sim: cannot read %s\n", script.c_str());
        return 2;
      }
      ok = driver.Run(in, std::cout, std::cerr);
    }
    std::cout.flush();
    // Run's false is kept apart from the other failures: 1 means that the game started and the
    // script did not succeed.
    return ok ? 0 : 1;
  } catch (const ff::ContentError& e) {
    std::fprintf(stderr, "fourfaces-sim: %s\n", e.what());
    return 3;
  }
}
