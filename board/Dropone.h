// The picture board: judges drops, places right names, sends wrong ones home, completes levels and resets the board.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace ff {

class Dropone : public Behaviour {
 public:
  FF_CLASS_NAME;
  unsigned Handles() const override { return kDrop; }
  void Awake() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;
  void OnDrop() override;

  void Backing();
  void Matchone(int v);
  void Matchtwo(int v);
  void Matchthree(int v);
  void Matchfour(int v);
  void Aftmatch();
  void Buttonpos();
  void Error();
  void Wrongcolor();
  void Nxtlvl();
  void Panelnum(int v);
  void Optnum(int v);

 private:
  std::array<Object*, 4> img{};
  std::array<Object*, 6> btn{};
  std::array<Object*, 6> options{};
  std::array<Object*, 4> cvar{};
  std::array<Image*, 4> picy{};
  std::array<Text*, 6> names{};
  std::vector<const Sprite*> picx;
  int nopanel = 0;
  int opt = 0;
  int nxt = 0;
  int ov = 0;
};

}  // namespace ff
