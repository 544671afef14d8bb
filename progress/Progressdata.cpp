#include "progress/Progressdata.h"

#include <algorithm>
#include <cmath>

#include "ads/Admobads.h"
#include "board/Randomgenerate.h"
#include "feedback/Clips.h"
#include "menus/Backbtns.h"
#include "menus/Firstmenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Progressdata, "Randomgenerate", "Firstmenu", "Clips", "Admobads")

void Progressdata::Fields(FieldVisitor& v) {
  v.Ref("coins", coins);
  v.Ref("coins2", coins2);
  v.Ref("timer", timer);
  v.Ref("Fcoins", Fcoins);
  v.Ref("Wcoins", Wcoins);
  v.Ref("hint", hint);
  v.Ref("hint2", hint2);
  v.Ref("fill", fill);
  v.Ref("hearfill", hearfill);
  v.Ref("pars", pars);
  v.Int("l", l);
  v.Int("c", c);
  v.Int("m", m);
  v.Int("h", h);
  v.Int("sc", sc);
  v.Int("dc", dc);
  v.Int("oc", oc);
  v.Int("kains", kains);
  v.Int("hnt", hnt);
  v.Float("count", count);
  v.Float("t", t);
  v.Bool("letcount", letcount);
  v.Bool("hf", hf);
  v.Bool("tanim", tanim);
  v.Bool("canim", canim);
  v.Bool("banim", banim);
  v.Ref("slidecount", slidecount);
  v.Ref("failed", failed);
  v.Ref("handle", handle);
  v.Ref("ps", ps);
  v.Ref("hearts", hearts);
  v.Ref("winning", winning);
  v.Ref("Doopcoins", Doopcoins);
  v.String("scoins", scoins);
}

void Progressdata::Ops(OpTable& t) {
  t.Add("Addcoins", &Progressdata::Addcoins);
  t.Add("Addhints", &Progressdata::Addhints);
  t.Add("Coinschange", &Progressdata::Coinschange);
  t.Add("Keypass", &Progressdata::Keypass);
  t.Add("Lvlincrease", &Progressdata::Lvlincrease);
  t.Add("Playpar", &Progressdata::Playpar);
  t.Add("Lchange", &Progressdata::Lchange);
  t.Add("StopPs", &Progressdata::StopPs);
  t.Add("Heartfill", &Progressdata::Heartfill);
  t.Add("Lcount", &Progressdata::Lcount);
  t.Add("Hintstart", &Progressdata::Hintstart);
  t.Add("Newrun", &Progressdata::Newrun);
}

namespace {

constexpr float kHeart = 0.2f;       // one heart of the heart bar
constexpr float kCountdown = 10;     // seconds for a board in timer mode
constexpr double kRollSeconds = 5;
constexpr double kEffectSeconds = 5;
// Where the hearts go while the clock has the bar row: the row below.
constexpr Vec2 kHeartsTimerShift{40, -56};
// The look of a control that cannot act now.
constexpr float kDimmed = 0.35f;

// The heart bar moves in fifths; snap float drift so that five hearts empty
// it and five refills fill it exactly.
float ClampFill(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  if (f < 1e-4f) return 0;
  if (f > 1 - 1e-4f) return 1;
  return f;
}

}  // namespace

// The balance and hints are read once, by Start or by whichever bound call
// comes before it: every value written back is derived from what was read,
// so a scene that ends before its first frame never stores the zero it was
// created with.
void Progressdata::LoadStored() {
  if (loaded_) return;
  loaded_ = true;
  PrefStore& prefs = GetEngine().Prefs();
  kains = prefs.ReadInt("koins", 0);
  hnt = prefs.ReadInt("hint", 5);
  c = kains;
}

void Progressdata::Start() {
  LoadStored();
  ShowHints();
  ShowCoins();
  if (hearfill) hearfill->fill = 1;
  pars = ps && ps->particles ? &*ps->particles : nullptr;
  if (timer) timerColor_ = timer->color;
  if (Object* o = GetScene().Find("failed title"); o && o->text) failTitle_ = &*o->text;
  modeBar_ = GetScene().Find("mode bar");
  modeCaption_ = GetScene().Find("mode caption");
  pauseBtn_ = GetScene().Find("pause btn");
  bulb_ = GetScene().Find("bulb");
  timerLabel_ = GetScene().Find("timer");
  timerSlider_ = GetScene().Find("timer slider");
  if (hearts) heartsHome_ = hearts->localPosition;
  boardScreen_ = GetScene().Find("game");
  if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Lvlshow();
}

