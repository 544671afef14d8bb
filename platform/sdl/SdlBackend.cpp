#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"

namespace ff {

namespace {

// A portrait window that fits the display's usable height with a margin.
void DefaultWindowSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  h = std::clamp(usable.h * 9 / 10, 320, static_cast<int>(Camera::kCanvasH));
  w = h * 9 / 16;
  if (w > usable.w && usable.w > 0) {
    w = usable.w * 9 / 10;
    h = w * 16 / 9;
  }
}

// An "accelerated" GL renderer that the CPU draws (Mesa's llvmpipe or
// softpipe: a virtual X server, a machine without a GPU driver) costs more
// than SDL's own software renderer, so it does not count as acceleration.
bool DrawnByCpu(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* gl = get ? reinterpret_cast<const char*>(get(0x1F01 /* GL_RENDERER */)) : nullptr;
  if (!gl) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (SDL_strstr(gl, soft)) return true;
  return false;
}

void PauseForBackground(SdlBackend& b, Engine& engine, bool away) {
  b.audio.Pause(b.focusLost || b.background);
  if (away) engine.Prefs().Flush();
}

}  // namespace

bool SdlInit(SdlBackend& b, const SdlOptions& o, Engine& engine, std::string& error) {
  b.noDisplay = true;
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Touches arrive as touches only; a mouse stays a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The software renderer's frame goes to the window as it is (shared memory
  // on X11), not through a GL texture that a GPU-less machine draws on the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return false;
  }
  // With no display SDL falls back to its windowless drivers by itself; only
  // a run that asks for one by name (tests, screenshots) may use it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool windowless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                               SDL_strcmp(driver, "evdev") == 0);
  if (windowless && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    error = std::string("no display to open a window on (SDL found only its windowless \"") + driver + "\" driver)";
    SDL_Quit();
    return false;
  }
  int w = o.windowW, h = o.windowH;
  if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
  b.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b.window) {
    error = std::string("no window can be opened (") + SDL_GetError() + ")";
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(b.window, 180, 320);
  Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  b.renderer = SDL_CreateRenderer(b.window, -1, flags);
  if (b.renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && DrawnByCpu(b.renderer)) {
    SDL_DestroyRenderer(b.renderer);
    b.renderer = nullptr;
  }
  if (!b.renderer) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_SOFTWARE);
  if (!b.renderer) {
    error = std::string("no renderer for the window (") + SDL_GetError() + ")";
    SdlShutdown(b);
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b.renderer, &info) == 0) b.rendererName = info.name;
  // SDL's software renderer draws straight into the window's surface, which
  // keeps its pixels until they are drawn over.
  b.keepsPixels = b.rendererName == "software";
  b.redrawAll = true;
  SDL_SetRenderDrawBlendMode(b.renderer, SDL_BLENDMODE_BLEND);

  b.noDisplay = false;
  auto log = [&engine](const std::string& l) { engine.GetLog().Line(l); };
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  b.images.SetRenderer(b.renderer, log);
  if (!b.text.Open(o.fontRegular, o.fontBold, error)) {
    SdlShutdown(b);
    return false;
  }
  b.text.SetRenderer(b.renderer);
  b.shapes.SetRenderer(b.renderer);
  if (o.audio) b.audio.Open(log);
  engine.Audio().SetSink(&b.audio);
  SdlNewFrame(b, engine);
  return true;
}

void SdlShutdown(SdlBackend& b, bool processEnds) {
  // Textures go before their renderer.
  b.images.Clear();
  b.text.Clear();
  b.shapes.Clear();
  if (b.renderer) SDL_DestroyRenderer(b.renderer);
  if (b.window) SDL_DestroyWindow(b.window);
  b.renderer = nullptr;
  b.window = nullptr;
  // Closing the window shows in the next X round trip; the mixer may take
  // longer to let go of the device.
  SDL_PumpEvents();
  b.audio.Close(processEnds);
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  if (processEnds) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  else SDL_Quit();
}

void SdlNewFrame(SdlBackend& b, Engine& engine) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(b.renderer, &w, &h);
  // Pictures scaled for the old size are drawn at it no more.
  if (w != b.pixelW || h != b.pixelH) b.images.Resized();
  b.pixelW = w;
  b.pixelH = h;
  SDL_GetWindowSize(b.window, &b.windowW, &b.windowH);
  engine.camera.screenW = static_cast<float>(std::max(1, b.pixelW));
  engine.camera.screenH = static_cast<float>(std::max(1, b.pixelH));
  ++b.frame;
}

