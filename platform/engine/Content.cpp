#include "platform/engine/Content.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/engine/ContentValues.h"
#include "platform/formats/MediaCheck.h"
#include "platform/formats/PackNames.h"
#include "platform/io/Files.h"

namespace ff {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using manifest::kFacesNeeded;

// Nothing in content comes near these; they bound what a damaged or hostile
// file can make the loader read or build.
constexpr uintmax_t kLargestJson = 32u << 20;  // a manifest of many thousand pictures
constexpr uintmax_t kLargestText = 1u << 20;
constexpr uintmax_t kLargestPicture = kLargestPictureBytes;
constexpr uintmax_t kLargestSound = 64u << 20;
constexpr uintmax_t kLargestFont = 32u << 20;
constexpr int kDeepestJson = 64;
constexpr size_t kLongestJsonText = 4096;
constexpr size_t kSoundHeadBytes = 4096;
// Pictures checked in one part of a load taken in parts, and entries of the
// pools' lists read in one (a name's checks cost far less than a picture's).
constexpr size_t kPicturesPerPart = 48;
constexpr size_t kPoolEntriesPerPart = 64;

const char* kSceneFiles[] = {"scenes/splash.json", "scenes/game.json"};

// A regular file (a link to one is fine) of at most `limit` bytes; anything
// else, a FIFO or a device above all, would block or never end. The problem,
// or empty with `size` set.
std::string FileProblem(const std::string& path, uintmax_t limit, uintmax_t& size) {
  io::Regular file = io::CheckRegular(path, limit);
  size = file.size;
  switch (file.kind) {
    case io::Regular::kOk: return "";
    case io::Regular::kMissing: return "cannot be read (missing)";
    case io::Regular::kNotRegular: return "is not a regular file";
    case io::Regular::kUnreadable: return "cannot be read (" + file.why + ")";
    case io::Regular::kTooLarge: break;
  }
  return "is " + std::to_string(size) + " bytes; at most " + std::to_string(limit) + " are read";
}

uintmax_t CheckedSize(const std::string& path, uintmax_t limit) {
  uintmax_t size = 0;
  if (std::string why = FileProblem(path, limit, size); !why.empty()) throw ContentError(path + ": " + why);
  return size;
}

// At most `limit` bytes from the start of the file.
std::vector<uint8_t> ReadBytes(const std::string& path, size_t limit) {
  std::vector<uint8_t> bytes;
  if (!io::ReadStart(path, limit, bytes)) throw ContentError(path + ": cannot be read");
  return bytes;
}

// The start of a file, or empty with `problem` set.
std::vector<uint8_t> ReadHead(const std::string& path, uintmax_t largest, size_t head, std::string& problem) {
  uintmax_t size = 0;
  problem = FileProblem(path, largest, size);
  return problem.empty() ? ReadBytes(path, head) : std::vector<uint8_t>();
}

// A file path named inside content stays inside its folder.
bool Escapes(const std::string& rel) {
  return rel.empty() || rel.find("..") != std::string::npos || fs::path(rel).is_absolute() || rel[0] == '/' ||
         rel.find('\\') != std::string::npos;
}

// The last `n` bytes of a file of `size` bytes.
std::vector<uint8_t> ReadTail(const std::string& path, uintmax_t size, size_t n) {
  std::ifstream in(path, std::ios::binary);
  const uintmax_t from = size > n ? size - n : 0;
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<uint8_t> bytes(static_cast<size_t>(size - from));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

std::string PictureProblem(const std::string& path, bool whole) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return "is missing";
  // A PNG's size is in its first 33 bytes and most JPEGs' within a few
  // kilobytes; only a JPEG with long metadata needs more of its start.
  uintmax_t size = 0;
  if (std::string problem = FileProblem(path, kLargestPicture, size); !problem.empty()) return problem;
  std::vector<uint8_t> head = ReadBytes(path, 4096);
  PictureInfo info = ReadPictureHeader(head);
  if (info.w == 0 && head.size() == 4096) {
    head = ReadBytes(path, kPictureHeadBytes);
    info = ReadPictureHeader(head);
  }
  if (!info.problem.empty() || !whole) return info.problem;
  // The whole file: its end marker where its end is, so a picture cut short
  // is named here rather than drawn half grey.
  return PictureFileProblem(head, ReadTail(path, size, kPictureTailBytes), size);
}

std::string ClipProblem(const std::string& path, bool whole) {
  std::string problem;
  if (!whole) {
    std::vector<uint8_t> head = ReadHead(path, kLargestSound, kSoundHeadBytes, problem);
    return problem.empty() ? SoundProblem(head) : problem;
  }
  uintmax_t size = 0;
  if (problem = FileProblem(path, kLargestSound, size); !problem.empty()) return problem;
  return SoundFileProblem(ReadBytes(path, static_cast<size_t>(size)));
}

// The value of `key` when it fits, else a ContentError naming the field.
float FloatIn(const std::string& file, const std::string& where, const json& obj, const char* key, float def,
              float lo, float hi) {
  if (!obj.is_object() || !obj.contains(key)) return def;
  auto v = FloatOf(obj[key]);
  if (!v || *v < lo || *v > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    throw ContentError(file + ": " + where + "\"" + key + "\" must be a number from " + range + ", not " +
                       obj[key].dump());
  }
  return *v;
}

bool BoolIn(const std::string& file, const std::string& where, const json& obj, const char* key, bool def) {
  if (!obj.is_object() || !obj.contains(key)) return def;
  if (!obj[key].is_boolean()) throw ContentError(file + ": " + where + "\"" + key + "\" must be true or false");
  return obj[key].get<bool>();
}

}  // namespace

