// Pictures for the SDL renderer, decoded when first drawn: the four photos
// of a board and the scene's art come in as they appear, the rest of the
// pack is never touched, and the least recently drawn pictures go once more
// than `cap` are held, so memory stays flat however long one plays.
// A picture is decoded once while it is held, whatever size or corner it is
// drawn with. An opaque picture (a photo) is drawn without blending, its
// rounded corners cut by four small blended corner squares; a picture drawn
// at the same size twice running (an icon, a photo at rest) gets a copy
// scaled once to that size, so later frames copy pixels instead of scaling
// them; an animation, which draws a new size every frame, never makes one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace ff {

class SdlImages {
 public:
  using LogFn = std::function<void(const std::string&)>;
  explicit SdlImages(size_t cap = 16) : cap_(cap) {}
  ~SdlImages() { Clear(); }
  SdlImages(const SdlImages&) = delete;
  SdlImages& operator=(const SdlImages&) = delete;

  void SetRenderer(SDL_Renderer* r, LogFn log);
  // Draws the picture into `dst` (output pixels). `fill` < 1 shows only that
  // share of its width, from the left, in `dst`; `round` > 0 gives it
  // corners of that share of its full width; `rgb` (0xRRGGBB) tints it and
  // `alpha` fades it. A tint is baked into the decoded pixels, each tint in
  // use a picture of its own: colour modulation sends the software renderer
  // down a path many times slower. false when the picture cannot be decoded
  // (logged once).
  bool Draw(const std::string& file, long frame, const SDL_Rect& dst, float fill = 1, float round = 0,
            uint32_t rgb = 0xFFFFFF, uint8_t alpha = 255);
  // The output changed size: the copies scaled for the old one go.
  void Resized();
  // Drops the pictures drawn least recently while more than `cap` are held;
  // never one drawn in this frame or the one before.
  void Trim(long frame);
  void Clear();

  size_t Held() const { return map_.size(); }
  size_t Decodes() const { return decodes_; }
  size_t ScaledCopies() const { return scaled_; }

 private:
  // The textures of a picture at one size.
  struct Look {
    SDL_Texture* body = nullptr;     // opaque: no alpha, drawn unblended; else ARGB with the corners cut
    SDL_Texture* corners = nullptr;  // opaque with corners: the four corner squares, 2r x 2r, curve in alpha
    int w = 0, h = 0;
    int radius = 0;                  // in the look's pixels
  };
  struct Entry {
    SDL_Surface* pixels = nullptr;  // decoded and tinted, square corners: RGB when opaque, else ARGB
    bool opaque = false;
    Look native;                    // at the picture's own size
    Look sized;                     // scaled once, to the size it is drawn at
    int lastW = 0, lastH = 0, lastRadius = -1;  // the size it was drawn at last
    long used = 0;
  };
  bool MakeLook(Look& look, SDL_Surface* pixels, bool opaque, int radius);
  void Reshape(Look& look, SDL_Surface* pixels, bool opaque, int radius);
  void Paint(const Look& look, bool opaque, const SDL_Rect& dst, int srcW, uint8_t alpha);
  static void Free(Look& look);
  void Drop(Entry& e);
  SDL_Renderer* renderer_ = nullptr;
  LogFn log_;
  size_t cap_;
  size_t decodes_ = 0, scaled_ = 0;
  std::unordered_map<std::string, Entry> map_;
  std::unordered_set<std::string> failed_;
};

}  // namespace ff
