#include "platform/sdl/SdlImages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ff {

namespace {

// Opaque pictures are kept as 32-bit RGB, the format of the window's own
// surface on X11, Wayland and the dummy driver.
constexpr Uint32 kOpaqueFormat = SDL_PIXELFORMAT_RGB888;
// A scaled copy bigger than this is not worth its memory.
constexpr long kMostScaledPixels = 2048L * 2048L;

// The alpha share of corner pixel (x, y) inside a quarter circle of
// `radius`, with a pixel of anti-aliasing along the curve.
float Cover(int x, int y, float radius) {
  float dx = radius - (x + 0.5f), dy = radius - (y + 0.5f);
  return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

// The n x n square at `corner` of `s` (bit 0: right, bit 1: bottom), its
// pixels' alpha cut outside a quarter circle of `radius`, into `out` (a row
// every `pitch` pixels), as ARGB. `s` is locked; an opaque one's top byte
// means nothing.
void CutCorner(const SDL_Surface* s, bool opaque, int corner, int n, int radius, Uint32* out, int pitch) {
  const int x0 = corner & 1 ? s->w - n : 0, y0 = corner & 2 ? s->h - n : 0;
  for (int y = 0; y < n; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (y0 + y) * s->pitch) + x0;
    for (int x = 0; x < n; ++x) {
      // Distance from the corner itself, whichever corner this is.
      int cx = corner & 1 ? n - 1 - x : x, cy = corner & 2 ? n - 1 - y : y;
      Uint32 p = row[x];
      float cover = cx < radius && cy < radius ? Cover(cx, cy, static_cast<float>(radius)) : 1;
      Uint32 a = opaque ? 0xFF : (p >> 24) & 0xFF;
      out[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)] =
          (p & 0x00FFFFFF) | (static_cast<Uint32>(std::lround(static_cast<float>(a) * cover)) << 24);
    }
  }
}

// Multiplies every pixel's colour by `rgb`, as a colour modulation would.
void Tint(SDL_Surface* s, uint32_t rgb) {
  if (SDL_LockSurface(s) != 0) return;
  const Uint32 tr = (rgb >> 16) & 0xFF, tg = (rgb >> 8) & 0xFF, tb = rgb & 0xFF;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x];
      Uint32 r = ((p >> 16) & 0xFF) * tr / 255, g = ((p >> 8) & 0xFF) * tg / 255, b = (p & 0xFF) * tb / 255;
      row[x] = (p & 0xFF000000) | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UnlockSurface(s);
}

// Whether every pixel of a decoded picture is opaque: known from its
// format for most photos (JPEG, PNG without alpha), else read from its
// palette or pixels.
bool Opaque(SDL_Surface* s) {
  if (SDL_HasColorKey(s)) return false;
  const SDL_PixelFormat* f = s->format;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i)
      if (f->palette->colors[i].a != 0xFF) return false;
    return true;
  }
  if (f->Amask == 0) return true;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  bool opaque = SDL_LockSurface(argb) == 0;
  for (int y = 0; y < argb->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return opaque;
}

}  // namespace

void SdlImages::SetRenderer(SDL_Renderer* r, LogFn log) {
  Clear();
  renderer_ = r;
  log_ = std::move(log);
}