std::string ReadFile(const std::string& path) { return ReadFile(path, kLargestJson); }

std::string ReadFile(const std::string& path, uintmax_t limit) {
  uintmax_t size = CheckedSize(path, limit);
  std::vector<uint8_t> bytes = ReadBytes(path, static_cast<size_t>(size));
  return std::string(bytes.begin(), bytes.end());
}

json ReadJson(const std::string& path) {
  std::string text = ReadFile(path, kLargestJson);
  // The key last read names the field when a number does not fit.
  std::string key;
  auto check = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth > kDeepestJson) throw ContentError(path + ": nests deeper than " + std::to_string(kDeepestJson) + " levels");
    if (event == json::parse_event_t::key) key = parsed.get<std::string>();
    if ((event == json::parse_event_t::key || event == json::parse_event_t::value) && parsed.is_string() &&
        parsed.get_ref<const std::string&>().size() > kLongestJsonText)
      throw ContentError(path + ": a text " + (key.empty() ? "" : "in \"" + key + "\" ") + "is longer than " +
                         std::to_string(kLongestJsonText) + " bytes");
    return true;
  };
  try {
    return json::parse(text, check);
  } catch (const json::parse_error& e) {
    throw ContentError(path + ": not valid JSON (" + e.what() + ")");
  } catch (const json::exception& e) {
    // A number too large for any field, 1e400 say.
    throw ContentError(path + ": a number " + (key.empty() ? "" : "in \"" + key + "\" ") + "does not fit (" + e.what() + ")");
  }
}

std::string Content::DefaultRoot() {
  if (const char* env = std::getenv("FF_CONTENT")) return env;
  // An installed program finds the content its package put beside it:
  // PREFIX/bin/fourfaces reads PREFIX/share/fourfaces, wherever PREFIX is.
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = self.parent_path().parent_path() / "share" / "fourfaces";
    if (fs::exists(installed / "scenes" / "game.json", ec)) return installed.string();
  }
  // A program in a build tree reads the source tree it was built from.
#ifdef FF_SOURCE_DIR
  if (fs::exists(fs::path(FF_SOURCE_DIR) / "content")) return (fs::path(FF_SOURCE_DIR) / "content").string();
#endif
  return "content";
}

std::string Content::PackProblem(const std::string& folder, std::vector<std::string>* files) {
  PackCheck check(folder);
  while (check.Step(SIZE_MAX)) {
  }
  if (files && check.Problem().empty()) *files = check.Files();
  return check.Problem();
}

