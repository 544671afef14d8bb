#include "menus/Yourpeople.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "board/Randomgenerate.h"
#include "packs/Studybook.h"
#include "menus/Backbtns.h"
#include "menus/Studyscreen.h"
#include "packs/DroppedPhotos.h"
#include "platform/io/TempClaim.h"
#include "packs/PackArchive.h"
#include "platform/engine/Engine.h"
#include "packs/PackArchive.h"
#include "platform/engine/PackHost.h"
#include "packs/PackMaker.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Yourpeople, "Backbtns", "Randomgenerate")

namespace fs = std::filesystem;

namespace {

constexpr Color kRowColor{1, 1, 1, 1};
constexpr Color kRowInk{0.137f, 0.137f, 0.227f, 1};
constexpr Color kChosenColor{0.231f, 0.431f, 0.659f, 1};
constexpr Color kChosenInk{1, 1, 1, 1};
constexpr Color kOffColor{0.62f, 0.63f, 0.66f, 1};
enum Action { kPlay, kStudy, kRename, kDelete, kShare };

bool IsArchive(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".zip";
}

std::string Quoted(const std::string& s) { return "\u201c" + s + "\u201d"; }

std::string FacesOf(const PackShelf::Entry& e) { return std::to_string(e.faces) + (e.faces == 1 ? " face" : " faces"); }

}  // namespace

Yourpeople::~Yourpeople() { *alive_ = false; }

void Yourpeople::Fields(FieldVisitor& v) {
  v.Ref("screen", screen);
  v.Ref("mainmenu", mainmenu);
  v.Ref("categories", categories);
  v.Ref("status", status);
  v.Refs("rows", rows);
  v.Refs("rowtitles", rowtitles);
  v.Refs("rowcounts", rowcounts);
  v.Ref("prev", prev);
  v.Ref("next", next);
  v.Ref("pagetext", pagetext);
  v.Refs("actions", actions);
  v.Ref("confirm", confirm);
  v.Ref("confirmtext", confirmtext);
  v.Ref("confirmyes", confirmyes);
  v.Ref("confirmno", confirmno);
  v.Ref("problems", problems);
  v.Ref("problemstitle", problemstitle);
  v.Refs("problemlines", problemlines);
  v.Ref("problemsmore", problemsmore);
}

void Yourpeople::Ops(OpTable& t) {
  t.Add("Open", &Yourpeople::Open);
  t.Add("Choose", &Yourpeople::Choose);
  t.Add("Pageon", &Yourpeople::Pageon);
  t.Add("Pageback", &Yourpeople::Pageback);
  t.Add("Play", &Yourpeople::Play);
  t.Add("Samplecast", &Yourpeople::Samplecast);
  t.Add("Rename", &Yourpeople::Rename);
  t.Add("Remove", &Yourpeople::Remove);
  t.Add("Confirmyes", &Yourpeople::Confirmyes);
  t.Add("Confirmno", &Yourpeople::Confirmno);
  t.Add("Addphotos", &Yourpeople::Addphotos);
  t.Add("Problemsmore", &Yourpeople::Problemsmore);
  t.Add("Study", &Yourpeople::Study);
  t.Add("Share", &Yourpeople::Share);
}

// After a switch of packs the game scene is new: the player asked to play,
// so the categories of the new pack are what shows.
void Yourpeople::Start() {
  for (size_t k = 0; k < actions.size(); ++k)
    if (actions[k] && actions[k]->image) actionColors_[k] = actions[k]->image->color;
  PackHost& host = GetEngine().Packs();
  // Back on the packs screen, where the player was, with what they were told.
  if (std::string carried = host.TakeCarried(); !carried.empty()) {
    if (mainmenu) mainmenu->SetShown(false);
    if (screen) screen->SetShown(true);
    Open();
    Say(carried);
  }
  if (!host.TakeSwitched()) return;
  if (mainmenu) mainmenu->SetShown(false);
  if (categories) categories->SetShown(true);
  if (auto* bb = GetScene().Find<Backbtns>()) bb->Bchange(1);
  // Study opens its own screen first: progress, and how to study.
  if (host.TakeStudy()) {
    if (auto* ss = GetScene().Find<Studyscreen>()) ss->Open();
    else if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Studymode(1);
  }
}

