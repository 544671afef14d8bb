#include "platform/web/WebSystem.h"

#include "platform/web/WebJs.h"

namespace ff::web {

void WebSystem::OpenUrl(const std::string& url) { ffjs_open_url(url.c_str()); }

void WebSystem::ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) {
  ffjs_share(subject.c_str(), text.c_str(), chooserTitle.c_str());
}

void WebSystem::Vibrate(int milliseconds) { ffjs_vibrate(milliseconds); }
void WebSystem::Announce(const std::string& text) { ffjs_announce(text.c_str()); }

// The page shows its goodbye after the frame, once the store is saved.
void WebSystem::Quit() { quit_ = true; }

}  // namespace ff::web