Content::PackCheck::PackCheck(std::string folder)
    : content_(std::make_unique<Content>()),
      folder_(std::move(folder)),
      manifest_((fs::path(folder_) / ff::manifest::kFile).string()) {
  content_->packDir_ = folder_;
  content_->listFirst_ = true;
}

Content::PackCheck::~PackCheck() = default;

bool Content::PackCheck::Step(size_t pictures) {
  if (ended_) return false;
  try {
    if (!started_) {
      started_ = true;
      content_->BeginPools(manifest_, PackPictures::kAtStart);
      return true;
    }
    if (!listed_) {
      // Names cost far less than pictures: many of them to a share.
      if (content_->PoolsPart(pictures > SIZE_MAX / 16 ? SIZE_MAX : pictures * 16)) return true;
      listed_ = true;
      ListSources();
      return true;
    }
    if (content_->CheckPictures(pictures)) return true;
    // Then the sources, as many to a share as pictures.
    for (size_t n = 0; fault_.empty() && n < pictures && sourcesChecked_ < sources_.size(); ++n) {
      const std::string& rel = sources_[sourcesChecked_++];
      if (std::string why = SourceProblem((fs::path(folder_) / rel).string()); !why.empty())
        badSources_.push_back({rel, why});
    }
    if (fault_.empty() && sourcesChecked_ < sources_.size()) return true;
    problem_ = fault_;
  } catch (const ListFault& e) {
    // A fault of the list comes after any of the pictures listed before it,
    // which may not be there yet (an import writes them once it knows them).
    fault_ = e.what();
    listed_ = true;
    return true;
  } catch (const ContentError& e) {
    problem_ = e.what();
  } catch (const json::exception& e) {
    problem_ = manifest_ + ": " + e.what();
  }
  ended_ = true;
  return false;
}

void Content::PackCheck::ListSources() {
  // The list has passed; what it names beside each picture was gathered as
  // it was read, so the manifest is not read again in one step.
  std::set<std::string> seen;
  for (std::string& source : content_->listedSources_)
    if (seen.insert(source).second) sources_.push_back(std::move(source));
  content_->listedSources_.clear();
}

std::vector<std::string> Content::PackCheck::Files() const {
  std::vector<std::string> files;
  for (const Sprite& sp : content_->sprites_) files.push_back(fs::path(sp.file).lexically_relative(folder_).generic_string());
  for (const std::string& rel : sources_)
    if (std::none_of(badSources_.begin(), badSources_.end(), [&](const auto& bad) { return bad.first == rel; }))
      files.push_back(rel);
  return files;
}

std::string Content::SourceProblem(const std::string& path, int* w, int* h) {
  if (std::string why = PictureProblem(path, true); !why.empty()) return why;
  const PictureInfo info = ReadPictureHeader(ReadBytes(path, kPictureHeadBytes));
  std::vector<uint8_t> head = ReadBytes(path, 2);
  if (head.size() < 2 || head[0] != 0xFF || head[1] != 0xD8) return "is not a JPEG";
  if (std::max(info.w, info.h) > static_cast<uint32_t>(manifest::kSourceSide))
    return "is " + std::to_string(info.w) + "x" + std::to_string(info.h) + ", larger than a kept photo is (" +
           std::to_string(manifest::kSourceSide) + " on its long side)";
  if (w) *w = static_cast<int>(info.w);
  if (h) *h = static_cast<int>(info.h);
  return "";
}

std::string Content::PathOf(const std::string& relative) const {
  return (fs::path(root_) / relative).string();
}

Content Content::Load(const std::string& root, const std::string& pack, PackPictures pictures, Media media) {
  Content c = Begin(root, pack, pictures, media);
  while (c.LoadPart()) {
  }
  return c;
}

Content Content::Begin(const std::string& root, const std::string& pack, PackPictures pictures, Media media) {
  Content c;
  c.media_ = media;
  c.root_ = root;
  c.packDir_ = pack;
  c.pictures_ = pack.empty() ? PackPictures::kAtStart : pictures;
  if (!fs::is_directory(root)) throw ContentError(root + ": content folder not found");
  return c;
}

