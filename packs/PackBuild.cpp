#include "packs/PackBuild.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/io/FolderSwap.h"
#include "platform/io/TempClaim.h"
#include "packs/Names.h"
#include "platform/formats/Resample.h"
#include "platform/io/Files.h"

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

// What an earlier pack in OUT is made of: its manifest, the pictures that
// manifest lists in the folders that hold them, and the game's own files
// beside them (the study file and the copies of it set aside when damaged),
// which go on into the new pack.
struct PackFiles {
  std::set<fs::path> listed = {"manifest.json"}, folders;
  std::vector<fs::path> kept;
};

bool GameFile(const fs::path& rel) {
  const std::string n = rel.string();
  return n == "study.txt" || n.rfind("study.txt.bad-", 0) == 0;
}

// Empty when `dir` holds nothing but an earlier pack (its parts in `files`),
// else what else it holds.
std::string NotOnlyAPack(const fs::path& dir, PackFiles* files = nullptr) {
  PackFiles own;
  PackFiles& f = files ? *files : own;
  f = {};
  std::string text;
  if (!ReadSmallFile(dir / manifest::kFile, 64u << 20, text).empty()) return "no readable manifest.json";
  nlohmann::json m = nlohmann::json::parse(text, nullptr, false);
  if (!manifest::IsManifest(m)) return "manifest.json is not a pack manifest";
  for (const manifest::Entry& e : manifest::Entries(m)) {
    fs::path image = fs::path(e.image).lexically_normal();
    if (image.empty() || image.is_absolute() || *image.begin() == "..") continue;
    f.listed.insert(image);
    for (fs::path up = image.parent_path(); !up.empty(); up = up.parent_path()) f.folders.insert(up);
    if (!e.source.empty()) {
      f.listed.insert(fs::path(e.source));
      f.folders.insert(manifest::kSourceFolder);
    }
  }
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    fs::path rel = it->path().lexically_relative(dir);
    fs::file_status st = it->symlink_status(ec);
    if (fs::is_directory(st) && f.folders.count(rel)) continue;
    if (fs::is_regular_file(st) && f.listed.count(rel)) continue;
    if (fs::is_regular_file(st) && it.depth() == 0 && GameFile(rel)) {
      f.kept.push_back(rel);
      continue;
    }
    return "\"" + rel.string() + "\", which is not part of the pack";
  }
  if (ec) return "files that cannot be listed (" + ec.message() + ")";
  return "";
}

// Removes an earlier pack moved aside: only the files and folders it was
// found to be made of. Empty when all of it is gone, else what was left.
std::string RemovePack(const fs::path& dir, const PackFiles& f) {
  std::error_code ec;
  for (const fs::path& rel : f.listed) fs::remove(dir / rel, ec);
  for (const fs::path& rel : f.kept) fs::remove(dir / rel, ec);
  // Deepest first, each only when empty.
  for (auto it = f.folders.rbegin(); it != f.folders.rend(); ++it) fs::remove(dir / *it, ec);
  if (fs::remove(dir, ec) && !ec) return "";
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec))
    if (!it->is_directory(ec)) return it->path().lexically_relative(dir).string();
  return "a folder";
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
  if (TrimName(line).empty()) return "";
  NameCheck check = CheckPackTitle(line);
  if (!check.ok()) problems.push_back({true, kOrderOutput, "title.txt", check.problem});
  return check.ok() ? check.normal : line;
}

// The folder the pictures are written into as they are made: OUT.tmp-<pid>
// beside OUT (OUT.tmp-<pid>-2 and so on when that name is taken), claimed as
// this run's (platform/TempClaim), renamed into place only when the pack is
// complete. What killed runs left beside OUT goes first: only temporaries
// marked as a run's whose run is gone, never a folder that merely has such
// a name.
std::string OpenTemp(const fs::path& out, const std::set<std::string>& groups, TempClaim& claim, fs::path& tmp) {
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  if (ec) return "cannot create " + out.parent_path().string() + " (" + ec.message() + ")";
  for (const char* kind : {".tmp-", ".old-"})
    TempClaim::RemoveStale(out.parent_path().string(), out.filename().string() + kind);
  std::string why;
  std::string path = claim.TakeFree((out.parent_path() / (out.filename().string() + ".tmp-" + std::to_string(getpid()))).string(), why);
  if (path.empty()) return "cannot make a temporary folder beside it (" + why + ")";
  tmp = path;
  for (const std::string& g : groups)
    if (!fs::create_directories(tmp / g, ec)) return "cannot create " + (tmp / g).string();
  if (groups.empty() && !fs::create_directory(tmp, ec)) return "cannot create " + tmp.string();
  return "";
}