// The frame's work, in this order: coin count, roll copy, heart check and
// countdown, then the balance goes to the store.
// Leaving the board mid-count must not lose the coins still to count: the
// store gets the balance the count would have reached.
void Progressdata::OnDestroy() {
  if (!loaded_ && oc == dc) return;
  LoadStored();
  GetEngine().Prefs().WriteInt("koins", SaturatingAdd(c, PendingCoins()));
}

void Progressdata::Update() {
  CountStep();
  RollStep();
  RollCopy();
  HeartCheck();
  CountdownStep();
  GetEngine().Prefs().WriteInt("koins", c);
  ModeBarStep();
  ControlsStep();
}

void Progressdata::ShowCoins() {
  std::string s = std::to_string(c);
  if (coins) coins->text = s;
  if (coins2) coins2->text = s;
}

void Progressdata::ShowHints() {
  std::string s = std::to_string(hnt);
  if (hint) hint->text = s;
  if (hint2) hint2->text = s;
}

void Progressdata::Addcoins(int v) {
  int delta = v == 1 ? 100 : v == 2 ? 1000 : v == 3 ? -5000 : 0;
  if (delta == 0) return;
  LoadStored();
  c = SaturatingAdd(c, delta);
  ShowCoins();
  GetEngine().Prefs().WriteInt("koins", c);
  if (v == 3)
    if (auto* fm = GetScene().Find<Firstmenu>()) fm->Unlocking();
}

void Progressdata::Addhints(int v) {
  int delta = v == 1 ? -1 : v == 2 ? 1 : v == 3 ? 10 : 0;
  if (delta == 0) return;
  LoadStored();
  hnt = SaturatingAdd(hnt, delta);
  ShowHints();
  GetEngine().Prefs().WriteInt("hint", hnt);
}

// Awards share one running count: `oc` is its signed target and `dc` the
// signed steps made so far, so a new award while a count runs moves the
// target by exactly that award. The count walks towards the target one coin a
// frame, and the balance ends at the start plus every award, whatever the
// overlap.
void Progressdata::Award(int amount) {
  sc = SaturatingAdd(sc, amount);
  oc = SaturatingAdd(oc, amount);
  canim = oc > dc;
  banim = oc < dc;
  if (!canim && !banim) oc = dc = 0;
}

void Progressdata::CountStep() {
  if (!canim && !banim) return;
  int step = canim ? 1 : -1;
  c = SaturatingAdd(c, step);
  dc += step;
  ShowCoins();
  if (dc == oc) {
    canim = banim = false;
    dc = oc = 0;
  }
}

void Progressdata::Coinschange(int v) {
  m = v;
  if (auto* clips = GetScene().Find<Clips>()) clips->CoinsAnime(m);
  hf = true;
  modeOpen_ = false;
  if (m == 1) Award(-20);
  else if (m == 0) Award(25);
}

void Progressdata::Keypass() {
  LoadStored();
  if (c > 4999) Addcoins(3);
}

void Progressdata::Lvlincrease() {
  LoadStored();
  l = SaturatingAdd(l, 1);
  if (l <= 100) {
    Award(100);
    ShowCoins();
    if (h > 3) {
      if (h == 4) {
        letcount = true;
        ResetCountdown();
      }
    } else if (l % 2 == 0 && hearfill) {
      hearfill->fill = ClampFill(hearfill->fill + kHeart);
    }
  } else {
    // The finale: the run's result rolls up from "1" on the winning panel.
    if (ps) ps->SetShown(true);
    if (pars) pars->Play();
    StopPs();
    l = 0;
    Award(100);
    StartRoll(sc, 1);
    if (winning) winning->SetShown(true);
    letcount = false;
  }
  GetEngine().Prefs().WriteInt("koins", c);
  if (l >= 1 && l % 3 == 0)
    if (auto* ads = GetScene().Find<Admobads>()) ads->Intlshow();
}

