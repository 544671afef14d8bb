#include "platform/sdl/SdlShapes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ff {

namespace {

// The shadow's colour and darkest alpha live in its texture: a colour or
// alpha modulation would send every blit down the renderer's slow path.
constexpr Uint32 kShade = 0x101028;
constexpr float kDarkest = 0.16f * 255;

// A white square of `size` pixels whose alpha comes from `alpha(x, y)` at
// each pixel's centre.
template <class F>
SDL_Texture* Make(SDL_Renderer* r, int size, F alpha) {
  std::vector<Uint32> px(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float a = std::clamp(alpha(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      px[static_cast<size_t>(y) * size + x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0xFFFFFF;
    }
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px.data(), size * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

SDL_Texture* SdlShapes::Disc(int radius) {
  auto it = discs_.find(radius);
  if (it != discs_.end()) return it->second;
  float rf = static_cast<float>(radius);
  SDL_Texture* t = Make(renderer_, 2 * radius, [rf](float x, float y) {
    return rf - std::hypot(x - rf, y - rf) + 0.5f;  // a pixel of anti-aliasing
  });
  return discs_[radius] = t;
}

// The shadow of a w x h rect with corners of `radius`, fading out over
// `spread` pixels all round: alpha falls with the distance to the shape.
SDL_Texture* SdlShapes::Blur(int w, int h, int radius, int spread) {
  std::array<int, 4> key{w, h, radius, spread};
  auto it = shadows_.find(key);
  if (it != shadows_.end()) return it->second;
  if (shadows_.size() >= 48) {
    // Sizes come from the scene, so this only grows with odd windows sizes.
    for (auto& [k, t] : shadows_) SDL_DestroyTexture(t);
    shadows_.clear();
  }
  const int tw = w + 2 * spread, th = h + 2 * spread;
  const float hx = w * 0.5f - radius, hy = h * 0.5f - radius, cx = tw * 0.5f, cy = th * 0.5f;
  const float rf = static_cast<float>(radius), sf = static_cast<float>(std::max(1, spread));
  std::vector<Uint32> px(static_cast<size_t>(tw) * th);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      float qx = std::max(std::fabs(x + 0.5f - cx) - hx, 0.0f), qy = std::max(std::fabs(y + 0.5f - cy) - hy, 0.0f);
      float d = std::hypot(qx, qy) - rf;
      float u = std::clamp(1 - d / sf, 0.0f, 1.0f);
      px[static_cast<size_t>(y) * tw + x] = (static_cast<Uint32>(std::lround(u * u * kDarkest)) << 24) | kShade;
    }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
  if (t) {
    SDL_UpdateTexture(t, nullptr, px.data(), tw * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  return shadows_[key] = t;
}

void SdlShapes::Fill(const SDL_Rect& r, int radius, const SDL_Color& c) {
  radius = std::clamp(radius, 0, std::min(r.w, r.h) / 2);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // Opaque fills need no blending, and a plain fill is several times faster.
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Rect body[3] = {{r.x + radius, r.y, r.w - 2 * radius, r.h},
                      {r.x, r.y + radius, radius, r.h - 2 * radius},
                      {r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius}};
  SDL_RenderFillRects(renderer_, body, radius > 0 ? 3 : 1);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (radius <= 0) return;
  SDL_Texture* disc = Disc(radius);
  if (!disc) return;
  SDL_SetTextureColorMod(disc, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(disc, c.a);
  const int q = radius;
  const SDL_Rect src[4] = {{0, 0, q, q}, {q, 0, q, q}, {q, q, q, q}, {0, q, q, q}};
  const SDL_Rect dst[4] = {{r.x, r.y, q, q}, {r.x + r.w - q, r.y, q, q}, {r.x + r.w - q, r.y + r.h - q, q, q},
                           {r.x, r.y + r.h - q, q, q}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, disc, &src[i], &dst[i]);
}

void SdlShapes::Shadow(const SDL_Rect& r, int radius, int spread, int drop, int alpha) {
  if (spread <= 0 || alpha <= 0 || r.w <= 0 || r.h <= 0) return;
  radius = std::clamp(radius, 0, std::min(r.w, r.h) / 2);
  drop = std::min(drop, spread);
  SDL_Texture* t = Blur(r.w, r.h, radius, spread);
  if (!t) return;
  SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::min(alpha, 255)));
  const int ox = r.x - spread, oy = r.y - spread + drop, tw = r.w + 2 * spread, th = r.h + 2 * spread;
  // Four bands around the middle, which the shape itself covers: the part
  // inside its corners' inset, less what the drop uncovers at its foot.
  const int top = spread - drop + radius, bottom = spread + drop + radius;
  const int side = spread, midH = th - top - bottom;
  const SDL_Rect bands[4] = {{0, 0, tw, top}, {0, th - bottom, tw, bottom}, {0, top, side, midH}, {tw - side, top, side, midH}};
  for (const SDL_Rect& s : bands) {
    if (s.w <= 0 || s.h <= 0) continue;
    SDL_Rect d{ox + s.x, oy + s.y, s.w, s.h};
    SDL_RenderCopy(renderer_, t, &s, &d);
  }
}

void SdlShapes::Clear() {
  for (auto& [r, t] : discs_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, t] : shadows_)
    if (t) SDL_DestroyTexture(t);
  discs_.clear();
  shadows_.clear();
}

}  // namespace ff