void Yourpeople::Update() {
  PackHost& host = GetEngine().Packs();
  std::vector<std::string> dropped = host.TakeDropped();
  if (!dropped.empty()) StartBuild(dropped);
  if (!building_.empty()) FollowBuild();
  if (PackShelf* shelf = host.Shelf(); shelf && shelf->StorageProblem() != storageSaid_) {
    storageSaid_ = shelf->StorageProblem();
    if (!storageSaid_.empty()) Say("Not kept on this device: " + storageSaid_);
  }
}

void Yourpeople::Say(const std::string& text) {
  if (status && status->text == text) return;
  if (status) status->text = text;
  if (!text.empty()) GetEngine().System().Announce(text);
}

void Yourpeople::Open() {
  Refresh();
  if (!building_.empty()) return;  // the progress line stays
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (!shelf) Say("Packs cannot be kept on this device");
  else if (list_.empty()) Say("No packs yet: add photos to make one");
  else Say("");
}

void Yourpeople::Refresh() {
  PackHost& host = GetEngine().Packs();
  PackShelf* shelf = host.Shelf();
  list_ = shelf ? shelf->List() : std::vector<PackShelf::Entry>{};
  if (!Chosen()) chosen_.clear();
  int pages = std::max<int>(1, (static_cast<int>(list_.size()) + kRows - 1) / kRows);
  page_ = std::clamp(page_, 0, pages - 1);
  for (int r = 0; r < kRows; ++r) {
    size_t at = static_cast<size_t>(page_ * kRows + r);
    Object* row = rows[static_cast<size_t>(r)];
    if (!row) continue;
    bool used = at < list_.size();
    row->SetShown(used);
    if (!used) continue;
    const PackShelf::Entry& e = list_[at];
    bool chosen = e.name == chosen_;
    if (row->image) row->image->color = chosen ? kChosenColor : kRowColor;
    std::string playing = e.name == host.Playing() ? " (playing)" : "";
    if (Text* t = rowtitles[static_cast<size_t>(r)]) {
      t->text = e.title;
      t->color = chosen ? kChosenInk : kRowInk;
    }
    if (Text* t = rowcounts[static_cast<size_t>(r)]) {
      t->text = CountLine(e) + playing;
      t->color = chosen ? kChosenInk : kRowInk;
    }
  }
  if (prev) prev->SetShown(pages > 1 && page_ > 0);
  if (next) next->SetShown(pages > 1 && page_ < pages - 1);
  if (pagetext) pagetext->text = pages > 1 ? std::to_string(page_ + 1) + " of " + std::to_string(pages) : "";
  // Without a chosen pack the actions are greyed, as a closed tier is.
  bool any = !chosen_.empty();
  for (size_t k = 0; k < actions.size(); ++k) {
    Object* a = actions[k];
    if (!a || !a->button) continue;
    a->button->interactable = any;
    if (a->image) a->image->color = any ? actionColors_[k] : kOffColor;
  }
}

std::string Yourpeople::CountLine(const PackShelf::Entry& e) const {
  std::string line = FacesOf(e);
  PackShelf* shelf = GetEngine().Packs().Shelf();
  std::string folder = shelf ? shelf->Path(e.name) : "";
  std::error_code ec;
  if (!folder.empty() && fs::exists(Studybook::FileOf(folder), ec)) {
    Studybook::Summary sum = Studybook::Of(GetEngine(), folder, 0);
    line += ", learned " + std::to_string(sum.learned) + " of " + std::to_string(sum.faces);
  }
  return line;
}


const PackShelf::Entry* Yourpeople::Chosen() const {
  for (const PackShelf::Entry& e : list_)
    if (e.name == chosen_) return &e;
  return nullptr;
}

