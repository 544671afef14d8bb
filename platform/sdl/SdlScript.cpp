/*
 * Plays a text script against the running program by pushing the SDL events that a mouse,
 * keyboard, wheel or file drop would cause. Loading a script only splits it into lines; a line is
 * turned into steps once the steps of the lines before it are used up, so it is read against the
 * engine as it stands then. A call to Step carries out at most one step, and waits put themselves
 * back at the head of the queue to last over several calls. The last pointer position is carried
 * between steps, so that motion events can tell how far they moved.
 */
#include "platform/sdl/SdlScript.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/PackMaking.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "app/SimAds.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlSystem.h"

namespace ff {

namespace {

// Used for quoting a script line in an error. A carriage return counts as blank because getline
// splits at the newline alone and leaves it on the line.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// `screen` and `prev` are output pixels, while SDL mouse events carry window coordinates, so both
// are converted first. `prev` matters only for motion.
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
    // The difference of two rounded positions, not a rounded difference, so the relative moves add
    // up to the absolute ones: 10.4 to 10.6 gives 11 - 10 = 1, where rounding 0.2 would give 0.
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

void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// A keyboard-play key, as the keyboard would send it.
void PushPlayKey(const ScriptStep& step) {
  // Tab without a modifier is the starting value, which kNext keeps as it is; kPrevious adds only
  // the shift modifier.
  SDL_Keycode sym = SDLK_TAB;
  SDL_Scancode code = SDL_SCANCODE_TAB;
  Uint16 mod = KMOD_NONE;
  if (step.kind == ScriptStep::kActivate) {
    bool space = step.file == "space";
    sym = space ? SDLK_SPACE : SDLK_RETURN;
    code = space ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN;
  } else {
    switch (step.focus) {
      case FocusKey::kNext: break;
      case FocusKey::kPrevious: mod = KMOD_LSHIFT; break;
      case FocusKey::kLeft: sym = SDLK_LEFT, code = SDL_SCANCODE_LEFT; break;
      case FocusKey::kRight: sym = SDLK_RIGHT, code = SDL_SCANCODE_RIGHT; break;
      case FocusKey::kUp: sym = SDLK_UP, code = SDL_SCANCODE_UP; break;
      case FocusKey::kDown: sym = SDLK_DOWN, code = SDL_SCANCODE_DOWN; break;
    }
  }
  PushKey(SDL_KEYDOWN, sym, code, mod);
  PushKey(SDL_KEYUP, sym, code, mod);
}

// The wheel turned `notches` (away from the player: positive) with the
// pointer at `screen`, one event a notch, as a mouse sends them.
void PushWheel(SdlBackend& b, Vec2 screen, int notches) {
  // The sign of `notches` gives the direction and its size the number of events: -3 sends three
  // events with y = -1, and 0 sends none.
  Vec2 w = SdlPixelsToWindow(b, screen);
  Uint32 window = b.window ? SDL_GetWindowID(b.window) : 0;
  for (int k = 0; k < std::abs(notches); ++k) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window;
    e.wheel.which = 0;
    e.wheel.y = notches > 0 ? 1 : -1;
    e.wheel.preciseY = static_cast<float>(e.wheel.y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = static_cast<int>(std::lround(w.x));
    e.wheel.mouseY = static_cast<int>(std::lround(w.y));
    SDL_PushEvent(&e);
  }
}

// As a file manager drops: a begin, one file event per path, a complete.
void PushDrop(SdlBackend& b, const std::vector<std::string>& paths) {
  Uint32 window = b.window ? SDL_GetWindowID(b.window) : 0;
  SDL_Event e{};
  e.drop.type = SDL_DROPBEGIN;
  e.drop.windowID = window;
  SDL_PushEvent(&e);
  for (const std::string& p : paths) {
    SDL_Event f{};
    f.drop.type = SDL_DROPFILE;
    f.drop.windowID = window;
    f.drop.file = SDL_strdup(p.c_str());  // the receiver frees it, as SDL's own
    SDL_PushEvent(&f);
  }
  SDL_Event c{};
  c.drop.type = SDL_DROPCOMPLETE;
  c.drop.windowID = window;
  SDL_PushEvent(&c);
}

// Text as the keyboard's input method sends it, in pieces that fit an
// event and never split a character, then Return.
void PushTyping(const std::string& text) {
  // One byte is held back for the terminating zero, which the zeroed event already supplies after
  // the copied bytes.
  constexpr size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
  for (size_t at = 0; at < text.size();) {
    // If the next piece would start on a UTF-8 continuation byte, the cut moves back to the start
    // of that character. With 31 bytes to a piece, 30 ASCII letters and a two-byte character give
    // pieces of 30 and 2 bytes. The text must be valid UTF-8.
    size_t n = std::min(kPiece, text.size() - at);
    while (n > 0 && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xc0) == 0x80) --n;
    SDL_Event e{};
    e.text.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text.data() + at, n);
    SDL_PushEvent(&e);
    at += n;
  }
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
}

}  // namespace

// On failure `error` is set and the script held before stays as it was.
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

// Starts the new script from its first line and discards steps still queued from the old one; the
// last pointer position is kept.
void SdlScript::SetText(const std::string& text) {
  lines_.clear();
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines_.push_back(l);
  next_ = 0;
  steps_.clear();
}

