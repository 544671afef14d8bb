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
#include "tools/pack/Names.h"
#include "tools/pack/PngWrite.h"
#include "tools/pack/Resample.h"
#include "tools/pack/Scan.h"

namespace ff::pack {

namespace fs = std::filesystem;

namespace {

struct Made {
  std::vector<uint8_t> png;
  std::string error, warning;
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

Made MakeOne(const Photo& p) {
  Made m;
  Decoded d = DecodePhoto(p.path.string(), kQuarterW, kQuarterH);
  if (!d.error.empty()) {
    m.error = d.error;
    return m;
  }
  Crop full = CenterCrop(d.fullW, d.fullH, kQuarterW, kQuarterH);
  if (full.w < kQuarterW)
    m.warning = "the photo is only " + std::to_string(d.fullW) + "x" + std::to_string(d.fullH) +
                "; the board shows " + std::to_string(kQuarterW) + "x" + std::to_string(kQuarterH) +
                ", so it will look soft";
  m.png = EncodePng(FitQuarter(d.pixels, kQuarterW, kQuarterH), &m.error);
  return m;
}

// Decodes, fits and encodes every photo on all cores; results keep the input
// order, so the threads change nothing in the output.
std::vector<Made> MakeAll(const std::vector<const Photo*>& photos, const Options& o, std::ostream& report) {
  std::vector<Made> made(photos.size());
  std::atomic<size_t> next{0}, done{0};
  unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
  n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(1, photos.size())));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < n; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < photos.size(); ++done) made[i] = MakeOne(*photos[i]);
    });
  auto show = [&](size_t k) { report << "\rprocessing " << k << "/" << photos.size() << std::flush; };
  if (o.progress) {
    size_t shown = SIZE_MAX;
    while (done < photos.size()) {
      if (done != shown) show(shown = done);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  for (auto& w : workers) w.join();
  if (o.progress) {
    show(photos.size());
    report << "\n";
  }
  return made;
}

bool WriteFile(const fs::path& path, const void* data, size_t n) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  f.close();
  return static_cast<bool>(f);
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

std::string WritePack(const fs::path& out, bool replace, const std::vector<const Photo*>& photos,
                      const std::vector<Made>& made, size_t maleCount) {
  using Json = nlohmann::ordered_json;
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (ec) return "cannot create " + out.parent_path().string() + " (" + ec.message() + ")";
  RemoveStaleTemps(out);
  std::string pid = std::to_string(getpid());
  fs::path tmp = out.parent_path() / (out.filename().string() + ".tmp-" + pid);
  fs::remove_all(tmp, ec);
  auto fail = [&](const std::string& why) {
    std::error_code ignore;
    fs::remove_all(tmp, ignore);
    return why;
  };
  Json manifest = {{"format", "fourfaces-pack"}, {"version", 1}, {"quarter", {{"w", kQuarterW}, {"h", kQuarterH}}}};
  for (int g = 0; g < 2; ++g) {
    std::string gender = g == 0 ? "male" : "female";
    size_t from = g == 0 ? 0 : maleCount, to = g == 0 ? maleCount : photos.size();
    std::vector<size_t> order;
    for (size_t i = from; i < to; ++i) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return photos[a]->name < photos[b]->name; });
    if (!fs::create_directories(tmp / gender, ec)) return fail("cannot create " + (tmp / gender).string());
    std::set<std::string> used;
    Json list = Json::array();
    for (size_t i : order) {
      std::string base = Slug(photos[i]->name), slug = base;
      for (int k = 2; !used.insert(slug).second; ++k) slug = base + "-" + std::to_string(k);
      std::string image = gender + "/" + slug + ".png";
      if (!WriteFile(tmp / image, made[i].png.data(), made[i].png.size()))
        return fail("cannot write " + (tmp / image).string());
      list.push_back({{"name", photos[i]->name}, {"image", image}});
    }
    manifest[gender] = std::move(list);
  }
  std::string text = manifest.dump(2) + "\n";
  if (!WriteFile(tmp / "manifest.json", text.data(), text.size())) return fail("cannot write the manifest");
  if (!replace) {
    fs::rename(tmp, out, ec);
    return ec ? fail("cannot move the pack into place (" + ec.message() + ")") : "";
  }
  fs::path old = out.parent_path() / (out.filename().string() + ".old-" + pid);
  fs::rename(out, old, ec);
  if (ec) return fail("cannot move the earlier pack aside (" + ec.message() + ")");
  fs::rename(tmp, out, ec);
  if (ec) {
    std::error_code back;
    fs::rename(old, out, back);
    return fail("cannot move the pack into place (" + ec.message() + ")");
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

  std::vector<const Photo*> photos;
  for (const Photo& p : s.male) photos.push_back(&p);
  for (const Photo& p : s.female) photos.push_back(&p);
  std::vector<Made> made = MakeAll(photos, o, report);
  for (size_t i = 0; i < photos.size(); ++i) {
    if (!made[i].error.empty()) problems.push_back({true, photos[i]->order, photos[i]->rel, made[i].error});
    if (!made[i].warning.empty()) problems.push_back({false, photos[i]->order, photos[i]->rel, made[i].warning});
  }

  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) { return a.order < b.order; });
  size_t errors = 0;
  for (const Problem& p : problems) {
    // Names come from file names and names.csv: never raw to the terminal.
    report << (p.error ? "error: " : "warning: ") << Printable(p.where) << ": " << Printable(p.what) << "\n";
    errors += p.error ? 1 : 0;
  }
  if (errors) {
    report << errors << (errors == 1 ? " problem" : " problems") << "; nothing was written\n";
    return kProblems;
  }
  std::string failed = WritePack(out, replace, photos, made, s.male.size());
  if (!failed.empty()) {
    report << "error: " << Printable(out.string()) << ": " << Printable(failed) << "; nothing was written\n";
    return kWriteFailed;
  }
  report << "pack written: " << Printable(out.string()) << " (" << s.male.size() << " male, " << s.female.size()
         << " female)\n";
  return kOk;
}

}  // namespace ff::pack
