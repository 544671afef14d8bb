#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace ff {

namespace {

// Labels unused for this many frames are dropped (2 s at 60 Hz): the coin
// counter alone makes a new label every frame while it counts.
constexpr long kKeepFrames = 120;

}  // namespace

bool SdlText::Open(const std::string& regular, const std::string& bold, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return false;
  }
  files_[0] = regular;
  files_[1] = bold;
  for (bool b : {false, true}) {
    // Opening one size of each weight proves both files readable now, before a label needs them.
    if (!Font(32, b)) {
      error = "cannot read the font " + files_[b] + " (" + TTF_GetError() + ")";
      return false;
    }
  }
  return true;
}

TTF_Font* SdlText::Font(int px, bool bold) {
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(files_[bold].c_str(), px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the file is not tried again until Clear.
  fonts_[key] = f;
  return f;
}

const SdlText::Label* SdlText::Get(const std::string& text, int px, bool bold, uint32_t rgb, int align, int wrapPx,
                                   int maxH, long frame) {
  px = std::clamp(px, 4, 400);
  std::string key = text;
  key += '\0';
  key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(rgb) + "/" + std::to_string(align) + ":" + std::to_string(wrapPx) + ":" +
         std::to_string(maxH);
  auto it = labels_.find(key);
  if (it != labels_.end()) {
    it->second.used = frame;
    return it->second.tex ? &it->second : nullptr;
  }
  Label label;
  label.used = frame;
  // A box of a few lines at the label's own size (a name button's two)
  // shrinks as far as it must to show the whole text, and takes a line more
  // wherever the smaller size leaves room for one; a bigger text box stops
  // at 60 %.
  TTF_Font* own = Font(px, bold);
  const int skip = own ? std::max(1, TTF_FontLineSkip(own)) : px;
  const int most = maxH > 0 ? std::max(1, maxH / skip) : 1 << 20;
  const int smallest = most <= 2 ? 4 : std::max(4, px * 6 / 10);
  SDL_Surface* s = nullptr;
  for (int size = px;; size = std::max(smallest, size - 1)) {
    TTF_Font* f = Font(size, bold);
    if (!f) break;
    if (s) SDL_FreeSurface(s);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    const SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    if (wrapPx <= 0 || w <= wrapPx) {
      s = TTF_RenderUTF8_Blended(f, text.c_str(), ink);
    } else {
      TTF_SetFontWrappedAlign(f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                             : TTF_WRAPPED_ALIGN_CENTER);
      s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), ink, static_cast<Uint32>(wrapPx));
    }
    bool fits = s && (maxH <= 0 || s->h <= maxH) && (wrapPx <= 0 || s->w <= wrapPx);
    if (!s || fits || size == smallest) break;
  }
  if (s) {
    label.tex = SDL_CreateTextureFromSurface(renderer_, s);
    label.w = s->w;
    label.h = s->h;
    SDL_FreeSurface(s);
    if (label.tex) SDL_SetTextureBlendMode(label.tex, SDL_BLENDMODE_BLEND);
  }
  auto& stored = labels_[key] = label;
  return stored.tex ? &stored : nullptr;
}

void SdlText::Trim(long frame) {
  for (auto it = labels_.begin(); it != labels_.end();) {
    // A label last used in frame 100 survives frame 220 and goes at 221.
    if (it->second.used < frame - kKeepFrames) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlText::Clear() {
  for (auto& [k, l] : labels_)
    if (l.tex) SDL_DestroyTexture(l.tex);
  labels_.clear();
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

}  // namespace ff
