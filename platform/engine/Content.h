// Everything the game loads from content/: the scene descriptions, the
// picture pools (a pack manifest), scene art, the sound table, animation
// states, text resources and configuration. Loading checks it all; content
// that cannot serve stops the start with one ContentError naming the file and
// the problem, never later in play.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "platform/formats/PackManifest.h"

namespace ff {

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TextAsset {
  std::string name;
  std::string text;
};

class Content {
 public:
  // When a pack's pictures are checked. A pack on a disk or in the page's
  // storage is read locally, so every picture's header is checked at start.
  // A pack the page fetches over the network would cost one request per
  // picture before the menu: its pictures are checked by the front end when
  // a board first draws them, and one that fails is taken out (Unusable).
  enum class PackPictures { kAtStart, kWhenDrawn };
  // How much of each picture and sound a check reads. kWhole (the desktop,
  // the driver, a pack to import): the whole file's structure, so one cut
  // short past its header stops the start, naming it. kHeads: only its
  // start, for the page, whose in-memory copy of the content holds no more
  // (the browser fetches the rest when it draws or plays the file).
  enum class Media { kWhole, kHeads };
  // `root` is the content folder; `pack` an optional folder with a pack
  // manifest that replaces the sample cast.
  static Content Load(const std::string& root, const std::string& pack = "",
                      PackPictures pictures = PackPictures::kAtStart, Media media = Media::kWhole);
  // The same load in parts, for a front end that gives its thread back
  // between them: Begin checks the folder, and each LoadPart call takes the
  // next part in Load's order, true while parts are left. Throws as Load.
  static Content Begin(const std::string& root, const std::string& pack = "",
                       PackPictures pictures = PackPictures::kAtStart, Media media = Media::kWhole);
  bool LoadPart();
  // Deals from another pack from now on ("" = the sample cast), checked as at
  // a start; a pack that cannot serve throws and the pools stay as they were.
  // The pictures of the pack before stay loaded: a scene being left may
  // still draw them.
  void UsePack(const std::string& pack);
  // FF_CONTENT when set; else PREFIX/share/fourfaces beside an installed
  // PREFIX/bin program; else the source tree's content folder.
  static std::string DefaultRoot();
  // Checks a pack folder as Load checks the pack it is given (the manifest
  // and every picture): empty when it can be played, else the one line.
  // `files` then holds the manifest's picture paths, relative to the folder.
  static std::string PackProblem(const std::string& folder, std::vector<std::string>* files = nullptr);
  // The same check in shares, for a caller that keeps drawing frames: the
  // manifest first, then up to `pictures` pictures a Step; true while some
  // are left and nothing was found wrong. Problem() is then the one line,
  // or empty.
  class PackCheck {
   public:
    explicit PackCheck(std::string folder);
    ~PackCheck();
    bool Step(size_t pictures);
    const std::string& Problem() const { return problem_; }
    // True once the manifest has been read as far as it goes: Files() are
    // then its pictures up to a fault of its list, if it has one, which
    // Problem() says once those pictures are checked, by the Steps after.
    bool Listed() const { return listed_ && problem_.empty(); }
    // The manifest's picture paths, relative to the folder, once it has
    // passed; with the faces' kept sources it lists, less those the check
    // has found unusable (BadSources).
    std::vector<std::string> Files() const;
    // A face's source (manifest::SourceOf) is no part of what makes a pack
    // playable: one that is missing or fails SourceProblem is only listed
    // here (its path relative to the folder, and why), and the face plays
    // as it is.
    const std::vector<std::pair<std::string, std::string>>& BadSources() const { return badSources_; }

   private:
    void ListSources();
    std::unique_ptr<Content> content_;
    std::string folder_, manifest_, problem_, fault_;
    bool started_ = false, listed_ = false, ended_ = false;
    std::vector<std::string> sources_;
    size_t sourcesChecked_ = 0;
    std::vector<std::pair<std::string, std::string>> badSources_;
  };
  // Why the file at `path` cannot serve as a face's kept source: the checks
  // of every picture of a pack (size, header, limits, whole), and a JPEG of
  // at most manifest::kSourceSide pixels on its long side. Empty when it
  // can; then `w` and `h`, when given, are its size.
  static std::string SourceProblem(const std::string& path, int* w = nullptr, int* h = nullptr);

  const std::string& Root() const { return root_; }
  std::string PathOf(const std::string& relative) const;

  const nlohmann::json* SceneJson(int index) const;
  const std::string& SceneFile(int index) const;
  int SceneCount() const { return static_cast<int>(scenes_.size()); }