void Progressdata::Playpar() {
  if (l % 5 != 0) return;
  if (ps) ps->SetShown(true);
  if (pars) pars->Play();
  StopPs();
}

void Progressdata::Lchange(int v) { l = v; }

void Progressdata::StopPs() {
  GetScene().StartSequence(Sequence().Wait(kEffectSeconds).Do([this] {
    if (ps) ps->SetShown(false);
  }));
}

void Progressdata::StartRoll(int v, int from) {
  scoins = std::to_string(v);
  rollFrom_ = from;
  rollTo_ = v;
  rollTime_ = 0;
  if (Doopcoins) Doopcoins->text = std::to_string(from);
  tanim = true;
  RollCopy();  // the panel opens on the starting number, before the first step
}

// The count moves by the share of the roll's time gone, truncated towards
// where it started, so it never overshoots, never turns back and shows the
// end value exactly at the end.
void Progressdata::RollStep() {
  if (!tanim || !Doopcoins) return;
  rollTime_ += GetEngine().DeltaTime();
  double u = std::min(1.0, rollTime_ / kRollSeconds);
  auto span = static_cast<double>(rollTo_) - rollFrom_;
  auto value = static_cast<long long>(rollFrom_) + static_cast<long long>(span * u);
  if (u >= 1) value = rollTo_;
  Doopcoins->text = std::to_string(value);
}

void Progressdata::RollCopy() {
  if (!tanim) return;
  const std::string& rolled = Doopcoins ? Doopcoins->text : scoins;
  if (Wcoins) Wcoins->text = rolled;
  if (Fcoins) Fcoins->text = Wcoins ? Wcoins->text : rolled;
  if ((Wcoins ? Wcoins->text : rolled) == scoins) tanim = false;
}

// An empty heart bar ends the run as a time-out does: the clock stops and the
// failure panel shows the run's result rolling in.
void Progressdata::HeartCheck() {
  if (!hearfill || hearfill->fill >= 0.1f || !hf) return;
  StartRoll(sc);
  hf = false;
  letcount = false;
  ShowFailure("Out of hearts");
}

void Progressdata::CountdownStep() {
  if (!letcount) return;
  float dt = static_cast<float>(GetEngine().DeltaTime());
  count -= dt;
  if (timer) timer->text = std::to_string(std::lround(count));
  if (slidecount) slidecount->value = std::clamp(count / kCountdown, slidecount->min, slidecount->max);
  t += dt / 5;
  if (fill) fill->material = Color::Lerp(Color::Green(), Color::Red(), t);
  if (count < 5 && timer) timer->color = Color::Red();
  if (count <= 0) {
    letcount = false;
    if (handle) handle->SetShown(false);
    StartRoll(sc);
    ShowFailure("Time's up");
  }
}

void Progressdata::ResetCountdown() {
  count = kCountdown;
  t = 0;
  if (timer) {
    timer->color = timerColor_;
    timer->text = std::to_string(std::lround(count));
  }
  if (slidecount) slidecount->value = slidecount->max;
  if (fill) fill->material = Color::Green();
}

void Progressdata::ShowFailure(const char* title) {
  GetEngine().System().Announce(title);
  if (failTitle_) failTitle_->text = title;
  if (failed) failed->SetShown(true);
}

// A lost heart (1) takes a fifth of the bar and keeps the mode, so timer mode
// survives wrong drops.
void Progressdata::Heartfill(int v) {
  if (v == 1) {
    if (hearfill) hearfill->fill = ClampFill(hearfill->fill - kHeart);
    return;
  }
  h = v;
  if (v == 4) {
    ResetCountdown();
    if (handle) handle->SetShown(true);
    modeOpen_ = false;
  } else if (v == 3) {
    if (hearfill) hearfill->fill = 1;
    letcount = false;
    if (hearts) hearts->SetShown(true);
    modeOpen_ = false;
  }
}

void Progressdata::Lcount() {
  if (h == 4) letcount = !letcount;
}

