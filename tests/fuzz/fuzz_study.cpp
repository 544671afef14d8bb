// Fuzzes the study file reader (a study file also comes inside a shared
// pack's zip): any bytes must be read or refused, never crash, hang or leak;
// what is read writes a text that reads back as the same schedule, and
// the schedule deals and takes a review.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "packs/Studydeal.h"
#include "platform/engine/Random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int64_t kNow = 1'767'258'000;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ff::Studydeal d;
  std::string why;
  ff::Studydeal::Read r = d.FromText(text, why, kNow);
  if (r != ff::Studydeal::Read::kOk && r != ff::Studydeal::Read::kOlder) return 0;
  const std::string once = d.Text();
  ff::Studydeal back;
  if (back.FromText(once, why, kNow) != ff::Studydeal::Read::kOk || back.Text() != once) std::abort();
  std::vector<std::string> pool;
  for (const auto& [name, card] : d.Cards()) {
    pool.push_back(name);
    if (pool.size() == 16) break;
  }
  pool.push_back("Someone new");
  ff::Random rng(1);
  for (int at : d.Next(pool, 4, rng, kNow)) d.Review(pool[static_cast<size_t>(at)], ff::Studydeal::Grade::kGood,
                                                   ff::Studydeal::Mode::kRecall, kNow);
  (void)d.LearnedPerDay(kNow, 30);
  return 0;
}
