// Rounded rectangles and soft shadows for SDL_Renderer, made of blits: the
// software renderer fills rects and copies textures quickly, but draws
// blended triangles one temporary surface at a time, and stretches blended
// blits pixel by pixel. A corner is a quarter of a small anti-aliased disc
// texture made once per radius; a shadow is a texture made once per size,
// radius and spread, copied unscaled in four bands around the shape.
#pragma once
#include <cstddef>
#include <array>
#include <map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;

namespace ff {

class SdlShapes {
 public:
  ~SdlShapes() { Clear(); }
  void SetRenderer(SDL_Renderer* r) { renderer_ = r; }
  // A rect of whole pixels with corners of `radius` pixels.
  void Fill(const SDL_Rect& r, int radius, const SDL_Color& c);
  // A shadow around that rect, `spread` pixels wide, `drop` pixels lower,
  // faded by `alpha` (255 = as dark as shadows go).
  void Shadow(const SDL_Rect& r, int radius, int spread, int drop, int alpha);
  void Clear();
  size_t Held() const { return discs_.size() + shadows_.size(); }

 private:
  SDL_Texture* Disc(int radius);
  SDL_Texture* Blur(int w, int h, int radius, int spread);

  SDL_Renderer* renderer_ = nullptr;
  std::map<int, SDL_Texture*> discs_;
  std::map<std::array<int, 4>, SDL_Texture*> shadows_;
};

}  // namespace ff
