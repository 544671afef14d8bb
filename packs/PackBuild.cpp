#include "packs/PackBuild.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <fstream>
#include <limits>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "packs/Names.h"
#include "packs/Resample.h"

namespace ff::pack {

namespace fs = std::filesystem;

namespace {

fs::path Normal(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::weakly_canonical(fs::absolute(p), ec);
  if (ec) a = fs::absolute(p).lexically_normal();
  if (a.filename().empty()) a = a.parent_path();
  return a;
}

bool Within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

// What makes OUT replaceable: nothing but an earlier pack, its manifest and
// the pictures that manifest lists, in the folders that hold them. Empty when
// it is one, else what else OUT holds.
std::string NotOnlyAPack(const fs::path& dir) {
  std::string text;
  if (!ReadSmallFile(dir / "manifest.json", 64u << 20, text).empty()) return "no readable manifest.json";
  nlohmann::json m = nlohmann::json::parse(text, nullptr, false);
  if (!m.is_object() || m.value("format", "") != "fourfaces-pack") return "manifest.json is not a pack manifest";
  std::set<fs::path> listed = {"manifest.json"}, folders;
  for (const char* pool : {"male", "female"}) {
    if (!m.contains(pool) || !m[pool].is_array()) continue;
    for (const auto& e : m[pool]) {
      if (!e.is_object() || !e.contains("image") || !e["image"].is_string()) continue;
      fs::path image = fs::path(e["image"].get<std::string>()).lexically_normal();
      if (image.empty() || image.is_absolute() || *image.begin() == "..") continue;
      listed.insert(image);
      for (fs::path up = image.parent_path(); !up.empty(); up = up.parent_path()) folders.insert(up);
    }
  }
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    fs::path rel = it->path().lexically_relative(dir);
    fs::file_status st = it->symlink_status(ec);
    if (fs::is_directory(st) && folders.count(rel)) continue;
    if (fs::is_regular_file(st) && listed.count(rel)) continue;
    return "\"" + rel.string() + "\", which is not part of the pack";
  }
  if (ec) return "files that cannot be listed (" + ec.message() + ")";
  return "";
}

// Where the pack may go. `replace` is set when OUT holds an earlier pack.
void CheckPlaces(const fs::path& src, const fs::path& out, std::vector<Problem>& problems, bool& replace) {
  std::error_code ec;
  auto add = [&](const fs::path& where, const std::string& what) {
    problems.push_back({true, kOrderOutput, where.string(), what});
  };
  if (!fs::is_directory(src, ec)) {
    add(src, "the photo folder does not exist");
    return;
  }
  if (Within(out, src)) add(out, "the pack cannot go inside the photo folder " + src.string());
  else if (Within(src, out)) add(out, "the photo folder is inside it, and the pack would replace it");
  if (!fs::exists(fs::symlink_status(out, ec))) return;
  if (!fs::is_directory(out, ec)) {
    add(out, "exists and is not a folder");
  } else if (!fs::is_empty(out, ec)) {
    // Replacing OUT deletes all of it: only ever an earlier pack, never a
    // document or a photo that happens to lie beside one.
    std::string other = NotOnlyAPack(out);
    if (other.empty()) replace = true;
    else if (!fs::exists(out / "manifest.json", ec))
      add(out, "exists and is not a pack; name a new or empty folder, or an earlier pack to replace");
    else
      add(out, "exists and is not only a pack (it holds " + other +
                   "); name a new or empty folder, or an earlier pack to replace");
  }
}

bool WriteFile(const fs::path& path, const void* data, size_t n) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  f.close();
  return static_cast<bool>(f);
}

