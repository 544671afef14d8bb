/*
 * Reads the content folder and one face pack into memory, then answers lookups by name or index.
 * Load does all the reading, and the first problem ends it with a ContentError that names the file
 * or folder. Pictures of the pack and of the art list share sprites_, while the pools and art_
 * hold only pointers into it, so sprites_ must be a container whose elements stay put as it grows.
 * The lookups by name return null for an unknown name and leave it to the caller to judge whether
 * that is an error.
 */
#include "platform/Content.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace ff {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Four photos and two more names fill the six options of the hardest tier
// of "everyone"; smaller groups by themselves are simply not offered.
constexpr size_t kFacesNeeded = 6;

// The position here is the scene's index: App::Play loads scene 1, the game, so a new scene
// belongs at the end.
const char* kSceneFiles[] = {"scenes/splash.json", "scenes/game.json"};

// Looks at the first bytes only: all eight of the PNG signature, or the three that begin a JPEG. A
// missing file yields no bytes and fails the same way as a foreign one, but a picture damaged
// further in still passes.
bool LooksLikeImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char sig[8] = {};
  in.read(reinterpret_cast<char*>(sig), 8);
  if (in.gcount() < 8) return false;
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  bool isPng = std::equal(sig, sig + 8, png);
  bool isJpeg = sig[0] == 0xff && sig[1] == 0xd8 && sig[2] == 0xff;
  return isPng || isJpeg;
}

}  // namespace

// Opened as binary so the bytes arrive unchanged. An empty file gives an empty text, which
// ReadJson then rejects as invalid JSON.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

json ReadJson(const std::string& path) {
  std::string text = ReadFile(path);
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw ContentError(path + ": not valid JSON (" + e.what() + ")");
  }
}

std::string Content::DefaultRoot() {
  // Taken as it is and ahead of the other places; if the folder does not exist, Load says so.
  if (const char* env = std::getenv("FF_CONTENT")) return env;
  // An installed program finds the content its package put beside it:
  // PREFIX/bin/fourfaces reads PREFIX/share/fourfaces, wherever PREFIX is.
  std::error_code ec;
  // With an error code, a system that has no /proc does not throw here but falls through to the
  // next choice. The link gives the program's real place, so /usr/bin/fourfaces leads to /usr and
  // then /usr/share/fourfaces.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = self.parent_path().parent_path() / "share" / "fourfaces";
    if (fs::exists(installed / "scenes" / "game.json", ec)) return installed.string();
  }
  // A program in a build tree reads the source tree it was built from.
#ifdef FF_SOURCE_DIR
  if (fs::exists(fs::path(FF_SOURCE_DIR) / "content")) return (fs::path(FF_SOURCE_DIR) / "content").string();
#endif
  // The last resort is relative to the working directory.
  return "content";
}

std::string Content::PathOf(const std::string& relative) const {
  return (fs::path(root_) / relative).string();
}

Content Content::Load(const std::string& root, const std::string& pack) {
  Content c;
  c.root_ = root;
  if (!fs::is_directory(root)) throw ContentError(root + ": content folder not found");
  for (const char* f : kSceneFiles) {
    // Both lists grow together, so one index serves SceneFile and SceneJson alike.
    c.sceneFiles_.push_back(c.PathOf(f));
    c.scenes_.push_back(c.ExpandIncludes(c.PathOf(f)));
  }
  // Without a pack, the faces that come with the content are used. Only the manifest changes
  // place: art, sounds and the rest are read from the root either way.
  std::string manifest = pack.empty() ? c.PathOf("pools/manifest.json")
                                      : (fs::path(pack) / "manifest.json").string();
  // A value of the wrong type inside a file (a text where a number belongs)
  // is a content problem like any other: one line naming the file.
  auto guarded = [](const std::string& file, auto&& load) {
    try {
      load();
    } catch (const json::exception& e) {
      throw ContentError(file + ": " + e.what());
    }
  };
  guarded(manifest, [&] { c.LoadPools(manifest); });
  guarded(c.PathOf("art/art.json"), [&] { c.LoadArt(); });
  guarded(c.PathOf("sounds/sounds.json"), [&] { c.LoadSounds(); });
  guarded(c.PathOf("animations/animations.json"), [&] { c.LoadAnimations(); });
  // Not guarded, because texts are read as plain bytes and no JSON is involved.
  c.LoadTexts();
  guarded(c.PathOf("config"), [&] { c.LoadConfig(); });
  return c;
}