void Yourpeople::Choose(int row) {
  size_t at = static_cast<size_t>(page_ * kRows + row - 1);
  if (row < 1 || row > kRows || at >= list_.size()) return;
  chosen_ = list_[at].name;
  Refresh();
  // What study has found hardest, so the player knows whom to look at again.
  PackShelf* shelf = GetEngine().Packs().Shelf();
  std::string folder = shelf ? shelf->Path(chosen_) : "";
  std::error_code ec;
  if (folder.empty() || !fs::exists(Studybook::FileOf(folder), ec)) return;
  Studybook::Summary sum = Studybook::Of(GetEngine(), folder, 3);
  std::string line;
  for (const auto& [name, misses] : sum.missed) line += (line.empty() ? "" : ", ") + name + " (" + std::to_string(misses) + ")";
  if (!line.empty()) Say("Most missed: " + line);
}

void Yourpeople::Pageon() {
  ++page_;
  Refresh();
}

void Yourpeople::Pageback() {
  page_ = std::max(0, page_ - 1);
  Refresh();
}

void Yourpeople::Play() {
  const PackShelf::Entry* e = Chosen();
  if (!e) return;
  std::string why;
  if (!GetEngine().Packs().Play(e->name, why)) Say("This pack cannot be played: " + why);
}

void Yourpeople::Samplecast() {
  std::string why;
  if (!GetEngine().Packs().Play("", why)) Say(why);
}

void Yourpeople::Rename() {
  const PackShelf::Entry* e = Chosen();
  if (!e) return;
  std::string name = e->name;
  std::weak_ptr<bool> alive = alive_;
  GetEngine().System().AskText("A name for this pack", e->title, [this, alive, name](bool ok, const std::string& text) {
    auto live = alive.lock();
    if (!live || !*live || !ok) return;
    PackShelf* shelf = GetEngine().Packs().Shelf();
    if (!shelf) return;
    std::string why = shelf->Rename(name, text);
    Refresh();
    Say(why.empty() ? "Renamed to " + Quoted(Chosen() ? Chosen()->title : text) : "Not renamed: " + why);
  });
}

void Yourpeople::Ask(Question q, const std::string& text, const std::string& yes, const std::string& no) {
  question_ = q;
  if (confirmtext) confirmtext->text = text;
  if (confirmyes) confirmyes->text = yes;
  if (confirmno) confirmno->text = no;
  if (confirm) confirm->SetShown(true);
}

void Yourpeople::Remove() {
  const PackShelf::Entry* e = Chosen();
  if (!e || !confirm) return;
  Ask(kDeleteIt, "Delete " + Quoted(e->title) + " and its " + FacesOf(*e) +
                     "? The photos you made it from stay where they are.",
      "Delete", "Keep");
}

void Yourpeople::Confirmyes() {
  if (confirm) confirm->SetShown(false);
  Question q = std::exchange(question_, kNothing);
  if (q == kDeleteIt) Removeyes();
  if (q == kReplaceIt) Keepimport(true);
}

void Yourpeople::Confirmno() {
  if (confirm) confirm->SetShown(false);
  Question q = std::exchange(question_, kNothing);
  if (q == kReplaceIt) Keepimport(false);
}

void Yourpeople::Removeyes() {
  const PackShelf::Entry* e = Chosen();
  PackHost& host = GetEngine().Packs();
  PackShelf* shelf = host.Shelf();
  if (!e || !shelf) return;
  std::string name = e->name, title = e->title, why;
  // The pack in play goes back to the sample cast first: its pictures must
  // not vanish from under the game. The game scene loads afresh for that,
  // and opens again on this screen with what is said here.
  const bool switching = host.Playing() == name;
  if (switching) {
    if (!host.Play("", why)) {
      Say("Not deleted: " + why);
      return;
    }
    host.TakeSwitched();
  }
  why = shelf->Delete(name);
  Refresh();
  const std::string said = why.empty() ? Quoted(title) + " is deleted" : "Not deleted: " + why;
  Say(said);
  if (switching) host.Carry(said);
}

void Yourpeople::Addphotos() {
  if (!GetEngine().Packs().Shelf()) {
    Say("Packs cannot be kept on this device");
    return;
  }
  if (!GetEngine().System().PickPhotos()) Say("Drop photos or a folder on this window");
}

