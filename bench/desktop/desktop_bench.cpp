// The desktop game's budgets: drawing one board frame with the software
// renderer at 720 x 1280 (4 ms), cold start of the real binary to the first
// frame of the game scene with --no-splash (150 ms) and its peak RSS over a
// few played boards with the sample pack (60 MB). The last two run
// build/bin/fourfaces as a player would start it, under SDL's dummy video
// driver. Peak RSS is not a time: it is written as peak_rss.figure beside
// the --benchmark_out file, for tools/bench_table.py.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "app/SimAds.h"
#include "platform/sdl/SdlBackend.h"
#include "testkit/BoardProbe.h"
#include "platform/sdl/SdlScript.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* kToBoard =
    "frames 10\npress show:m2\nframes 10\npress GameMenu.Sizedeclare(121)\nframes 10\n"
    "press Randomgenerate.Setno(1)\nframes 40\n";

std::string g_figureDir;  // where peak_rss.figure goes

// What every in-process desktop benchmark paints with: SDL's dummy video
// driver and software renderer, the content (the sample cast, or a pack),
// a store, the engine with the simulated ads, and a 720 x 1280 window with
// no sound. `ok` is false (the benchmark skipped) when SDL fails.
struct Rig {
  Rig(benchmark::State& state, uint64_t seed, const std::string& pack = "")
      : content(Load(pack)), engine(content, prefs, seed), list(&content) {
    auto simAds = std::make_unique<ff::SimAds>(engine, ff::SimAds::Config{});
    ads = simAds.get();
    engine.SetAds(std::move(simAds));
    ff::SdlOptions o;
    o.windowW = 720;
    o.windowH = 1280;
    o.vsync = false;
    o.audio = false;
    o.fontRegular = content.PathOf("fonts/Quicksand-Regular.ttf");
    o.fontBold = content.PathOf("fonts/Quicksand-Bold.ttf");
    std::string error;
    ok = ff::SdlInit(b, o, engine, error);
    if (!ok) state.SkipWithError(error.c_str());
  }
  ~Rig() {
    engine.onDraw = nullptr;
    engine.Audio().SetSink(nullptr);
    if (ok) ff::SdlShutdown(b);
  }
  // One frame as the desktop loop runs a script: its next step as SDL
  // input, the events, the engine's frame; false when the script stops.
  bool Frame(ff::SdlScript& script) {
    if (!script.Done() && !script.Step(engine, b, error)) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) ff::SdlProcessEvent(b, engine, e);
    ff::SdlNewFrame(b, engine);
    engine.Frame(1.0 / 60);
    return true;
  }
  // Plays a script to its end, presenting every frame when asked.
  void Play(const std::string& text, bool present = false) {
    ff::SdlScript script;
    script.Reader().answers = ff::BoardProbe::FindAnswer;
    script.SetText(text);
    while (!script.Done() && Frame(script))
      if (present) ff::SdlPresent(b);
  }
  // The scene's draw list, ads included, painted as the window shows it.
  void Paint() {
    list.Clear();
    list.AddScene(*engine.Current());
    ads->Draw(list);
    ff::SdlRender(b, list, engine);
  }

  static ff::Content Load(const std::string& pack) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return ff::Content::Load(ff::Content::DefaultRoot(), pack);
  }

  ff::Content content;
  ff::PrefStore prefs;
  ff::Engine engine;
  ff::SimAds* ads = nullptr;
  ff::SdlBackend b;
  ff::DrawList list;
  std::string error;  // the script's, if it stopped
  bool ok = false;
};

