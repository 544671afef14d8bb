/*
 * Backs the game's system calls with desktop means: SDL for links and the clipboard, the file
 * system for saving packs, and a spawned zenity for choosing photos. PickPhotos starts the chooser
 * and a thread that reads its output; that thread leaves paths or a request for a typed path under
 * pickedLock_, and TakePicked collects them. A typed path joins the same picked_ list, so the
 * caller sees one source. ShowNotice stamps a message with engine time, from which NoticeAlpha
 * works out its fade.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/engine/Engine.h"

// POSIX leaves this declaration to the program; it hands the chooser the game's whole environment.
extern "C" char** environ;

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
  // An empty variable counts as unset, and the error_code overload makes an unreadable path a
  // plain no instead of an exception.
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
    // The slash in the prefix test keeps a sibling apart: with home /home/al, /home/al/x becomes
    // ~/x but /home/alex/x stays whole.
    std::string h = home;
    if (folder == h) folder = "~";
    else if (folder.rfind(h + "/", 0) == 0) folder = "~" + folder.substr(h.size());
  }
  constexpr size_t kLongest = 30;
  auto cut = [](std::string s, size_t most) {
    if (s.size() <= most) return s;
    // With most at 30, keep is 13, so a 40-byte name becomes its first 13 bytes, three dots and
    // its last 13, 29 in all. The loops below move both cuts off UTF-8 continuation bytes, which
    // can only shorten the result, so no character is split.
    size_t keep = (most - 3) / 2;
    size_t tail = s.size() - keep;
    while (keep > 0 && (static_cast<unsigned char>(s[keep]) & 0xc0) == 0x80) --keep;
    while (tail < s.size() && (static_cast<unsigned char>(s[tail]) & 0xc0) == 0x80) ++tail;
    return s.substr(0, keep) + "..." + s.substr(tail);
  };
  return "Saved as " + cut(p.filename().string(), kLongest) + " in " + cut(folder, kLongest);
}

bool SdlSystem::OfferFile(const std::string& path, const std::string& name, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string folder = DownloadFolder();
  // The name is the shelf's own; only its last piece is ever used.
  fs::path leaf = fs::path(name).filename();
  if (folder.empty() || leaf.empty() || leaf == "." || leaf == "..") {
    engine_.GetLog().Line("no folder to save a shared pack in");
    why = "there is no folder to save it in";
    return false;
  }
  // A taken pack.zip is tried as pack (2).zip and so on up to pack (999).zip. The search comes
  // before the move because a POSIX rename replaces an existing target.
  fs::path to = fs::path(folder) / leaf;
  for (int n = 2; fs::exists(to, ec) && n < 1000; ++n)
    to = fs::path(folder) / (leaf.stem().string() + " (" + std::to_string(n) + ")" + leaf.extension().string());
  if (fs::exists(to, ec)) {
    engine_.GetLog().Line("no free name for " + leaf.string() + " in " + folder);
    why = "the download folder has too many files of its name";
    return false;
  }
  fs::rename(path, to, ec);
  if (ec) {  // another file system: copy, then let the copy stand alone
    ec.clear();
    fs::copy_file(path, to, ec);
    if (ec) {
      // The message is read before the remove below, which cleans up a partial copy and overwrites
      // ec.
      engine_.GetLog().Line("cannot save " + to.string() + ": " + ec.message());
      fs::remove(to, ec);
      why = "it could not be saved in the download folder (the disk may be full)";
      return false;
    }
    // The pack is already saved here, so failing to delete the source does not fail the call.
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
  // With two seconds in all, the fade starts at age 1.75; at 1.9 the opacity is 0.1 / 0.25 = 0.4.
  if (notice_.empty() || age < 0 || age >= kNoticeSeconds) return 0;
  return static_cast<float>(std::min(1.0, (kNoticeSeconds - age) / 0.25));
}

// ---- the file chooser ------------------------------------------------------

std::string SdlSystem::ChooserProgram() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    fs::path p = fs::path(dir) / "zenity";
    // Directories can carry the execute bit too, so access alone would not do.
    if (fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return "";
}

SdlSystem::~SdlSystem() {
  {
    std::lock_guard<std::mutex> hold(pickedLock_);
    // Ending the chooser closes its end of the pipe, which lets the reading thread finish. The
    // lock is released before the join, since that thread takes it for its last step and would
    // otherwise deadlock.
    if (chooserPid_ > 0) ::kill(chooserPid_, SIGTERM);
  }
  if (chooser_.joinable()) chooser_.join();
}

// The chooser runs as its own program with its arguments as they are (no
// shell); its answer is one path a line. Closed without a choice, nothing
// comes; a chooser that cannot run at all gives way to a typed path.
bool SdlSystem::PickPhotos() {
  {
    std::lock_guard<std::mutex> hold(pickedLock_);
    if (choosing_) return true;
  }
  std::string program = ChooserProgram();
  if (program.empty()) {
    AskForPath();
    return true;
  }
  // A finished thread stays joinable, and assigning over a joinable std::thread terminates the
  // program.
  if (chooser_.joinable()) chooser_.join();
  int out[2];
  if (::pipe(out) != 0) {
    AskForPath();
    return true;
  }
  std::vector<std::string> args = {program, "--file-selection", "--multiple", "--separator=\n",
                                   "--title=Add photos", "--file-filter=Photos and packs | *.jpg *.jpeg *.png *.zip"};
  std::vector<char*> argv;
  // These pointers reach into the strings of args, which must stay unchanged until the spawn
  // returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its answer to the pipe as standard output. The parent closes its own write
  // end after the spawn, or the reading thread would never see end of file.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    engine_.GetLog().Line("cannot start the file chooser " + program);
    AskForPath();
    return true;
  }
  {
    // Set before the thread starts, because the thread clears both at its end; the other order
    // could leave choosing_ true for good.
    std::lock_guard<std::mutex> hold(pickedLock_);
    choosing_ = true;
    chooserPid_ = pid;
  }
  chooser_ = std::thread([this, pid, fd = out[0]] {
    std::string text;
    char buf[4096];
    // The pipe is drained before waiting for the exit, so a long list cannot fill it and block the
    // chooser.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::vector<std::string> paths;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) paths.push_back(line);
    // A chooser ended by a signal counts as -1 and so leads to the typed path. The thread only
    // raises askPath_; the prompt itself opens from TakePicked.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::lock_guard<std::mutex> hold(pickedLock_);
    choosing_ = false;
    chooserPid_ = -1;
    if (code == 0) picked_.insert(picked_.end(), paths.begin(), paths.end());
    else if (code != 1) askPath_ = true;  // 1: closed without a choice
  });
  return true;
}

void SdlSystem::AskForPath() {
  entry_.Ask("Photos, a folder or a pack to add", "", [this](bool ok, const std::string& text) {
    if (!ok || text.empty()) return;
    std::string path = text;
    // Only a bare ~ or a leading ~/ is expanded; ~name/x is kept as typed.
    if (path == "~" || path.rfind("~/", 0) == 0)
      if (const char* home = std::getenv("HOME"); home && *home) path = home + path.substr(1);
    std::lock_guard<std::mutex> hold(pickedLock_);
    picked_.push_back(path);
  });
}

bool SdlSystem::Choosing() {
  std::lock_guard<std::mutex> hold(pickedLock_);
  // Stays true after the chooser closes until TakePicked has emptied the results.
  return choosing_ || !picked_.empty() || askPath_;
}

std::vector<std::string> SdlSystem::TakePicked() {
  bool ask = false;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> hold(pickedLock_);
    out = std::exchange(picked_, {});
    ask = std::exchange(askPath_, false);
  }
  // Asked outside the lock, since the prompt's callback locks the same non-recursive mutex.
  if (ask) AskForPath();
  return out;
}

}  // namespace ff
