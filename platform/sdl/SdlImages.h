// Picture textures for the SDL renderer, decoded when first drawn: the four
// photos of a board and the scene's art come in as they appear, the rest of
// the pack is never touched, and the least recently drawn pictures go once
// more than `cap` are held, so memory stays flat however long one plays.
// A picture is decoded once while it is held, whatever size or corner it is
// drawn with: its texture is keyed on the file and tint alone, and a new
// corner radius only rewrites the four corner squares from the kept pixels.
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

namespace ff {

class SdlImages {
 public:
  using LogFn = std::function<void(const std::string&)>;
  explicit SdlImages(size_t cap = 16) : cap_(cap) {}
  ~SdlImages() { Clear(); }
  SdlImages(const SdlImages&) = delete;
  SdlImages& operator=(const SdlImages&) = delete;

  void SetRenderer(SDL_Renderer* r, LogFn log);
  // The picture's texture; nullptr when it cannot be decoded (logged once).
  // `round` > 0 gives it rounded corners of that share of its width, baked
  // into the texture (in whole texture pixels): the software renderer could
  // only cut them at each draw with textured triangles, and it blends a
  // plain ARGB texture quickly. A tint
  // other than white (`rgb` 0xRRGGBB) is baked in too, for the same reason:
  // colour modulation sends the software renderer down a path many times
  // slower, so each tint in use is a texture of its own.
  SDL_Texture* Get(const std::string& file, long frame, float round = 0, uint32_t rgb = 0xFFFFFF);
  // Drops the pictures drawn least recently while more than `cap` are held;
  // never one drawn in this frame or the one before.
  void Trim(long frame);
  void Clear();

  size_t Held() const { return map_.size(); }
  size_t Decodes() const { return decodes_; }

 private:
  struct Entry {
    SDL_Texture* tex;
    SDL_Surface* pixels;  // decoded and tinted, with square corners
    int radius;           // corner radius baked into `tex`, in its pixels
    long used;
  };
  void Reshape(Entry& e, int radius);
  void Drop(Entry& e);
  SDL_Renderer* renderer_ = nullptr;
  LogFn log_;
  size_t cap_;
  size_t decodes_ = 0;
  std::unordered_map<std::string, Entry> map_;
  std::unordered_set<std::string> failed_;
};

}  // namespace ff