bool Content::LoadPart() {
  // A value of the wrong type inside a file (a text where a number belongs)
  // is a content problem like any other: one line naming the file.
  auto guarded = [](const std::string& file, auto&& load) {
    try {
      return load();
    } catch (const json::exception& e) {
      throw ContentError(file + ": " + e.what());
    }
  };
  constexpr int kScenes = static_cast<int>(std::size(kSceneFiles));
  // A scene file takes a part for its own list and one for each root: a
  // root that includes a file reads and parses all of it.
  if (part_ < kScenes) {
    if (sceneFiles_.size() == static_cast<size_t>(part_)) {
      sceneFiles_.push_back(PathOf(kSceneFiles[part_]));
      sceneDoc_ = ReadScene(sceneFiles_.back(), 0);
      sceneRoots_ = json::array();
      sceneRoot_ = 0;
    } else if (sceneRoot_ < sceneDoc_["objects"].size()) {
      ExpandRoot(sceneFiles_.back(), sceneDoc_["objects"][sceneRoot_++], 0, sceneRoots_);
    }
    if (sceneRoot_ == sceneDoc_["objects"].size()) {
      sceneDoc_["objects"] = std::move(sceneRoots_);
      scenes_.push_back(std::move(sceneDoc_));
      sceneDoc_ = json();
      ++part_;
    }
    return true;
  }
  std::string manifest =
      packDir_.empty() ? PathOf("pools/manifest.json") : (fs::path(packDir_) / ff::manifest::kFile).string();
  switch (part_ - kScenes) {
    case 0:
      // The file in one part, its lists a share per part.
      if (!poolsRead_) {
        guarded(manifest, [&] { BeginPools(manifest, pictures_); });
        return true;
      }
      if (guarded(manifest, [&] { return PoolsPart(kPoolEntriesPerPart); })) return true;
      break;
    case 1:
      // A share of the pictures per part, each share about as costly as
      // a small file.
      if (CheckPictures(kPicturesPerPart)) return true;
      break;
    case 2: guarded(PathOf("art/art.json"), [&] { LoadArt(); }); break;
    case 3: guarded(PathOf("sounds/sounds.json"), [&] { LoadSounds(); }); break;
    case 4: guarded(PathOf("animations/animations.json"), [&] { LoadAnimations(); }); break;
    case 5:
      LoadTexts();
      LoadFonts();
      break;
    case 6: guarded(PathOf("config"), [&] { LoadConfig(); }); ++part_; return false;
    default: return false;
  }
  ++part_;
  return true;
}

void Content::UsePack(const std::string& pack) {
  std::string manifest = pack.empty() ? PathOf("pools/manifest.json") : (fs::path(pack) / ff::manifest::kFile).string();
  auto pools = std::move(pools_);
  std::string dir = poolDir_, name = packName_, title = packTitle_, folder = packDir_;
  float w = quarterW_, h = quarterH_;
  pools_.clear();
  packName_.clear();
  packTitle_.clear();
  packDir_ = pack;
  quarterW_ = manifest::kQuarterW;
  quarterH_ = manifest::kQuarterH;
  try {
    try {
      LoadPools(manifest);
      CheckPictures(SIZE_MAX);
    } catch (const json::exception& e) {
      throw ContentError(manifest + ": " + e.what());
    }
  } catch (...) {
    pools_ = std::move(pools);
    poolDir_ = dir;
    packName_ = name;
    packTitle_ = title;
    packDir_ = folder;
    quarterW_ = w;
    quarterH_ = h;
    throw;
  }
}

// A scene's root list may name other files, {"include": "scenes/game/board.json"},
// whose own "objects" take that place; each root remembers its file for messages.
json Content::ExpandIncludes(const std::string& file, int depth) const {
  json doc = ReadScene(file, depth);
  json out = json::array();
  for (json& node : doc["objects"]) ExpandRoot(file, node, depth, out);
  doc["objects"] = std::move(out);
  return doc;
}

