#include "platform/sdl/SdlImages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ff {

void SdlImages::SetRenderer(SDL_Renderer* r, LogFn log) {
  Clear();
  renderer_ = r;
  log_ = std::move(log);
}

namespace {

// The alpha share of corner pixel (x, y) inside a quarter circle of
// `radius`, with a pixel of anti-aliasing along the curve.
float Cover(int x, int y, float radius) {
  float dx = radius - (x + 0.5f), dy = radius - (y + 0.5f);
  return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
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

}  // namespace

SDL_Texture* SdlImages::Get(const std::string& file, long frame, float round, uint32_t rgb) {
  rgb &= 0xFFFFFF;
  std::string key = file;
  if (rgb != 0xFFFFFF) key += "#t" + std::to_string(rgb);
  auto it = map_.find(key);
  if (it == map_.end()) {
    if (!renderer_ || failed_.count(file)) return nullptr;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      s = argb;
    }
    if (s && rgb != 0xFFFFFF) Tint(s, rgb);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (!t) {
      if (s) SDL_FreeSurface(s);
      failed_.insert(file);
      if (log_) log_("picture " + file + " cannot be drawn: " + SDL_GetError());
      return nullptr;
    }
    ++decodes_;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    it = map_.emplace(key, Entry{t, s, 0, frame}).first;
  }
  Entry& e = it->second;
  e.used = frame;
  int w = 0, h = 0;
  SDL_QueryTexture(e.tex, nullptr, nullptr, &w, &h);
  int radius = round > 0 ? std::min(static_cast<int>(std::lround(round * w)), std::min(w, h) / 2) : 0;
  if (radius != e.radius) Reshape(e, radius);
  return e.tex;
}

// Rewrites the corner squares that the old or the new radius touches, from
// the kept pixels: a few thousand pixels, against a decode of the whole.
void SdlImages::Reshape(Entry& e, int radius) {
  if (!e.pixels || SDL_LockSurface(e.pixels) != 0) return;
  const SDL_Surface* s = e.pixels;
  const int n = std::min(std::max(radius, e.radius), std::min(s->w, s->h) / 2);
  std::vector<Uint32> square(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int corner = 0; corner < 4 && n > 0; ++corner) {
    const int x0 = corner & 1 ? s->w - n : 0, y0 = corner & 2 ? s->h - n : 0;
    for (int y = 0; y < n; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (y0 + y) * s->pitch) + x0;
      for (int x = 0; x < n; ++x) {
        // Distance from the corner itself, whichever corner this is.
        int cx = corner & 1 ? n - 1 - x : x, cy = corner & 2 ? n - 1 - y : y;
        Uint32 p = row[x];
        float cover = cx < radius && cy < radius ? Cover(cx, cy, static_cast<float>(radius)) : 1;
        Uint32 a = (p >> 24) & 0xFF;
        square[static_cast<size_t>(y * n + x)] = (p & 0x00FFFFFF) | (static_cast<Uint32>(std::lround(a * cover)) << 24);
      }
    }
    SDL_Rect r{x0, y0, n, n};
    SDL_UpdateTexture(e.tex, &r, square.data(), n * 4);
  }
  SDL_UnlockSurface(e.pixels);
  e.radius = radius;
}

void SdlImages::Drop(Entry& e) {
  SDL_DestroyTexture(e.tex);
  if (e.pixels) SDL_FreeSurface(e.pixels);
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
