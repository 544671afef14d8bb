// Calls out of the game to the system: open an address, the plain-text share
// sheet, quit, a short vibration. Backends implement them; the headless one
// only records. Vibration is optional: a backend without it leaves it empty.
// Announce says in words what the player would otherwise only see ("Right:
// Ada Selby", "Time's up"), for screen readers; a backend with no way to
// speak leaves it empty.
//
// The player's own packs need three more: KeepFiles makes the files the game
// wrote last (the page copies its in-memory folder to the browser's storage;
// on a disk they are kept already), AskText asks the player for a line of
// text, and PickPhotos opens the system's picker of photos where there is one
// (what is picked arrives later as a drop, PackHost::TakeDropped).
#pragma once
#include <functional>
#include <string>
#include <utility>

namespace ff {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void ShareText(const std::string& subject, const std::string& text,
                         const std::string& chooserTitle) = 0;
  virtual void Quit() = 0;
  virtual void Vibrate(int milliseconds) { (void)milliseconds; }
  virtual void Announce(const std::string& text) { (void)text; }
  // `done` gets "" when the files are kept, else the reason in a player's
  // words ("storage is full", "storage was refused"); it may come later.
  virtual void KeepFiles(std::function<void(const std::string& problem)> done) { done(""); }
  // Shows `prompt` with `initial` to edit; `done` gets true and the text, or
  // false when the player cancels. Later, from the main thread. `letters`:
  // the most letters (as a reader counts them) the game will keep, which a
  // field may hold the typing to; 0 for no limit. A backend with no way to
  // ask cancels at once.
  virtual void AskText(const std::string& prompt, const std::string& initial, int letters,
                       std::function<void(bool ok, const std::string& text)> done) {
    (void)letters;
    (void)prompt;
    done(false, initial);
  }
  // Asks for a typed answer to `prompt` while the game stays in view above
  // the field (a face to name): `done` gets true and the text, or false for
  // "I don't know". By default the same as AskText.
  virtual void AskAnswer(const std::string& prompt, int letters,
                         std::function<void(bool ok, const std::string& text)> done) {
    AskText(prompt, "", letters, std::move(done));
  }
  // False when there is no picker: the player drops photos on the window.
  virtual bool PickPhotos() { return false; }
  // Hands the player the file at `path` under the name `name` (a shared
  // pack): the page downloads it or offers it to the share sheet, and the
  // file is the backend's from then on. False where a backend cannot, with
  // `why` left empty; false with `why` in plain words for the player ("the
  // disk may be full") where it could and failed.
  virtual bool OfferFile(const std::string& path, const std::string& name, std::string& why) {
    (void)path;
    (void)name;
    (void)why;
    return false;
  }
};

}  // namespace ff