void Yourpeople::Study() {
  const PackShelf::Entry* e = Chosen();
  if (!e) return;
  std::string why;
  if (!GetEngine().Packs().Study(e->name, why)) Say("This pack cannot be played: " + why);
}

// The pack as one zip with its study file, handed over by the front end (the
// page downloads it or offers it to the share sheet).
void Yourpeople::Share() {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  const PackShelf::Entry* e = Chosen();
  if (!shelf || !e) return;
  // Written under a claim, beside whatever else the temporary folder holds:
  // a file of that name there is someone else's and stays.
  std::error_code ec;
  TempClaim claim;
  std::string why;
  const std::string zip = claim.TakeFree((fs::temp_directory_path(ec) / (e->name + ".zip")).string(), why);
  if (zip.empty()) {
    Say("Not shared: the file cannot be made (" + why + ")");
    return;
  }
  PackArchive::Result r = PackArchive::Export(shelf->Path(e->name), zip, true);
  if (!r.ok()) {
    claim.Remove();
    Say("Not shared: " + r.message);
    return;
  }
  if (!GetEngine().System().OfferFile(zip, e->name + ".zip")) {
    claim.Remove();
    Say("Sharing a pack is not offered on this device");
    return;
  }
  claim.Release();  // handed over: the front end has moved it or read it
  Say(Quoted(e->title) + " is shared as one file");
}

// A shared pack is checked whole before anything is kept; one of a title
// the shelf has already asks before it replaces that one.
void Yourpeople::Import(const std::string& archive) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (!shelf) return;
  std::string into = shelf->TempFolder();
  if (into.empty()) {
    Say("Nothing was kept: the shelf's folder cannot be written");
    return;
  }
  PackArchive::Result r = PackArchive::Import(archive, into, false);
  if (!r.ok()) {
    shelf->DropTemp(into);
    Say("Nothing was kept: " + r.message);
    return;
  }
  imported_ = r.folder.empty() ? into : r.folder;
  std::string title = PackShelf::TitleOf(imported_);
  for (const PackShelf::Entry& e : shelf->List())
    if (e.title == title) {
      replacing_ = e.name;
      Ask(kReplaceIt, "You have a pack called " + Quoted(title) + " already. Replace it with the one in " +
                          fs::path(archive).filename().string() + "?",
          "Replace", "Keep both");
      return;
    }
  Keepimport(false);
}

void Yourpeople::Keepimport(bool replace) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  std::string built = std::exchange(imported_, {}), old = std::exchange(replacing_, {});
  if (!shelf || built.empty()) return;
  std::string name = old, why;
  // The game scene loads afresh when the pack in play is replaced: what is
  // said here goes on to it.
  const bool switching = replace && old == GetEngine().Packs().Playing();
  if (switching) {
    std::string ignored;
    GetEngine().Packs().Play("", ignored);
    GetEngine().Packs().TakeSwitched();
  }
  auto tell = [&](const std::string& line) {
    Say(line);
    if (switching) GetEngine().Packs().Carry(line);
  };
  why = replace ? shelf->Replace(built, old) : shelf->Adopt(built, name);
  if (!why.empty()) {
    shelf->DropTemp(built);
    tell("Nothing was kept: " + why);
    return;
  }
  chosen_ = name;
  Refresh();
  const PackShelf::Entry* e = Chosen();
  tell(e ? Quoted(e->title) + " is on the shelf: " + FacesOf(*e) : "The pack is on the shelf");
}

