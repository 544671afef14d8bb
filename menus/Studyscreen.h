// Study's own screen, reached from a pack's page: what study has done for the
// pack (faces due now and today, "Learned n of N", a small chart of the
// faces learned each day over the last 30 days, the most-missed faces as
// pictures with their names), the choice of how to study, and the settings
// (target retention, new faces a day).
//
// "Recognise" plays the pack's boards in study mode. "Recall" and "Mixed"
// ask one face at a time, large: the player types its name (the phone's
// keyboard, the desktop's keys) or says "I don't know", and the right name
// shows after every answer. Mixed asks to type only the faces already
// recognised reliably (out of their short steps, last named right) and lets
// the player pick the others among four names.
//
// On the main menu it says which studied pack has the most faces to review
// ("Class 4B: 12 faces to review").
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "packs/Recall.h"
#include "packs/Studybook.h"
#include "platform/engine/Behaviour.h"

namespace ff {

struct Sprite;

class Studyscreen : public Behaviour {
 public:
  FF_CLASS_NAME;
  ~Studyscreen() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  // The screen for the pack the game has now (after a switch to study it).
  void Open();
  void Recognise();
  void Recall();
  void Mixed();
  void Target();
  void Newaday();
  void Close();
  // The card: type the name, say "I don't know", pick a name, go on.
  void Type();
  void Dunno();
  void Choose(int k);
  void Next();
  void Done();

  enum Ask { kRecognise = 0, kRecall = 1, kMixed = 2 };
  static constexpr int kChartDays = 30;
  static constexpr int kShownMissed = 3;
  Studybook* Book() { return book_.get(); }
  const std::string& Face() const { return face_; }
  // Typed asks for the name; false when the card shows four names.
  bool Typing() const { return typing_; }

 private:
  void Refresh();
  void MenuLine();
  void ShowCard();
  void Answer(const std::string& typed);
  void Judged(int grade, int mode, const std::string& line);
  void Save();
  std::string EmptyChart(int64_t now) const;
  std::string DueLine(const Studybook::Summary& s, int64_t now) const;
  const Sprite* SpriteOf(const std::string& name) const;
  std::string TitleOf() const;

  Object* screen = nullptr;
  Object* card = nullptr;
  Object* categories = nullptr;
  Text* title = nullptr;
  Text* dueline = nullptr;
  Text* learnedline = nullptr;
  Text* charttop = nullptr;
  std::array<Object*, kChartDays> bars{};
  Text* missedtitle = nullptr;
  std::array<Object*, kShownMissed> missed{};
  std::array<Text*, kShownMissed> missednames{};
  Text* status = nullptr;
  Text* targettext = nullptr;
  Text* newtext = nullptr;
  Object* face = nullptr;
  Text* prompt = nullptr;
  Text* result = nullptr;
  Object* typebtn = nullptr;
  Object* dunnobtn = nullptr;
  Object* nextbtn = nullptr;
  std::array<Object*, 4> choices{};
  std::array<Text*, 4> choicetexts{};
  Text* menuline = nullptr;

  std::unique_ptr<Studybook> book_;
  std::vector<std::string> names_;  // every face of the pack
  std::unique_ptr<recall::Judge> judge_;
  int ask_ = kRecognise;
  std::string face_;
  bool typing_ = false;
  bool answered_ = false;
  double asked_ = 0;  // game time the face was shown
  int token_ = 0;     // of the text asked for last
  std::array<std::string, 4> offered_{};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ff