namespace {

// Window coordinates to output pixels: they differ on high-DPI screens.
Vec2 ToPixels(const SdlBackend& b, float x, float y) {
  float kx = b.windowW > 0 ? static_cast<float>(b.pixelW) / b.windowW : 1;
  float ky = b.windowH > 0 ? static_cast<float>(b.pixelH) / b.windowH : 1;
  return {x * kx, y * ky};
}

}  // namespace

Vec2 SdlPixelsToWindow(const SdlBackend& b, Vec2 p) {
  float kx = b.windowW > 0 ? static_cast<float>(b.pixelW) / b.windowW : 1;
  float ky = b.windowH > 0 ? static_cast<float>(b.pixelH) / b.windowH : 1;
  return {p.x / kx, p.y / ky};
}

bool SdlProcessEvent(SdlBackend& b, Engine& engine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      engine.Prefs().Flush();
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) engine.PointerDown(ToPixels(b, e.button.x, e.button.y));
      else engine.PointerUp(ToPixels(b, e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      engine.PointerMove(ToPixels(b, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      // Away from the player brings the view closer, about the pointer.
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0)
        engine.Zoom(ToPixels(b, static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                    std::pow(Engine::kZoomStep, notches));
      break;
    }
    case SDL_FINGERDOWN:
      if (b.finger != -1) break;  // the primary pointer only
      b.finger = e.tfinger.fingerId;
      engine.PointerDown({e.tfinger.x * b.pixelW, e.tfinger.y * b.pixelH}, true);
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId == b.finger) engine.PointerMove({e.tfinger.x * b.pixelW, e.tfinger.y * b.pixelH});
      break;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId != b.finger) break;
      b.finger = -1;
      engine.PointerUp({e.tfinger.x * b.pixelW, e.tfinger.y * b.pixelH});
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) engine.BackKey();
      // Keyboard play: Tab and the arrows move the focus (held arrows repeat),
      // Enter or Space taps the focused control.
      switch (e.key.keysym.sym) {
        case SDLK_TAB:
          engine.FocusMove((e.key.keysym.mod & KMOD_SHIFT) ? FocusKey::kPrevious : FocusKey::kNext);
          break;
        case SDLK_LEFT: engine.FocusMove(FocusKey::kLeft); break;
        case SDLK_RIGHT: engine.FocusMove(FocusKey::kRight); break;
        case SDLK_UP: engine.FocusMove(FocusKey::kUp); break;
        case SDLK_DOWN: engine.FocusMove(FocusKey::kDown); break;
        // + (or = on its key, unshifted) and -: closer and wider.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: engine.ZoomKey(Engine::kZoomStep); break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: engine.ZoomKey(1 / Engine::kZoomStep); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
          if (!e.key.repeat) engine.FocusActivate();
          break;
        default: break;
      }
      break;
    case SDL_WINDOWEVENT:
      // A window that loses focus or changes size (a phone turned) takes the
      // pointer away: a drag under way ends with no drop. SDL has no cancel
      // for a mouse, and a button let go where the window cannot see it may
      // never arrive, so the mouse leaving, or the window going out of sight,
      // cancels as well.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        b.finger = -1;
        engine.PointerCancel();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE && b.finger == -1) {
        engine.PointerCancel();
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
        b.redrawAll = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        b.focusLost = true;
        PauseForBackground(b, engine, false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        b.focusLost = false;
        PauseForBackground(b, engine, false);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      b.finger = -1;
      engine.PointerCancel();
      b.background = true;
      PauseForBackground(b, engine, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      b.background = false;
      PauseForBackground(b, engine, false);
      break;
    default:
      break;
  }
  return true;
}

void SdlPresent(SdlBackend& b) {
  if (b.redrawn == SdlBackend::Redrawn::kPart) {
    // The window's surface holds the rest of the picture already.
    SDL_RenderFlush(b.renderer);
    SDL_Rect r{b.damage.x, b.damage.y, b.damage.w, b.damage.h};
    SDL_UpdateWindowSurfaceRects(b.window, &r, 1);
  } else if (b.redrawn == SdlBackend::Redrawn::kAll) {
    SDL_RenderPresent(b.renderer);
  }
  b.images.Trim(b.frame);
  b.text.Trim(b.frame);
}

bool SdlSaveFrame(SdlBackend& b, const std::string& file, std::string& error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, b.pixelW, b.pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) error = SDL_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace ff

