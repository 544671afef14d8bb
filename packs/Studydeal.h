// Study mode's schedule for one pack: which faces the next board shows, each
// face's memory, the review log, and the study file's text.
//
// Each face studied carries a memory state (packs/Fsrs: stability,
// difficulty, the time of its last review) and is due when its predicted
// recall falls to the target retention (90 % unless set otherwise, 70 to
// 97 %). Every review is graded: "Again" (missed), "Hard", "Good" or "Easy",
// and appended to the pack's review log; the memory states can be rebuilt
// from that log alone.
//
// A deal picks, in this order:
//   1. faces missed in this sitting (graded "Again" or "Hard") two boards
//      after the miss, so they are back within the next three boards;
//   2. faces due, the most overdue first: by their memory, or by the short
//      steps of a face just met or just forgotten (a new face comes back a
//      minute after a miss, ten minutes after a right answer, and leaves
//      for days only once it is named right again; a face forgotten comes
//      back ten minutes on), so a face is seen twice before it is trusted;
//   3. faces never shown, at most the daily number of new faces (20 unless
//      set otherwise); on the first day a pack is studied it is shown in
//      full, however many faces it has, before any face comes back (these
//      new faces come ahead of the faces due);
//   4. the faces whose recall is lowest now, so a player can always go on;
//   5. faces never shown past the day's number.
// Ties are drawn at random.
//
// A face is learned when its predicted recall a week from now is at least
// 90 %.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "packs/Fsrs.h"

namespace ff {

class Random;

class Studydeal {
 public:
  using Grade = fsrs::Grade;
  // How a face was asked: its name picked among others, or typed.
  enum class Mode : char { kRecognise = 'k', kRecall = 'r' };

  struct Card {
    double stability = 0;   // days until recall falls to 90 %
    double difficulty = 0;  // 1 .. 10
    int64_t last = 0;       // time of the last review (seconds since 1970)
    int64_t first = 0;      // and of the first
    int reps = 0;           // reviews
    int lapses = 0;         // reviews graded "Again" after the first
    int misses = 0;         // reviews graded "Again"
    int recalled = 0;       // typed answers right in a row (recall mode)
    int64_t soon = 0;       // missed this sitting: the board from which it is due; 0 none
    int step = 0;           // 0 reviewed by memory; 1 learning (new); 2 relearning (after a lapse)
    Grade grade = Grade::kGood;  // of the last review
    fsrs::Memory Memory() const { return {stability, difficulty}; }
  };
  // One line of the review log. A carried entry holds a memory state taken
  // over whole (from an older study file) rather than a review.
  struct Entry {
    int64_t time = 0;
    std::string name;
    Grade grade = Grade::kGood;
    Mode mode = Mode::kRecognise;
    bool carried = false;
    double stability = 0, difficulty = 0;
    int misses = 0;
  };
  struct Settings {
    double retention = fsrs::kDefaultRetention;  // 0.70 .. 0.97
    int newPerDay = 20;
    int64_t dayOffset = 4 * 3600;  // when a day turns over, seconds after midnight UTC
  };

  static constexpr int64_t kDay = fsrs::kDay;
  static constexpr int kMissWait = 2;  // boards until a missed face is due
  static constexpr int kWeek = 7;      // "learned": recall this many days on
  static constexpr int kDefaultNewPerDay = 20;
  // The short steps, in seconds, after a review graded as indexed.
  static int64_t StepWait(int step, Grade g);

  void Configure(const Settings& s);
  const Settings& GetSettings() const { return settings_; }
  const fsrs::Model& Model() const { return model_; }

  // Drops the cards of faces that are no longer in the pack (their log
  // lines stay, as history).
  void Keep(const std::vector<std::string>& pack);
  // The faces of the next board, `count` different positions in `pool` (the
  // names of the category dealt), in the order above, and counts the board.
  std::vector<int> Next(const std::vector<std::string>& pool, int count, Random& rng, int64_t now);
  // The board shown now was dealt as number Board(); 0 before the first.
  int64_t Board() const { return board_; }

  // Records a review of `name` at `now` and logs it.
  void Review(const std::string& name, Grade g, Mode m, int64_t now);
  void Missed(const std::string& name, int64_t now) { Review(name, Grade::kAgain, Mode::kRecognise, now); }
  void Right(const std::string& name, int64_t now) { Review(name, Grade::kGood, Mode::kRecognise, now); }

  const Card* Find(const std::string& name) const;
  // Predicted recall of a card at `now`; 0 for a face never reviewed.
  double Recall(const Card& c, int64_t now) const;
  // When the card is due: recall falls to the target retention then.
  int64_t DueAt(const Card& c) const;
  // Learned as of its last review: recall a week after it is at least 90 %.
  static bool Learned(const Card& c) { return c.stability >= kWeek; }
  // Learned at `now`: recall a week from now is at least 90 %.
  bool Learned(const Card& c, int64_t now) const;
  int LearnedCount() const;
  int LearnedCount(int64_t now) const;
  // Faces due at `now`, and due by the end of the day `now` falls on.
  int DueCount(int64_t now) const;
  // Faces to review at `now`: due, or missed in this sitting and not yet back.
  int ToReview(int64_t now) const;
  // New faces the day still allows at `now`, of a pack of `packSize`.
  int NewLeft(int64_t now, int packSize) const;
  int DueToday(int64_t now) const;
  // Faces learned at the end of each of the `days` days up to `now`'s
  // (oldest first), replayed from the log.
  std::vector<int> LearnedPerDay(int64_t now, int days) const;
  // Faces missed at least once, most misses first (then by name), at most `n`.
  std::vector<std::pair<std::string, int>> MostMissed(size_t n) const;
  const std::unordered_map<std::string, Card>& Cards() const { return cards_; }
  const std::vector<Entry>& Log() const { return log_; }

  // The memory of every face in the pack replayed from the log alone (the
  // sitting's board counts aside).
  std::unordered_map<std::string, Card> Rebuild() const;

  // The study file: a versioned text whose last line carries a CRC-32 of
  // everything before it, so a damaged or foreign file is told from ours.
  std::string Text() const;
  enum class Read { kOk, kOlder, kNewer, kBad };
  // Reads a study file of this version or the one before (whose boxes and
  // rights become first memory states, carried into the log); kNewer for a
  // file of a later version, which this game must not replace; kBad when
  // the text is no study file of ours. `why` says what is wrong.
  Read FromText(std::string_view text, std::string& why, int64_t now);
  static constexpr int kVersion = 2;

 private:
  void Apply(Card& c, const Entry& e) const;
  bool SameDay(int64_t a, int64_t b) const;
  bool ReadOld(std::string_view body, std::string& why, int64_t now);
  void Clear();

  Settings settings_;
  fsrs::Model model_;
  std::unordered_map<std::string, Card> cards_;
  // The cards in name order for Text(); emptied whenever a card comes or
  // goes, and by a copy or a move (it points into the map it was made of).
  struct Order : std::vector<const std::pair<const std::string, Card>*> {
    Order() = default;
    Order(const Order&) : vector() {}
    Order(Order&&) noexcept : vector() {}
    Order& operator=(const Order&) {
      clear();
      return *this;
    }
    Order& operator=(Order&&) noexcept {
      clear();
      return *this;
    }
  };
  mutable Order sorted_;
  std::vector<Entry> log_;
  int64_t board_ = 0;
};

}  // namespace ff