  // "male", "female" and "both" (male then female; every photo of a pack that
  // is not split, whose "male" and "female" are empty).
  const std::vector<const Sprite*>* Pool(const std::string& name) const;
  // The pack's own name and its optional title; both empty for the sample cast.
  const std::string& PackName() const { return packName_; }
  const std::string& PackTitle() const { return packTitle_; }
  const Sprite* Art(const std::string& name) const;
  // A picture file outside the pools (a face of a pack on the shelf shown
  // by a menu): one sprite per path, kept while the content lives.
  const Sprite* Picture(const std::string& path) const;
  const std::vector<Sound>* SoundTable(const std::string& file) const;
  const AnimationSet* Animations(const std::string& name) const;
  const TextAsset* Text(const std::string& file) const;
  const nlohmann::json& Config() const { return config_; }
  // A check of content/config/NAME.json, kept beside the code that reads
  // that file: it throws ContentError naming `file` when the value cannot
  // serve. Every load runs the checks of each file it reads, in the order
  // they were added; a static in the reader's source adds them
  // (`[[maybe_unused]] const bool kChecked = Content::AddConfigCheck(...)`).
  using ConfigCheck = void (*)(const std::string& file, const nlohmann::json& value);
  static bool AddConfigCheck(const std::string& name, ConfigCheck check);
  const std::string& PoolDir() const { return poolDir_; }
  // A picture of the pools that turned out not to be drawable: it leaves
  // every pool, so no later deal shows it. Its sprite when `file` was a
  // picture of the pools still dealt; null when unknown or taken out already.
  const Sprite* Unusable(const std::string& file);
  bool IsUnusable(const Sprite* sprite) const;
  // Pictures taken out so far: a controller holding copies of the pools
  // compares it with the count it last saw.
  size_t UnusableCount() const { return unusable_.size(); }
  // The folder of the pack played; empty for the sample cast.
  const std::string& PackDir() const { return packDir_; }
  float QuarterW() const { return quarterW_; }
  float QuarterH() const { return quarterH_; }

 private:
  nlohmann::json ExpandIncludes(const std::string& file, int depth = 0) const;
  // ExpandIncludes in pieces: the file and its list, then one root at a
  // time (a root that includes a file brings that file's roots).
  nlohmann::json ReadScene(const std::string& file, int depth) const;
  void ExpandRoot(const std::string& file, nlohmann::json& node, int depth, nlohmann::json& out) const;
  // Reads a manifest into the pools; pictures to check at start wait in
  // unchecked_ for CheckPictures, which a load takes a share at a time (the
  // checks are most of what a load costs).
  void LoadPools(const std::string& manifestFile, PackPictures pictures = PackPictures::kAtStart);
  // LoadPools in parts: the file and its header, then up to `most` entries
  // of its lists a part, true while some are left. Throws as LoadPools.
  void BeginPools(const std::string& manifestFile, PackPictures pictures);
  bool PoolsPart(size_t most);
  [[noreturn]] void PoolsFail(const std::string& file, const std::string& what);
  struct PoolsRead {
    nlohmann::json doc;
    std::string file;
    PackPictures pictures = PackPictures::kAtStart;
    bool split = false;
    size_t list = 0, entry = 0;
    std::map<std::string, std::pair<std::string, std::string>> names;  // look -> name, entry
  };
  std::unique_ptr<PoolsRead> poolsRead_;
  // A pack check reads the list before the pictures are there to check: a
  // fault of the list is then a ListFault, and the pictures before it wait.
  struct ListFault : ContentError {
    using ContentError::ContentError;
  };
  bool listFirst_ = false;
  // A pack check's faces' kept photos, as the lists name them, gathered
  // while the lists are read a share at a time.
  std::vector<std::string> listedSources_;
  // Checks up to `most` waiting pictures, in the manifest's order; true
  // while some wait.
  bool CheckPictures(size_t most);
  void LoadArt();
  void LoadSounds();
  void LoadAnimations();
  void LoadTexts();
  void LoadFonts();
  void LoadConfig();

  std::string root_;
  std::string poolDir_;
  std::vector<nlohmann::json> scenes_;
  std::vector<std::string> sceneFiles_;
  std::deque<Sprite> sprites_;  // stable addresses
  std::map<std::string, std::vector<const Sprite*>> pools_;
  std::map<std::string, const Sprite*> art_;
  // Picture's sprites, by path: a cache that changes nothing the game deals.
  mutable std::deque<Sprite> shownSprites_;
  mutable std::map<std::string, const Sprite*> shown_;
  std::map<std::string, std::vector<Sound>> soundTables_;
  std::map<std::string, AnimationSet> animations_;
  std::map<std::string, TextAsset> texts_;
  nlohmann::json config_ = nlohmann::json::object();
  float quarterW_ = manifest::kQuarterW, quarterH_ = manifest::kQuarterH;
  std::string packName_, packTitle_;
  std::string packDir_;
  int part_ = 0;  // the next part LoadPart takes
  PackPictures pictures_ = PackPictures::kAtStart;
  Media media_ = Media::kWhole;
  // A scene file LoadPart has begun: its document and the roots it has left.
  nlohmann::json sceneDoc_, sceneRoots_;
  size_t sceneRoot_ = 0;
  // The files whose includes are being expanded, outermost first.
  mutable std::vector<std::string> including_;
  struct UncheckedPicture {
    std::string manifest, where, name, path;
  };
  std::vector<UncheckedPicture> unchecked_;
  size_t checked_ = 0;
  std::set<const Sprite*> unusable_;
};

// Reads a whole regular file of at most `limit` bytes; throws ContentError
// naming it when it cannot (missing, a FIFO or device, too big).
std::string ReadFile(const std::string& path);
std::string ReadFile(const std::string& path, uintmax_t limit);
// Parses a JSON file whose nesting, texts and numbers stay within bounds.
nlohmann::json ReadJson(const std::string& path);

}  // namespace ff