// A scene's root list may name other files, {"include": "scenes/game/board.json"},
// whose own "objects" take that place; each root remembers its file for messages.
json Content::ExpandIncludes(const std::string& file, int depth) const {
  json doc = ReadJson(file);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw ContentError(file + ": needs an \"objects\" list");
  // The depth starts at 0 and grows by one for each include, so a file that includes itself ends
  // here at depth 9 instead of recursing for ever.
  if (depth > 8) throw ContentError(file + ": includes nest too deep");
  json out = json::array();
  for (json& node : doc["objects"]) {
    if (node.is_object() && node.contains("include")) {
      if (!node["include"].is_string()) throw ContentError(file + ": \"include\" names a file");
      std::string rel = node["include"];
      // Refuses two dots anywhere in the name, so even "a..b.json" is turned down.
      if (rel.find("..") != std::string::npos) throw ContentError(file + ": include \"" + rel + "\" leaves the content folder");
      json sub = ExpandIncludes(PathOf(rel), depth + 1);
      // These nodes were marked with their own file in the inner call, and are spliced in at the
      // include's place, which keeps the order of the list. Other keys of the included file are
      // dropped; those of the outer file stay in `doc`.
      for (json& n : sub["objects"]) out.push_back(std::move(n));
    } else {
      if (node.is_object() && !node.contains("__file")) node["__file"] = file;
      out.push_back(std::move(node));
    }
  }
  doc["objects"] = std::move(out);
  return doc;
}

