// Calls out of the game in a browser: an address opens in a new tab, a share
// goes to the Web Share sheet (or the clipboard where there is none), and
// quitting leaves a goodbye screen, since a page cannot close itself. The
// player's packs: files are kept by copying the shelf to IndexedDB, a line of
// text is typed in a field over the canvas, and photos are chosen in the
// browser's file picker (platform/web/js/packs.js); the answers come back
// from the page later, each to the call that asked.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/engine/System.h"

namespace ff::web {

class WebSystem : public SystemCalls {
 public:
  void OpenUrl(const std::string& url) override;
  void ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;
  void Quit() override;
  void Vibrate(int milliseconds) override;
  void Announce(const std::string& text) override;
  void KeepFiles(std::function<void(const std::string& problem)> done) override;
  void AskAnswer(const std::string& prompt, int letters,
                 std::function<void(bool ok, const std::string& text)> done) override;
  void AskText(const std::string& prompt, const std::string& initial, int letters,
               std::function<void(bool ok, const std::string& text)> done) override;
  bool PickPhotos() override;
  bool OfferFile(const std::string& path, const std::string& name, std::string& why) override;
  bool QuitAsked() const { return quit_; }

  // The page's answers to KeepFiles and AskText, by the token each was given.
  void Kept(int token, const std::string& problem);
  void Typed(int token, bool ok, const std::string& text);

 private:
  bool quit_ = false;
  int tokens_ = 0;
  std::map<int, std::function<void(const std::string&)>> keeping_;
  std::map<int, std::function<void(bool, const std::string&)>> asking_;
};

}  // namespace ff::web
