// The desktop's system calls: addresses open in the system browser
// (SDL_OpenURL); the phone's share sheet has no desktop twin, so a share
// copies "subject\ntext" to the clipboard and shows a short notice; quit
// asks the engine to end the loop, which flushes the store on the way out.
#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/System.h"
#include "platform/sdl/SdlTextEntry.h"

namespace ff {

class Engine;

class SdlSystem : public SystemCalls {
 public:
  explicit SdlSystem(Engine& engine) : engine_(engine) {}
  ~SdlSystem() override;
  void OpenUrl(const std::string& url) override;
  void ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;
  void Quit() override;
  // Typed over the game (SdlTextEntry); the loop hands it events and draws it.
  // The game checks the letters of what it keeps; the line takes up to
  // SdlTextEntry::kMaxBytes.
  void AskText(const std::string& prompt, const std::string& initial, int,
               std::function<void(bool ok, const std::string& text)> done) override {
    entry_.Ask(prompt, initial, std::move(done));
  }
  void AskAnswer(const std::string& prompt, int,
                 std::function<void(bool ok, const std::string& text)> done) override {
    entry_.Ask(prompt, "", std::move(done), true);
  }
  SdlTextEntry& Entry() { return entry_; }
  // "Add photos": the system's file chooser (zenity, on its own thread, so
  // the game keeps drawing), else a typed path over the game. What was
  // chosen comes back through TakePicked, as a drop on the window would.
  bool PickPhotos() override;
  std::vector<std::string> TakePicked();
  // Whether the chooser is open, or its answer not yet taken.
  bool Choosing();
  // The chooser program: zenity on the PATH; "" when there is none.
  static std::string ChooserProgram();
  // A shared pack goes into the player's download folder under a name no
  // other file there has; the notice says where. When it cannot be saved
  // there, `why` says so and the log says where it was tried.
  bool OfferFile(const std::string& path, const std::string& name, std::string& why) override;
  // $XDG_DOWNLOAD_DIR, else ~/Downloads when it exists, else the home folder.
  static std::string DownloadFolder();
  // The notice for a file saved at `path`: its name and folder, each short
  // enough to fit the notice's box.
  static std::string SavedNotice(const std::string& path);

  // The notice on screen and its opacity at game time `now` (0 when gone).
  const std::string& Notice() const { return notice_; }
  float NoticeAlpha(double now) const;
  void ShowNotice(std::string text);

  static constexpr double kNoticeSeconds = 2.0;

 private:
  Engine& engine_;
  SdlTextEntry entry_;
  std::string notice_;
  double noticeAt_ = -1e9;
  void AskForPath();
  std::thread chooser_;
  std::mutex pickedLock_;
  std::vector<std::string> picked_;
  bool choosing_ = false, askPath_ = false;  // under pickedLock_
  int chooserPid_ = -1;                       // under pickedLock_
};

}  // namespace ff