// The optional SRC/title.txt: its first line, shown in the game's menu.
std::string ReadTitle(const fs::path& src, std::vector<Problem>& problems) {
  std::error_code ec;
  if (!fs::exists(src / "title.txt", ec) && !fs::is_symlink(src / "title.txt", ec)) return "";
  std::string text;
  if (std::string why = ReadSmallFile(src / "title.txt", 64 * 1024, text); !why.empty()) {
    problems.push_back({true, kOrderOutput, "title.txt", why});
    return "";
  }
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line = line.substr(3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = TrimName(line);
  if (line.empty()) return "";
  std::string problem = NameProblem(line);
  int length = DisplayLength(line);
  if (length > kMaxTitleChars) problem = "is " + std::to_string(length) + " characters; the menu shows at most " +
                                         std::to_string(kMaxTitleChars);
  else if (length > kMaxNameChars && problem.find("characters") != std::string::npos) problem.clear();
  if (!problem.empty()) problems.push_back({true, kOrderOutput, "title.txt", "the title " + problem});
  return line;
}

// Leftovers of runs that were killed while writing; a live run's are kept,
// and a name that is no process number is not ours to touch.
void RemoveStaleTemps(const fs::path& out) {
  std::error_code ec;
  std::string prefix = out.filename().string() + ".tmp-";
  for (fs::directory_iterator it(out.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string f = it->path().filename().string();
    if (f.rfind(prefix, 0) != 0) continue;
    std::string digits = f.substr(prefix.size());
    long long pid = 0;
    auto [end_, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (digits.empty() || err != std::errc() || end_ != digits.data() + digits.size() || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max())
      continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), ec);
  }
}

// The folder the pictures are written into as they are made: OUT.tmp-<pid>
// beside OUT, renamed into place only when the pack is complete.
std::string OpenTemp(const fs::path& out, const std::set<std::string>& groups, fs::path& tmp) {
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (ec) return "cannot create " + out.parent_path().string() + " (" + ec.message() + ")";
  RemoveStaleTemps(out);
  tmp = out.parent_path() / (out.filename().string() + ".tmp-" + std::to_string(getpid()));
  fs::remove_all(tmp, ec);
  for (const std::string& g : groups)
    if (!fs::create_directories(tmp / g, ec)) return "cannot create " + (tmp / g).string();
  return "";
}

// Writes the manifest last and moves the pack into place, an earlier one
// aside first and away only once the new one stands.
std::string FinishPack(const fs::path& out, bool replace, const fs::path& tmp, const std::string& manifestText) {
  std::error_code ec;
  std::string pid = std::to_string(getpid());
  if (!WriteFile(tmp / "manifest.json", manifestText.data(), manifestText.size())) return "cannot write the manifest";
  if (!replace) {
    fs::rename(tmp, out, ec);
    return ec ? "cannot move the pack into place (" + ec.message() + ")" : "";
  }
  fs::path old = out.parent_path() / (out.filename().string() + ".old-" + pid);
  fs::rename(out, old, ec);
  if (ec) return "cannot move the earlier pack aside (" + ec.message() + ")";
  fs::rename(tmp, out, ec);
  if (ec) {
    std::error_code back;
    fs::rename(old, out, back);
    return "cannot move the pack into place (" + ec.message() + ")";
  }
  fs::remove_all(old, ec);
  return "";
}

}  // namespace

PackBuild::PackBuild(const fs::path& src, const fs::path& out, const std::string& ext, Encoder encode)
    : src_(Normal(src)), out_(Normal(out)), encode_(encode) {
  CheckPlaces(src_, out_, problems_, replace_);
  source_ = ScanSource(src_);
  problems_.insert(problems_.end(), source_.problems.begin(), source_.problems.end());
  title_ = ReadTitle(src_, problems_);
  Place(source_, ext);
  made_.resize(photos_.size());
  // Pictures go to disk as they are made, unless the run already cannot
  // succeed; then they are only checked, so every problem is still listed.
  bool clean = std::none_of(problems_.begin(), problems_.end(), [](const Problem& p) { return p.error; });
  if (!clean) return;
  std::set<std::string> groups;
  for (const Placed& p : photos_) groups.insert(p.group);
  openFailure_ = OpenTemp(out_, groups, tmp_);
  if (!openFailure_.empty()) DropTemp();
}

PackBuild::~PackBuild() {
  if (!finished_) DropTemp();
}

void PackBuild::DropTemp() {
  std::error_code ignore;
  if (!tmp_.empty()) fs::remove_all(tmp_, ignore);
  tmp_.clear();
}

