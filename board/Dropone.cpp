#include "board/Dropone.h"

#include <cmath>

#include "board/Board.h"
#include "board/BottomLeft.h"
#include "board/BottomRight.h"
#include "board/Bscale.h"
#include "board/Dropthree.h"
#include "board/Droptwo.h"
#include "board/Randomgenerate.h"
#include "board/Trailgen.h"
#include "board/UpperLeft.h"
#include "board/UpperRight.h"
#include "feedback/Audiomanager.h"
#include "feedback/Clips.h"
#include "menus/ShareAndRate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "progress/Progressdata.h"

namespace ff {

FF_CONTROLLER_NEEDS(Dropone, "Audiomanager", "Trailgen", "Randomgenerate", "Progressdata", "Clips", "ShareAndRate", "Bscale", "Droptwo", "Dropthree")

namespace {

// Where a right option sits in each quarter.
constexpr std::array<Vec3, 4> kTarget = {{{-222, 167, 0}, {247, 167, 0}, {-220, -67, 0}, {245, -67, 0}}};
constexpr Vec2 kBadgeSize{140, 148}, kSolvedBadgeSize{75, 75};
// The gap between a placed name and the foot of its photo, as a share of the
// photo's height.
constexpr float kFootMargin = 0.03f;

size_t At(int index) { return static_cast<size_t>(index); }

}  // namespace

void Dropone::Fields(FieldVisitor& v) {
  v.Refs("img", img);
  v.Refs("btn", btn);
  v.Refs("options", options);
  v.Refs("cvar", cvar);
  v.Refs("picy", picy);
  v.Refs("names", names);
  v.SpriteList("picx", picx);
  v.Int("nopanel", nopanel);
  v.Int("opt", opt);
  v.Int("nxt", nxt);
  v.Int("ov", ov);
}

void Dropone::Ops(OpTable& t) {
  t.Add("Backing", &Dropone::Backing);
  t.Add("Matchone", &Dropone::Matchone);
  t.Add("Matchtwo", &Dropone::Matchtwo);
  t.Add("Matchthree", &Dropone::Matchthree);
  t.Add("Matchfour", &Dropone::Matchfour);
  t.Add("Aftmatch", &Dropone::Aftmatch);
  t.Add("Buttonpos", &Dropone::Buttonpos);
  t.Add("Error", &Dropone::Error);
  t.Add("Wrongcolor", &Dropone::Wrongcolor);
  t.Add("Nxtlvl", &Dropone::Nxtlvl);
  t.Add("Panelnum", &Dropone::Panelnum);
  t.Add("Optnum", &Dropone::Optnum);
  t.Add("Tapoption", &Dropone::Tapoption);
  t.Add("Tapboard", &Dropone::Tapboard);
  t.Add("Playagain", &Dropone::Playagain);
}

void Dropone::Awake() {
  picx.assign(4, nullptr);
  for (size_t i = 0; i < options.size(); ++i) catches_[i] = options[i] && options[i]->image && options[i]->image->raycast;
}

// ---- judging -------------------------------------------------------------

void Dropone::OnDrop() {
  for (size_t i = 0; i < picy.size(); ++i) picx[i] = picy[i] ? picy[i]->sprite : nullptr;
  if (opt < 1 || opt > 6) return;  // nothing picked up yet
  // The verdict is the option's own: the photo under most of the name as
  // it is drawn, not where another one last came or went. Only a name that
  // touches no photo is let go between them.
  if (Object* o = options[At(opt - 1)]) {
    int under = board::QuarterUnder(o->WorldRect(), {PhotoObject(1), PhotoObject(2), PhotoObject(3), PhotoObject(4)});
    nopanel = under == 0 ? board::kNoQuarter : under;
  } else {
    nopanel = contact_[At(opt - 1)];
  }
  if (nopanel == 0 || nopanel == board::kNoQuarter) {
    Buttonpos();
    return;
  }
  if (nopanel < 1 || nopanel > 4) return;
  const Sprite* photo = picx[At(nopanel - 1)];
  const Text* label = names[At(opt - 1)];
  // A photo without a picture has no name, so nothing is right for it.
  const bool right = photo && label && label->text == photo->name;
  if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Studied(photo ? photo->name : "", label ? label->text : "", right);
  if (right) {
    GetEngine().System().Announce("Right: " + label->text);
    Place(nopanel, opt - 1);
  } else {
    GetEngine().System().Announce("Wrong name");
    Buttonpos();
    Error();
  }
}

void Dropone::Matchone(int v) { Place(1, v); }
void Dropone::Matchtwo(int v) { Place(2, v); }
void Dropone::Matchthree(int v) { Place(3, v); }
void Dropone::Matchfour(int v) { Place(4, v); }

void Dropone::Place(int quarter, int index) {
  if (index < 0 || index > 5) return;
  if (auto* am = GetScene().Find<Audiomanager>()) am->Dropsound();
  if (auto* tg = GetScene().Find<Trailgen>()) tg->Tclear(0);
  if (Object* b = btn[At(index)]) b->localScale = {1, 1, 1};
  if (Object* o = options[At(index)]) PutInQuarter(*o, quarter);
  Paint(index, Color::Green());
  // A placed name stays put until the board is reset: it no longer catches
  // the pointer, so a solved quarter cannot be played again.
  Catches(index, false);
  ++wrongGen_[At(index)];
  if (tapped_ == index + 1) CancelTap();
  if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Rpichange(quarter - 1);
  Aftmatch();
}

// A placed name lies inside its own photo, across the photo's foot, clear of
// the mark in the photo's upper corner: wherever the screen's shape puts the
// photos relative to the names' home. Without a photo to measure, the fixed
// target in the names' own space.
void Dropone::PutInQuarter(Object& option, int quarter) {
  const Object* photo = PhotoObject(quarter);
  if (!photo) {
    option.localPosition = kTarget[At(quarter - 1)];
    return;
  }
  Rect p = photo->WorldRect();
  Rect o = option.WorldRect();
  float margin = p.h * kFootMargin;
  option.SetWorldPosition({p.cx, p.cy - p.h * 0.5f + o.h * 0.5f + margin, 0});
  // On whole units, as every other resting place of a name.
  option.localPosition = {std::round(option.localPosition.x), std::round(option.localPosition.y), 0};
}

// The quarter's zone lies where its photo rests (the photo itself may still
// be sliding in): the place to measure a placement by.
const Object* Dropone::PhotoObject(int quarter) {
  Behaviour* zone = nullptr;
  switch (quarter) {
    case 1: zone = GetScene().Find<UpperLeft>(); break;
    case 2: zone = GetScene().Find<UpperRight>(); break;
    case 3: zone = GetScene().Find<BottomLeft>(); break;
    case 4: zone = GetScene().Find<BottomRight>(); break;
    default: break;
  }
  return zone ? &zone->GetObject() : nullptr;
}

void Dropone::Aftmatch() {
  if (auto* am = GetScene().Find<Audiomanager>()) am->Winsound1();
  if (nopanel >= 1 && nopanel <= 4) {
    if (Object* m = cvar[At(nopanel - 1)]) m->SetShown(true);
    if (Object* e = img[At(nopanel - 1)]) e->size = kSolvedBadgeSize;
  }
  if (auto* pd = GetScene().Find<Progressdata>()) pd->Coinschange(0);
  ++nxt;
}

void Dropone::Buttonpos() {
  if (opt < 1 || opt > 6) return;
  Paint(opt - 1, Color::Red());
  if (auto* pd = GetScene().Find<Progressdata>()) {
    pd->Coinschange(1);
    pd->Heartfill(1);
  }
  StartWrongcolor(opt);
}

void Dropone::Error() {
  if (auto* am = GetScene().Find<Audiomanager>()) am->Errorsound();
}

void Dropone::Wrongcolor() { StartWrongcolor(opt); }

// The sequence belongs to the option of the drop that started it: a quick
// second pick-up must neither strand that option red nor pull the new one home.
void Dropone::StartWrongcolor(int slot) {
  if (slot < 1 || slot > 6) return;
  size_t k = At(slot - 1);
  int gen = ++wrongGen_[k];
  int picks = pickups_[k];
  GetScene().StartSequence(Sequence()
                               .Wait(0.3)
                               .Do([this, k, gen, picks] {
                                 if (wrongGen_[k] == gen && pickups_[k] == picks)
                                   board::SendHome(options, static_cast<int>(k) + 1);
                               })
                               .Wait(0.3)
                               .Do([this, k, gen] {
                                 if (wrongGen_[k] == gen) Paint(static_cast<int>(k), Color::White());
                               }));
}

// ---- completion ----------------------------------------------------------

// Every completed board of a run is recognised; `ov` only counts them.
void Dropone::Update() {
  SpeakStates();
  if (nxt != 4) return;
  if (auto* am = GetScene().Find<Audiomanager>()) am->Nlev();
  nxt = 0;
  ++ov;
  if (auto* pd = GetScene().Find<Progressdata>()) pd->Lcount();
  if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Levelup();
  Nxtlvl();
}

// What the names and photos say when the keyboard's focus reaches them: a
// name its words and place among the names; a photo its place on the board
// and whether it is named yet.
void Dropone::SpeakStates() {
  int shown = 0;
  for (Object* o : options) shown += o && o->Shown() ? 1 : 0;
  int k = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    Object* o = options[i];
    if (!o || !o->Shown()) continue;
    ++k;
    const std::string name = names[i] ? names[i]->text : "";
    const bool placed = catches_[i] && o->image && !o->image->raycast;
    o->spoken = "Name: " + name + (placed ? ", placed" : ", " + std::to_string(k) + " of " + std::to_string(shown));
  }
  for (int q = 1; q <= 4; ++q) {
    const Image* image = picy[At(q - 1)];
    Object*& photo = photoObjects_[At(q - 1)];
    if (!photo && image)
      for (const auto& o : GetScene().Objects())
        if (o->image && &*o->image == image) photo = o.get();
    if (!photo) continue;
    const bool named = cvar[At(q - 1)] && cvar[At(q - 1)]->Shown();
    const std::string who = image && image->sprite ? image->sprite->name : "";
    photo->spoken = "Photo " + std::to_string(q) + " of 4, " + (named && !who.empty() ? "named " + who : "not named yet");
  }
}

