// The desktop's answer to SystemCalls::AskText: one line of text typed over
// the game, drawn simply (a card with the question, the text and a caret).
// While it shows it takes every key and pointer event, so nothing reaches the
// game beneath, but the wheel, which it has no use for: the game in view
// above it (a face being named) still zooms. Return keeps the text, Escape
// (the back key) cancels. The
// first key typed replaces the text it started with, as a selected field does.
//
// Supports: SDL text input (any script the font has), Backspace by whole
// characters. Does not support: moving the caret, selection, the clipboard.
#pragma once
#include <functional>
#include <string>

union SDL_Event;

namespace ff {

class DrawList;

class SdlTextEntry {
 public:
  // `below`: drawn in the lower part, the game in view above (an answer to
  // type about what it shows); Esc then answers "I don't know".
  void Ask(const std::string& prompt, const std::string& initial,
           std::function<void(bool ok, const std::string& text)> done, bool below = false);
  bool Active() const { return static_cast<bool>(done_); }
  // True when the event was the entry's (nothing else should see it).
  bool Handle(const SDL_Event& e);
  void Draw(DrawList& list) const;

  static constexpr size_t kMaxBytes = 256;

 private:
  void Finish(bool ok);

  std::string prompt_, text_;
  bool fresh_ = false;  // the text is still the one it started with
  bool below_ = false;
  std::function<void(bool, const std::string&)> done_;
};

}  // namespace ff
