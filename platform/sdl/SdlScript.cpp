#include "platform/SceneLoader.h"
#include "platform/sdl/SdlScript.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/SimAds.h"
#include "platform/sdl/SdlBackend.h"

namespace ff {

namespace {

constexpr double kScriptDt = 1.0 / 60.0;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

void PushMouse(SdlBackend& b, Uint32 type, Vec2 screen, Vec2 prev) {
  Vec2 w = SdlPixelsToWindow(b, screen);
  Vec2 pw = SdlPixelsToWindow(b, prev);
  SDL_Event e{};
  e.type = type;
  Uint32 window = b.window ? SDL_GetWindowID(b.window) : 0;
  int x = static_cast<int>(std::lround(w.x)), y = static_cast<int>(std::lround(w.y));
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = window;
    e.motion.which = 0;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = x - static_cast<int>(std::lround(pw.x));
    e.motion.yrel = y - static_cast<int>(std::lround(pw.y));
  } else {
    e.button.windowID = window;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

}  // namespace

const std::string* LabelOf(const Object& o) {
  if (o.text && !o.text->text.empty()) return &o.text->text;
  for (const Object* c : o.Children())
    if (const std::string* t = LabelOf(*c)) return t;
  return nullptr;
}

bool SdlScript::Load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the script " + file;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  SetText(ss.str());
  return true;
}

void SdlScript::SetText(const std::string& text) {
  lines_.clear();
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines_.push_back(l);
  next_ = 0;
  steps_.clear();
}

bool SdlScript::Step(Engine& engine, SdlBackend& b, std::string& error) {
  while (steps_.empty() && next_ < lines_.size()) {
    size_t number = ++next_;
    std::string err;
    if (!Command(lines_[number - 1], engine, b, err)) {
      error = "script line " + std::to_string(number) + " (" + Trim(lines_[number - 1]) + "): " + err;
      return false;
    }
  }
  if (!steps_.empty()) {
    auto f = std::move(steps_.front());
    steps_.pop_front();
    f();
  }
  return true;
}

bool SdlScript::PointAt(Engine& engine, const std::string& target, Vec2& world, std::string& error) {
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

void SdlScript::Tap(Engine& engine, SdlBackend& b, Vec2 world) {
  Vec2 s = engine.camera.WorldToScreen({world.x, world.y, 0});
  steps_.push_back([&b, s] { PushMouse(b, SDL_MOUSEBUTTONDOWN, s, s); });
  steps_.push_back([&b, s] { PushMouse(b, SDL_MOUSEBUTTONUP, s, s); });
}

void SdlScript::Drag(Engine& engine, SdlBackend& b, Vec2 from, Vec2 to) {
  Camera cam = engine.camera;
  Vec2 s0 = cam.WorldToScreen({from.x, from.y, 0});
  steps_.push_back([&b, s0] { PushMouse(b, SDL_MOUSEBUTTONDOWN, s0, s0); });
  const int steps = 8;
  Vec2 prev = s0;
  for (int i = 1; i <= steps; ++i) {
    float u = static_cast<float>(i) / steps;
    Vec2 s = cam.WorldToScreen({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u, 0});
    steps_.push_back([&b, s, prev] { PushMouse(b, SDL_MOUSEMOTION, s, prev); });
    prev = s;
  }
  steps_.push_back([&b, prev] { PushMouse(b, SDL_MOUSEBUTTONUP, prev, prev); });
}

bool SdlScript::Answer(Engine& engine, SdlBackend& b, int quarter, bool right, std::string& error) {
  Scene* scene = engine.Current();
  std::string photoName = "photo " + std::to_string(quarter);
  Object* photo = scene ? scene->Find(photoName) : nullptr;
  if (!photo || !photo->image) {
    error = "no picture '" + photoName + "'";
    return false;
  }
  if (!photo->image->sprite) {
    error = "'" + photoName + "' shows no photo yet (no board dealt?)";
    return false;
  }
  const std::string& name = photo->image->sprite->name;
  for (const auto& o : scene->Objects()) {
    if (o->tag != "options" || !o->Shown()) continue;
    const std::string* label = LabelOf(*o);
    if (!label || (*label == name) != right) continue;
    Vec3 a = o->WorldPosition(), p = photo->WorldPosition();
    Drag(engine, b, {a.x, a.y}, {p.x, p.y});
    return true;
  }
  error = right ? "no shown option reads '" + name + "'" : "no shown option reads anything but '" + name + "'";
  return false;
}

bool SdlScript::Command(const std::string& raw, Engine& engine, SdlBackend& b, std::string& error) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::string rest = Trim(line.substr(cmd.size()));

  if (cmd == "frames" || cmd == "seconds") {
    double v = -1;
    if (!(in >> v) || v < 0) {
      error = cmd + " needs a positive number";
      return false;
    }
    int n = cmd == "frames" ? static_cast<int>(v) : static_cast<int>(std::ceil(v / kScriptDt - 1e-9));
    for (int i = 0; i < n; ++i) steps_.push_back([] {});
    return true;
  }
  if (cmd == "tap") {
    Vec2 w;
    if (rest.empty()) {
      error = "tap needs an object name or x,y";
      return false;
    }
    if (!PointAt(engine, rest, w, error)) return false;
    Tap(engine, b, w);
    return true;
  }
  if (cmd == "drag") {
    // An object name may hold blanks ("btn 1"): try every split.
    for (size_t at = rest.find(' '); at != std::string::npos; at = rest.find(' ', at + 1)) {
      Vec2 from, to;
      std::string ignored;
      if (PointAt(engine, Trim(rest.substr(0, at)), from, ignored) && PointAt(engine, Trim(rest.substr(at + 1)), to, ignored)) {
        Drag(engine, b, from, to);
        return true;
      }
    }
    error = "drag needs NAME TO, each an object or x,y";
    return false;
  }
  if (cmd == "press") {
    Scene* scene = engine.Current();
    const auto& order = scene->DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      Object* o = *it;
      if (!o->button || !o->Shown() || !o->button->interactable || !o->BlocksRaycasts()) continue;
      for (const BoundAction& a : o->button->onClick) {
        if (a.text != rest) continue;
        Vec3 p = o->WorldPosition();
        Tap(engine, b, {p.x, p.y});
        return true;
      }
    }
    error = "no shown button is bound to '" + rest + "'";
    return false;
  }
  if (cmd == "answer" || cmd == "wrong") {
    int n = 0;
    if (!(in >> n) || n < 1 || n > 4) {
      error = cmd + " needs a quarter number 1..4";
      return false;
    }
    return Answer(engine, b, n, cmd == "answer", error);
  }
  if (cmd == "closead") {
    // Only while a card shows: otherwise the corner is the game's own.
    auto* ads = dynamic_cast<SimAds*>(&engine.Ads());
    if (!ads || ads->CurrentCard().kind == SimAds::Card::kNone) return true;
    const float h = engine.camera.CanvasH();
    Box c = DrawList::AdCloseBox(h);
    float wx = c.x + c.w * 0.5f - Camera::kCanvasW * 0.5f, wy = h * 0.5f - (c.y + c.h * 0.5f);
    Tap(engine, b, {wx, wy});
    return true;
  }
  if (cmd == "key") {
    if (rest != "back") {
      error = "the only key is 'back'";
      return false;
    }
    steps_.push_back([] { PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); });
    steps_.push_back([] { PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); });
    return true;
  }
  if (cmd == "call") {
    BoundAction action{rest};
    error = ResolveBoundAction(*engine.Current(), action);
    if (!error.empty()) return false;
    engine.Perform(action);
    return true;
  }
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
  if (cmd == "shot") {
    if (rest.empty()) {
      error = "shot needs a file name";
      return false;
    }
    std::string file = rest;
    steps_.push_back([this, file] { shot_ = file; });
    return true;
  }
  if (cmd == "quit") {
    steps_.push_back([] {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    });
    return true;
  }
  error = "unknown command '" + cmd + "'";
  return false;
}

}  // namespace ff