void Dropone::Nxtlvl() {
  GetScene().StartSequence(Sequence()
                               .Do([this] {
                                 if (auto* cl = GetScene().Find<Clips>()) cl->Splitagain();
                                 if (auto* pd = GetScene().Find<Progressdata>()) pd->Playpar();
                               })
                               .Wait(3)
                               .Do([this] {
                                 if (auto* sr = GetScene().Find<ShareAndRate>()) sr->Rateo();
                                 if (auto* pd = GetScene().Find<Progressdata>()) pd->Lvlincrease();
                                 if (auto* bs = GetScene().Find<Bscale>()) bs->RescaleButtns();
                                 if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Quizgen();
                                 Backing();
                               }));
}

// A reset ends whatever the finger was doing with the old board: a name in
// hand goes home free and a name chosen by a tap is let go, so neither is
// judged on the next board.
void Dropone::Backing() {
  GetEngine().CancelDrag();
  ++resets_;
  nxt = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (cvar[i]) cvar[i]->SetShown(false);
    if (img[i]) img[i]->size = kBadgeSize;
  }
  CancelTap();
  for (int i = 0; i < 6; ++i) {
    Paint(i, Color::White());
    Catches(i, true);
    ++wrongGen_[At(i)];
    board::SendHome(options, i + 1);
  }
}