void Yourpeople::StartBuild(const std::vector<std::string>& paths) {
  PackHost& host = GetEngine().Packs();
  PackShelf* shelf = host.Shelf();
  PackMaker* maker = host.Maker();
  if (screen && !screen->SelfShown() && mainmenu && mainmenu->Shown()) {
    mainmenu->SetShown(false);
    screen->SetShown(true);
    Refresh();
  }
  if (!shelf || !maker) {
    Say("Packs cannot be made on this device");
    return;
  }
  if (!building_.empty()) {
    Say("A pack is being made already: drop the next photos when it is done");
    return;
  }
  size_t archives = static_cast<size_t>(std::count_if(paths.begin(), paths.end(), IsArchive));
  if (archives > 0) {
    if (paths.size() == 1) Import(paths[0]);
    else Say("Drop a shared pack file by itself, without photos beside it");
    return;
  }
  std::error_code ec;
  std::string source;
  if (paths.size() == 1 && fs::is_directory(paths[0], ec)) {
    source = paths[0];
  } else {
    // Photos dropped one by one are gathered, as links, in a folder named
    // after the folder they came from: that name becomes the pack's.
    // A folder dropped beside them is gathered the same way, as links to
    // its photos: nothing is copied.
    std::string from = fs::path(paths[0]).parent_path().filename().string();
    staging_ = shelf->TempFolder();
    if (staging_.empty()) {
      Say("Nothing was kept: the shelf's folder cannot be written");
      return;
    }
    source = (fs::path(staging_) / (from.empty() ? "Dropped photos" : from)).string();
    if (std::string why = GatherDropped(paths, source); !why.empty()) {
      shelf->DropTemp(std::exchange(staging_, {}));
      why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
      Say(why + "; nothing was kept");
      return;
    }
  }
  std::string out = shelf->TempFolder(), why;
  if (out.empty() || !maker->Start(source, out, why)) {
    if (!staging_.empty()) shelf->DropTemp(std::exchange(staging_, {}));
    if (!out.empty()) shelf->DropTemp(out);
    Say(out.empty() ? "Nothing was kept: the shelf's folder cannot be written" : why);
    return;
  }
  building_ = out;
  Say("Reading the photos...");
}

void Yourpeople::FollowBuild() {
  PackHost& host = GetEngine().Packs();
  PackMaker* maker = host.Maker();
  PackShelf* shelf = host.Shelf();
  if (!maker || !shelf) return;
  PackMaker::Result r;
  if (!maker->Take(r)) {
    PackMaker::Progress p = maker->Poll();
    if (p.total > 0) Say("Making the pack: " + std::to_string(p.done) + " of " + std::to_string(p.total) + " photos");
    return;
  }
  std::string built = std::exchange(building_, {});
  if (!staging_.empty()) shelf->DropTemp(std::exchange(staging_, {}));
  if (!r.ok) {
    shelf->DropTemp(built);
    ShowProblems(r.lines);
    Say("Nothing was kept");
    return;
  }
  std::string name;
  if (std::string why = shelf->Adopt(r.folder, name); !why.empty()) {
    Say("Nothing was kept: " + why);
    return;
  }
  chosen_ = name;
  Refresh();
  for (size_t k = 0; k < list_.size(); ++k)
    if (list_[k].name == name) page_ = static_cast<int>(k) / kRows;
  Refresh();
  const PackShelf::Entry* e = Chosen();
  Say(e ? Quoted(e->title) + " is ready: " + CountLine(*e) : "The pack is ready");
}

void Yourpeople::ShowProblems(const std::vector<std::string>& lines) {
  problems_ = lines;
  if (problems_.empty()) problems_.push_back("the pack could not be made");
  problemPage_ = 0;
  if (problems) problems->SetShown(true);
  ShowProblemPage();
}

void Yourpeople::ShowProblemPage() {
  int pages = (static_cast<int>(problems_.size()) + kProblemLines - 1) / kProblemLines;
  if (problemstitle)
    problemstitle->text = pages > 1 ? "Nothing was kept (" + std::to_string(problemPage_ + 1) + " of " +
                                          std::to_string(pages) + ")"
                                    : "Nothing was kept";
  for (int k = 0; k < kProblemLines; ++k) {
    size_t at = static_cast<size_t>(problemPage_ * kProblemLines + k);
    if (Text* t = problemlines[static_cast<size_t>(k)]) t->text = at < problems_.size() ? problems_[at] : "";
  }
  if (problemsmore) problemsmore->SetShown(pages > 1);
}

void Yourpeople::Problemsmore() {
  int pages = (static_cast<int>(problems_.size()) + kProblemLines - 1) / kProblemLines;
  if (pages == 0) return;
  problemPage_ = (problemPage_ + 1) % pages;
  ShowProblemPage();
}

}  // namespace ff