bool SdlImages::MakeLook(Look& look, SDL_Surface* pixels, bool opaque, int radius) {
  look.w = pixels->w;
  look.h = pixels->h;
  look.radius = 0;
  if (opaque) {
    // Kept in the format of the window's own surface, so that the software
    // renderer copies and scales it straight, with no conversion.
    look.body = SDL_CreateTexture(renderer_, kOpaqueFormat, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    if (look.body) SDL_UpdateTexture(look.body, nullptr, pixels->pixels, pixels->pitch);
  } else {
    look.body = SDL_CreateTextureFromSurface(renderer_, pixels);
  }
  if (!look.body) return false;
  SDL_SetTextureBlendMode(look.body, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Reshape(look, pixels, opaque, radius);
  return true;
}

// Corners of a new radius, from `pixels` (the look's own, square-cornered):
// an opaque look gets a new corner texture of 2r x 2r; any other rewrites
// the corner squares that the old or the new radius touches. A few thousand
// pixels either way, against a decode of the whole.
void SdlImages::Reshape(Look& look, SDL_Surface* pixels, bool opaque, int radius) {
  if (radius == look.radius) return;
  if (SDL_LockSurface(pixels) != 0) return;
  if (opaque) {
    if (look.corners) SDL_DestroyTexture(look.corners);
    look.corners = nullptr;
    const int side = 2 * radius;
    if (radius > 0) look.corners = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (look.corners) {
      std::vector<Uint32> px(static_cast<size_t>(side) * static_cast<size_t>(side));
      for (int corner = 0; corner < 4; ++corner)
        CutCorner(pixels, true, corner, radius, radius,
                  px.data() + (corner & 2 ? radius * side : 0) + (corner & 1 ? radius : 0), side);
      SDL_UpdateTexture(look.corners, nullptr, px.data(), side * 4);
      SDL_SetTextureBlendMode(look.corners, SDL_BLENDMODE_BLEND);
    }
  } else {
    const int n = std::min(std::max(radius, look.radius), std::min(pixels->w, pixels->h) / 2);
    std::vector<Uint32> square(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int corner = 0; corner < 4 && n > 0; ++corner) {
      CutCorner(pixels, false, corner, n, radius, square.data(), n);
      SDL_Rect r{corner & 1 ? pixels->w - n : 0, corner & 2 ? pixels->h - n : 0, n, n};
      SDL_UpdateTexture(look.body, &r, square.data(), n * 4);
    }
  }
  SDL_UnlockSurface(pixels);
  look.radius = radius;
}

// The left `srcW` columns of the look into `dst`. An opaque look with
// corners is drawn in pieces: the middle column and the two side bands
// between the corners unblended from its body, the corners blended from
// their own small texture.
void SdlImages::Paint(const Look& look, bool opaque, const SDL_Rect& dst, int srcW, uint8_t alpha) {
  SDL_SetTextureAlphaMod(look.body, alpha);
  if (opaque) SDL_SetTextureBlendMode(look.body, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int r = opaque && look.corners ? look.radius : 0;
  if (r == 0) {
    SDL_Rect src{0, 0, srcW, look.h};
    SDL_RenderCopy(renderer_, look.body, &src, &dst);
    return;
  }
  SDL_SetTextureAlphaMod(look.corners, alpha);
  const int a = std::min(r, srcW), b = std::clamp(look.w - r, a, srcW);
  const int xs[4] = {0, a, b, srcW}, ys[4] = {0, r, look.h - r, look.h};
  // Shared edges round the same way, so the pieces meet with no seam.
  auto X = [&](int x) { return dst.x + static_cast<int>(std::lround(static_cast<double>(x) * dst.w / srcW)); };
  auto Y = [&](int y) { return dst.y + static_cast<int>(std::lround(static_cast<double>(y) * dst.h / look.h)); };
  for (int c = 0; c < 3; ++c) {
    if (xs[c + 1] <= xs[c]) continue;
    if (c == 1) {
      SDL_Rect s{xs[1], 0, xs[2] - xs[1], look.h}, d{X(xs[1]), dst.y, X(xs[2]) - X(xs[1]), dst.h};
      SDL_RenderCopy(renderer_, look.body, &s, &d);
      continue;
    }
    for (int row = 0; row < 3; ++row) {
      SDL_Rect s{xs[c], ys[row], xs[c + 1] - xs[c], ys[row + 1] - ys[row]};
      SDL_Rect d{X(xs[c]), Y(ys[row]), X(xs[c + 1]) - X(xs[c]), Y(ys[row + 1]) - Y(ys[row])};
      if (s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      if (row == 1) {
        SDL_RenderCopy(renderer_, look.body, &s, &d);
        continue;
      }
      s.x = xs[c] < r ? xs[c] : xs[c] - look.w + 2 * r;
      s.y = row == 0 ? 0 : r;
      SDL_RenderCopy(renderer_, look.corners, &s, &d);
    }
  }
}

bool SdlImages::Draw(const std::string& file, long frame, const SDL_Rect& dst, float fill, float round, uint32_t rgb,
                     uint8_t alpha) {
  rgb &= 0xFFFFFF;
  std::string key = file;
  if (rgb != 0xFFFFFF) key += "#t" + std::to_string(rgb);
  auto it = map_.find(key);
  if (it == map_.end()) {
    if (!renderer_ || failed_.count(file)) return false;
    Entry e;
    if (SDL_Surface* decoded = IMG_Load(file.c_str())) {
      e.opaque = Opaque(decoded);
      e.pixels = SDL_ConvertSurfaceFormat(decoded, e.opaque ? kOpaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888), 0);
      SDL_FreeSurface(decoded);
    }
    SDL_Surface* s = e.pixels;
    if (s && rgb != 0xFFFFFF) Tint(s, rgb);
    if (!s || !MakeLook(e.native, s, e.opaque, 0)) {
      if (log_) log_("picture " + file + " cannot be drawn: " + SDL_GetError());
      Drop(e);
      failed_.insert(file);
      return false;
    }
    ++decodes_;
    it = map_.emplace(key, e).first;
  }
  Entry& e = it->second;
  e.used = frame;
  if (dst.w <= 0 || dst.h <= 0 || fill <= 0) return true;
  fill = std::min(fill, 1.0f);
  // The whole picture's size on screen, of which `dst` shows `fill`.
  const int w = fill < 1 ? static_cast<int>(std::lround(dst.w / fill)) : dst.w, h = dst.h;
  auto radiusAt = [round](int pw, int ph) {
    return round > 0 ? std::min(static_cast<int>(std::lround(round * pw)), std::min(pw, ph) / 2) : 0;
  };
  const int radius = radiusAt(w, h);
  const bool again = w == e.lastW && h == e.lastH && radius == e.lastRadius;
  e.lastW = w;
  e.lastH = h;
  e.lastRadius = radius;
  const bool ownSize = w == e.native.w && h == e.native.h;
  if (!ownSize && static_cast<long>(w) * h <= kMostScaledPixels &&
      (again || (e.sized.body && e.sized.w == w && e.sized.h == h && e.sized.radius == radius))) {
    if (!e.sized.body || e.sized.w != w || e.sized.h != h || e.sized.radius != radius) {
      Free(e.sized);
      SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, e.pixels->format->format);
      if (scaled && SDL_SoftStretchLinear(e.pixels, nullptr, scaled, nullptr) == 0 &&
          MakeLook(e.sized, scaled, e.opaque, radius))
        ++scaled_;
      else
        Free(e.sized);
      if (scaled) SDL_FreeSurface(scaled);
    }
    if (e.sized.body) {
      Paint(e.sized, e.opaque, dst, std::min(dst.w, w), alpha);
      return true;
    }
  }
  Reshape(e.native, e.pixels, e.opaque, radiusAt(e.native.w, e.native.h));
  Paint(e.native, e.opaque, dst, std::max(1, static_cast<int>(std::lround(static_cast<float>(e.native.w) * fill))), alpha);
  return true;
}

void SdlImages::Resized() {
  for (auto& [key, e] : map_) {
    Free(e.sized);
    e.lastRadius = -1;
  }
}

void SdlImages::Free(Look& look) {
  if (look.body) SDL_DestroyTexture(look.body);
  if (look.corners) SDL_DestroyTexture(look.corners);
  look = Look{};
}

void SdlImages::Drop(Entry& e) {
  Free(e.native);
  Free(e.sized);
  if (e.pixels) SDL_FreeSurface(e.pixels);
  e.pixels = nullptr;
}

void SdlImages::Trim(long frame) {
  if (map_.size() <= cap_) return;
  std::vector<std::pair<long, std::string>> old;
  for (auto& [file, e] : map_)
    if (e.used < frame - 1) old.emplace_back(e.used, file);
  std::sort(old.begin(), old.end());
  for (auto& [used, file] : old) {
    if (map_.size() <= cap_) break;
    auto it = map_.find(file);
    Drop(it->second);
    map_.erase(it);
  }
}

void SdlImages::Clear() {
  for (auto& [file, e] : map_) Drop(e);
  map_.clear();
  failed_.clear();
}

}  // namespace ff
