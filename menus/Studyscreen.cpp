/*
 * Runs a study session over the faces of the loaded pack: a page of statistics and settings, and a
 * card that asks for one face at a time. Open builds the name list, the book and the judge, which
 * the page and the card then share. On the card, Next picks a face and sets up its question, Type,
 * Dunno or Choose brings an answer, and Judged records it and offers the next face. Typed answers
 * arrive through a callback, and a token and a liveness flag keep a late one from reaching another
 * question or a destroyed screen.
 */
#include "menus/Studyscreen.h"

#include <algorithm>
#include <filesystem>

#include "board/Randomgenerate.h"
#include "packs/Studybook.h"
#include "menus/Backbtns.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PackHost.h"
#include "packs/PackShelf.h"
#include "platform/formats/PackNames.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/System.h"

namespace ff {

FF_CONTROLLER_NEEDS(Studyscreen, "Randomgenerate", "Backbtns")

namespace {

namespace fs = std::filesystem;

// Target steps through these percentages and wraps at the end; Newaday does the same with the
// counts below.
constexpr int kTargets[] = {70, 80, 85, 90, 95, 97};
constexpr int kNewADay[] = {5, 10, 20, 30, 50};

std::string Faces(int n, const char* what) {
  return std::to_string(n) + (n == 1 ? " face " : " faces ") + what;
}

// References from the scene may be unset, so Show and Say take null and do nothing.
void Show(Object* o, bool on) {
  if (o) o->SetShown(on);
}

void Say(Text* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

// A text question can outlive the screen. Its callback holds a weak pointer to this flag and gives
// up when the flag is false or gone.
Studyscreen::~Studyscreen() { *alive_ = false; }

void Studyscreen::Fields(FieldVisitor& v) {
  v.Ref("screen", screen);
  v.Ref("card", card);
  v.Ref("categories", categories);
  v.Ref("title", title);
  v.Ref("dueline", dueline);
  v.Ref("learnedline", learnedline);
  v.Ref("charttop", charttop);
  v.Refs("bars", bars);
  v.Ref("missedtitle", missedtitle);
  v.Refs("missed", missed);
  v.Refs("missednames", missednames);
  v.Ref("status", status);
  v.Ref("targettext", targettext);
  v.Ref("newtext", newtext);
  v.Ref("face", face);
  v.Ref("prompt", prompt);
  v.Ref("result", result);
  v.Ref("typebtn", typebtn);
  v.Ref("dunnobtn", dunnobtn);
  v.Ref("nextbtn", nextbtn);
  v.Refs("choices", choices);
  v.Refs("choicetexts", choicetexts);
  v.Ref("menuline", menuline);
  v.Int("ask", ask_);
}

void Studyscreen::Ops(OpTable& t) {
  t.Add("Open", &Studyscreen::Open);
  t.Add("Recognise", &Studyscreen::Recognise);
  t.Add("Recall", &Studyscreen::Recall);
  t.Add("Mixed", &Studyscreen::Mixed);
  t.Add("Target", &Studyscreen::Target);
  t.Add("Newaday", &Studyscreen::Newaday);
  t.Add("Close", &Studyscreen::Close);
  t.Add("Type", &Studyscreen::Type);
  t.Add("Dunno", &Studyscreen::Dunno);
  t.Add("Choose", &Studyscreen::Choose);
  t.Add("Next", &Studyscreen::Next);
  t.Add("Done", &Studyscreen::Done);
}

void Studyscreen::Start() { MenuLine(); }

// The studied pack with the most faces to review, on the main menu.
void Studyscreen::MenuLine() {
  if (!menuline) return;
  PackShelf* shelf = GetEngine().Packs().Shelf();
  std::string best;
  int most = 0;
  if (shelf) {
    std::error_code ec;
    for (const PackShelf::Entry& e : shelf->List()) {
      std::string folder = shelf->Path(e.name);
      // A pack without a study file has never been studied, so it is passed over before any
      // summary is made.
      if (!fs::exists(Studybook::FileOf(folder), ec)) continue;
      Studybook::Summary s = Studybook::Of(GetEngine(), folder, 0);
      // Strictly more, so the first of two equal packs keeps the line and a pack with nothing due
      // never takes it.
      if (s.due > most) {
        most = s.due;
        best = e.title;
      }
    }
  }
  menuline->text = most > 0 ? best + ": " + Faces(most, "to review") : "";
}

// Tries the content's own title, then the title of the shelf entry whose path is the loaded
// folder, then a fixed phrase.
std::string Studyscreen::TitleOf() const {
  const Content& content = GetEngine().GetContent();
  if (!content.PackTitle().empty()) return content.PackTitle();
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (shelf && !content.PackDir().empty())
    for (const PackShelf::Entry& e : shelf->List())
      if (fs::path(shelf->Path(e.name)) == fs::path(content.PackDir())) return e.title;
  return content.PackDir().empty() ? "The sample cast" : "This pack";
}

void Studyscreen::Open() {
  const Content& content = GetEngine().GetContent();
  names_.clear();
  if (const auto* both = content.Pool("both"))
    for (const Sprite* sp : *both) names_.push_back(sp->name);
  // Without a pack folder there is no study file to open, so the book is made from the names
  // directly. Both this and the judge need names_ filled first.
  if (content.PackDir().empty()) book_ = std::make_unique<Studybook>(nullptr, names_, GetEngine().GetLog());
  else book_ = Studybook::Open(GetEngine(), content.PackDir());
  judge_ = std::make_unique<recall::Judge>(names_);
  ask_ = GetEngine().Prefs().ReadInt(Studybook::kModeKey, kRecognise);
  Show(categories, false);
  Show(card, false);
  Show(screen, true);
  Refresh();
}

void Studyscreen::Refresh() {
  if (!book_) return;
  const int64_t now = GetEngine().calendar();
  Studybook::Summary s = book_->Summarize(kShownMissed, now);
  Say(title, TitleOf());
  Say(dueline, DueLine(s, now));
  Say(learnedline, "Learned " + std::to_string(s.learned) + " of " + std::to_string(s.faces));
  std::vector<int> days = book_->Deal().LearnedPerDay(now, kChartDays);
  const float tallest = 130, floor = -80;
  const int most = days.empty() ? 0 : *std::max_element(days.begin(), days.end());
  // At least 1, so that a chart without learned faces does not divide by zero.
  int top = std::max(1, most);
  for (size_t k = 0; k < bars.size(); ++k) {
    if (!bars[k]) continue;
    // The 4 keeps a stub visible on an empty day. With a most of 5, a day of 2 gets 4 + 130 * 2 /
    // 5 = 56; its centre then goes to -80 + 28 = -52, which keeps the bottom edges of the bars
    // level.
    float h = 4 + tallest * static_cast<float>(k < days.size() ? days[k] : 0) / static_cast<float>(top);
    bars[k]->size.y = h;
    bars[k]->localPosition.y = floor + h / 2;
  }
  // days.back() is read only when most is above 0, which also proves the list is not empty.
  Say(charttop, most > 0 ? "today " + std::to_string(days.back()) + ", most " + std::to_string(most) : EmptyChart(now));
  Say(missedtitle, s.missed.empty() ? "No face missed yet" : "Most missed");
  for (size_t k = 0; k < missed.size(); ++k) {
    bool has = k < s.missed.size();
    const Sprite* sp = has ? SpriteOf(s.missed[k].first) : nullptr;
    if (missed[k] && missed[k]->image) missed[k]->image->sprite = sp;
    // A missed name whose sprite the pack does not have keeps its text but shows no picture.
    Show(missed[k], has && sp);
    Say(missednames[k], has ? s.missed[k].first + " (" + std::to_string(s.missed[k].second) + ")" : "");
  }
  const Studydeal::Settings& set = book_->Deal().GetSettings();
  // Adding 0.5 rounds to the nearest percent; a product that came out as 84.9999 would otherwise
  // be cut to 84.
  Say(targettext, "Target " + std::to_string(static_cast<int>(set.retention * 100 + 0.5)) + " %");
  Say(newtext, "New a day: " + std::to_string(set.newPerDay));
  Say(status, s.problem);
}

// What there is to do: the faces due, or, with none due, the new faces
// still to learn and how many of them the day still opens (on a pack's
// first day, all of them).
std::string Studyscreen::DueLine(const Studybook::Summary& s, int64_t now) const {
  const auto& cards = book_->Deal().Cards();
  int unseen = 0;
  // A name with no card has not been studied yet.
  for (const std::string& n : names_)
    if (!cards.count(n)) ++unseen;
  if (s.due > 0 || unseen == 0) return Faces(s.due, "due now") + ", " + std::to_string(s.dueToday) + " today";
  std::string line = std::to_string(unseen) + (unseen == 1 ? " new face to learn" : " new faces to learn");
  // With 12 unseen faces and 5 left for the day the line reads "12 new faces to learn, 5 today";
  // when the day opens all 12, nothing is added.
  const int today = std::min(unseen, book_->Deal().NewLeft(now, static_cast<int>(names_.size())));
  if (today == 0) line += ", more tomorrow";
  else if (today < unseen) line += ", " + std::to_string(today) + " today";
  if (s.dueToday > 0) line += "; " + std::to_string(s.dueToday) + " due later today";
  return line;
}

// An empty chart says so: nothing learned yet, or nothing in the days it
// shows when the pack was studied before them.
std::string Studyscreen::EmptyChart(int64_t now) const {
  // The calendar counts seconds, 86400 to a day. One card first seen before this moment is enough
  // to choose the "last days" wording.
  const int64_t shownFrom = now - int64_t{kChartDays} * 86400;
  for (const auto& [name, c] : book_->Deal().Cards())
    if (c.first > 0 && c.first < shownFrom) return "No face learned in the last " + std::to_string(kChartDays) + " days";
  return "No face learned yet";
}

// Returns nullptr for a name the pool does not hold.
const Sprite* Studyscreen::SpriteOf(const std::string& name) const {
  if (const auto* both = GetEngine().GetContent().Pool("both"))
    for (const Sprite* sp : *both)
      if (sp->name == name) return sp;
  return nullptr;
}

// The boards of the pack in study mode: the categories come, as on the way
// to any play, and the board's study opens the file anew.
void Studyscreen::Recognise() {
  GetEngine().Prefs().WriteInt(Studybook::kModeKey, kRecognise);
  // Without a book, Refresh, Target, Newaday, ShowCard and Next return at once until Open makes
  // another.
  book_.reset();
  Show(screen, false);
  Show(categories, true);
  if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Studymode(1);
}

void Studyscreen::Recall() {
  ask_ = kRecall;
  // Stored so that the next Open starts with the same way of asking.
  GetEngine().Prefs().WriteInt(Studybook::kModeKey, ask_);
  ShowCard();
}

void Studyscreen::Mixed() {
  ask_ = kMixed;
  GetEngine().Prefs().WriteInt(Studybook::kModeKey, ask_);
  ShowCard();
}

void Studyscreen::Target() {
  if (!book_) return;
  // A target not in the list goes to the first entry: 85 moves to 90, 97 wraps to 70, and 88 would
  // also give 70.
  int now = static_cast<int>(book_->Deal().GetSettings().retention * 100 + 0.5), next = kTargets[0];
  for (size_t k = 0; k < std::size(kTargets); ++k)
    if (kTargets[k] == now) next = kTargets[(k + 1) % std::size(kTargets)];
  GetEngine().Prefs().WriteInt(Studybook::kRetentionKey, next);
  // Configure takes the whole settings, so a copy is changed in one field and the new-a-day count
  // carries over.
  Studydeal::Settings s = book_->Deal().GetSettings();
  s.retention = next / 100.0;
  book_->Deal().Configure(s);
  Refresh();
}

void Studyscreen::Newaday() {
  if (!book_) return;
  int now = book_->Deal().GetSettings().newPerDay, next = kNewADay[0];
  for (size_t k = 0; k < std::size(kNewADay); ++k)
    if (kNewADay[k] == now) next = kNewADay[(k + 1) % std::size(kNewADay)];
  GetEngine().Prefs().WriteInt(Studybook::kNewKey, next);
  Studydeal::Settings s = book_->Deal().GetSettings();
  s.newPerDay = next;
  book_->Deal().Configure(s);
  Refresh();
}

void Studyscreen::Close() {
  book_.reset();
  Show(card, false);
  Show(screen, false);
  Show(categories, false);
  if (Object* m1 = GetScene().Find("m1")) m1->SetShown(true);
  if (auto* bb = GetScene().Find<Backbtns>()) bb->Bchange(0);
  // Counted again, because the reviews just made can change which pack has the most due.
  MenuLine();
}

// ---- the card ---------------------------------------------------------------

void Studyscreen::ShowCard() {
  if (!book_ || names_.empty()) return;
  Show(screen, false);
  Show(card, true);
  Next();
}

void Studyscreen::Next() {
  if (!book_) return;
  const int64_t now = GetEngine().calendar();
  // Asks the deal for one face; the result is an index into names_.
  std::vector<int> pick = book_->Deal().Next(names_, 1, GetEngine().Rng(), now);
  if (pick.empty()) return;
  face_ = names_[static_cast<size_t>(pick[0])];
  const Studydeal::Card* c = book_->Deal().Find(face_);
  // Decides the form of a mixed question: a face at step 0 last graded good or better must be
  // typed, while a new or shaky one gets choices.
  bool sure = c && c->step == 0 && c->grade >= Studydeal::Grade::kGood;
  typing_ = ask_ == kRecall || (ask_ == kMixed && sure);
  answered_ = false;
  asked_ = GetEngine().Time();
  // A new number makes any text question still open for the previous face stale.
  ++token_;
  if (face && face->image) face->image->sprite = SpriteOf(face_);
  Say(prompt, "Who is this?");
  Say(result, "");
  Show(nextbtn, false);
  Show(typebtn, typing_);
  Show(dunnobtn, typing_);
  // Four names: this face's and three others of the pack, in a random order.
  std::vector<std::string> four{face_};
  if (!typing_) {
    Random& rng = GetEngine().Rng();
    // A pack of three offers three names. The limit on tries ends the loop even if repeated names
    // leave too few different ones to fill the row.
    for (int tries = 0; four.size() < std::min<size_t>(4, names_.size()) && tries < 200; ++tries) {
      const std::string& n = names_[static_cast<size_t>(rng.Range(0, static_cast<int>(names_.size())))];
      if (std::find(four.begin(), four.end(), n) == four.end()) four.push_back(n);
    }
    // A Fisher-Yates shuffle: k = 4 swaps slot 3 with one of slots 0 to 3, then k = 3 goes on
    // below it. Without it the right name would always stand first.
    for (size_t k = four.size(); k > 1; --k) std::swap(four[k - 1], four[static_cast<size_t>(rng.Range(0, static_cast<int>(k)))]);
  }
  for (size_t k = 0; k < choices.size(); ++k) {
    bool on = !typing_ && k < four.size();
    // Unused slots are emptied, which is how Choose knows to refuse them. The colour is reset
    // below because the last answer may have tinted it.
    offered_[k] = on ? four[k] : "";
    Show(choices[k], on);
    if (choices[k] && choices[k]->button) choices[k]->button->interactable = on;
    if (choices[k] && choices[k]->image) choices[k]->image->color = Color::White();
    Say(choicetexts[k], offered_[k]);
  }
  GetEngine().System().Announce("Who is this?");
  // Comes last, since Type returns unless typing_ is set and answered_ is cleared.
  if (typing_) Type();
}

void Studyscreen::Type() {
  if (!typing_ || answered_) return;
  std::weak_ptr<bool> alive = alive_;
  // A question asked again replaces the one before: only the last answers.
  int token = ++token_;
  GetEngine().System().AskAnswer("Who is this?", pack::kMaxNameChars, [this, alive, token](bool ok, const std::string& text) {
    auto live = alive.lock();
    // The liveness test must stay in front: the tests after it read members, which are gone if the
    // screen is.
    if (!live || !*live || token != token_ || answered_) return;
    // A cancelled question counts as not knowing, so it is graded kAgain.
    if (ok) Answer(text);
    else Dunno();
  });
}

void Studyscreen::Answer(const std::string& typed) {
  if (!judge_) return;
  recall::Verdict v = judge_->Check(typed, face_);
  size_t letters = recall::Fold(face_).size();
  // Time allowed for an easy grade grows with the name: a folded length of 10 gives 3.0 + 0.3 * 10
  // = 6 seconds.
  bool fast = GetEngine().Time() - asked_ <= 3.0 + 0.3 * static_cast<double>(letters);
  using G = Studydeal::Grade;
  // Speed matters only for a right answer; a slip is graded hard however quickly it came.
  if (v == recall::Verdict::kRight) Judged(static_cast<int>(fast ? G::kEasy : G::kGood), 1, "Right: " + face_);
  else if (v == recall::Verdict::kSlip) Judged(static_cast<int>(G::kHard), 1, "Nearly: " + face_);
  else Judged(static_cast<int>(G::kAgain), 1, "It is " + face_);
}

void Studyscreen::Dunno() {
  if (answered_ || !typing_) return;
  Judged(static_cast<int>(Studydeal::Grade::kAgain), 1, "It is " + face_);
}

// Choices are numbered from 1, so k = 1 reads offered_[0].
void Studyscreen::Choose(int k) {
  if (answered_ || typing_ || k < 1 || k > 4 || offered_[static_cast<size_t>(k - 1)].empty()) return;
  bool right = offered_[static_cast<size_t>(k - 1)] == face_;
  for (size_t j = 0; j < choices.size(); ++j) {
    if (!choices[j] || !choices[j]->image) continue;
    // The right name turns green whichever was pressed, so a wrong press shows both the mistake
    // and the answer.
    if (offered_[j] == face_) choices[j]->image->color = Color{0.55f, 0.8f, 0.55f, 1};
    else if (static_cast<int>(j) == k - 1) choices[j]->image->color = Color{0.9f, 0.55f, 0.5f, 1};
  }
  using G = Studydeal::Grade;
  // A right choice earns good at most, never easy, and is recorded as recognition (mode 0), where
  // typed answers pass 1 for recall.
  Judged(static_cast<int>(right ? G::kGood : G::kAgain), 0, right ? "Right: " + face_ : "It is " + face_);
}

void Studyscreen::Judged(int grade, int mode, const std::string& line) {
  // Set first, so further presses and late texts are turned away by the answered_ tests in Type,
  // Dunno and Choose.
  answered_ = true;
  ++token_;  // a text still asked for is no longer this face's
  book_->Deal().Review(face_, static_cast<Studydeal::Grade>(grade),
                       mode == 1 ? Studydeal::Mode::kRecall : Studydeal::Mode::kRecognise, GetEngine().calendar());
  // Saved after each answer, so Done and Close need no save of their own.
  Save();
  Say(result, line);
  Show(typebtn, false);
  Show(dunnobtn, false);
  for (Object* c : choices)
    if (c && c->button) c->button->interactable = false;
  Show(nextbtn, true);
  GetEngine().System().Announce(line);
}

void Studyscreen::Save() {
  // The shelf is told of a change only once the save has succeeded, and only if something listens.
  if (!book_->Save()) return;
  if (PackShelf* shelf = GetEngine().Packs().Shelf(); shelf && shelf->changed) shelf->changed();
}

void Studyscreen::Done() {
  // Drops a text question still open, so a face left unanswered gets no grade.
  ++token_;
  Show(card, false);
  Show(screen, true);
  Refresh();
}

}  // namespace ff