// The mode choice sits on the board screen until a mode is picked or the
// first drop is judged; then a caption names the mode that plays. The bar
// row shows what counts: the clock in timer mode, the hearts otherwise
// (wrong drops cost hearts in either mode, so in timer mode they sit in the
// row below, beside the caption, never under the clock).
void Progressdata::ModeBarStep() {
  const bool onBoard = boardScreen_ && boardScreen_->Shown();
  if (modeBar_) {
    if (modeOpen_) modeBar_->SetShown(onBoard);
    else if (modeBar_->SelfShown()) modeBar_->SetShown(false);
  }
  const bool timerMode = h == 4 || letcount;
  if (timerLabel_) timerLabel_->SetShown(timerMode);
  if (timerSlider_) timerSlider_->SetShown(timerMode);
  if (hearts) {
    hearts->SetShown(true);
    hearts->localPosition = timerMode ? heartsHome_ + Vec3{kHeartsTimerShift.x, kHeartsTimerShift.y, 0} : heartsHome_;
  }
  if (modeCaption_) {
    modeCaption_->SetShown(!modeOpen_ && onBoard);
    if (modeCaption_->text) modeCaption_->text->text = timerMode ? "10 s timer" : "Hearts";
  }
}

// The bulb: with no hint left the shop opens first. A hint is only taken when
// there is an unanswered quarter to point at.
void Progressdata::Hintstart() {
  LoadStored();
  if (hnt <= 0) OpenShop();
  if (hnt < 1) return;
  auto* rg = GetScene().Find<Randomgenerate>();
  if (!rg || !rg->HasHintTarget()) return;
  Addhints(1);
  rg->Showhint();
}

// The shop over the board, as the menu's Shop opens it: the board dims under
// it, its own Close shows, and the back key closes it first.
void Progressdata::OpenShop() {
  Scene& scene = GetScene();
  for (const char* shown : {"shop shade", "shop panel", "shop close"})
    if (Object* o = scene.Find(shown)) o->SetShown(true);
  if (Object* o = scene.Find("shop return")) o->SetShown(false);
  if (auto* clips = scene.Find<Clips>()) clips->Shopopen();
  if (auto* back = scene.Find<Backbtns>()) back->Achange(3);
}

// The controls of the board that can do nothing now look so and take no
// tap: the bulb with no quarter left to point at. Nothing of the board is
// reached from under a result panel: its pause control waits behind it.
void Progressdata::ControlsStep() {
  const bool result = (failed && failed->Shown()) || (winning && winning->Shown());
  if (pauseBtn_) {
    if (result && pauseBtn_->SelfShown()) {
      pauseBtn_->SetShown(false);
      pauseHidden_ = true;
    } else if (!result && pauseHidden_) {
      pauseHidden_ = false;
      if (boardScreen_ && boardScreen_->Shown()) pauseBtn_->SetShown(true);
    }
  }
  if (bulb_ && bulb_->button) {
    // The hint's own pointer also holds the bulb while it runs; this gives
    // back only what it took.
    auto* rg = GetScene().Find<Randomgenerate>();
    const bool target = !rg || rg->HasHintTarget();
    if (!target && bulb_->button->interactable) {
      bulb_->button->interactable = false;
      bulbHeld_ = true;
    } else if (target && bulbHeld_) {
      bulb_->button->interactable = true;
      bulbHeld_ = false;
    }
    if (bulb_->image) bulb_->image->color.a = bulb_->button->interactable ? 1.0f : kDimmed;
  }
}

// The balance carries over; the level count, the run's result and the hearts
// or the clock start again. The run starts from the balance the coin count is
// heading for, so its ledger stays whole.
void Progressdata::Newrun() {
  LoadStored();
  if (failed) failed->SetShown(false);
  if (winning) winning->SetShown(false);
  l = 1;
  sc = 0;
  kains = SaturatingAdd(c, PendingCoins());
  hf = true;
  tanim = false;
  if (hearfill) hearfill->fill = 1;
  letcount = h == 4;
  if (letcount) {
    ResetCountdown();
    if (handle) handle->SetShown(true);
  }
}

void Progressdata::Boardagain() {
  if (letcount) ResetCountdown();
}

}  // namespace ff
