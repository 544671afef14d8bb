// The board generator: deals photos and names, keeps the level record shown, chooses hint targets and leaves the board.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Studybook;

class Randomgenerate : public Behaviour {
 public:
  FF_CLASS_NAME;
  Randomgenerate();
  ~Randomgenerate() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Setno(int v);
  void Lvlshow();
  void Levelup();
  void Rebuyload();
  void Generatequiz(int v);
  void Optlist();
  void Extbutton();
  void Ivalue();
  void Max(int v);
  void Quizgen();
  void Rpichange(int v);
  void Backoff();
  void Showhint();
  void Pathway();
  void Tutoranim();
  // Study mode for the play that follows (1 on): boards show the faces the
  // pack's study schedule asks for (packs/Studydeal), everything else of the
  // board stays as the tier makes it.
  void Studymode(int v);
  // A drop judged on the board: the photo's name, the dropped label, and
  // whether it was right. Study mode records each face's first try.
  void Studied(const std::string& photo, const std::string& label, bool right);
  Studybook* Study() { return book_.get(); }
  // True while some quarter is still unanswered, so a hint has a target.
  bool HasHintTarget() const;
  // Photos in the pool of a category code; 0 for a code without one.
  int PoolSize(int code) const;

 private:
  const std::vector<const Sprite*>* Pool() const;
  const Sprite* PoolSprite(int index) const;
  int Span() const;
  int DrawPhoto(const int* onBoard, int placed);
  const char* RecordKey() const;  // nullptr when the play keeps no record
  void ShowLevel();
  void FillDealLists(bool names);
  int Draw(const std::vector<int>& list);
  int LiveNames() const;
  const std::string& NameAt(int position) const;
  void RemoveNameAt(int position);
  void RemoveName(const std::string& name, int poolIndex);
  void RebuildNames();
  std::vector<std::string> PoolNames() const;
  bool OnBoard(const std::string& name) const;
  void SaveStudy();
  void SettleStudy();
  void TakeOutUnusable();
  void RedealBoard();

  std::vector<int> pl1;
  std::vector<int> pl2;
  std::vector<int> pl3;
  std::vector<int> ebtn;
  std::vector<int> ranpath;
  std::vector<std::string> eopt;
  std::array<Image*, 4> pic{};
  std::array<Text*, 6> opt{};
  std::vector<const Sprite*> Mceleb;
  std::vector<const Sprite*> Fceleb;
  std::vector<const Sprite*> mfCeleb;
  Object* btn5 = nullptr;
  Object* btn6 = nullptr;
  Text* leevl = nullptr;
  int p = 0;
  int q = 0;
  int r = 0;
  int z = 0;
  int s = 0;
  int al = 0;
  int nob = 6;
  int rpi = 0;
  int a = 0;
  int c = 0;
  int extralevels = 0;
  int level = 0;
  int i = 0;
  int pg = 0;
  int b = 0;

  // While `eopt` is exactly the pool's names in index order, all different, a
  // deal leaves it untouched and keeps the positions it has taken out in
  // `taken_` (sorted), so that the rebuild after the deal costs nothing.
  bool namesIntact_ = false;
  std::array<int, 6> taken_{};
  int takenCount_ = 0;
  bool refilled_ = false;  // the no-repeat cycle started again in this deal
  mutable char key_[4] = {};  // the record key, "m1" .. "mf3"
  int announced_ = 0;         // the level last said for screen readers
  int study = 0;
  size_t unusableSeen_ = 0;  // the content's count of pictures taken out, as last acted on
  std::unique_ptr<Studybook> book_;
  std::vector<std::string> judged_;  // faces of this board already graded
  std::vector<std::string> hinted_;  // faces of this board a hint has pointed at
  std::vector<std::string> wrong_;   // one entry for each wrong try of a face of this board
};

}  // namespace ff
