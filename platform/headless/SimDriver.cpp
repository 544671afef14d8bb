#include "platform/headless/SimDriver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/FileSink.h"
#include "platform/Inspect.h"
#include "platform/PrefStore.h"
#include "platform/SceneLoader.h"
#include "platform/SimAds.h"
#include "platform/headless/RecordingSystem.h"

namespace ff {

using nlohmann::json;

SimDriver::SimDriver(Options options) : options_(std::move(options)) {
  content_ = std::make_unique<Content>(
      Content::Load(options_.content.empty() ? Content::DefaultRoot() : options_.content, options_.pack));
  prefs_ = options_.prefs.empty() ? std::make_unique<PrefStore>()
                                  : std::make_unique<PrefStore>(std::make_unique<FileSink>(options_.prefs));
  system_ = std::make_unique<RecordingSystem>();
  engine_ = std::make_unique<Engine>(*content_, *prefs_, options_.seed);
  engine_->SetSystem(system_.get());
  SimAds::Config ads;
  ads.seed = options_.seed;
  // content/config/ads.json's "simulated" setting first; flags given win.
  std::string why;
  const json& config = content_->Config();
  if (config.contains("ads") && config["ads"].is_object() && config["ads"].contains("simulated") &&
      !SimAds::ApplySetting(config["ads"]["simulated"], ads, why))
    throw ContentError(content_->PathOf("config/ads.json") + ": " + why);
  if (!options_.adFill.empty() && !SimAds::ParseFill(options_.adFill, ads))
    throw ContentError("bad ad fill \"" + options_.adFill + "\" (always, never or ratio:R)");
  if (options_.adLatencyFrames >= 0) ads.latencyFrames = options_.adLatencyFrames;
  ads.autoCloseSeconds = options_.adAutoClose;
  engine_->SetAds(std::make_unique<SimAds>(*engine_, ads));
  if (options_.echoLog) engine_->GetLog().echo = [](const std::string& l) { fprintf(stderr, "log: %s\n", l.c_str()); };
}

SimDriver::~SimDriver() {
  engine_.reset();
  if (prefs_) prefs_->Flush();
}

Engine& SimDriver::GetEngine() {
  Boot();
  return *engine_;
}

void SimDriver::Boot() {
  if (booted_) return;
  booted_ = true;
  engine_->Boot(options_.firstScene);
}

void SimDriver::Frames(int n) {
  Boot();
  for (int i = 0; i < n && !engine_->QuitRequested(); ++i) {
    engine_->Frame(options_.dt);
    if (afterFrame) afterFrame();
  }
}

bool SimDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    std::string error;
    if (!Command(line, out, error)) {
      err << "line " << number << ": " << error << "\n";
      return false;
    }
    if (engine_->QuitRequested()) break;
  }
  return true;
}

