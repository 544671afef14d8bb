/*
 * Passes the game's system calls on to the page. Calls that expect an answer store their callback
 * under a fresh token and send the token along; the page's reply comes in through Kept or Typed,
 * which finds the callback by that token and runs it once.
 */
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

void WebSystem::KeepFiles(std::function<void(const std::string& problem)> done) {
  int token = ++tokens_;
  // Stored before the page is asked, so even an answer given during the call finds it.
  keeping_[token] = std::move(done);
  ffjs_keep_files(token);
}

void WebSystem::Kept(int token, const std::string& problem) {
  auto it = keeping_.find(token);
  if (it == keeping_.end()) return;
  // Taken out of the map before it runs, so done may call KeepFiles again and a repeated answer
  // finds nothing.
  auto done = std::move(it->second);
  keeping_.erase(it);
  done(problem);
}

void WebSystem::AskText(const std::string& prompt, const std::string& initial, int letters,
                        std::function<void(bool ok, const std::string& text)> done) {
  int token = ++tokens_;
  asking_[token] = std::move(done);
  ffjs_ask_text(token, prompt.c_str(), initial.c_str(), letters);
}

void WebSystem::AskAnswer(const std::string& prompt, int letters,
                          std::function<void(bool ok, const std::string& text)> done) {
  int token = ++tokens_;
  // Shares asking_ with AskText, so Typed answers both; the one counter keeps their tokens apart.
  asking_[token] = std::move(done);
  ffjs_ask_answer(token, prompt.c_str(), letters);
}

void WebSystem::Typed(int token, bool ok, const std::string& text) {
  auto it = asking_.find(token);
  if (it == asking_.end()) return;
  auto done = std::move(it->second);
  asking_.erase(it);
  done(ok, text);
}

bool WebSystem::PickPhotos() { return ffjs_pick_photos() != 0; }

bool WebSystem::OfferFile(const std::string& path, const std::string& name, std::string&) {
  return ffjs_offer_file(path.c_str(), name.c_str()) != 0;
}

}  // namespace ff::web
