// The picture board: judges drops, places right names, sends wrong ones home, completes levels and resets the board.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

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
  // A result panel's "Play again": a new run and a new board of the same
  // category and tier.
  void Playagain();
  // A quarter zone's report on one option: each option keeps its own contact,
  // so an option sliding home never changes the verdict on the one in hand.
  void Contact(Object& option, int quarter, bool entered);

  // Placing by taps, for players who cannot drag: a tap on an option picks it
  // (a second tap on it puts it back), a tap on the board then judges it
  // exactly as a drop at that point would.
  void Tapoption(int slot);
  void Tapboard();
  void CancelTap();
  int TappedSlot() const { return tapped_; }
  // How often option `slot` (1 to 6) has been picked up, in hand or by a
  // tap: each pick-up starts the option's way home afresh.
  int Pickups(int slot) const { return slot >= 1 && slot <= 6 ? pickups_[static_cast<size_t>(slot - 1)] : 0; }

 private:
  void Place(int quarter, int index);
  void PutInQuarter(Object& option, int quarter);
  void SpeakStates();
  void FocusUnnamedPhoto();
  // The zone of quarter q, where its photo rests, or none.
  const Object* PhotoObject(int quarter);
  void StartWrongcolor(int slot);
  void Paint(int index, Color c);
  void Catches(int index, bool on);

  std::array<Object*, 4> img{};
  std::array<Object*, 6> btn{};
  std::array<Object*, 6> options{};
  std::array<Object*, 4> cvar{};
  std::array<Image*, 4> picy{};
  std::array<Text*, 6> names{};
  std::vector<const Sprite*> picx = std::vector<const Sprite*>(4, nullptr);
  int nopanel = 0;
  int opt = 0;
  int nxt = 0;
  int ov = 1;

  // Per slot: bumped by every wrong drop, placement and reset, so that only the
  // latest wrong drop's sequence acts on the option; and bumped by every
  // pick-up, so that an option taken in hand again is not pulled home.
  std::array<int, 6> wrongGen_{};
  std::array<int, 6> pickups_{};
  std::array<Object*, 4> photoObjects_{};  // the objects drawing picy, found once
  std::array<bool, 6> catches_{};  // the options' own pointer catching, from the scene
  std::array<int, 6> contact_{};   // per slot: the quarter its option lies over (0 or 10: none)
  int tapped_ = 0;                 // slot picked by a tap, 0 for none
  int resets_ = 0;                 // bumped by every reset of the board
};

}  // namespace ff
