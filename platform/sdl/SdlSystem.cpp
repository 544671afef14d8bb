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

// "Saved as NAME in FOLDER", the home folder as ~ and a long folder cut in
// its middle, so the notice fits its box whatever the path.
std::string SdlSystem::SavedNotice(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  std::string folder = p.parent_path().string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    std::string h = home;
    if (folder == h) folder = "~";
    else if (folder.rfind(h + "/", 0) == 0) folder = "~" + folder.substr(h.size());
  }
  constexpr size_t kLongest = 30;
  auto cut = [](std::string s, size_t most) {
    if (s.size() <= most) return s;
    size_t keep = (most - 3) / 2;
    size_t tail = s.size() - keep;
    while (keep > 0 && (static_cast<unsigned char>(s[keep]) & 0xc0) == 0x80) --keep;
    while (tail < s.size() && (static_cast<unsigned char>(s[tail]) & 0xc0) == 0x80) ++tail;
    return s.substr(0, keep) + "..." + s.substr(tail);
  };
  return "Saved as " + cut(p.filename().string(), kLongest) + " in " + cut(folder, kLongest);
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
  ShowNotice(SavedNotice(to.string()));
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