// Writes the manifest last and moves the pack into place, an earlier one
// aside first and away only once the new one stands. OUT is checked again
// at the last moment, and once more when it has been moved aside, so a file
// written into it while the pictures were made is never deleted.
std::string FinishPack(const fs::path& out, bool replace, const fs::path& tmp, const std::string& manifestText,
                       std::string& warning) {
  std::error_code ec;
  if (!WriteFile(tmp / manifest::kFile, manifestText.data(), manifestText.size())) return "cannot write the manifest";
  if (!replace) {
    // A rename takes the place of nothing or of an empty folder only: what
    // was written there meanwhile makes it fail, and stays.
    fs::rename(tmp, out, ec);
    if (ec == std::errc::directory_not_empty || ec == std::errc::file_exists || ec == std::errc::not_a_directory)
      return "was filled by something else while the pack was made";
    return ec ? "cannot move the pack into place (" + ec.message() + ")" : "";
  }
  PackFiles files;
  auto changed = [](const std::string& other) {
    return "changed while the pack was made (it now holds " + other + ")";
  };
  if (std::string other = NotOnlyAPack(out, &files); !other.empty()) return changed(other);
  io::SwapSteps steps;
  steps.aside = [&](const fs::path& old) -> std::string {
    if (std::string other = NotOnlyAPack(old, &files); !other.empty()) return changed(other);
    // The study of the faces goes on in the new pack.
    for (const fs::path& rel : files.kept) {
      fs::rename(old / rel, tmp / rel, ec);
      if (ec) {
        for (const fs::path& moved : files.kept) fs::rename(tmp / moved, old / moved, ec);
        return "cannot keep its " + rel.string() + " (" + ec.message() + ")";
      }
    }
    return "";
  };
  steps.undo = [&](const fs::path& old) {
    std::error_code undo;
    for (const fs::path& rel : files.kept) fs::rename(tmp / rel, old / rel, undo);
  };
  steps.remove = [&](const fs::path& old) {
    files.kept.clear();
    return RemovePack(old, files);
  };
  const io::Swap swap =
      io::SwapFolder(tmp, out, (out.parent_path() / (out.filename().string() + ".old-" + std::to_string(getpid()))).string(), steps);
  const std::string keptAs = swap.kept.empty() ? "" : "; the earlier pack is kept as " + fs::path(swap.kept).filename().string();
  switch (swap.step) {
    case io::Swap::kNotClaimed:
    case io::Swap::kNotAside: return "cannot move the earlier pack aside (" + swap.why + ")";
    case io::Swap::kStopped: return swap.why + keptAs;
    case io::Swap::kNotIn: return "cannot move the pack into place (" + swap.why + ")" + keptAs;
    case io::Swap::kDone: break;
  }
  if (!swap.kept.empty()) {
    // Not ours to remove: it stays, unmarked, for whoever wrote it.
    warning = "the earlier pack is kept as " + fs::path(swap.kept).filename().string() + " beside it: it holds \"" +
              swap.why + "\", written there while the pack was made";
  }
  return "";
}

}  // namespace

PackBuild::PackBuild(const fs::path& src, const fs::path& out, const std::string& ext, Encoder encode,
                     bool keepSources)
    : src_(Normal(src)), out_(Normal(out)), encode_(encode), keepSources_(keepSources) {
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
  if (keepSources_ && !photos_.empty()) groups.insert(manifest::kSourceFolder);
  openFailure_ = OpenTemp(out_, groups, claim_, tmp_);
  if (!openFailure_.empty()) DropTemp();
}

PackBuild::~PackBuild() {
  if (!finished_) DropTemp();
}

void PackBuild::DropTemp() {
  claim_.Remove();  // only a folder this run claimed, never one that has its name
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
      out.push_back({p, name, name + "/" + slug + ext, {}});
    }
  };
  if (s.split) {
    group(s.male, "male");
    group(s.female, "female");
  } else {
    group(s.everyone, "everyone");
  }
  if (!keepSources_) return;
  std::set<std::string> sources;
  for (Placed& p : out) {
    p.source = manifest::FreeSource(p.image, [&](const std::string& at) { return sources.count(at) > 0; });
    sources.insert(p.source);
  }
}

std::vector<uint8_t> FramedPicture(const Decoded& d, const Crop& frame, Encoder encode, std::string* error) {
  if (!d.error.empty() || d.pixels.w <= 0 || d.fullW <= 0 || d.fullH <= 0) {
    *error = d.error.empty() ? "the photo cannot be read" : d.error;
    return {};
  }
  // No frame given: the one a build gives the photo.
  Crop want = frame.w > 0 && frame.h > 0 ? frame : FaceCrop(d.fullW, d.fullH, kQuarterW, kQuarterH);
  // The frame in the decoded pixels, which may be the photo reduced.
  double kx = static_cast<double>(d.pixels.w) / d.fullW, ky = static_cast<double>(d.pixels.h) / d.fullH;
  Crop c;
  c.w = std::clamp(static_cast<int>(want.w * kx + 0.5), 1, d.pixels.w);
  c.h = std::clamp(static_cast<int>(want.h * ky + 0.5), 1, d.pixels.h);
  c.x = std::clamp(static_cast<int>(want.x * kx + 0.5), 0, d.pixels.w - c.w);
  c.y = std::clamp(static_cast<int>(want.y * ky + 0.5), 0, d.pixels.h - c.h);
  return encode(Resize(d.pixels, c, kQuarterW, kQuarterH), error);
}

