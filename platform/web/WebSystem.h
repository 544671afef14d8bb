// Calls out of the game in a browser: an address opens in a new tab, a share
// goes to the Web Share sheet (or the clipboard where there is none), and
// quitting leaves a goodbye screen, since a page cannot close itself.
#pragma once
#include "platform/System.h"

namespace ff::web {

class WebSystem : public SystemCalls {
 public:
  void OpenUrl(const std::string& url) override;
  void ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;
  void Quit() override;
  void Vibrate(int milliseconds) override;
  void Announce(const std::string& text) override;
  bool QuitAsked() const { return quit_; }

 private:
  bool quit_ = false;
};

}  // namespace ff::web
