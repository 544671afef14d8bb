// Category choice and the start of play.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class GameMenu : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Awake() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Sizedeclare(int v);
  void Malehc();
  void Femalehc();
  void Singershc();
  void Allhc();
  void MandFhc();
  void Gameplay();
  void ChapterName();

 private:
  void OfferCategories();
  void OfferTiers(int code);

  Object* c1 = nullptr;
  Object* c2 = nullptr;
  int size = 0;
  int val = 0;
  std::string ch;
  std::string th;
  // The menu's offer follows the pack: the category buttons (121, 119, 240),
  // the tier buttons with their labels, the lock covers over tiers 2 and 3,
  // and the line naming the pack.
  std::array<Object*, 3> cats{};
  std::array<Object*, 3> tiers{};
  std::array<Text*, 3> tiertx{};
  std::array<Object*, 2> covers{};
  Object* packtitle = nullptr;
  std::array<std::string, 3> tierWords_;
  std::array<float, 3> tierSizes_{};
  std::array<Color, 3> tierColors_{};
};

}  // namespace ff
