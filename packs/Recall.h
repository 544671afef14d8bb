// Judging a typed name against the face's name, forgivingly: case, accents
// and spaces do not count; for a name of five letters or more one letter
// wrong, missing, extra or two letters swapped is accepted as a slip; and
// the first name alone is enough when no other face of the pack shares it.
// Another face's name, typed whole, is never a slip for this one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ff::recall {

enum class Verdict { kRight, kSlip, kWrong };

// The letters that count: lower case, accents taken off, no spaces.
std::u32string Fold(std::string_view utf8);

class Judge {
 public:
  // `pack`: the names of every face of the pack (for first names shared).
  explicit Judge(const std::vector<std::string>& pack);
  Verdict Check(std::string_view typed, const std::string& name) const;

  static constexpr size_t kSlipFrom = 5;  // letters, for a slip to be accepted

 private:
  std::vector<std::u32string> firsts_;  // every face's first name, folded
  std::vector<std::u32string> names_;   // and its whole name
};

}  // namespace ff::recall
