#include "app/Script.h"

#include <climits>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Inspect.h"
#include "packs/PackArchive.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "app/SimAds.h"

namespace ff {

using nlohmann::json;

namespace {

constexpr int kDragSteps = 8;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

void Press(Vec2 s, std::vector<ScriptStep>& steps) {
  steps.push_back({ScriptStep::kDown, s, {}});
  steps.push_back({ScriptStep::kUp, s, {}});
}

void Drag(const Camera& cam, Vec2 from, Vec2 to, std::vector<ScriptStep>& steps) {
  steps.push_back({ScriptStep::kDown, cam.WorldToScreen({from.x, from.y, 0}), {}});
  for (int i = 1; i <= kDragSteps; ++i) {
    float u = static_cast<float>(i) / kDragSteps;
    steps.push_back({ScriptStep::kMove, cam.WorldToScreen({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u, 0}), {}});
  }
  steps.push_back({ScriptStep::kUp, cam.WorldToScreen({to.x, to.y, 0}), {}});
}

}  // namespace

const std::vector<ScriptCommand>& ScriptCommands() {
  static const std::vector<ScriptCommand> table = {
      {"frames", "N", "let N frames pass", false},
      {"seconds", "S", "let S seconds of frames pass", false},
      {"tap", "NAME | X,Y", "press and release on an object, or on a world point", false},
      {"drag", "NAME TO", "press on NAME, move in 8 steps to TO (an object or X,Y), release", false},
      {"press", "ACTION", "tap the shown button bound to ACTION as the scene writes it (\"GameMenu.Sizedeclare(121)\")",
       false},
      {"key", "back | tab | shift-tab | left | right | up | down | enter | space",
       "the back key; keyboard play: move the focus, or tap the focused control (enter, space)", false},
      {"call", "Class.Op[(N)]", "perform a bound operation directly, as a control would", false},
      {"pref", "KEY VALUE", "write a store key (before the first frame too)", false},
      {"ad", "close | fill MODE", "close the ad card if one shows; set the simulated fill (always, never, ratio:R)",
       false},
      {"closead", "", "the same as 'ad close'", false},
      {"inspect", "CLASS", "print a controller's fields as JSON", false},
      {"dump", "", "print the scene, store, objects, log, sounds, animations and ad calls as JSON", false},
      {"shot", "FILE", "save the next drawn frame as a PNG (where frames are drawn)", false},
      {"quit", "", "end the run as the player's quit would", false},
      {"drop", "PATH...", "drop files or folders on the window (a path with blanks in \"quotes\")", false},
      {"type", "TEXT", "type TEXT into the line the game asks for, replacing it, and confirm it", false},
      {"wait", "build | chooser", "let frames pass until the pack being built or read is done, or the file chooser has closed", false},
      {"pack", "export DIR FILE [study] | import FILE DIR [replace]",
       "write a pack folder as a zip (with its study file), or make a zip a pack folder; prints the result as JSON",
       false},
      {"answer", "N", "drag the shown option carrying photo N's name onto that photo", true},
      {"wrong", "N", "drag a shown option with any other name onto photo N", true},
      {"days", "N", "move the calendar N days on (study mode counts days by it)", true},
  };
  return table;
}

std::string ScriptUsage(bool withTestBuild) {
  std::ostringstream s;
  for (const ScriptCommand& c : ScriptCommands()) {
    if (c.testBuild && !withTestBuild) continue;
    std::string head = std::string(c.name) + (*c.args ? std::string(" ") + c.args : "");
    s << "  " << head << std::string(head.size() < 24 ? 24 - head.size() : 1, ' ') << c.help << "\n";
  }
  return s.str();
}

bool ScriptReader::BeforeBoot(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  return cmd.empty() || cmd[0] == '#' || cmd == "pref";
}

bool ScriptReader::PointAt(Engine& engine, const std::string& target, Vec2& world, std::string& error) const {
  if (size_t comma = target.find(','); comma != std::string::npos) {
    try {
      world = {std::stof(target.substr(0, comma)), std::stof(target.substr(comma + 1))};
      return true;
    } catch (const std::exception&) {
      error = "bad point '" + target + "' (use x,y)";
      return false;
    }
  }
  Object* o = engine.Current() ? engine.Current()->Find(target) : nullptr;
  if (!o) {
    error = "unknown object '" + target + "'";
    return false;
  }
  Vec3 p = o->WorldPosition();
  world = {p.x, p.y};
  return true;
}

bool ScriptReader::Read(const std::string& raw, Engine& engine, std::vector<ScriptStep>& steps, std::ostream& out,
                        std::string& error) const {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::string rest = Trim(line.substr(cmd.size()));
  const Camera& cam = engine.camera;

  if (cmd == "pref") {
    std::string key;
    long long value = 0;
    if (!(in >> key >> value) || value < INT32_MIN || value > INT32_MAX) {
      error = "pref needs KEY VALUE (a 32-bit integer)";
      return false;
    }
    engine.Prefs().WriteInt(key, static_cast<int>(value));
    return true;
  }
  if (cmd == "frames" || cmd == "seconds") {
    double v = -1;
    if (!(in >> v) || !std::isfinite(v) || v < 0) {
      error = cmd + " needs a positive number";
      return false;
    }
    // Counted in a double: 4000000000 frames or 1e12 seconds must not wrap.
    double n = cmd == "frames" ? std::floor(v) : std::ceil(v / dt - 1e-9);
    if (n > static_cast<double>(kMostScriptFrames)) {
      std::ostringstream why;
      why << "at most " << kMostScriptFrames << " frames a line, not " << std::fixed << std::setprecision(0) << n
          << std::defaultfloat << std::setprecision(6);
      if (cmd == "seconds") why << " (" << rest << " s at " << dt << " s a frame)";
      error = why.str();
      return false;
    }
    if (n >= 1) steps.push_back({ScriptStep::kIdle, {}, {}, FocusKey::kNext, {}, static_cast<int>(n)});
    return true;
  }
  if (cmd == "tap") {
    Vec2 w;
    if (rest.empty()) {
      error = "tap needs an object name or x,y";
      return false;
    }
    if (!PointAt(engine, rest, w, error)) return false;
    Press(cam.WorldToScreen({w.x, w.y, 0}), steps);
    return true;
  }
  if (cmd == "drag") {
    // An object name may hold blanks ("btn 1"): the first split that names two places.
    for (size_t at = rest.find(' '); at != std::string::npos; at = rest.find(' ', at + 1)) {
      Vec2 from, to;
      std::string ignored;
      if (PointAt(engine, Trim(rest.substr(0, at)), from, ignored) &&
          PointAt(engine, Trim(rest.substr(at + 1)), to, ignored)) {
        Drag(cam, from, to, steps);
        return true;
      }
    }
    error = "drag needs NAME TO, each an object or x,y: '" + rest + "'";
    return false;
  }
  if (cmd == "press") {
    const auto& order = engine.Current()->DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Object* o = *it;
      if (!o->button || !o->Shown() || !o->button->interactable || !o->BlocksRaycasts()) continue;
      for (const BoundAction& a : o->button->onClick) {
        if (a.text != rest) continue;
        Press(cam.WorldToScreen(o->WorldPosition()), steps);
        return true;
      }
    }
    error = "no shown button is bound to '" + rest + "'";
    return false;
  }
  if ((cmd == "answer" || cmd == "wrong") && answers) {
    int n = 0;
    if (!(in >> n) || n < 1 || n > 4) {
      error = cmd + " needs a quarter number 1..4";
      return false;
    }
    Vec2 from, to;
    if (!answers(*engine.Current(), n, cmd == "answer", from, to, error)) return false;
    Drag(cam, from, to, steps);
    return true;
  }
  if (cmd == "days" && answers) {
    double n = 0;
    if (!(in >> n) || !(n >= 0 && n <= 100000)) {
      error = "days needs a number of days from 0 to 100000";
      return false;
    }
    auto before = engine.calendar;
    const auto shift = static_cast<int64_t>(std::llround(n * 86400));
    engine.calendar = [before, shift] { return before() + shift; };
    return true;
  }
  if (cmd == "key") {
    static const std::pair<const char*, FocusKey> moves[] = {
        {"tab", FocusKey::kNext}, {"shift-tab", FocusKey::kPrevious}, {"left", FocusKey::kLeft},
        {"right", FocusKey::kRight}, {"up", FocusKey::kUp},          {"down", FocusKey::kDown}};
    if (rest == "back") {
      steps.push_back({ScriptStep::kBack, {}, {}});
      return true;
    }
    if (rest == "enter" || rest == "space") {
      steps.push_back({ScriptStep::kActivate, {}, rest});
      return true;
    }
    for (const auto& [name, key] : moves)
      if (rest == name) {
        steps.push_back({ScriptStep::kFocus, {}, rest, key});
        return true;
      }
    error = "keys: back, tab, shift-tab, left, right, up, down, enter, space";
    return false;
  }
  if (cmd == "call") {
    BoundAction action{rest};
    error = ResolveBoundAction(*engine.Current(), action);
    if (!error.empty()) return false;
    engine.Perform(action);
    return true;
  }
  if (cmd == "ad" || cmd == "closead") {
    std::string what = cmd == "closead" ? "close" : "", arg;
    if (what.empty()) in >> what >> arg;
    auto* ads = dynamic_cast<SimAds*>(&engine.Ads());
    if (!ads) {
      error = "no simulated ad service";
      return false;
    }
    if (what == "close") {
      steps.push_back({ScriptStep::kCloseAd, {}, {}});
      return true;
    }
    if (what == "fill") {
      SimAds::Config c = ads->GetConfig();
      if (!SimAds::ParseFill(arg, c)) {
        error = "ad fill needs always, never or ratio:R";
        return false;
      }
      ads->SetConfig(c);
      return true;
    }
    error = "ad needs 'close' or 'fill MODE'";
    return false;
  }
  if (cmd == "inspect") {
    Behaviour* b = engine.Current()->FindController(rest);
    if (!b) {
      error = "the scene has no " + rest;
      return false;
    }
    out << InspectFields(*b).dump() << "\n";
    return true;
  }
  if (cmd == "dump") {
    out << (dump ? dump() : DumpGame(engine)).dump() << "\n";
    return true;
  }
  if (cmd == "shot") {
    if (!canShoot) {
      error = "shot needs a window: this run draws no frames";
      return false;
    }
    if (rest.empty()) {
      error = "shot needs a file name";
      return false;
    }
    steps.push_back({ScriptStep::kShot, {}, rest});
    return true;
  }
  if (cmd == "pack") {
    std::string what, from, to, option;
    in >> what >> from >> to >> option;
    PackArchive::Result res;
    if (what == "export" && !to.empty() && (option.empty() || option == "study")) {
      res = PackArchive::Export(from, to, option == "study");
    } else if (what == "import" && !to.empty() && (option.empty() || option == "replace")) {
      res = PackArchive::Import(from, to, option == "replace");
    } else {
      error = "pack needs 'export DIR FILE [study]' or 'import FILE DIR [replace]'";
      return false;
    }
    static const char* kinds[] = {"done", "exists", "refused", "failed"};
    out << json{{"pack", kinds[static_cast<int>(res.kind)]}, {"message", res.message}, {"folder", res.folder}}.dump()
        << "\n";
    return true;
  }
  if (cmd == "drop") {
    ScriptStep step{ScriptStep::kDrop, {}, {}};
    // Blanks separate paths; a quoted one may hold them.
    for (size_t i = 0; i < rest.size();) {
      if (rest[i] == ' ' || rest[i] == '\t') {
        ++i;
        continue;
      }
      size_t end;
      if (rest[i] == '"') {
        end = rest.find('"', i + 1);
        if (end == std::string::npos) {
          error = "drop: a quote is not closed";
          return false;
        }
        step.paths.push_back(rest.substr(i + 1, end - i - 1));
        i = end + 1;
      } else {
        end = rest.find_first_of(" \t", i);
        if (end == std::string::npos) end = rest.size();
        step.paths.push_back(rest.substr(i, end - i));
        i = end;
      }
    }
    if (step.paths.empty()) {
      error = "drop needs one or more paths";
      return false;
    }
    steps.push_back(step);
    return true;
  }
  if (cmd == "type") {
    steps.push_back({ScriptStep::kType, {}, rest});
    return true;
  }
  if (cmd == "wait") {
    if (rest != "build" && rest != "chooser") {
      error = "wait needs 'build' or 'chooser'";
      return false;
    }
    steps.push_back({rest == "build" ? ScriptStep::kWaitBuild : ScriptStep::kWaitChooser, {}, {}});
    return true;
  }
  if (cmd == "quit") {
    steps.push_back({ScriptStep::kQuit, {}, {}});
    return true;
  }
  error = "unknown command '" + cmd + "'";
  return false;
}

json DumpGame(Engine& engine) {
  json d;
  Scene* s = engine.Current();
  d["scene"] = s ? s->Index() : -1;
  d["time"] = engine.Time();
  d["frame"] = engine.FrameCount();
  json store = json::object();
  for (auto& [k, v] : engine.Prefs().Entries()) store[k] = v;
  d["store"] = store;
  json objects = json::object();
  if (s)
    for (const auto& o : s->Objects()) objects[o->Name()] = DescribeObject(*o);
  d["objects"] = objects;
  d["log"] = engine.GetLog().Take();
  json sounds = json::array();
  for (auto& e : engine.Audio().Take()) sounds.push_back(e.audible ? e.name : e.name + " (muted)");
  d["sounds"] = sounds;
  d["animations"] = engine.TakeAnimationEvents();
  d["ads"] = engine.Ads().TakeCalls();
  return d;
}

}  // namespace ff
