/*
 * Asks for one line of text over the game, one question at a time. The stored callback doubles as
 * the open flag: Ask sets it, Handle edits the text while it is set, and Finish clears it and
 * reports the result. Draw shows nothing once it is cleared.
 */
#include "platform/sdl/SdlTextEntry.h"

#include <SDL.h>

#include <utility>

#include "platform/engine/DrawList.h"

namespace ff {

void SdlTextEntry::Ask(const std::string& prompt, const std::string& initial,
                       std::function<void(bool ok, const std::string& text)> done, bool below) {
  // A question still open is cancelled: one asks at a time.
  if (done_) Finish(false);
  below_ = below;
  prompt_ = prompt;
  text_ = initial;
  fresh_ = true;
  done_ = std::move(done);
  SDL_StartTextInput();
}

void SdlTextEntry::Finish(bool ok) {
  // Emptied and text input stopped before the call, so the callback may Ask again without its new
  // question being cancelled or losing its input.
  auto done = std::exchange(done_, nullptr);
  SDL_StopTextInput();
  if (done) done(ok, text_);
}

bool SdlTextEntry::Handle(const SDL_Event& e) {
  if (!done_) return false;
  switch (e.type) {
    case SDL_TEXTINPUT:
      if (fresh_) text_.clear();
      fresh_ = false;
      // The limit is in UTF-8 bytes, and input that would pass it is dropped whole: 255 held plus
      // a two-byte é makes 257, so no character is split.
      if (text_.size() + SDL_strlen(e.text.text) <= kMaxBytes) text_ += e.text.text;
      return true;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Finish(true); break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: Finish(false); break;
        case SDLK_BACKSPACE:
          // The first Backspace wipes the whole starting text, leaving nothing for the steps
          // below.
          if (fresh_) text_.clear();
          fresh_ = false;
          // A whole character: its continuation bytes, then its lead byte.
          while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xc0) == 0x80) text_.pop_back();
          if (!text_.empty()) text_.pop_back();
          break;
        default: break;
      }
      return true;
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return true;
    default: return false;
  }
}

void SdlTextEntry::Draw(DrawList& list) const {
  if (!done_) return;
  if (below_) list.AddAnswer(prompt_, text_ + "|", "Enter answers, Esc: I don't know");
  else list.AddQuestion(prompt_, text_ + "|", "Enter keeps it, Esc cancels");
}

}  // namespace ff