json Content::ReadScene(const std::string& file, int depth) const {
  json doc = ReadJson(file);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw ContentError(file + ": needs an \"objects\" list");
  if (depth > 8) throw ContentError(file + ": includes nest too deep");
  return doc;
}

void Content::ExpandRoot(const std::string& file, json& node, int depth, json& out) const {
  if (depth == 0) including_ = {fs::path(file).lexically_normal().string()};
  if (node.is_object() && node.contains("include")) {
    if (!node["include"].is_string()) throw ContentError(file + ": \"include\" names a file");
    std::string rel = node["include"];
    if (Escapes(rel)) throw ContentError(file + ": include \"" + rel + "\" leaves the content folder");
    // A file that is being expanded already, included again, would never end.
    const std::string path = fs::path(PathOf(rel)).lexically_normal().string();
    if (std::find(including_.begin(), including_.end(), path) != including_.end())
      throw ContentError(file + ": includes \"" + rel + "\", which " +
                         (path == including_.back() ? std::string("is this file itself") : "includes this file") +
                         ": a loop of includes");
    including_.push_back(path);
    json sub = ExpandIncludes(PathOf(rel), depth + 1);
    including_.pop_back();
    for (json& n : sub["objects"]) out.push_back(std::move(n));
  } else {
    if (node.is_object() && !node.contains("__file")) node["__file"] = file;
    out.push_back(std::move(node));
  }
}

void Content::LoadPools(const std::string& file, PackPictures pictures) {
  BeginPools(file, pictures);
  while (PoolsPart(SIZE_MAX)) {
  }
}

// A fault found in the list comes after any fault of the pictures before
// it, as if each picture were checked as it is read.
void Content::PoolsFail(const std::string& file, const std::string& what) {
  poolsRead_.reset();
  if (listFirst_) throw ListFault(file + ": " + what);
  CheckPictures(SIZE_MAX);
  throw ContentError(file + ": " + what);
}

