#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Engine.h"

namespace ff {

void SdlSystem::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) engine_.GetLog().Line("cannot open " + url + ": " + SDL_GetError());
}

void SdlSystem::ShareText(const std::string& subject, const std::string& text, const std::string&) {
  if (SDL_SetClipboardText((subject + "\n" + text).c_str()) != 0) {
    engine_.GetLog().Line(std::string("cannot use the clipboard: ") + SDL_GetError());
    ShowNotice("Sharing is not available here");
    return;
  }
  ShowNotice("Copied to the clipboard - paste it to share");
}

void SdlSystem::Quit() { engine_.RequestQuit(); }

void SdlSystem::ShowNotice(std::string text) {
  notice_ = std::move(text);
  noticeAt_ = engine_.Time();
}

// Full for most of its time, fading out over the last quarter second.
float SdlSystem::NoticeAlpha(double now) const {
  double age = now - noticeAt_;
  if (notice_.empty() || age < 0 || age >= kNoticeSeconds) return 0;
  return static_cast<float>(std::min(1.0, (kNoticeSeconds - age) / 0.25));
}

}  // namespace ff
