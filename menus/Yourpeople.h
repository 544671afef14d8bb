// "Your people": the screen of the player's own packs. It lists the shelf
// (title and faces, a page of four at a time), builds a pack from photos
// dropped on the window or picked, shows the build's progress and, when it
// fails, every problem at once with nothing kept; and plays, renames and
// deletes (after asking) the pack chosen in the list.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "packs/PackShelf.h"

namespace ff {

class Yourpeople : public Behaviour {
 public:
  FF_CLASS_NAME;
  ~Yourpeople() override;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  // Bound to the main menu's button: the list as the shelf has it now.
  void Open();
  // Row 1..4 of the page shown.
  void Choose(int row);
  void Pageon();
  void Pageback();
  void Play();
  void Samplecast();
  void Rename();
  // Asks first; the answer comes to Confirmyes or Confirmno.
  void Remove();
  void Confirmyes();
  void Confirmno();
  void Addphotos();
  void Problemsmore();
  // Plays the chosen pack in study mode (packs/Studydeal).
  void Study();
  // Sharing a pack as one file: its button stays hidden until it is built.
  void Share();

 private:
  enum Question { kNothing, kDeleteIt, kReplaceIt };
  void Ask(Question q, const std::string& text, const std::string& yes, const std::string& no);
  void Removeyes();
  // Keeps the pack an archive brought, over the pack of its title or beside it.
  void Keepimport(bool replace);
  void Refresh();
  void Say(const std::string& text);
  void ShowProblems(const std::vector<std::string>& lines);
  void ShowProblemPage();
  void StartBuild(const std::vector<std::string>& paths);
  void FollowBuild();
  // A shared pack file dropped on the window.
  void Import(const std::string& archive);
  const PackShelf::Entry* Chosen() const;
  // The second line of a row: "25 faces".
  std::string CountLine(const PackShelf::Entry& e) const;

  static constexpr int kRows = 4;
  static constexpr int kProblemLines = 5;

  Object* screen = nullptr;  // the whole screen, shown over the main menu
  Object* mainmenu = nullptr;
  Object* categories = nullptr;
  Text* status = nullptr;
  std::array<Object*, kRows> rows{};
  std::array<Text*, kRows> rowtitles{};
  std::array<Text*, kRows> rowcounts{};
  Object* prev = nullptr;
  Object* next = nullptr;
  Text* pagetext = nullptr;
  std::array<Object*, 5> actions{};  // play, study, rename, delete, share
  Object* confirm = nullptr;
  Text* confirmtext = nullptr;
  Text* confirmyes = nullptr;
  Text* confirmno = nullptr;
  Object* problems = nullptr;
  Text* problemstitle = nullptr;
  std::array<Text*, kProblemLines> problemlines{};
  Object* problemsmore = nullptr;

  std::array<Color, 5> actionColors_{};
  std::vector<PackShelf::Entry> list_;
  int page_ = 0;
  std::string chosen_;  // folder name of the pack chosen in the list
  std::vector<std::string> problems_;
  int problemPage_ = 0;
  std::string building_;  // the folder the running build writes
  std::string staging_;   // photos dropped one by one, gathered in one folder
  std::string storageSaid_;
  Question question_ = kNothing;
  std::string imported_;   // an imported pack waiting for the answer
  std::string replacing_;  // the pack of its title
  // Answers to a question asked of the player may come after this screen
  // has gone with its scene.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ff
