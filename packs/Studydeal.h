// Study mode's schedule for one pack (Leitner boxes): which faces the next
// board shows, what each face's record is, and the study file's text.
//
// A face named wrongly drops to box 0 and is due two boards later, ahead of
// everything else, so it is back within the next three boards. A face named
// right at the first try climbs one box and waits longer: 4, 8, 16, 32 and
// then 64 boards. Each box doubles the wait of the one below it, as Leitner's
// boxes do, because every recall that succeeds after a longer gap keeps the
// name longer still; a board is four faces, so a class of 25 is shown in full
// about every 6 boards and box 1 brings a face back in the next round.
// Counting boards rather than hours keeps a session's rhythm the same
// whether the player studies for five minutes or an hour; the day rule of
// Learned() is where the calendar comes in.
//
// A face is learned after three first-try rights in a row with at least a
// day (24 hours of the wall clock, so a night's sleep) between the last two.
// A miss takes it back to box 0 and it is no longer learned.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ff {

class Random;

class Studydeal {
 public:
  struct Card {
    int box = 0;        // 0 .. kTopBox
    int streak = 0;     // first-try rights in a row
    int misses = 0;     // boards in which the face was missed
    int64_t due = 0;    // the board from which it is to be shown again
    int64_t last = 0;   // wall clock (unix seconds) of the last first-try right
    int64_t before = 0; // and of the one before it
  };

  static constexpr int kTopBox = 5;
  static constexpr int64_t kDay = 24 * 60 * 60;
  static constexpr int kMissWait = 2;  // boards until a missed face is due
  // Boards a face waits in `box` before it is due again.
  static int Wait(int box);

  // Drops the cards of faces that are no longer in the pack.
  void Keep(const std::vector<std::string>& pack);
  // The faces of the next board, `count` different positions in `pool` (the
  // names of the category dealt), and counts the board: missed faces that are
  // due first, then other due faces (the longest overdue first), then faces
  // never shown, then the ones due soonest. Ties are drawn at random. The
  // faces come in that order, so a board can place them as it likes.
  std::vector<int> Next(const std::vector<std::string>& pool, int count, Random& rng);
  // The board shown now was dealt as number Board(); 0 before the first.
  int64_t Board() const { return board_; }

  void Missed(const std::string& name);
  void Right(const std::string& name, int64_t now);

  const Card* Find(const std::string& name) const;
  static bool Learned(const Card& c) { return c.streak >= 3 && c.last - c.before >= kDay; }
  int LearnedCount() const;
  // Faces missed at least once, most misses first (then by name), at most `n`.
  std::vector<std::pair<std::string, int>> MostMissed(size_t n) const;
  const std::unordered_map<std::string, Card>& Cards() const { return cards_; }

  // The study file: a versioned text whose last line carries a CRC-32 of
  // everything before it, so a damaged or foreign file is told from ours.
  std::string Text() const;
  // False with `why` when the text is not a whole study file of ours; the
  // schedule is then empty.
  bool Read(std::string_view text, std::string& why);

 private:
  // Faces judged at least once; a deal looks every face of the pool up here.
  std::unordered_map<std::string, Card> cards_;
  int64_t board_ = 0;
};

}  // namespace ff
