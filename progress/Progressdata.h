// Coins, hints, the level count of a run, the level timer and the heart bar.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ff {

class Progressdata : public Behaviour {
 public:
  FF_CLASS_NAME;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  void Addcoins(int v);
  void Addhints(int v);
  void Coinschange(int v);
  void Keypass();
  void Lvlincrease();
  void Playpar();
  void Lchange(int v);
  void StopPs();
  void Heartfill(int v);
  void Lcount();
  void Hintstart();
  // Play again after a result panel: the panel goes and a new run starts on
  // the same board screen, with the mode already chosen.
  void Newrun();
  // A board dealt again in place of one whose photo could not be shown: a
  // running clock starts again from the full count, as for any new board,
  // so the player pays no time for it.
  void Boardagain();

  // The wallet's ledger, for checks that the balance moves by exactly its
  // awards: the balance, coins still to count onto it, the run's net awards
  // and the balance the run started with.
  int Coins() const { return c; }
  int PendingCoins() const { return SaturatingAdd(oc, -dc); }
  int RunAwards() const { return sc; }
  int StartCoins() const { return kains; }

 private:
  // A coin award or charge, counted onto the balance one coin per frame.
  void Award(int amount);
  void CountStep();
  void LoadStored();
  void ShowCoins();
  void ShowHints();
  // The result roll: Doopcoins counts from `from` to v over 5 s, one
  // plain signed number a frame, never back; the panels copy it.
  void StartRoll(int v, int from = 0);
  void RollStep();
  void RollCopy();
  void HeartCheck();
  void CountdownStep();
  // A fresh 10-second countdown: bar green, label in its normal colour.
  void ResetCountdown();
  void ShowFailure(const char* title);
  void ModeBarStep();
  void ControlsStep();
  void OpenShop();

  Text* coins = nullptr;
  Text* coins2 = nullptr;
  Text* timer = nullptr;
  Text* Fcoins = nullptr;
  Text* Wcoins = nullptr;
  Text* hint = nullptr;
  Text* hint2 = nullptr;
  Image* fill = nullptr;
  Image* hearfill = nullptr;
  Particles* pars = nullptr;
  int l = 1;
  int c = 0;
  int m = 0;
  int h = 0;
  int sc = 0;
  int dc = 0;
  int oc = 0;
  int kains = 0;
  int hnt = 0;
  float count = 0;
  float t = 0;
  bool letcount = false;
  bool hf = true;
  bool tanim = false;
  bool canim = false;
  bool banim = false;
  Slider* slidecount = nullptr;
  Object* failed = nullptr;
  Object* handle = nullptr;
  Object* ps = nullptr;
  Object* hearts = nullptr;
  Object* winning = nullptr;
  Text* Doopcoins = nullptr;
  std::string scoins;

  // Not scene-set: found by name or remembered when the run starts.
  Color timerColor_ = Color::White();
  Text* failTitle_ = nullptr;
  Object* modeBar_ = nullptr;
  Object* modeCaption_ = nullptr;
  Object* pauseBtn_ = nullptr;
  Object* bulb_ = nullptr;
  bool pauseHidden_ = false;
  bool bulbHeld_ = false;     // the bulb taken away while no quarter is left  // the pause control waits behind a result panel
  Object* timerLabel_ = nullptr;
  Object* timerSlider_ = nullptr;
  Vec3 heartsHome_{};
  Object* boardScreen_ = nullptr;
  int rollFrom_ = 0, rollTo_ = 0;
  double rollTime_ = 0;
  bool modeOpen_ = true;  // no mode chosen and no drop judged yet this run
  bool loaded_ = false;   // the balance and hints have been read from the store
};

}  // namespace ff
