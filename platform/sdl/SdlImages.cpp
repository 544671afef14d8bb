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

// Fades the corners' alpha outside a quarter circle, with a pixel of
// anti-aliasing along the curve.
void RoundCorners(SDL_Surface* s, float radius) {
  if (radius < 1 || SDL_LockSurface(s) != 0) return;
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < std::min(r, s->h); ++y) {
    for (int x = 0; x < std::min(r, s->w); ++x) {
      float dx = radius - (x + 0.5f), dy = radius - (y + 0.5f);
      float cover = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      if (cover >= 1) continue;
      for (int corner = 0; corner < 4; ++corner) {
        int px = corner & 1 ? s->w - 1 - x : x, py = corner & 2 ? s->h - 1 - y : y;
        auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch) + px;
        Uint32 a = (*p >> 24) & 0xFF;
        *p = (*p & 0x00FFFFFF) | (static_cast<Uint32>(a * cover) << 24);
      }
    }
  }
  SDL_UnlockSurface(s);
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
  if (round > 0) key += "#r" + std::to_string(static_cast<int>(round * 1000));
  if (rgb != 0xFFFFFF) key += "#t" + std::to_string(rgb);
  auto it = map_.find(key);
  if (it != map_.end()) {
    it->second.used = frame;
    return it->second.tex;
  }
  if (!renderer_ || failed_.count(file)) return nullptr;
  SDL_Surface* s = IMG_Load(file.c_str());
  if (s && (round > 0 || rgb != 0xFFFFFF)) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = argb;
    if (s && round > 0) RoundCorners(s, round * s->w);
    if (s && rgb != 0xFFFFFF) Tint(s, rgb);
  }
  SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (!t) {
    failed_.insert(file);
    if (log_) log_("picture " + file + " cannot be drawn: " + SDL_GetError());
    return nullptr;
  }
  ++decodes_;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  map_.emplace(key, Entry{t, frame});
  return t;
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
    SDL_DestroyTexture(it->second.tex);
    map_.erase(it);
  }
}

void SdlImages::Clear() {
  for (auto& [file, e] : map_) SDL_DestroyTexture(e.tex);
  map_.clear();
  failed_.clear();
}

}  // namespace ff