// Returns false only with `error` filled in. True means that a step was taken or that the script
// has run out, which needs no special call.
bool SdlScript::Step(Engine& engine, SdlBackend& b, std::string& error) {
  // Lines that yield no steps are passed over within the same call, so they cost no frame.
  while (steps_.empty() && next_ < lines_.size()) {
    // Counts from 1 for the error message, hence the - 1 when indexing. Advancing before the read
    // means a failing line is not read again.
    size_t number = ++next_;
    std::string err;
    std::vector<ScriptStep> read;
    std::ostringstream out;
    if (!reader_.Read(lines_[number - 1], engine, read, out, err)) {
      error = "script line " + std::to_string(number) + " (" + Trim(lines_[number - 1]) + "): " + err;
      if (std::string near = reader_.Suggest(lines_[number - 1]); !near.empty()) error += "\n" + near;
      return false;
    }
    // Reached only when the line was read without error; otherwise its output is discarded.
    std::fputs(out.str().c_str(), stdout);
    steps_.insert(steps_.end(), read.begin(), read.end());
  }
  if (steps_.empty()) return true;
  // A copy, since the pop destroys the original and the waits below may push it back.
  ScriptStep step = steps_.front();
  steps_.pop_front();
  switch (step.kind) {
    case ScriptStep::kIdle:
      // A wait of 3 goes back as 2, then as 1, and ends on the third call. Putting it at the front
      // keeps later steps behind it.
      if (step.frames > 1) {  // the rest of the wait, one frame at a time
        step.frames -= 1;
        steps_.push_front(step);
      }
      break;
    case ScriptStep::kDown: PushMouse(b, SDL_MOUSEBUTTONDOWN, step.screen, step.screen); break;
    case ScriptStep::kMove: PushMouse(b, SDL_MOUSEMOTION, step.screen, last_); break;
    case ScriptStep::kUp: PushMouse(b, SDL_MOUSEBUTTONUP, step.screen, step.screen); break;
    case ScriptStep::kBack:
      PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      break;
    case ScriptStep::kFocus:
    case ScriptStep::kActivate: PushPlayKey(step); break;
    case ScriptStep::kCloseAd: {
      // Only while a card shows: otherwise the corner is the game's own.
      auto* ads = dynamic_cast<SimAds*>(&engine.Ads());
      if (!ads || ads->CurrentCard().kind == SimAds::Card::kNone) break;
      const float h = engine.camera.CanvasH();
      Box c = SimAds::CloseBox(h);
      // The box is measured from the canvas's top left with y down, whereas the world has its
      // origin at the canvas centre with y up. A box centred on the canvas therefore maps to (0,
      // 0).
      Vec2 s = engine.camera.WorldToScreen(
          {c.x + c.w * 0.5f - Camera::kCanvasW * 0.5f, h * 0.5f - (c.y + c.h * 0.5f), 0});
      PushMouse(b, SDL_MOUSEBUTTONDOWN, s, s);
      PushMouse(b, SDL_MOUSEBUTTONUP, s, s);
      break;
    }
    case ScriptStep::kShot: shot_ = step.file; break;
    case ScriptStep::kQuit: {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
      break;
    }
    case ScriptStep::kDrop: PushDrop(b, step.paths); break;
    case ScriptStep::kZoom:
      // For this step `file` names the gesture and `frames` holds the signed number of notches.
      if (step.file != "wheel") {
        error = "a pinch needs a touch screen: on the desktop, turn the wheel (wheel NAME N)";
        return false;
      }
      PushMouse(b, SDL_MOUSEMOTION, step.screen, last_);
      // Set here because the update after the switch covers only down, move and up.
      last_ = step.screen;
      PushWheel(b, step.screen, step.frames);
      break;
    case ScriptStep::kZoomKey: {
      // A factor above 1 presses plus, any other minus: 1.25 zooms in, 0.8 out.
      bool in = step.factor > 1;
      PushKey(SDL_KEYDOWN, in ? SDLK_PLUS : SDLK_MINUS, in ? SDL_SCANCODE_KP_PLUS : SDL_SCANCODE_MINUS);
      PushKey(SDL_KEYUP, in ? SDLK_PLUS : SDLK_MINUS, in ? SDL_SCANCODE_KP_PLUS : SDL_SCANCODE_MINUS);
      break;
    }
    case ScriptStep::kType: PushTyping(step.file); break;
    // Tried again on each call while the chooser is open; with any other kind of system the wait
    // ends at once.
    case ScriptStep::kWaitChooser:
      if (auto* sys = dynamic_cast<SdlSystem*>(&engine.System()); sys && sys->Choosing()) steps_.push_front(step);
      break;
    case ScriptStep::kWaitBuild:
      // Once more next frame while the build runs.
      if (PackMaker* maker = engine.Packs().Maker(); maker && maker->Poll().running) steps_.push_front(step);
      break;
  }
  // Presses and releases count too, so a move after a press is measured from where the press was.
  if (step.kind == ScriptStep::kDown || step.kind == ScriptStep::kMove || step.kind == ScriptStep::kUp)
    last_ = step.screen;
  return true;
}

}  // namespace ff