void PackBuild::Place(const Source& s, const std::string& ext) {
  std::vector<Placed>& out = photos_;
  auto group = [&](const std::vector<Photo>& list, const std::string& name) {
    std::vector<const Photo*> order;
    for (const Photo& p : list) order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const Photo* a, const Photo* b) { return a->name < b->name; });
    std::set<std::string> used;
    for (const Photo* p : order) {
      std::string base = Slug(p->name), slug = base;
      for (int k = 2; !used.insert(slug).second; ++k) slug = base + "-" + std::to_string(k);
      out.push_back({p, name, name + "/" + slug + ext});
    }
  };
  if (s.split) {
    group(s.male, "male");
    group(s.female, "female");
  } else {
    group(s.everyone, "everyone");
  }
}

void PackBuild::Fail(size_t i, const std::string& why) { made_[i].error = why; }

void PackBuild::Make(size_t i, Decoded d) {
  Made& m = made_[i];
  const Placed& at = photos_[i];
  if (!d.error.empty()) {
    m.error = d.error;
    return;
  }
  Crop full = CenterCrop(d.fullW, d.fullH, kQuarterW, kQuarterH);
  if (full.w < kQuarterW)
    m.warning = "the photo is only " + std::to_string(d.fullW) + "x" + std::to_string(d.fullH) +
                "; the board shows " + std::to_string(kQuarterW) + "x" + std::to_string(kQuarterH) +
                ", so it will look soft";
  Pixels fitted = FitQuarter(d.pixels, kQuarterW, kQuarterH);
  d.pixels = {};
  std::vector<uint8_t> bytes = encode_(fitted, &m.error);
  m.bytes = bytes.size();
  if (m.error.empty() && !tmp_.empty() && !WriteFile(tmp_ / at.image, bytes.data(), bytes.size()))
    m.error = "cannot write " + (tmp_ / at.image).string();
}

int PackBuild::Finish(std::ostream& report) {
  finished_ = true;
  if (OpenFailed()) {
    report << "error: " << Printable(out_.string()) << ": " << Printable(openFailure_) << "; nothing was written\n";
    return kWriteFailed;
  }
  size_t bytes = 0;
  for (size_t i = 0; i < photos_.size(); ++i) {
    const Photo& p = *photos_[i].photo;
    if (!made_[i].error.empty()) problems_.push_back({true, p.order, p.rel, made_[i].error});
    if (!made_[i].warning.empty()) problems_.push_back({false, p.order, p.rel, made_[i].warning});
    bytes += made_[i].bytes;
  }

  std::stable_sort(problems_.begin(), problems_.end(),
                   [](const Problem& a, const Problem& b) { return a.order < b.order; });
  size_t errors = 0;
  for (const Problem& p : problems_) {
    // Names come from file names and names.csv: never raw to the terminal.
    report << (p.error ? "error: " : "warning: ") << Printable(p.where) << ": " << Printable(p.what) << "\n";
    errors += p.error ? 1 : 0;
  }
  if (errors) {
    DropTemp();
    report << errors << (errors == 1 ? " problem" : " problems") << "; nothing was written\n";
    return kProblems;
  }
  // The pack is named after its photo folder, so the same photos give the
  // same bytes wherever the pack is written.
  using Json = nlohmann::ordered_json;
  Json manifest = {{"format", "fourfaces-pack"}, {"version", 1}, {"name", src_.filename().string()}};
  if (!title_.empty()) manifest["title"] = title_;
  manifest["quarter"] = {{"w", kQuarterW}, {"h", kQuarterH}};
  for (const Placed& p : photos_) {
    if (!manifest.contains(p.group)) manifest[p.group] = Json::array();
    manifest[p.group].push_back({{"name", p.photo->name}, {"image", p.image}});
  }
  std::string failed = FinishPack(out_, replace_, tmp_, manifest.dump(2) + "\n");
  if (!failed.empty()) {
    DropTemp();
    report << "error: " << Printable(out_.string()) << ": " << Printable(failed) << "; nothing was written\n";
    return kWriteFailed;
  }
  tmp_.clear();
  report << "pack written: " << Printable(out_.string()) << " (";
  if (source_.split) report << source_.male.size() << " male, " << source_.female.size() << " female";
  else report << source_.everyone.size() << " photos, one group";
  report << "), pictures of " << (photos_.empty() ? 0 : bytes / photos_.size() / 1024) << " KB on average\n";
  return kOk;
}

}  // namespace ff::pack