void Content::BeginPools(const std::string& file, PackPictures pictures) {
  poolsRead_.reset();
  json m = ReadJson(file);
  poolDir_ = fs::path(file).parent_path().string();
  unchecked_.clear();
  listedSources_.clear();
  checked_ = 0;
  auto fail = [&](const std::string& what) { PoolsFail(file, what); };
  if (!manifest::IsManifest(m)) fail("not a Four Faces pack manifest (\"format\" must be \"fourfaces-pack\")");
  if (!m.contains("version") || IntOf(m["version"]) != manifest::kVersion) fail("unsupported pack version");
  if (m.contains("quarter")) {
    quarterW_ = FloatIn(file, "quarter: ", m["quarter"], "w", quarterW_, 1, kLargestPictureSide);
    quarterH_ = FloatIn(file, "quarter: ", m["quarter"], "h", quarterH_, 1, kLargestPictureSide);
  }
  // The title, and the pack's own name where there is none, head the menu:
  // both follow the rules of a title the player types.
  for (auto [key, into] : {std::pair{"name", &packName_}, std::pair{"title", &packTitle_}}) {
    if (!m.contains(key)) continue;
    if (!m[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
    const std::string text = m[key].get<std::string>();
    pack::NameCheck check = pack::CheckPackTitle(text);
    // A pack's name is the folder it was made from, which may be longer
    // than a title: the menu shows its first letters.
    if (!check.ok() && std::string(key) == "name") {
      pack::NameCheck cut = pack::CheckPackTitle(pack::FirstLetters(text, pack::kMaxTitleLetters));
      if (cut.ok() && pack::Letters(text) > pack::kMaxTitleLetters) check = cut;
    }
    if (!check.ok()) fail(std::string("\"") + key + "\": " + check.problem);
    *into = check.normal;
  }
  // A pack is split into men and women, or is one group of everyone.
  using manifest::kEveryone, manifest::kFemale, manifest::kMale;
  bool split = m.contains(kMale) || m.contains(kFemale);
  if (split && m.contains(kEveryone)) fail("has both \"male\"/\"female\" and \"everyone\" lists; a pack is split or not");
  if (!split && !m.contains(kEveryone)) fail("no \"male\" and \"female\" lists and no \"everyone\" list");
  poolsRead_ = std::make_unique<PoolsRead>();
  poolsRead_->doc = std::move(m);
  poolsRead_->file = file;
  poolsRead_->pictures = pictures;
  poolsRead_->split = split;
}

// Up to `most` entries of the lists; true while some are left.
bool Content::PoolsPart(size_t most) {
  if (!poolsRead_) return false;
  PoolsRead& r = *poolsRead_;
  const std::string file = r.file;
  auto fail = [&](const std::string& what) { PoolsFail(file, what); };
  using manifest::kEveryone, manifest::kFemale, manifest::kMale;
  const std::vector<const char*> lists = r.split ? std::vector<const char*>{kMale, kFemale} : std::vector<const char*>{kEveryone};
  for (; most > 0 && r.list < lists.size(); --most) {
    const char* pool = lists[r.list];
    if (!r.doc.contains(pool) || !r.doc[pool].is_array()) fail(std::string("no \"") + pool + "\" list");
    const json& entries = r.doc[pool];
    if (r.entry >= entries.size()) {
      ++r.list;
      r.entry = 0;
      continue;
    }
    auto& list = pools_[pool];
    const json& e = entries[r.entry];
    std::string where = std::string(pool) + " entry " + std::to_string(r.entry++);
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("image") || !e["image"].is_string())
      fail(where + ": needs \"name\" and \"image\" texts");
    std::string name = e["name"], image = e["image"];
    // The rules of fourfaces-pack and of a name typed in the game; two
    // names that look the same on a button would make a board nobody
    // can answer.
    if (pack::NameCheck check = pack::CheckPersonName(name); !check.ok()) fail(where + ": " + check.problem);
    auto [seen, fresh] = r.names.emplace(pack::SameKey(name), std::pair{name, where});
    if (!fresh && seen->second.first == name) fail(where + ": two pictures are named \"" + name + "\"");
    if (!fresh)
      fail(where + ": \"" + name + "\" looks the same as \"" + seen->second.first + "\" (" + seen->second.second +
           "); players cannot tell them apart");
    std::string path = (fs::path(poolDir_) / image).string();
    if (Escapes(image)) fail(where + ": image path \"" + image + "\" leaves the pack folder");
    if (r.pictures == PackPictures::kAtStart) unchecked_.push_back({file, where, name, path});
    sprites_.push_back({name, path});
    list.push_back(&sprites_.back());
    if (listFirst_)
      if (std::string source = manifest::SourceOf(e); !source.empty()) listedSources_.push_back(std::move(source));
  }
  if (r.list < lists.size()) return true;
  auto& both = pools_["both"];
  if (r.split) {
    both = pools_[kMale];
    both.insert(both.end(), pools_[kFemale].begin(), pools_[kFemale].end());
  } else {
    both = pools_[kEveryone];
    pools_.erase(kEveryone);
    pools_[kMale];  // empty: an unsplit pack offers only "everyone"
    pools_[kFemale];
  }
  poolsRead_.reset();
  if (both.size() < kFacesNeeded)
    fail("has " + std::to_string(both.size()) + " pictures; a pack needs at least " + std::to_string(kFacesNeeded) +
         " (a board of four and two other names)");
  return false;
}

bool Content::CheckPictures(size_t most) {
  for (; most > 0 && checked_ < unchecked_.size(); --most) {
    const UncheckedPicture& u = unchecked_[checked_++];
    if (std::string why = PictureProblem(u.path, media_ == Media::kWhole); !why.empty())
      throw ContentError(u.manifest + ": " + u.where + " (\"" + u.name + "\"): picture " + u.path + " " + why);
  }
  if (checked_ < unchecked_.size()) return true;
  unchecked_.clear();
  checked_ = 0;
  return false;
}

void Content::LoadArt() {
  std::string file = PathOf("art/art.json");
  if (!fs::exists(file)) return;
  json a = ReadJson(file);
  if (!a.is_object()) throw ContentError(file + ": must map sprite names to files");
  for (auto& [name, rel] : a.items()) {
    if (!rel.is_string()) throw ContentError(file + ": sprite \"" + name + "\" needs a file name");
    if (Escapes(rel.get<std::string>())) throw ContentError(file + ": sprite \"" + name + "\": the file leaves the art folder");
    std::string path = PathOf("art/" + rel.get<std::string>());
    if (std::string why = PictureProblem(path, media_ == Media::kWhole); !why.empty())
      throw ContentError(file + ": sprite \"" + name + "\": " + path + " " + why);
    sprites_.push_back({name, path});
    art_[name] = &sprites_.back();
  }
}

void Content::LoadSounds() {
  const std::string rel = "sounds/sounds.json";
  std::string file = PathOf(rel);
  if (!fs::exists(file)) return;  // a scene that names the table reports it missing
  json t = ReadJson(file);
  if (!t.is_array()) throw ContentError(file + ": must be a list of sounds");
  auto& table = soundTables_[rel];
  std::set<std::string> names;
  for (const json& e : t) {
    if (!e.is_object() || !e.contains("name") || !e.contains("clip") || !e["name"].is_string() || !e["clip"].is_string())
      throw ContentError(file + ": every sound needs \"name\" and \"clip\" texts");
    Sound s;
    s.name = e["name"];
    std::string where = "sound \"" + s.name + "\": ";
    // The registry plays a sound by its name: a second one of that name
    // could never be heard.
    if (!names.insert(s.name).second) throw ContentError(file + ": two sounds are named \"" + s.name + "\"");
    std::string clip = e["clip"];
    if (Escapes(clip)) throw ContentError(file + ": " + where + "clip \"" + clip + "\" leaves the sounds folder");
    s.clip = PathOf("sounds/" + clip);
    s.volume = FloatIn(file, where, e, "volume", 1.0f, 0, 1);
    s.pitch = FloatIn(file, where, e, "pitch", 1.0f, 0.1f, 4);
    s.loop = BoolIn(file, where, e, "loop", false);
    std::error_code ec;
    if (!fs::exists(s.clip, ec)) throw ContentError(file + ": " + where + "clip " + s.clip + " is missing");
    if (std::string why = ClipProblem(s.clip, media_ == Media::kWhole); !why.empty())
      throw ContentError(file + ": " + where + "clip " + s.clip + " " + why);
    table.push_back(std::move(s));
  }
}

void Content::LoadAnimations() {
  std::string file = PathOf("animations/animations.json");
  if (!fs::exists(file)) return;
  json a = ReadJson(file);
  auto number = [&](const std::string& state, const json& j) {
    auto v = FloatOf(j);
    if (!v) throw ContentError(file + ": state \"" + state + "\": " + j.dump() + " is not a number that fits");
    return *v;
  };
  for (auto& [setName, set] : a.items()) {
    AnimationSet as;
    as.name = setName;
    if (!set.is_object() || !set.contains("states")) throw ContentError(file + ": set \"" + setName + "\" has no states");
    for (auto& [stateName, st] : set["states"].items()) {
      AnimationState state;
      state.duration = FloatIn(file, "state \"" + stateName + "\": ", st, "duration", 0.0f, 0, kLargestContentNumber);
      for (const json& tr : st.value("tracks", json::array())) {
        AnimationTrack track;
        track.object = tr.value("object", "");
        std::string prop = tr.value("prop", "");
        if (prop == "position") track.prop = AnimationTrack::kPosition;
        else if (prop == "scale") track.prop = AnimationTrack::kScale;
        else if (prop == "alpha") track.prop = AnimationTrack::kAlpha;
        else if (prop == "color") track.prop = AnimationTrack::kColor;
        else throw ContentError(file + ": state \"" + stateName + "\": unknown track property \"" + prop + "\"");
        for (const json& k : tr.value("keys", json::array())) {
          if (!k.is_array() || k.size() < 2) throw ContentError(file + ": state \"" + stateName + "\": a key is [time, values...]");
          AnimationTrack::Key key{number(stateName, k[0]), {0, 0, 0, 1}};
          for (size_t j = 1; j < k.size() && j <= 4; ++j) key.v[j - 1] = number(stateName, k[j]);
          track.keys.push_back(key);
        }
        state.tracks.push_back(std::move(track));
      }
      as.states[stateName] = std::move(state);
    }
    animations_[setName] = std::move(as);
  }
}

void Content::LoadTexts() {
  fs::path dir = fs::path(root_) / "texts";
  if (!fs::is_directory(dir)) return;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".txt") continue;
    std::string rel = "texts/" + e.path().filename().string();
    std::string text = ReadFile(e.path().string(), kLargestText);
    if (std::string why = TextProblem(text); !why.empty()) throw ContentError(e.path().string() + ": " + why);
    texts_[rel] = {rel, std::move(text)};
  }
}