Pixels SourcePixels(const Pixels& px) {
  const int side = std::max(px.w, px.h);
  if (side <= manifest::kSourceSide || px.w <= 0 || px.h <= 0) return px;
  const double k = static_cast<double>(manifest::kSourceSide) / side;
  const int w = std::max(1, static_cast<int>(px.w * k + 0.5)), h = std::max(1, static_cast<int>(px.h * k + 0.5));
  return Resize(px, {0, 0, px.w, px.h}, w, h);
}

std::string MakeFramed(Decoded d, const Crop& frame, int fullW, int fullH, const std::string& out,
                       const std::string& source, Encoder encode, int size[2], Crop& shown) {
  if (d.error.empty() && fullW > 0 && fullH > 0) {
    d.fullW = fullW;
    d.fullH = fullH;
  }
  std::string error;
  std::vector<uint8_t> bytes = FramedPicture(d, frame, encode, &error);
  if (!error.empty()) return error;
  if (!WriteFile(out, bytes.data(), bytes.size())) return "the picture cannot be written";
  if (!source.empty()) {
    std::vector<uint8_t> kept = encode(SourcePixels(d.pixels), &error);
    if (!error.empty()) return error;
    if (!WriteFile(source, kept.data(), kept.size())) return "the photo cannot be kept";
  }
  size[0] = d.fullW;
  size[1] = d.fullH;
  shown = frame.w > 0 && frame.h > 0 ? frame : FaceCrop(d.fullW, d.fullH, kQuarterW, kQuarterH);
  shown.w = std::clamp(shown.w, 1, d.fullW);
  shown.h = std::clamp(shown.h, 1, d.fullH);
  shown.x = std::clamp(shown.x, 0, d.fullW - shown.w);
  shown.y = std::clamp(shown.y, 0, d.fullH - shown.h);
  return "";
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
  m.frame = FaceCrop(d.fullW, d.fullH, kQuarterW, kQuarterH);
  m.fullW = d.fullW;
  m.fullH = d.fullH;
  Pixels fitted = FitQuarter(d.pixels, kQuarterW, kQuarterH);
  std::vector<uint8_t> kept;
  if (keepSources_ && !tmp_.empty()) kept = encode_(SourcePixels(d.pixels), &m.error);
  d.pixels = {};
  std::vector<uint8_t> bytes = m.error.empty() ? encode_(fitted, &m.error) : std::vector<uint8_t>{};
  m.bytes = bytes.size();
  if (m.error.empty() && !tmp_.empty() && !WriteFile(tmp_ / at.image, bytes.data(), bytes.size()))
    m.error = "cannot write " + (tmp_ / at.image).string();
  if (m.error.empty() && !kept.empty()) {
    if (!WriteFile(tmp_ / at.source, kept.data(), kept.size())) m.error = "cannot write " + (tmp_ / at.source).string();
    m.sourceKept = m.error.empty();
  }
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
  // Beside name and picture, what the picture was made from: the photo's
  // file (as the folder names it), its upright size and the frame shown,
  // so that a face can be framed again from its photo.
  std::vector<manifest::Entry> entries;
  for (size_t i = 0; i < photos_.size(); ++i) {
    const Placed& p = photos_[i];
    const Made& m = made_[i];
    manifest::Entry e{p.group, p.photo->name, p.image, {}, {}, {}};
    e.photo = p.photo->rel;
    if (m.fullW > 0) e.made = {m.fullW, m.fullH, m.frame.x, m.frame.y, m.frame.w, m.frame.h};
    if (m.sourceKept) e.source = p.source;
    entries.push_back(e);
  }
  std::string warning;
  std::string failed = FinishPack(out_, replace_, tmp_, manifest::Write(UsableTitle(src_.filename().string()), title_, entries), warning);
  if (!failed.empty()) {
    DropTemp();
    report << "error: " << Printable(out_.string()) << ": " << Printable(failed) << "; nothing was written\n";
    return kWriteFailed;
  }
  claim_.Release();
  tmp_.clear();
  if (!warning.empty()) report << "warning: " << Printable(out_.string()) << ": " << Printable(warning) << "\n";
  report << "pack written: " << Printable(out_.string()) << " (";
  if (source_.split) report << source_.male.size() << " male, " << source_.female.size() << " female";
  else report << source_.everyone.size() << " photos, one group";
  report << "), pictures of " << (photos_.empty() ? 0 : bytes / photos_.size() / 1024) << " KB on average\n";
  return kOk;
}

}  // namespace ff::pack