// As the next-board sequence deals, with the opening cue of a new play.
void Dropone::Playagain() {
  if (auto* pd = GetScene().Find<Progressdata>()) pd->Newrun();
  if (auto* tg = GetScene().Find<Trailgen>()) tg->Tclear(0);
  if (auto* bs = GetScene().Find<Bscale>()) bs->RescaleButtns();
  if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Quizgen();
  Backing();
  if (auto* cl = GetScene().Find<Clips>()) cl->Splitting();
}

void Dropone::Panelnum(int v) { nopanel = v; }

void Dropone::Contact(Object& option, int quarter, bool entered) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i] != &option) continue;
    int& own = contact_[i];
    if (entered) own = quarter;
    else if (own == quarter) own = board::kNoQuarter;
    if (opt == static_cast<int>(i) + 1) Panelnum(own);
    return;
  }
}

void Dropone::Optnum(int v) {
  opt = v;
  if (v >= 1 && v <= 6) ++pickups_[At(v - 1)];
}

// ---- placing by taps -----------------------------------------------------

void Dropone::Tapoption(int slot) {
  if (slot < 1 || slot > 6) return;
  if (tapped_ == slot) {
    CancelTap();
    return;
  }
  CancelTap();
  tapped_ = slot;
  // Chosen, not taken in hand: a wrong name tapped while it still lies where
  // it was let go goes home at its time all the same.
  opt = slot;
  if (auto* z = GetScene().Find<Droptwo>()) z->Ovalues(slot);
  if (auto* z = GetScene().Find<Dropthree>()) z->Ovalues(slot);
  // Chosen from the keyboard, the name hands the focus to the first photo
  // still without its name: the next key goes to the photos, not round the
  // top bar (whose back button would leave the board).
  if (GetEngine().Focused() == options[At(slot - 1)]) FocusUnnamedPhoto();
}