// The fonts the front ends draw with; the headless driver draws nothing but
// refuses a broken one all the same, so every front end starts or stops alike.
void Content::LoadFonts() {
  fs::path dir = fs::path(root_) / "fonts";
  if (!fs::is_directory(dir)) return;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
    std::string path = e.path().string();
    std::string bytes = ReadFile(path, kLargestFont);
    if (std::string why = FontProblem(std::vector<uint8_t>(bytes.begin(), bytes.end())); !why.empty())
      throw ContentError(path + ": " + why);
  }
}

namespace {

std::map<std::string, std::vector<Content::ConfigCheck>>& ConfigChecks() {
  static std::map<std::string, std::vector<Content::ConfigCheck>> checks;
  return checks;
}

}  // namespace

bool Content::AddConfigCheck(const std::string& name, ConfigCheck check) {
  ConfigChecks()[name].push_back(check);
  return true;
}

// Every content/config/NAME.json is Config()["NAME"].
void Content::LoadConfig() {
  fs::path dir = fs::path(root_) / "config";
  if (!fs::is_directory(dir)) return;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".json") continue;
    std::string file = e.path().string(), name = e.path().stem().string();
    json j = ReadJson(file);
    if (auto checks = ConfigChecks().find(name); checks != ConfigChecks().end())
      for (ConfigCheck check : checks->second) check(file, j);
    config_[name] = std::move(j);
  }
}

