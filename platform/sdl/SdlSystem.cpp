#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Engine.h"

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

std::string SdlSystem::DownloadFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* d = std::getenv("XDG_DOWNLOAD_DIR"); d && *d && fs::is_directory(d, ec)) return d;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return "";
  fs::path downloads = fs::path(home) / "Downloads";
  return fs::is_directory(downloads, ec) ? downloads.string() : std::string(home);
}

bool SdlSystem::OfferFile(const std::string& path, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string folder = DownloadFolder();
  // The name is the shelf's own; only its last piece is ever used.
  fs::path leaf = fs::path(name).filename();
  if (folder.empty() || leaf.empty() || leaf == "." || leaf == "..") {
    engine_.GetLog().Line("no folder to save a shared pack in");
    return false;
  }
  fs::path to = fs::path(folder) / leaf;
  for (int n = 2; fs::exists(to, ec) && n < 1000; ++n)
    to = fs::path(folder) / (leaf.stem().string() + " (" + std::to_string(n) + ")" + leaf.extension().string());
  if (fs::exists(to, ec)) return false;
  fs::rename(path, to, ec);
  if (ec) {  // another file system: copy, then let the copy stand alone
    ec.clear();
    fs::copy_file(path, to, ec);
    if (ec) {
      engine_.GetLog().Line("cannot save " + to.string() + ": " + ec.message());
      fs::remove(to, ec);
      return false;
    }
    fs::remove(path, ec);
  }
  ShowNotice("Saved as " + to.string());
  return true;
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
