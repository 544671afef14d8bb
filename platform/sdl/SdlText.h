// Labels for the SDL renderer: Quicksand at the exact pixel size the window
// needs (sharp on high-DPI screens), rendered once in their colour (the
// software renderer blends a colour-modulated texture many times slower).
// A label wraps to its box and shrinks (to 60 % at most) until it fits the
// box's height; labels not drawn for two seconds are let go.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace ff {

class SdlText {
 public:
  SdlText() = default;
  ~SdlText() { Clear(); }
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // The regular and bold font files; false with `error` set when one fails.
  bool Open(const std::string& regular, const std::string& bold, std::string& error);
  void SetRenderer(SDL_Renderer* r) { renderer_ = r; }

  struct Label {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;  // pixels
    long used = 0;
  };
  // `px` font size in pixels; `rgb` 0xRRGGBB; `wrapPx` 0 keeps one line;
  // `maxH` 0 = any height.
  const Label* Get(const std::string& text, int px, bool bold, uint32_t rgb, int align, int wrapPx, int maxH,
                   long frame);
  void Trim(long frame);
  void Clear();  // textures and fonts

  size_t Held() const { return labels_.size(); }

 private:
  _TTF_Font* Font(int px, bool bold);

  SDL_Renderer* renderer_ = nullptr;
  std::string files_[2];
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::unordered_map<std::string, Label> labels_;
};

}  // namespace ff
