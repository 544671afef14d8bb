#include "packs/Studybook.h"

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/io/StoreSink.h"

namespace ff {

Studybook::Studybook(std::unique_ptr<StoreSink> sink, const std::vector<std::string>& pack, Log& log)
    : sink_(std::move(sink)), log_(log), faces_(static_cast<int>(pack.size())) {
  if (sink_) Load();
  deal_.Keep(pack);
}

void Studybook::Load() {
  using Kind = StoreSink::Loaded::Kind;
  StoreSink::Loaded got = sink_->Load(kLargest);
  std::string why;
  if (got.kind == Kind::kDamaged || got.kind == Kind::kRefused) why = got.problem;
  else if (got.kind == Kind::kText && got.text.size() > kLargest) why = "it is larger than any study file";
  else if (got.kind == Kind::kText) deal_.Read(got.text, why);
  if (why.empty()) return;
  std::string line = sink_->Name() + ": " + why + "; study starts fresh", where, keptWhy;
  // A refused file is not this game's to move; saves leave it alone too.
  if (got.kind == Kind::kRefused) failing_ = true;
  else if (sink_->KeepDamaged(got.text, where, keptWhy) && !where.empty()) line += " (the old file is kept as " + where + ")";
  log_.Line(line);
}

Studybook::~Studybook() = default;

bool Studybook::Save() {
  if (!sink_) return true;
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
  return {deal_.LearnedCount(), faces_, deal_.MostMissed(mostMissed)};
}

std::vector<std::string> Studybook::PackFaces(const std::string& packFolder) {
  std::vector<std::string> names;
  try {
    nlohmann::json m = ReadJson(packFolder + "/manifest.json");
    for (const char* list : {"male", "female", "everyone"}) {
      if (!m.contains(list) || !m[list].is_array()) continue;
      for (const auto& e : m[list])
        if (e.is_object() && e.contains("name") && e["name"].is_string()) names.push_back(e["name"]);
    }
  } catch (const ContentError&) {
    names.clear();
  }
  return names;
}

std::string Studybook::FileOf(const std::string& packFolder) { return packFolder + "/" + kFile; }

std::unique_ptr<Studybook> Studybook::Open(Engine& engine, const std::string& packFolder) {
  return std::make_unique<Studybook>(engine.OpenFile(FileOf(packFolder)), PackFaces(packFolder), engine.GetLog());
}

Studybook::Summary Studybook::Of(Engine& engine, const std::string& packFolder, size_t mostMissed) {
  return Open(engine, packFolder)->Summarize(mostMissed);
}

}  // namespace ff