void Dropone::FocusUnnamedPhoto() {
  SpeakStates();  // finds the photos' objects and says what each holds
  for (int q = 1; q <= 4; ++q) {
    const bool named = cvar[At(q - 1)] && cvar[At(q - 1)]->Shown();
    if (Object* photo = photoObjects_[At(q - 1)]; photo && !named) {
      GetEngine().FocusOn(photo);
      return;
    }
  }
}

// The picked option goes where the finger tapped; the quarter zones report it
// at this frame's contact update, and the judging follows at the frame's end,
// just as a release there would be judged.
void Dropone::Tapboard() {
  int slot = tapped_;
  if (slot == 0) return;
  CancelTap();
  Object* o = options[At(slot - 1)];
  if (!o) return;
  Vec3 p = GetEngine().camera.ScreenToWorld(GetEngine().PointerScreen());
  Optnum(slot);
  Panelnum(board::kNoQuarter);
  o->SetWorldPosition({p.x, p.y, 0});
  int reset = resets_;
  GetScene().StartSequence(Sequence().WaitEndOfFrame().Do([this, slot, reset] {
    // A board dealt in this very frame is not the one the tap was aimed at.
    if (reset != resets_) return;
    opt = slot;
    OnDrop();
  }));
}

void Dropone::CancelTap() {
  if (tapped_ == 0) return;
  if (Object* o = options[At(tapped_ - 1)]; o && o->canvasGroup) o->canvasGroup->alpha = 1;
  tapped_ = 0;
}

// ---- looks ---------------------------------------------------------------

void Dropone::Paint(int index, Color c) {
  if (Object* b = btn[At(index)])
    if (Image* bg = b->BackgroundImage()) bg->color = c;
}

void Dropone::Catches(int index, bool on) {
  if (Object* o = options[At(index)]; o && o->image) o->image->raycast = on && catches_[At(index)];
}

}  // namespace ff