bool SimDriver::PointAt(const std::string& target, float& x, float& y, std::string& error) {
  size_t comma = target.find(',');
  if (comma != std::string::npos) {
    try {
      x = std::stof(target.substr(0, comma));
      y = std::stof(target.substr(comma + 1));
      return true;
    } catch (const std::exception&) {
      error = "bad point '" + target + "' (use x,y)";
      return false;
    }
  }
  Object* o = engine_->Current()->Find(target);
  if (!o) {
    error = "unknown object '" + target + "'";
    return false;
  }
  Vec3 w = o->WorldPosition();
  x = w.x;
  y = w.y;
  return true;
}

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool SimDriver::Command(const std::string& raw, std::ostream& out, std::string& error) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::string rest = Trim(line.substr(cmd.size()));

  if (cmd == "pref") {
    std::string key;
    long long value = 0;
    if (!(in >> key >> value) || value < INT32_MIN || value > INT32_MAX) {
      error = "pref needs KEY VALUE (a 32-bit integer)";
      return false;
    }
    prefs_->WriteInt(key, static_cast<int>(value));
    return true;
  }
  Boot();
  Camera& cam = engine_->camera;
  auto screen = [&](float x, float y) { return cam.WorldToScreen({x, y, 0}); };

  if (cmd == "frames" || cmd == "seconds") {
    double v = 0;
    if (!(in >> v) || v < 0) {
      error = cmd + " needs a positive number";
      return false;
    }
    int n = cmd == "frames" ? static_cast<int>(v) : static_cast<int>(std::ceil(v / options_.dt - 1e-9));
    Frames(n);
    return true;
  }
  if (cmd == "tap") {
    float x, y;
    if (rest.empty() || !PointAt(rest, x, y, error)) {
      if (rest.empty()) error = "tap needs an object name";
      return false;
    }
    engine_->PointerDown(screen(x, y));
    Frames(1);
    engine_->PointerUp(screen(x, y));
    Frames(1);
    return true;
  }
  if (cmd == "drag") {
    // The target is the last word; an object name may contain blanks ("btn 1").
    size_t split = rest.rfind(' ');
    std::string from, to;
    for (size_t at = rest.find(' '); at != std::string::npos; at = rest.find(' ', at + 1)) {
      std::string a = Trim(rest.substr(0, at)), b = Trim(rest.substr(at + 1));
      float tx, ty;
      std::string ignored;
      if (engine_->Current()->Find(a) && PointAt(b, tx, ty, ignored)) {
        from = a;
        to = b;
        break;
      }
    }
    (void)split;
    if (from.empty()) {
      error = "drag needs NAME TO, with NAME an object and TO an object or x,y: '" + rest + "'";
      return false;
    }
    float fx, fy, tx, ty;
    PointAt(from, fx, fy, error);
    PointAt(to, tx, ty, error);
    engine_->PointerDown(screen(fx, fy));
    Frames(1);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      float u = static_cast<float>(i) / steps;
      engine_->PointerMove(screen(fx + (tx - fx) * u, fy + (ty - fy) * u));
      Frames(1);
    }
    engine_->PointerUp(screen(tx, ty));
    Frames(1);
    return true;
  }
  if (cmd == "key") {
    if (rest != "back") {
      error = "the only key is 'back'";
      return false;
    }
    engine_->BackKey();
    Frames(1);
    return true;
  }
  if (cmd == "call") {
    BoundAction action{rest};
    error = ResolveBoundAction(*engine_->Current(), action);
    if (!error.empty()) return false;
    engine_->Perform(action);
    return true;
  }
  if (cmd == "ad") {
    auto* ads = dynamic_cast<SimAds*>(&engine_->Ads());
    std::string what, arg;
    in >> what >> arg;
    if (!ads) {
      error = "no simulated ad service";
      return false;
    }
    if (what == "close") {
      ads->CloseCard();
      Frames(1);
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
    Behaviour* b = engine_->Current()->FindController(rest);
    if (!b) {
      error = "the scene has no " + rest;
      return false;
    }
    out << InspectFields(*b).dump() << "\n";
    return true;
  }
  if (cmd == "dump") {
    out << Dump().dump() << "\n";
    return true;
  }
  error = "unknown command '" + cmd + "'";
  return false;
}

json SimDriver::Dump() {
  Boot();
  json d;
  Scene* s = engine_->Current();
  d["scene"] = s->Index();
  d["time"] = engine_->Time();
  d["frame"] = engine_->FrameCount();
  json store = json::object();
  for (auto& [k, v] : prefs_->Entries()) store[k] = v;
  d["store"] = store;
  json objects = json::object();
  for (const auto& o : s->Objects()) objects[o->Name()] = DescribeObject(*o);
  d["objects"] = objects;
  d["log"] = engine_->GetLog().Take();
  json sounds = json::array();
  for (auto& e : engine_->Audio().Take()) sounds.push_back(e.audible ? e.name : e.name + " (muted)");
  d["sounds"] = sounds;
  d["animations"] = engine_->TakeAnimationEvents();
  d["ads"] = engine_->Ads().TakeCalls();
  d["system"] = system_->Take();
  return d;
}

}  // namespace ff
