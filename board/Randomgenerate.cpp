#include "board/Randomgenerate.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "board/Bscale.h"
#include "board/Dropone.h"
#include "board/GameMenu.h"
#include "packs/Studybook.h"
#include "board/Trailgen.h"
#include "feedback/Audiomanager.h"
#include "menus/Backbtns.h"
#include "menus/Firstmenu.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PackHost.h"
#include "packs/PackShelf.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Scene.h"
#include "progress/Progressdata.h"

namespace ff {

FF_CONTROLLER_NEEDS(Randomgenerate, "GameMenu", "Dropone", "Bscale", "Trailgen", "Firstmenu", "Backbtns", "Audiomanager",
                    "Progressdata")

namespace {

const char* RecordPrefix(int code) {
  switch (code) {
    case 121: return "m";
    case 119: return "f";
    case 240: return "mf";
    case 37: return "p";
    case 152: return "a";
    default: return nullptr;
  }
}

bool Advances(int code) { return code == 121 || code == 119 || code == 240; }

void Append(std::vector<int>& list, int from, int to) {
  if (to <= from) return;
  size_t n = list.size();
  list.resize(n + static_cast<size_t>(to - from));
  std::iota(list.begin() + static_cast<std::ptrdiff_t>(n), list.end(), from);
}

void EraseAt(std::vector<int>& list, int at) { list.erase(list.begin() + at); }

}  // namespace

Randomgenerate::Randomgenerate() = default;
Randomgenerate::~Randomgenerate() = default;

void Randomgenerate::Fields(FieldVisitor& v) {
  v.IntList("pl1", pl1);
  v.IntList("pl2", pl2);
  v.IntList("pl3", pl3);
  v.IntList("ebtn", ebtn);
  v.IntList("ranpath", ranpath);
  v.StringList("eopt", eopt);
  v.Refs("pic", pic);
  v.Refs("opt", opt);
  v.SpriteList("Mceleb", Mceleb);
  v.SpriteList("Fceleb", Fceleb);
  v.SpriteList("mfCeleb", mfCeleb);
  v.Ref("btn5", btn5);
  v.Ref("btn6", btn6);
  v.Ref("leevl", leevl);
  v.Int("p", p);
  v.Int("q", q);
  v.Int("r", r);
  v.Int("z", z);
  v.Int("s", s);
  v.Int("al", al);
  v.Int("nob", nob);
  v.Int("rpi", rpi);
  v.Int("a", a);
  v.Int("c", c);
  v.Int("extralevels", extralevels);
  v.Int("level", level);
  v.Int("i", i);
  v.Int("pg", pg);
  v.Int("b", b);
  v.Int("study", study);
}

void Randomgenerate::Ops(OpTable& t) {
  t.Add("Setno", &Randomgenerate::Setno);
  t.Add("Lvlshow", &Randomgenerate::Lvlshow);
  t.Add("Levelup", &Randomgenerate::Levelup);
  t.Add("Rebuyload", &Randomgenerate::Rebuyload);
  t.Add("Generatequiz", &Randomgenerate::Generatequiz);
  t.Add("Optlist", &Randomgenerate::Optlist);
  t.Add("Extbutton", &Randomgenerate::Extbutton);
  t.Add("Ivalue", &Randomgenerate::Ivalue);
  t.Add("Max", &Randomgenerate::Max);
  t.Add("Quizgen", &Randomgenerate::Quizgen);
  t.Add("Rpichange", &Randomgenerate::Rpichange);
  t.Add("Backoff", &Randomgenerate::Backoff);
  t.Add("Showhint", &Randomgenerate::Showhint);
  t.Add("Pathway", &Randomgenerate::Pathway);
  t.Add("Tutoranim", &Randomgenerate::Tutoranim);
  t.Add("Studymode", &Randomgenerate::Studymode);
}

// ---- hooks ---------------------------------------------------------------

void Randomgenerate::Awake() {
  if (btn5) btn5->SetShown(false);
  if (btn6) btn6->SetShown(false);
}

void Randomgenerate::Start() {
  // The scene's pools were copied from the content's as they are now.
  unusableSeen_ = GetEngine().GetContent().UnusableCount();
  level = 1;
  ShowLevel();
}

// The record is read again while it shows 1, since the category is chosen
// after the screen starts. An emptied no-repeat cycle starts again here; one
// that runs out in the middle of a deal starts again there (`DrawPhoto`).
void Randomgenerate::Update() {
  if (GetEngine().GetContent().UnusableCount() != unusableSeen_) TakeOutUnusable();
  if (level <= 1) Lvlshow();
  if (pl3.empty()) Max(1);
  // The level as the frame leaves it, said once per level reached, once a
  // category and tier give it meaning.
  if (RecordKey() && level != announced_) {
    announced_ = level;
    GetEngine().System().Announce("Level " + std::to_string(level));
  }
}

// ---- category, tier and level record --------------------------------------

void Randomgenerate::Setno(int sn) {
  z = sn;
  Lvlshow();
  if (sn >= 1 && sn <= 3) {
    nob = 3 + sn;
    extralevels = nob - 1;
    if (sn >= 2 && btn5) btn5->SetShown(true);
    if (sn == 3 && btn6) btn6->SetShown(true);
  }
  if (auto* gm = GetScene().Find<GameMenu>()) gm->Gameplay();
}

const char* Randomgenerate::RecordKey() const {
  const char* prefix = RecordPrefix(al);
  if (!prefix || z < 1 || z > 3) return nullptr;
  size_t n = 0;
  for (; prefix[n]; ++n) key_[n] = prefix[n];
  key_[n] = static_cast<char>('0' + z);
  key_[n + 1] = 0;
  return key_;
}

void Randomgenerate::ShowLevel() {
  if (!leevl) return;
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", level);
  leevl->text.assign(buf, static_cast<size_t>(n));
}

void Randomgenerate::Lvlshow() {
  if (const char* key = RecordKey()) level = GetEngine().Prefs().ReadInt(key, 1);
  ShowLevel();
}

// One step per completed board, from the same default the display reads, so
// a fresh record runs 1, 2, 3 and a stored n goes on with n + 1.
void Randomgenerate::Levelup() {
  const char* key = Advances(al) ? RecordKey() : nullptr;
  if (key) {
    level = SaturatingAdd(GetEngine().Prefs().ReadInt(key, 1), 1);
    GetEngine().Prefs().WriteInt(key, level);
  }
  ShowLevel();
}

void Randomgenerate::Rebuyload() { GetEngine().LoadScene(1); }

// ---- dealing ---------------------------------------------------------------

const std::vector<const Sprite*>* Randomgenerate::Pool() const {
  switch (al) {
    case 121: return &Mceleb;
    case 119: return &Fceleb;
    case 240: return &mfCeleb;
    default: return nullptr;
  }
}

// The category code names the category; the deal spans the whole pool, so a
// pack's every photo is dealt. The sample cast's pools are exactly 121, 119
// and 240 long. A code without a pool keeps its own value as the span.
int Randomgenerate::Span() const {
  if (const auto* pool = Pool()) return static_cast<int>(pool->size());
  return std::max(al, 0);
}

int Randomgenerate::PoolSize(int code) const {
  switch (code) {
    case 121: return static_cast<int>(Mceleb.size());
    case 119: return static_cast<int>(Fceleb.size());
    case 240: return static_cast<int>(mfCeleb.size());
    default: return 0;
  }
}

const Sprite* Randomgenerate::PoolSprite(int index) const {
  const auto* pool = Pool();
  if (!pool || index < 0 || static_cast<size_t>(index) >= pool->size()) return nullptr;
  return (*pool)[static_cast<size_t>(index)];
}

void Randomgenerate::Generatequiz(int ol) {
  Optlist();
  al = ol;
  Append(pl3, 0, Span());
  Extbutton();
}

void Randomgenerate::Optlist() { Append(pl2, 0, nob); }

void Randomgenerate::Extbutton() { FillDealLists(true); }

void Randomgenerate::FillDealLists(bool names) {
  ranpath.clear();
  int span = Span();
  Append(ebtn, 0, span);
  if (names) {
    bool wasEmpty = eopt.empty();
    for (int j = 0; j < span; ++j)
      if (const Sprite* sp = PoolSprite(j)) eopt.push_back(sp->name);
    std::unordered_set<std::string_view> seen(eopt.begin(), eopt.end());
    namesIntact_ = wasEmpty && seen.size() == eopt.size() && eopt.size() == static_cast<size_t>(span);
  }
  Ivalue();
}

void Randomgenerate::Ivalue() {
  Append(pl1, 0, 4);
  Append(ranpath, 0, 4);
}

void Randomgenerate::Max(int v) {
  if (v != 1) return;
  pl3.clear();
  Append(pl3, 0, Span());
}

// A position in the list, or -1 for an empty list (no draw is made then).
int Randomgenerate::Draw(const std::vector<int>& list) {
  if (list.empty()) return -1;
  return GetEngine().Rng().Range(0, static_cast<int>(list.size()));
}

int Randomgenerate::LiveNames() const { return static_cast<int>(eopt.size()) - (namesIntact_ ? takenCount_ : 0); }

const std::string& Randomgenerate::NameAt(int position) const {
  if (!namesIntact_) return eopt[static_cast<size_t>(position)];
  int at = position;
  for (int t = 0; t < takenCount_; ++t)
    if (taken_[static_cast<size_t>(t)] <= at) ++at;
  return eopt[static_cast<size_t>(at)];
}

void Randomgenerate::RemoveNameAt(int position) {
  if (!namesIntact_) {
    // The first entry with that text goes, as with any removal by name.
    std::string name = eopt[static_cast<size_t>(position)];
    RemoveName(name, -1);
    return;
  }
  int at = position;
  for (int t = 0; t < takenCount_; ++t)
    if (taken_[static_cast<size_t>(t)] <= at) ++at;
  RemoveName(eopt[static_cast<size_t>(at)], at);
}

void Randomgenerate::RemoveName(const std::string& name, int poolIndex) {
  if (namesIntact_ && poolIndex >= 0 && static_cast<size_t>(poolIndex) < eopt.size() && takenCount_ < 6) {
    // Names are all different here, so the pool index is the name's only place.
    auto* end = taken_.begin() + takenCount_;
    if (std::find(taken_.begin(), end, poolIndex) != end) return;
    *end = poolIndex;
    ++takenCount_;
    std::sort(taken_.begin(), taken_.begin() + takenCount_);
    return;
  }
  if (namesIntact_) return;
  auto it = std::find(eopt.begin(), eopt.end(), name);
  if (it != eopt.end()) eopt.erase(it);
}

void Randomgenerate::RebuildNames() {
  Log& log = GetEngine().GetLog();
  if (namesIntact_) {
    takenCount_ = 0;  // the list itself was never changed
    log.Line("0");
    log.Line(std::to_string(eopt.size()));
    return;
  }
  eopt.clear();
  log.Line("0");
  int span = Span();
  for (int j = 0; j < span; ++j)
    if (const Sprite* sp = PoolSprite(j)) eopt.push_back(sp->name);
  std::unordered_set<std::string_view> seen(eopt.begin(), eopt.end());
  namesIntact_ = seen.size() == eopt.size() && eopt.size() == static_cast<size_t>(span);
  takenCount_ = 0;
  log.Line(std::to_string(eopt.size()));
}

// A position in `pl3` whose photo is not on the board being dealt, or -1.
// When the cycle runs out mid-deal the whole pool comes back, so the last
// few photos of a cycle share a board with the first of the next and every
// photo is shown once per cycle; those already on this board wait in the
// new cycle for a later one.
int Randomgenerate::DrawPhoto(const int* onBoard, int placed) {
  auto there = [&](int index) { return std::find(onBoard, onBoard + placed, index) != onBoard + placed; };
  auto live = [&] {
    int n = 0;
    for (int v : pl3) n += there(v) ? 0 : 1;
    return n;
  };
  bool mixed = refilled_;  // only a refill puts board photos back into pl3
  int n = mixed ? live() : static_cast<int>(pl3.size());
  if (n == 0) {
    Max(1);
    refilled_ = mixed = true;
    n = live();
  }
  if (n == 0) return -1;
  int k = GetEngine().Rng().Range(0, n);
  if (!mixed) return k;
  for (size_t at = 0; at < pl3.size(); ++at)
    if (!there(pl3[at]) && k-- == 0) return static_cast<int>(at);
  return -1;
}

// Deals one board and readies the lists for the next. A code without a pool,
// or a list that has run dry, places only what it can.
void Randomgenerate::Quizgen() {
  i = 0;
  takenCount_ = 0;
  refilled_ = false;
  int onBoard[4] = {};
  int placed = 0;
  // Study mode chooses the faces; the rest of the deal is the same.
  std::vector<int> studied;
  if (book_) {
    SettleStudy();
    studied = book_->Deal().Next(PoolNames(), 4, GetEngine().Rng(), GetEngine().calendar());
    SaveStudy();
  }
  for (int pass = 0; pass < 4; ++pass) {
    int i1 = Draw(pl1), i2 = Draw(pl2), i3 = book_ ? -1 : DrawPhoto(onBoard, placed), i4 = Draw(ebtn);
    bool dealt = i3 >= 0 || static_cast<size_t>(pass) < studied.size();
    if (i1 >= 0) p = pl1[static_cast<size_t>(i1)];
    if (i2 >= 0) q = pl2[static_cast<size_t>(i2)];
    if (i3 >= 0) r = pl3[static_cast<size_t>(i3)];
    else if (dealt) r = studied[static_cast<size_t>(pass)];
    if (i4 >= 0) s = ebtn[static_cast<size_t>(i4)];
    if (i1 >= 0) EraseAt(pl1, i1);
    if (i2 >= 0) EraseAt(pl2, i2);
    if (i3 >= 0) EraseAt(pl3, i3);
    if (i4 >= 0) EraseAt(ebtn, i4);
    if (dealt) onBoard[placed++] = r;
    const Sprite* sp = dealt ? PoolSprite(r) : nullptr;
    if (sp && i1 >= 0 && i2 >= 0) {
      if (Image* im = pic[static_cast<size_t>(p)]) im->sprite = sp;
      if (Text* label = opt[static_cast<size_t>(q)]) label->text = sp->name;
      RemoveName(sp->name, r);
    }
    ++i;
  }
  int distractors = nob == 5 ? 1 : nob == 6 ? 2 : 0;
  for (int d = 0; d < distractors; ++d) {
    int i2 = Draw(pl2), i4 = Draw(ebtn);
    int live = LiveNames();
    int ie = live > 0 ? GetEngine().Rng().Range(0, live) : -1;
    if (i2 >= 0 && ie >= 0) {
      if (d == 0) GetEngine().GetLog().Line(std::to_string(live));
      q = pl2[static_cast<size_t>(i2)];
      if (i4 >= 0) s = ebtn[static_cast<size_t>(i4)];
      if (Text* label = opt[static_cast<size_t>(q)]) label->text = NameAt(ie);
      EraseAt(pl2, i2);
      if (i4 >= 0) EraseAt(ebtn, i4);
      RemoveNameAt(ie);
    }
    ++i;
  }
  // Ready for the next board; the no-repeat cycle of `pl3` goes on.
  pl1.clear();
  pl2.clear();
  ebtn.clear();
  Optlist();
  FillDealLists(false);
  RebuildNames();
}

void Randomgenerate::Rpichange(int f) {
  a = f;
  auto it = std::find(ranpath.begin(), ranpath.end(), f);
  if (it != ranpath.end()) ranpath.erase(it);
}

// ---- pictures that cannot be drawn ---------------------------------------

// A pack fetched over the network has its pictures checked when a board
// first draws them; one that fails leaves the content's pools, and here it
// leaves this scene's copies of them. The no-repeat cycle keeps its place:
// the indices after the picture move down by one. A board that shows it is
// dealt again from the pictures that work, charging nothing, and its other
// photos go back into the cycle, since the player never played them; when
// the pool can no longer fill the tier, play returns to the menu, which then
// offers only what the pack can still fill.
void Randomgenerate::TakeOutUnusable() {
  const Content& content = GetEngine().GetContent();
  unusableSeen_ = content.UnusableCount();
  auto unusable = [&](const Sprite* sp) { return sp && content.IsUnusable(sp); };
  bool shown = std::any_of(pic.begin(), pic.end(), [&](const Image* im) { return im && unusable(im->sprite); });
  if (const auto* pool = Pool()) {
    std::vector<int> gone;
    for (size_t j = 0; j < pool->size(); ++j)
      if (unusable((*pool)[j])) gone.push_back(static_cast<int>(j));
    std::vector<int> kept;
    for (int v : pl3) {
      if (std::binary_search(gone.begin(), gone.end(), v)) continue;
      kept.push_back(v - static_cast<int>(std::lower_bound(gone.begin(), gone.end(), v) - gone.begin()));
    }
    pl3 = std::move(kept);
  }
  std::vector<const Sprite*> onBoard;
  for (const Image* im : pic)
    if (im && im->sprite && !unusable(im->sprite)) onBoard.push_back(im->sprite);
  for (auto* list : {&Mceleb, &Fceleb, &mfCeleb}) list->erase(std::remove_if(list->begin(), list->end(), unusable), list->end());
  if (!Pool()) return;  // nothing dealt yet
  if (static_cast<int>(Pool()->size()) < std::max(nob, 4)) {
    Backoff();
    return;
  }
  if (shown) {
    for (const Sprite* sp : onBoard) {
      auto at = std::find(Pool()->begin(), Pool()->end(), sp);
      int index = static_cast<int>(at - Pool()->begin());
      if (at != Pool()->end() && std::find(pl3.begin(), pl3.end(), index) == pl3.end()) pl3.push_back(index);
    }
  }
  // The lists of the next deal, as a deal leaves them, for the smaller pool.
  pl1.clear();
  pl2.clear();
  ebtn.clear();
  eopt.clear();
  std::vector<int> unanswered = ranpath;
  Optlist();
  FillDealLists(true);
  if (shown) RedealBoard();
  else ranpath = std::move(unanswered);
}

// As the next-board sequence deals, without its pay, cue or level, and with
// the clock of timer mode started again. A hint under way pointed at the old
// board and ends; the first level's free hint is not started again, since a
// second hint sequence would run beside the first one's last steps.
void Randomgenerate::RedealBoard() {
  if (auto* tg = GetScene().Find<Trailgen>()) tg->Tclear(0);
  if (auto* bs = GetScene().Find<Bscale>()) bs->RescaleButtns();
  Quizgen();
  if (auto* d = GetScene().Find<Dropone>()) d->Backing();
  if (auto* pd = GetScene().Find<Progressdata>()) pd->Boardagain();
}

// ---- leaving ---------------------------------------------------------------

void Randomgenerate::Backoff() {
  pl1.clear();
  pl2.clear();
  ebtn.clear();
  pl3.clear();
  ranpath.clear();
  eopt.clear();
  namesIntact_ = false;
  takenCount_ = 0;
  // A study board was reached from the pack's study screen, and leaving it
  // goes back there, to what the round changed.
  const bool studied = study == 1;
  if (book_) {
    SettleStudy();
    SaveStudy();
  }
  book_.reset();
  if (btn5) btn5->SetShown(false);
  if (btn6) btn6->SetShown(false);
  if (auto* d = GetScene().Find<Dropone>()) d->Backing();
  if (auto* bs = GetScene().Find<Bscale>()) bs->RescaleButtns();
  if (auto* tg = GetScene().Find<Trailgen>()) tg->Tclear(0);
  if (auto* fm = GetScene().Find<Firstmenu>()) fm->Locking();
  GetEngine().LoadScene(1);
  // The reload waits for the end of the frame, so the new scene sees these.
  GetEngine().Prefs().WriteInt("Back", studied ? 2 : 1);
  if (auto* bb = GetScene().Find<Backbtns>()) bb->Bchange(1);
}

// ---- hints -----------------------------------------------------------------

void Randomgenerate::Showhint() {
  if (auto* am = GetScene().Find<Audiomanager>()) am->Clicksound();
  if (ranpath.empty()) return;  // the board is finished: nothing to point at
  rpi = GetEngine().Rng().Range(0, static_cast<int>(ranpath.size()));
  a = ranpath[static_cast<size_t>(rpi)];
  if (a >= 0 && a <= 3) Pathway();
}

// The first slot in use whose label is the quarter photo's name wins.
void Randomgenerate::Pathway() {
  if (a < 0 || a > 3) return;
  const Image* photo = pic[static_cast<size_t>(a)];
  const Sprite* sp = photo ? photo->sprite : nullptr;
  while (pg < nob && b >= 0 && b < 6) {
    const Text* label = opt[static_cast<size_t>(b)];
    if (sp && label && label->text == sp->name) {
      int slot = b;
      pg = 0;
      b = 0;
      // A name shown by a hint is not recalled: study credits no first-try right for it.
      if (book_) hinted_.push_back(sp->name);
      if (auto* tg = GetScene().Find<Trailgen>()) tg->Hinton(a, slot);
      return;
    }
    if (pg == extralevels) {
      pg = 0;
      b = 0;
      return;
    }
    ++pg;
    ++b;
    ++c;
  }
}

// ---- study mode ------------------------------------------------------------

// The pack's study file lives in the pack's folder; the sample cast has no
// folder of the player's, so its study is kept for the run only.
void Randomgenerate::Studymode(int v) {
  study = v == 1 ? 1 : 0;
  if (book_) {
    SettleStudy();
    SaveStudy();
  }
  book_.reset();
  if (!study) return;
  const Content& content = GetEngine().GetContent();
  if (content.PackDir().empty()) {
    std::vector<std::string> faces;
    if (const auto* both = content.Pool("both"))
      for (const Sprite* sp : *both) faces.push_back(sp->name);
    book_ = std::make_unique<Studybook>(nullptr, faces, GetEngine().GetLog());
  } else {
    book_ = Studybook::Open(GetEngine(), content.PackDir());
  }
}

std::vector<std::string> Randomgenerate::PoolNames() const {
  std::vector<std::string> names;
  int span = Span();
  for (int j = 0; j < span; ++j) {
    const Sprite* sp = PoolSprite(j);
    names.push_back(sp ? sp->name : std::string());
  }
  return names;
}

bool Randomgenerate::OnBoard(const std::string& name) const {
  for (const Image* im : pic)
    if (im && im->sprite && im->sprite->name == name) return true;
  return false;
}

// A face's tries in a board are the drops that involve it: its own name
// dropped anywhere, or any name dropped on its photo. Named right at the
// first try it is "Good"; right at the second, after one wrong try, "Hard";
// a second wrong try makes it "Again" and nothing later in the board counts.
// A face already named right is not missed by a stray drop on it, and a
// right drop after a hint pointed the way is no recall: it earns nothing,
// though a wrong try before it still makes the face "Again".
void Randomgenerate::Studied(const std::string& photo, const std::string& label, bool right) {
  if (!book_) return;
  auto judged = [&](const std::string& n) { return std::find(judged_.begin(), judged_.end(), n) != judged_.end(); };
  auto wrongs = [&](const std::string& n) {
    return static_cast<int>(std::count(wrong_.begin(), wrong_.end(), n));
  };
  Studydeal& deal = book_->Deal();
  const int64_t now = GetEngine().calendar();
  bool changed = false;
  if (right) {
    if (!photo.empty() && !judged(photo)) {
      judged_.push_back(photo);
      bool hinted = std::find(hinted_.begin(), hinted_.end(), photo) != hinted_.end();
      int w = wrongs(photo);
      if (!hinted || w > 0) {
        deal.Review(photo, hinted ? Studydeal::Grade::kAgain : w == 0 ? Studydeal::Grade::kGood : Studydeal::Grade::kHard,
                    Studydeal::Mode::kRecognise, now);
        changed = true;
      }
    }
  } else {
    for (const std::string* n : {&photo, &label}) {
      if (n->empty() || judged(*n) || !OnBoard(*n)) continue;
      wrong_.push_back(*n);
      if (wrongs(*n) < 2) continue;
      judged_.push_back(*n);
      deal.Review(*n, Studydeal::Grade::kAgain, Studydeal::Mode::kRecognise, now);
      changed = true;
    }
  }
  if (changed) SaveStudy();
}

// A board left or dealt anew with a face tried wrongly once and never named:
// that face was missed.
void Randomgenerate::SettleStudy() {
  if (book_) {
    const int64_t now = GetEngine().calendar();
    std::vector<std::string> done = judged_;
    for (const std::string& n : wrong_) {
      if (std::find(done.begin(), done.end(), n) != done.end()) continue;
      done.push_back(n);
      book_->Deal().Review(n, Studydeal::Grade::kAgain, Studydeal::Mode::kRecognise, now);
    }
  }
  judged_.clear();
  hinted_.clear();
  wrong_.clear();
}

// The shelf's storage (the page's IndexedDB) keeps what reached the files only
// when told; on the desktop the study file is kept once it is renamed in.
void Randomgenerate::SaveStudy() {
  if (!book_->Save()) return;
  if (PackShelf* shelf = GetEngine().Packs().Shelf(); shelf && shelf->changed) shelf->changed();
}

bool Randomgenerate::HasHintTarget() const { return !ranpath.empty(); }

void Randomgenerate::Tutoranim() {
  Lvlshow();
  if (level <= 1) Showhint();
}

}  // namespace ff
