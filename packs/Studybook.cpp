/*
 * Ties one pack's schedule to the file behind a StoreSink. The constructor reads the file into the
 * deal and then drops faces the pack no longer has; callers change the deal and call Save, which
 * writes the whole text again. readOnly_, set while loading, turns saves away for the rest of the
 * run, while failing_ only keeps repeated failures out of the log. Summaries of a pack folder go
 * through the same loading, with its copying and setting aside of files.
 */
#include "packs/Studybook.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/formats/PackManifest.h"
#include "platform/io/StoreSink.h"

namespace ff {

Studybook::Studybook(std::unique_ptr<StoreSink> sink, const std::vector<std::string>& pack, Log& log, int64_t now,
                     std::unique_ptr<StoreSink> keepOld)
    : sink_(std::move(sink)), log_(log), faces_(static_cast<int>(pack.size())) {
  // The file has to be read before Keep, since reading replaces the cards that Keep then sifts.
  if (sink_) Load(now, std::move(keepOld));
  deal_.Keep(pack);
}

void Studybook::Load(int64_t now, std::unique_ptr<StoreSink> keepOld) {
  using Kind = StoreSink::Loaded::Kind;
  StoreSink::Loaded got = sink_->Load(kLargest);
  std::string why;
  Studydeal::Read read = Studydeal::Read::kOk;
  // why stays empty and read stays kOk both when the file was read whole and when the sink had
  // neither a text nor a problem to give.
  if (got.kind == Kind::kDamaged || got.kind == Kind::kRefused) why = got.problem;
  else if (got.kind == Kind::kText && got.text.size() > kLargest) why = "it is larger than any study file";
  else if (got.kind == Kind::kText) read = deal_.FromText(got.text, why, now);
  if (read == Studydeal::Read::kNewer) {
    // Not ours to read or to replace: a later game's schedule stays whole.
    readOnly_ = true;
    problem_ = "This pack was studied with a newer version of the game; its study is not changed here.";
    log_.Line(sink_->Name() + ": " + why + "; it is left as it is and study lasts for this run only");
    return;
  }
  if (read == Studydeal::Read::kOlder) {
    // The old file is kept beside the new one before the first save
    // replaces it; when it cannot be, nothing replaces it.
    if (keepOld) {
      // A copy kept by an earlier run (that saved nothing since) is read
      // first, as a sink must be before it replaces what it holds.
      StoreSink::Loaded kept = keepOld->Load(kLargest);
      // If the copy already holds the same text, nothing is written and s keeps its default.
      StoreSink::Saved s;
      if (kept.kind == StoreSink::Loaded::Kind::kRefused) s = {StoreSink::Saved::Kind::kNotKept, kept.problem};
      else if (kept.kind != StoreSink::Loaded::Kind::kText || kept.text != got.text) s = keepOld->Save(got.text);
      if (s.kind != StoreSink::Saved::Kind::kSaved) {
        readOnly_ = true;
        problem_ = "The old study file could not be kept; study lasts for this run only.";
        log_.Line(sink_->Name() + ": the old study file could not be copied to " + keepOld->Name() + " (" + s.why +
                  "); it is left as it is and study lasts for this run only");
        return;
      }
    }
    log_.Line(sink_->Name() + ": an older study file, carried over" + (keepOld ? " (kept as " + keepOld->Name() + ")" : std::string()));
    return;
  }
  if (why.empty()) return;
  // What is left was damaged, too large, refused or not readable as a study. Setting failing_ for
  // a refused file also means the first save that fails adds no second log line.
  std::string line = sink_->Name() + ": " + why + "; study starts fresh", where, keptWhy;
  // A refused file is not this game's to move; saves leave it alone too.
  if (got.kind == Kind::kRefused) failing_ = true;
  else if (sink_->KeepDamaged(got.text, where, keptWhy) && !where.empty()) line += " (the old file is kept as " + where + ")";
  log_.Line(line);
}

Studybook::~Studybook() = default;

bool Studybook::Save() {
  if (!sink_) return true;
  // Load has already logged why, so this refuses without a word.
  if (readOnly_) return false;
  StoreSink::Saved s = sink_->Save(deal_.Text());
  if (s.kind == StoreSink::Saved::Kind::kSaved) {
    failing_ = false;
    return true;
  }
  if (!failing_) log_.Line(sink_->Name() + ": study not saved: " + s.why);
  failing_ = true;
  return false;
}

Studybook::Summary Studybook::Summarize(size_t mostMissed) const {
  Summary s;
  s.learned = deal_.LearnedCount();
  s.faces = faces_;
  s.missed = deal_.MostMissed(mostMissed);
  s.problem = problem_;
  return s;
}

// The shorter overload's learned count knows no time; this one replaces it with the count at
// `now`, which falls as memories fade, and fills in what is due.
Studybook::Summary Studybook::Summarize(size_t mostMissed, int64_t now) const {
  Summary s = Summarize(mostMissed);
  s.learned = deal_.LearnedCount(now);
  s.due = deal_.DueCount(now);
  s.dueToday = deal_.DueToday(now);
  return s;
}

std::vector<std::string> Studybook::PackFaces(const std::string& packFolder) {
  std::vector<std::string> names;
  try {
    for (const manifest::Entry& e : manifest::Entries(ReadJson(packFolder + "/" + manifest::kFile)))
      names.push_back(e.name);
  } catch (const ContentError&) {
    // A pack with no readable manifest counts as having no faces.
    names.clear();
  }
  return names;
}

std::string Studybook::FileOf(const std::string& packFolder) { return packFolder + "/" + kFile; }

bool Studybook::Kept(const std::string& packFolder) {
  std::error_code ec;
  return std::filesystem::exists(FileOf(packFolder), ec);
}

std::unique_ptr<Studybook> Studybook::Open(Engine& engine, const std::string& packFolder) {
  int64_t now = engine.calendar();
  auto book = std::make_unique<Studybook>(engine.OpenFile(FileOf(packFolder)), PackFaces(packFolder), engine.GetLog(), now,
                                          engine.OpenFile(packFolder + "/" + kOldFile));
  Studydeal::Settings s;
  // Kept as a whole percentage: 90 becomes 0.9. Configure brings values outside the range back in.
  s.retention = engine.Prefs().ReadInt(kRetentionKey, 90) / 100.0;
  s.newPerDay = engine.Prefs().ReadInt(kNewKey, Studydeal::kDefaultNewPerDay);
  // The day turns over at four in the morning, the player's time.
  std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  // At two hours ahead of UTC this is 14400 - 7200 = 7200, so the day starts at 02:00 UTC, four in
  // the morning there. If the local time cannot be had, the default offset stays.
  if (localtime_r(&t, &local)) s.dayOffset = 4 * 3600 - local.tm_gmtoff;
  book->Deal().Configure(s);
  return book;
}

Studybook::Summary Studybook::Of(Engine& engine, const std::string& packFolder, size_t mostMissed) {
  return Open(engine, packFolder)->Summarize(mostMissed, engine.calendar());
}

}  // namespace ff