// A board mid-play, painted again and again: the draw list built from the
// scene and every command turned into software-renderer calls and presented.
void board_draw(benchmark::State& state) {
  Rig rig(state, 3);
  if (!rig.ok) return;
  rig.engine.Boot(1);
  rig.Play(std::string(kToBoard) + "answer 1\nwrong 2\nframes 2\n");
  for (auto _ : state) {
    rig.b.redrawAll = true;  // the whole frame, as after a resize or in a drag across the board
    rig.Paint();
    ff::SdlPresent(rig.b);
  }
  state.counters["commands"] = static_cast<double>(rig.list.Commands().size());
  state.SetLabel(rig.b.rendererName + (rig.error.empty() ? "" : ", " + rig.error));
}
BENCHMARK(board_draw)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Boards changing with camera-sized photos (a generated pack: $FF_BENCH_PACK,
// else build/packs/240 from tools/packs/make_packs.sh): each new board plays
// its entry animation, photos scaling up from a fifth of their size. The share
// of frames, with drawing and presenting, that take over 4 ms (budget 1 %) is
// written as slow_frames.figure.
void slow_frames(benchmark::State& state) {
  const char* env = std::getenv("FF_BENCH_PACK");
  std::string pack = env ? env : std::string(FF_SOURCE_DIR) + "/build/packs/240/pack";
  if (!fs::exists(pack + "/manifest.json")) {
    state.SkipWithError(("no generated pack at " + pack + "; run tools/packs/make_packs.sh").c_str());
    return;
  }
  Rig rig(state, 5, pack);
  if (!rig.ok) return;
  rig.engine.Boot(1);
  std::string text = "frames 10\npress show:m2\nframes 10\npress GameMenu.Sizedeclare(240)\nframes 10\n"
                     "press Randomgenerate.Setno(1)\nframes 40\n";
  for (int board = 0; board < 40; ++board) text += "call Randomgenerate.Quizgen\ncall Clips.Splitting\nframes 45\n";
  long frames = 0, slow = 0;
  for (auto _ : state) {
    ff::SdlScript script;
    script.SetText(text);
    while (!script.Done()) {
      auto t0 = std::chrono::steady_clock::now();
      if (!rig.Frame(script)) break;
      rig.list.Clear();
      rig.list.AddScene(*rig.engine.Current());
      ff::SdlRender(rig.b, rig.list, rig.engine);
      ff::SdlPresent(rig.b);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      ++frames;
      slow += ms > 4 ? 1 : 0;
    }
  }
  double share = frames ? 100.0 * static_cast<double>(slow) / static_cast<double>(frames) : 0;
  state.counters["slow_share_pct"] = share;
  state.counters["decodes"] = static_cast<double>(rig.b.images.Decodes());
  if (!g_figureDir.empty()) std::ofstream(g_figureDir + "/slow_frames.figure") << share << " %\n";
}
BENCHMARK(slow_frames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A board playing by itself, frame after frame, as the desktop loop runs it:
// the engine's frame with its stillness digest, the draw list, and only the
// changed part painted and presented (the countdown's bar and label move
// every frame). CPU time per frame, software renderer, 720 x 1280.
void board_play(benchmark::State& state) {
  Rig rig(state, 3);
  if (!rig.ok) return;
  rig.engine.onDraw = [&] { rig.Paint(); };
  rig.engine.TrackStillness(true);
  rig.engine.Boot(1);
  rig.Play(kToBoard, /*present=*/true);
  long frames = 0;
  for (auto _ : state) {
    ff::SdlNewFrame(rig.b, rig.engine);
    rig.engine.Frame(1.0 / 60);
    ff::SdlPresent(rig.b);
    // The countdown ends a board after 10 s: start the next one.
    if (++frames % 480 == 0) {
      state.PauseTiming();
      rig.engine.LoadScene(1);
      rig.Play(kToBoard, /*present=*/true);
      state.ResumeTiming();
    }
  }
  state.SetLabel(rig.b.rendererName);
}
BENCHMARK(board_play)->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime();

struct Run {
  double firstFrameMs = -1;
  long maxRssKb = 0;
  int status = -1;
};

// Starts the real binary with a script; times it to its first game frame.
Run RunGame(const std::string& scriptText) {
  Run r;
  std::string dir = (fs::temp_directory_path() / ("ffbench-" + std::to_string(getpid()))).string();
  fs::create_directories(dir);
  std::string script = dir + "/script.txt", prefs = dir + "/prefs.txt";
  std::ofstream(script) << scriptText;
  fs::remove(prefs);
  std::string bin = std::string(FF_BIN_DIR) + "/fourfaces-test";
  std::vector<std::string> args = {bin, "--no-splash", "--print-first-frame", "--seed", "9", "--window", "720x1280",
                                   "--prefs", prefs, "--script", script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return r;
  }
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind("first game frame", 0) == 0 && r.firstFrameMs < 0)
      r.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    line.clear();
  }
  close(out[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.maxRssKb = ru.ru_maxrss;
  fs::remove_all(dir);
  return r;
}

void cold_start(benchmark::State& state) {
  if (!fs::exists(std::string(FF_BIN_DIR) + "/fourfaces")) {
    state.SkipWithError("build/bin/fourfaces is not built");
    return;
  }
  for (auto _ : state) {
    Run r = RunGame("frames 1\n");
    if (r.firstFrameMs < 0 || r.status != 0) {
      state.SkipWithError("the game did not show its first frame");
      return;
    }
    state.SetIterationTime(r.firstFrameMs / 1000.0);
  }
}
BENCHMARK(cold_start)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Twelve boards at six options, closing the interstitials between them:
// every picture decoded on the way is counted in the peak.
void peak_rss(benchmark::State& state) {
  std::string play =
      "frames 10\npress show:m2\nframes 10\npress GameMenu.Sizedeclare(121)\nframes 10\n"
      "press Randomgenerate.Setno(3)\nframes 40\n";
  for (int board = 0; board < 12; ++board)
    play += "answer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 3.5\nclosead\nframes 10\n";
  long peak = 0;
  for (auto _ : state) {
    Run r = RunGame(play);
    if (r.status != 0) {
      state.SkipWithError("the scripted play failed");
      return;
    }
    peak = std::max(peak, r.maxRssKb);
  }
  double mb = peak / 1024.0;
  state.counters["peak_rss_MB"] = mb;
  if (!g_figureDir.empty()) std::ofstream(g_figureDir + "/peak_rss.figure") << mb << " MB\n";
}
BENCHMARK(peak_rss)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_out=", 16) == 0)
      g_figureDir = fs::path(argv[i] + 16).parent_path().string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
