#include "tools/pack/Pack.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <thread>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tools/pack/Image.h"
#include "tools/pack/JpegWrite.h"
#include "tools/pack/Names.h"
#include "tools/pack/PngWrite.h"
#include "tools/pack/Resample.h"
#include "tools/pack/Scan.h"

namespace ff::pack {

namespace fs = std::filesystem;

namespace {

// What is kept of a photo once it is made: its picture is already on disk,
// so memory does not grow with the number of photos.
struct Made {
  std::string error, warning;
  size_t bytes = 0;
};

// Where each photo goes in the pack, fixed from the names before any picture
// is made: the folder's list sorted by name, slugs made unique per folder.
struct Placed {
  const Photo* photo;
  std::string group;  // "male", "female" or "everyone"
  std::string image;  // "male/jane-doe.jpg"
};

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

// Decodes, fits and encodes one photo, and writes it under `dir` at once
// (when a folder is given: a run that already has problems writes nothing).
Made MakeOne(const Placed& at, const fs::path& dir, bool png) {
  Made m;
  Decoded d = DecodePhoto(at.photo->path.string(), kQuarterW, kQuarterH);
  if (!d.error.empty()) {
    m.error = d.error;
    return m;
  }
  Crop full = CenterCrop(d.fullW, d.fullH, kQuarterW, kQuarterH);
  if (full.w < kQuarterW)
    m.warning = "the photo is only " + std::to_string(d.fullW) + "x" + std::to_string(d.fullH) +
                "; the board shows " + std::to_string(kQuarterW) + "x" + std::to_string(kQuarterH) +
                ", so it will look soft";
  Pixels fitted = FitQuarter(d.pixels, kQuarterW, kQuarterH);
  d.pixels = {};
  std::vector<uint8_t> bytes = png ? EncodePng(fitted, &m.error) : EncodeJpeg(fitted, kJpegQuality, &m.error);
  m.bytes = bytes.size();
  if (m.error.empty() && !dir.empty() && !WriteFile(dir / at.image, bytes.data(), bytes.size()))
    m.error = "cannot write " + (dir / at.image).string();
  return m;
}

// Makes every photo on all cores, each written as soon as it is made; the
// results keep the input order, so the threads change nothing in the output.
std::vector<Made> MakeAll(const std::vector<Placed>& photos, const fs::path& dir, const Options& o,
                          std::ostream& report) {
  std::vector<Made> made(photos.size());
  std::atomic<size_t> next{0}, done{0};
  unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
  n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(1, photos.size())));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < n; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < photos.size(); ++done) made[i] = MakeOne(photos[i], dir, o.png);
    });
  auto show = [&](size_t k) {
    if (o.progress) report << "\rprocessing " << k << "/" << photos.size() << std::flush;
    if (o.onProgress) o.onProgress(k, photos.size());
  };
  if (o.progress || o.onProgress) {
    size_t shown = SIZE_MAX;
    while (done < photos.size()) {
      if (done != shown) show(shown = done);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  for (auto& w : workers) w.join();
  if (o.progress || o.onProgress) {
    show(photos.size());
    if (o.progress) report << "\n";
  }
  return made;
}

std::vector<Placed> Place(const Source& s, const std::string& ext) {
  std::vector<Placed> out;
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
  return out;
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
std::string OpenTemp(const fs::path& out, const std::vector<Placed>& photos, fs::path& tmp) {
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (ec) return "cannot create " + out.parent_path().string() + " (" + ec.message() + ")";
  RemoveStaleTemps(out);
  tmp = out.parent_path() / (out.filename().string() + ".tmp-" + std::to_string(getpid()));
  fs::remove_all(tmp, ec);
  std::set<std::string> groups;
  for (const Placed& p : photos) groups.insert(p.group);
  for (const std::string& g : groups)
    if (!fs::create_directories(tmp / g, ec)) return "cannot create " + (tmp / g).string();
  return "";
}

// The pack is named after its photo folder, so the same photos give the
// same bytes wherever the pack is written.
std::string FinishPack(const fs::path& out, bool replace, const fs::path& tmp, const std::vector<Placed>& photos,
                       const std::string& name, const std::string& title) {
  using Json = nlohmann::ordered_json;
  std::error_code ec;
  std::string pid = std::to_string(getpid());
  Json manifest = {{"format", "fourfaces-pack"}, {"version", 1}, {"name", name}};
  if (!title.empty()) manifest["title"] = title;
  manifest["quarter"] = {{"w", kQuarterW}, {"h", kQuarterH}};
  for (const Placed& p : photos) {
    if (!manifest.contains(p.group)) manifest[p.group] = Json::array();
    manifest[p.group].push_back({{"name", p.photo->name}, {"image", p.image}});
  }
  std::string text = manifest.dump(2) + "\n";
  if (!WriteFile(tmp / "manifest.json", text.data(), text.size())) return "cannot write the manifest";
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

int BuildPack(const Options& o, std::ostream& report) {
  fs::path src = Normal(o.src), out = Normal(o.out);
  std::vector<Problem> problems;
  bool replace = false;
  CheckPlaces(src, out, problems, replace);
  Source s = ScanSource(src);
  problems.insert(problems.end(), s.problems.begin(), s.problems.end());
  std::string title = ReadTitle(src, problems);
  std::vector<Placed> photos = Place(s, o.png ? ".png" : ".jpg");

  // Pictures go to disk as they are made, unless the run already cannot
  // succeed; then they are only checked, so every problem is still listed.
  bool clean = std::none_of(problems.begin(), problems.end(), [](const Problem& p) { return p.error; });
  fs::path tmp;
  std::string failed = clean ? OpenTemp(out, photos, tmp) : "";
  auto dropTemp = [&] {
    std::error_code ignore;
    if (!tmp.empty()) fs::remove_all(tmp, ignore);
  };
  if (!failed.empty()) {
    dropTemp();
    report << "error: " << Printable(out.string()) << ": " << Printable(failed) << "; nothing was written\n";
    return kWriteFailed;
  }
  std::vector<Made> made = MakeAll(photos, tmp, o, report);
  size_t bytes = 0;
  for (size_t i = 0; i < photos.size(); ++i) {
    const Photo& p = *photos[i].photo;
    if (!made[i].error.empty()) problems.push_back({true, p.order, p.rel, made[i].error});
    if (!made[i].warning.empty()) problems.push_back({false, p.order, p.rel, made[i].warning});
    bytes += made[i].bytes;
  }

  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.order < b.order; });
  size_t errors = 0;
  for (const Problem& p : problems) {
    // Names come from file names and names.csv: never raw to the terminal.
    report << (p.error ? "error: " : "warning: ") << Printable(p.where) << ": " << Printable(p.what) << "\n";
    errors += p.error ? 1 : 0;
  }
  if (errors) {
    dropTemp();
    report << errors << (errors == 1 ? " problem" : " problems") << "; nothing was written\n";
    return kProblems;
  }
  failed = FinishPack(out, replace, tmp, photos, src.filename().string(), title);
  if (!failed.empty()) {
    dropTemp();
    report << "error: " << Printable(out.string()) << ": " << Printable(failed) << "; nothing was written\n";
    return kWriteFailed;
  }
  report << "pack written: " << Printable(out.string()) << " (";
  if (s.split) report << s.male.size() << " male, " << s.female.size() << " female";
  else report << s.everyone.size() << " photos, one group";
  report << "), pictures of " << (photos.empty() ? 0 : bytes / photos.size() / 1024) << " KB on average\n";
  return kOk;
}

}  // namespace ff::pack