// Checks the manifest from the outside in, then fills the pools "male", "female" and "both".
// Callers find these three names whether the pack is split or not.
void Content::LoadPools(const std::string& file) {
  json m = ReadJson(file);
  poolDir_ = fs::path(file).parent_path().string();
  // Throws on each call, so the code after a failed check can rely on what was checked.
  auto fail = [&](const std::string& what) { throw ContentError(file + ": " + what); };
  if (!m.is_object() || m.value("format", "") != "fourfaces-pack") fail("not a Four Faces pack manifest (\"format\" must be \"fourfaces-pack\")");
  if (m.value("version", 0) != 1) fail("unsupported pack version");
  if (m.contains("quarter")) {
    quarterW_ = m["quarter"].value("w", quarterW_);
    quarterH_ = m["quarter"].value("h", quarterH_);
  }
  for (auto [key, into] : {std::pair{"name", &packName_}, std::pair{"title", &packTitle_}}) {
    if (!m.contains(key)) continue;
    if (!m[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
    *into = m[key].get<std::string>();
  }
  // A pack is split into men and women, or is one group of everyone.
  bool split = m.contains("male") || m.contains("female");
  // One of the two lists is enough to make a pack split, and read() then insists on the other: a
  // manifest with "male" alone fails for want of "female".
  if (split && m.contains("everyone")) fail("has both \"male\"/\"female\" and \"everyone\" lists; a pack is split or not");
  if (!split && !m.contains("everyone")) fail("no \"male\" and \"female\" lists and no \"everyone\" list");
  // Shared by the calls of read(), so a name may not occur twice even across the two lists. A
  // repeated name would make the answer on a board ambiguous.
  std::set<std::string> names;
  auto read = [&](const char* pool) {
    if (!m.contains(pool) || !m[pool].is_array()) fail(std::string("no \"") + pool + "\" list");
    auto& list = pools_[pool];
    size_t i = 0;
    for (const json& e : m[pool]) {
      // Entries are counted from 0 in the messages, so "male entry 2" is the third in the list.
      std::string where = std::string(pool) + " entry " + std::to_string(i++);
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("image") || !e["image"].is_string())
        fail(where + ": needs \"name\" and \"image\" texts");
      std::string name = e["name"], image = e["image"];
      if (name.empty()) fail(where + ": empty name");
      if (!names.insert(name).second) fail(where + ": two pictures are named \"" + name + "\"");
      std::string path = (fs::path(poolDir_) / image).string();
      // Joining an absolute path to poolDir_ would discard poolDir_ altogether, hence the second
      // test. Both come before the picture is opened, so a refused path is never read.
      if (image.find("..") != std::string::npos || fs::path(image).is_absolute())
        fail(where + ": image path \"" + image + "\" leaves the pack folder");
      if (!LooksLikeImage(path)) fail(where + " (\"" + name + "\"): picture " + path + " is missing or not a PNG/JPEG");
      sprites_.push_back({name, path});
      list.push_back(&sprites_.back());
    }
  };
  // This reference is held while read() adds other pools and "everyone" is erased, so pools_ must
  // be a map that leaves its remaining elements in place.
  auto& both = pools_["both"];
  if (split) {
    read("male");
    read("female");
    both = pools_["male"];
    both.insert(both.end(), pools_["female"].begin(), pools_["female"].end());
  } else {
    read("everyone");
    both = pools_["everyone"];
    // The same faces are now under "both", and Pool("everyone") gives null.
    pools_.erase("everyone");
    pools_["male"];  // empty: an unsplit pack offers only "everyone"
    pools_["female"];
  }
  // Counted over both lists together: three men and three women are enough, although neither group
  // could fill a board alone.
  if (both.size() < kFacesNeeded)
    fail("has " + std::to_string(both.size()) + " pictures; a pack needs at least " + std::to_string(kFacesNeeded) +
         " (a board of four and two other names)");
}

void Content::LoadArt() {
  std::string file = PathOf("art/art.json");
  // Having no art list is allowed, but a picture the list names must exist.
  if (!fs::exists(file)) return;
  json a = ReadJson(file);
  if (!a.is_object()) throw ContentError(file + ": must map sprite names to files");
  for (auto& [name, rel] : a.items()) {
    if (!rel.is_string()) throw ContentError(file + ": sprite \"" + name + "\" needs a file name");
    std::string path = PathOf("art/" + rel.get<std::string>());
    if (!LooksLikeImage(path)) throw ContentError(file + ": sprite \"" + name + "\": " + path + " is missing or not a PNG/JPEG");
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
  // Keyed by the path relative to the root, as SoundTable is asked for it. The entry is made even
  // for an empty list, so an empty table is told from a missing one.
  auto& table = soundTables_[rel];
  for (const json& e : t) {
    if (!e.is_object() || !e.contains("name") || !e.contains("clip"))
      throw ContentError(file + ": every sound needs \"name\" and \"clip\"");
    Sound s;
    // A name that is not a text throws a JSON exception here, which the guard in Load turns into a
    // ContentError.
    s.name = e["name"];
    s.clip = PathOf("sounds/" + e["clip"].get<std::string>());
    s.volume = e.value("volume", 1.0f);
    s.pitch = e.value("pitch", 1.0f);
    s.loop = e.value("loop", false);
    if (!fs::exists(s.clip)) throw ContentError(file + ": sound \"" + s.name + "\": clip " + s.clip + " is missing");
    table.push_back(std::move(s));
  }
}

void Content::LoadAnimations() {
  std::string file = PathOf("animations/animations.json");
  if (!fs::exists(file)) return;
  json a = ReadJson(file);
  for (auto& [setName, set] : a.items()) {
    AnimationSet as;
    as.name = setName;
    if (!set.is_object() || !set.contains("states")) throw ContentError(file + ": set \"" + setName + "\" has no states");
    for (auto& [stateName, st] : set["states"].items()) {
      AnimationState state;
      state.duration = st.value("duration", 0.0f);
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
          // Values a key leaves out keep these defaults: a colour given as [0.5, 1, 0, 0] is red
          // at time 0.5 with the fourth value, alpha, at 1.
          AnimationTrack::Key key{k[0].get<float>(), {0, 0, 0, 1}};
          // Element 0 is the time, so element j goes to v[j - 1]. Values past the fourth are
          // ignored, which keeps the write inside `v`.
          for (size_t j = 1; j < k.size() && j <= 4; ++j) key.v[j - 1] = k[j].get<float>();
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
  // Goes through this one folder and not its subfolders. A file hint.txt is stored as
  // "texts/hint.txt", the name Text() must be given.
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".txt") continue;
    std::string rel = "texts/" + e.path().filename().string();
    texts_[rel] = {rel, ReadFile(e.path().string())};
  }
}

// Every content/config/NAME.json is Config()["NAME"].
void Content::LoadConfig() {
  fs::path dir = fs::path(root_) / "config";
  if (!fs::is_directory(dir)) return;
  // The key is the file name without its ending, so ads.json becomes "ads", where App.cpp looks
  // for the ad settings.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".json") config_[e.path().stem().string()] = ReadJson(e.path().string());
}

const json* Content::SceneJson(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
  return &scenes_[static_cast<size_t>(index)];
}

// Unlike SceneJson, a bad index throws std::out_of_range here; a negative one turns into a huge
// unsigned number and is caught as well.
const std::string& Content::SceneFile(int index) const { return sceneFiles_.at(static_cast<size_t>(index)); }

// For an unsplit pack "male" and "female" give an empty list, not null, so a caller must check the
// size as well as the pointer.
const std::vector<const Sprite*>* Content::Pool(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : &it->second;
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
