// The SDL2 desktop backend: a window with the 720 x 1280 portrait canvas
// letterboxed into it, painted from the core's draw list with SDL_Renderer
// (hardware where the machine has it, the software renderer otherwise), and
// input, window and app events fed back to the engine.
// Supports: resizing, high-DPI output (drawn at the output's own pixel size),
// mouse and touch (the first finger down is the pointer, others are
// ignored; focus lost, a size change or the background cancel the pointer,
// so a drag under way ends with no drop), Escape and Android's back button
// (SDLK_AC_BACK) as the back key,
// audio paused while the window has no focus or the app is in the
// background, the store flushed when the app goes to the background.
// Does not support: multi-touch gestures, keyboard navigation of the menus,
// a second window.
// Usage: SdlInit, then per frame SdlProcessEvent for each event, SdlNewFrame,
// Engine::Frame (its draw callback calls SdlRender), SdlPresent; SdlShutdown.
#pragma once
#include <cstdint>
#include <string>

#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/SdlShapes.h"
#include "platform/sdl/SdlText.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace ff {

class DrawList;
class Engine;

struct SdlOptions {
  int windowW = 0, windowH = 0;  // 0: fit a portrait window to the display
  bool vsync = true;
  bool audio = true;
  std::string fontRegular, fontBold;
  std::string title = "Four Faces";
};

// Everything the backend holds, in one place.
struct SdlBackend {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Why SdlInit failed: no display, window or renderer, rather than
  // something the game brings with it (a font).
  bool noDisplay = false;
  std::string rendererName;
  int pixelW = 0, pixelH = 0;    // output size in pixels
  int windowW = 0, windowH = 0;  // window size in window coordinates
  SdlImages images;
  SdlText text;
  SdlShapes shapes;
  SdlAudio audio;
  int64_t finger = -1;           // the touch that drives the pointer, -1 for none
  bool focusLost = false, background = false;
  long frame = 0;
  // What the window shows, so that a renderer which keeps its pixels from
  // one frame to the next (the software one, drawing into the window's own
  // surface) redraws and presents only the part that changed.
  bool keepsPixels = false;
  bool redrawAll = true;                // after an expose, a resize, a new renderer
  std::vector<DrawCmd> shown;
  std::vector<Vec2> shownPoints;
  int shownW = 0, shownH = 0;
  enum class Redrawn { kAll, kPart, kNothing } redrawn = Redrawn::kAll;
  struct Area {
    int x = 0, y = 0, w = 0, h = 0;
  } damage;                             // for kPart, in output pixels
};

// false with `error` set when no window can be opened (no display: then
// `noDisplay` is set) or a font cannot be read.
bool SdlInit(SdlBackend& b, const SdlOptions& o, Engine& engine, std::string& error);
// `processEnds`: the program exits right after, so SDL's audio driver is
// left for the exit to end (quitting it can take over 100 ms, see SdlAudio).
// The window always goes first, before the sound stops.
void SdlShutdown(SdlBackend& b, bool processEnds = false);
// Takes one event; false when it asks to quit.
bool SdlProcessEvent(SdlBackend& b, Engine& engine, const SDL_Event& e);
// Reads the output size into the engine's camera.
void SdlNewFrame(SdlBackend& b, Engine& engine);
void SdlRender(SdlBackend& b, const DrawList& list, const Engine& engine);
void SdlPresent(SdlBackend& b);
// The last rendered frame as a PNG (call after SdlRender, before SdlPresent).
bool SdlSaveFrame(SdlBackend& b, const std::string& file, std::string& error);
// Window coordinates of a point in output pixels (for pushed input events).
Vec2 SdlPixelsToWindow(const SdlBackend& b, Vec2 pixels);

}  // namespace ff