const json* Content::SceneJson(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
  return &scenes_[static_cast<size_t>(index)];
}

const std::string& Content::SceneFile(int index) const { return sceneFiles_.at(static_cast<size_t>(index)); }

const std::vector<const Sprite*>* Content::Pool(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : &it->second;
}

const Sprite* Content::Unusable(const std::string& file) {
  const Sprite* gone = nullptr;
  for (auto& [name, pool] : pools_) {
    auto it = std::find_if(pool.begin(), pool.end(), [&](const Sprite* sp) { return sp->file == file; });
    if (it == pool.end()) continue;
    gone = *it;
    pool.erase(it);
  }
  return gone && unusable_.insert(gone).second ? gone : nullptr;
}

bool Content::IsUnusable(const Sprite* sprite) const { return !unusable_.empty() && unusable_.count(sprite); }

const Sprite* Content::Picture(const std::string& path) const {
  auto [it, added] = shown_.try_emplace(path, nullptr);
  if (added) {
    shownSprites_.push_back({path, path});
    it->second = &shownSprites_.back();
  }
  return it->second;
}

const Sprite* Content::Art(const std::string& name) const {
  auto it = art_.find(name);
  return it == art_.end() ? nullptr : it->second;
}

const std::vector<Sound>* Content::SoundTable(const std::string& file) const {
  auto it = soundTables_.find(file);
  return it == soundTables_.end() ? nullptr : &it->second;
}

const AnimationSet* Content::Animations(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

const TextAsset* Content::Text(const std::string& file) const {
  auto it = texts_.find(file);
  return it == texts_.end() ? nullptr : &it->second;
}

}  // namespace ff
