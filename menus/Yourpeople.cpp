/*
 * Runs the player's pack shelf: listing, choosing and deleting packs, making them from photos or
 * shared archives, and naming, framing, adding or replacing the faces in them. Update takes
 * dropped files from the pack host and sends them to a face replacement, to new people for the
 * chosen pack, or to a build; it then follows the background work. building_ marks a build or
 * import in progress and reframes_ queues picture jobs, while waiting_ holds archives until
 * NextWaiting may start one. A finished build goes through Adopt to the naming panel, whose state
 * is naming_. Reframing one face borrows that panel and state, so the two cannot overlap.
 */
#include "menus/Yourpeople.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "board/Randomgenerate.h"
#include "packs/Studybook.h"
#include "menus/Backbtns.h"
#include "menus/Peoplewords.h"
#include "menus/Studyscreen.h"
#include "packs/DroppedPhotos.h"
#include "platform/formats/PackNames.h"
#include "packs/PackMaker.h"
#include "packs/PackShare.h"
#include "packs/Scan.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PackHost.h"
#include "platform/engine/Scene.h"

namespace ff {

FF_CONTROLLER_NEEDS(Yourpeople, "Backbtns", "Randomgenerate")

namespace {

// The chosen row takes the chosen pair of fill and ink, other rows the plain pair. kOffColor greys
// the action buttons while no pack is chosen.
constexpr Color kRowColor{1, 1, 1, 1};
constexpr Color kRowInk{0.137f, 0.137f, 0.227f, 1};
constexpr Color kChosenColor{0.231f, 0.431f, 0.659f, 1};
constexpr Color kChosenInk{1, 1, 1, 1};
constexpr Color kOffColor{0.62f, 0.63f, 0.66f, 1};
// The box the face being named is shown in, and its centre's height.
constexpr float kPhotoBoxW = 672, kPhotoBoxH = 528, kPhotoY = 230;
// At zoom 1 the frame is the largest of the board's shape that fits the photo; at 4 its sides are
// a quarter of that. For a 1344 by 1056 photo that is 1344 by 1056 down to 336 by 264.
constexpr double kMostZoom = 4;

std::string Quoted(const std::string& s) { return "\u201c" + s + "\u201d"; }

std::string FacesOf(const PackShelf::Entry& e) { return std::to_string(e.faces) + (e.faces == 1 ? " face" : " faces"); }

}  // namespace

// The text field's answers arrive through callbacks that hold a weak reference to this flag. Once
// it is false or gone they return before touching the destroyed object.
Yourpeople::~Yourpeople() { *alive_ = false; }

// Ties each scene reference to its name. The methods test a reference for null before using it, so
// a scene that leaves one out loses that part of the display and nothing else.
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
  v.Ref("naming", naming);
  v.Ref("namingcount", namingcount);
  v.Ref("namingphoto", namingphoto);
  v.Ref("namingname", namingname);
  v.Ref("namingstatus", namingstatus);
  v.Ref("namingnext", namingnext);
  v.Refs("namingdims", namingdims);
  v.Refs("namingedges", namingedges);
  v.Refs("namingzoom", namingzoom);
  v.Ref("namingtitle", namingtitle);
  v.Refs("namingonly", namingonly);
  v.Refs("reframeonly", reframeonly);
  v.Ref("packpage", packpage);
  v.Ref("packtitle", packtitle);
  v.Ref("packcount", packcount);
  v.Ref("packprogress", packprogress);
  v.Refs("facecells", facecells);
  v.Refs("facephotos", facephotos);
  v.Refs("facenames", facenames);
  v.Refs("facestates", facestates);
  v.Ref("faceprev", faceprev);
  v.Ref("facenext", facenext);
  v.Ref("facepagetext", facepagetext);
  v.Ref("facepage", facepage);
  v.Ref("facephoto", facephoto);
  v.Ref("facename", facename);
  v.Ref("facestate", facestate);
  v.Ref("facestatus", facestatus);
  v.Ref("facereframe", facereframe);
}

// Choose, Openrow and Openface take a position counted from 1 on the visible page; Facepage and
// Scrollproblems take a signed number of steps, and Framezoom looks at the sign alone.
void Yourpeople::Ops(OpTable& t) {
  t.Add("Open", &Yourpeople::Open);
  t.Add("Choose", &Yourpeople::Choose);
  t.Add("Openrow", &Yourpeople::Openrow);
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
  t.Add("Scrollproblems", &Yourpeople::Scrollproblems);
  t.Add("Nametype", &Yourpeople::Nametype);
  t.Add("Namenext", &Yourpeople::Namenext);
  t.Add("Nameback", &Yourpeople::Nameback);
  t.Add("Nameskip", &Yourpeople::Nameskip);
  t.Add("Namelater", &Yourpeople::Namelater);
  t.Add("Framezoom", &Yourpeople::Framezoom);
  t.Add("Openpack", &Yourpeople::Openpack);
  t.Add("Openface", &Yourpeople::Openface);
  t.Add("Facepage", &Yourpeople::Facepage);
  t.Add("Facerename", &Yourpeople::Facerename);
  t.Add("Facereplace", &Yourpeople::Facereplace);
  t.Add("Faceremove", &Yourpeople::Faceremove);
  t.Add("Facereframe", &Yourpeople::Facereframe);
  t.Add("Reframedone", &Yourpeople::Reframedone);
  t.Add("Reframecancel", &Yourpeople::Reframecancel);
  t.Add("Addpeople", &Yourpeople::Addpeople);
}

// After a switch of packs the game scene is new: the player asked to play,
// so the categories of the new pack are what shows.
void Yourpeople::Start() {
  // The buttons' own colours are kept before anything calls ShowRows, which paints them grey
  // without a chosen pack and needs these to paint them back.
  for (size_t k = 0; k < actions.size(); ++k)
    if (actions[k] && actions[k]->image) actionColors_[k] = actions[k]->image->color;
  PackHost& host = GetEngine().Packs();
  // Back on the packs screen, where the player was, with what they were told.
  if (std::string carried = host.TakeCarried(); !carried.empty()) {
    if (mainmenu) mainmenu->SetShown(false);
    if (screen) screen->SetShown(true);
    // Open writes a status line of its own, so the carried message has to be said after it or it
    // would be overwritten.
    Open();
    Say(carried);
  }
  // Removeyes and Keepimport take the switched mark themselves when they put the sample cast in
  // play, so after them Start ends here and the packs screen stays up instead of the categories.
  if (!host.TakeSwitched()) return;
  if (mainmenu) mainmenu->SetShown(false);
  if (categories) categories->SetShown(true);
  if (auto* bb = GetScene().Find<Backbtns>()) bb->Bchange(1);
  // Study opens its own screen first: progress, and how to study.
  if (host.TakeStudy()) {
    // A scene without a study screen still studies: study mode is then turned on directly on the
    // board.
    if (auto* ss = GetScene().Find<Studyscreen>()) ss->Open();
    else if (auto* rg = GetScene().Find<Randomgenerate>()) rg->Studymode(1);
  }
}

// One batch of dropped files has one use, tried in this order: the photo for a face being
// replaced, new people for the chosen pack, a new build. The first two clear the batch so the
// later ones do not see it.
void Yourpeople::Update() {
  PackHost& host = GetEngine().Packs();
  std::vector<std::string> dropped = host.TakeDropped();
  if (!dropped.empty() && !replacing_face_.empty()) {
    // The photo picked to replace a face's: the first picture among them.
    std::string face = std::exchange(replacing_face_, {}), photo = FirstPhoto(dropped);
    // The request was used up by the exchange above, so a batch without a picture ends the
    // replacement and the next drop is treated as an ordinary one.
    if (photo.empty()) {
      if (facestatus) facestatus->text = "No photo was chosen";
    } else {
      // No frame is set here. FollowReframes reads a frame width of 0 or less as a photo new to
      // the pack, and so keeps a copy of it there.
      Reframe job;
      job.pack = chosen_;
      job.face = face;
      job.photo = photo;
      reframes_.push_back(job);
      if (facestatus) facestatus->text = "Making the new picture...";
    }
    dropped.clear();
  }
  if (!dropped.empty() && adding_) {
    // Photos of new people for the chosen pack: each made into its face.
    adding_ = false;
    const std::vector<DroppedPhoto> photos = PhotosDropped(dropped);
    // FollowReframes counts up these two as the jobs end and reports them together after the last
    // one.
    added_ = notAdded_ = 0;
    for (const DroppedPhoto& p : photos) {
      Reframe job;
      job.pack = chosen_;
      job.face = p.face;
      job.photo = p.path;
      // A non-empty added name is what makes FollowReframes add a face instead of replacing the
      // picture of an existing one.
      job.added = p.named;
      reframes_.push_back(job);
    }
    // StartNaming runs after the last person is added and looks for the photos to frame in this
    // source.
    buildSource_ = DroppedFrom(dropped);
    Say(photos.empty() ? "No photos were chosen" : "Adding " + std::to_string(photos.size()) +
                                                       (photos.size() == 1 ? " person..." : " people..."));
    dropped.clear();
  }
  // Whatever neither request above has claimed is photos or shared packs for the shelf.
  if (!dropped.empty()) StartBuild(dropped);
  if (!building_.empty()) FollowBuild();
  // Also called when no job is left but folders of gathered photos are, since FollowReframes is
  // where those get removed.
  if (!reframes_.empty() || !leftStaging_.empty()) FollowReframes();
  // Compared with what was said last, because this runs on each update: a lasting problem is told
  // once, a changed one again, and a solved one resets the memory silently.
  if (PackShelf* shelf = host.Shelf(); shelf && shelf->StorageProblem() != storageSaid_) {
    storageSaid_ = shelf->StorageProblem();
    if (!storageSaid_.empty()) Say("Not kept on this device: " + storageSaid_);
  }
}

// Callers such as FollowBuild repeat themselves on each update; returning on unchanged text keeps
// the announcement from being repeated with them. Empty text clears the line and is not announced.
void Yourpeople::Say(const std::string& text) {
  if (status && status->text == text) return;
  if (status) status->text = text;
  if (!text.empty()) GetEngine().System().Announce(text);
}

// Opening the screen forgets photos left over from a batch that was too small, so they do not slip
// into a pack made later.
void Yourpeople::Open() {
  fewPhotos_.clear();
  Refresh();
  if (!building_.empty()) return;  // the progress line stays
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (!shelf) Say("Packs cannot be kept on this device");
  else if (list_.empty()) Say("No packs yet: add photos to make one");
  else Say("");
}

// Reads the shelf again, which replaces list_ and ends the life of pointers Chosen gave out.
// Without a shelf the list is empty and ShowRows drops the choice.
void Yourpeople::Refresh() {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  list_ = shelf ? shelf->List() : std::vector<PackShelf::Entry>{};
  ShowRows();
}

// The rows as listed last: a tap that only chooses among them reads no pack
// again (a pack of thousands of faces takes a while to read on a phone).
void Yourpeople::ShowRows() {
  PackHost& host = GetEngine().Packs();
  // A pack that has left the list, by deletion for instance, cannot stay chosen; the actions work
  // on chosen_ by name.
  if (!Chosen()) chosen_.clear();
  // A screen opened afresh (a new start, a reload) has the pack in play
  // chosen, or the only pack there is: its actions work at once.
  if (chosen_.empty())
    for (const PackShelf::Entry& e : list_)
      if (e.name == host.Playing() || list_.size() == 1) chosen_ = e.name;
  // Rounded up: one pack more than kRows makes two pages. An empty list still counts as one page,
  // which keeps the clamp below valid.
  int pages = std::max<int>(1, (static_cast<int>(list_.size()) + kRows - 1) / kRows);
  // Pageon raises page_ without a limit and a deletion can empty the last page; both are brought
  // back into range here.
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
  // The arrows go away at their end of the list, and both are hidden when one page holds all
  // packs.
  if (prev) prev->SetShown(pages > 1 && page_ > 0);
  if (next) next->SetShown(pages > 1 && page_ < pages - 1);
  if (pagetext) pagetext->text = pages > 1 ? std::to_string(page_ + 1) + " of " + std::to_string(pages) : "";
  // Without a chosen pack the actions are greyed, as a closed tier is.
  bool any = !chosen_.empty();
  for (size_t k = 0; k < actions.size(); ++k) {
    Object* a = actions[k];
    if (!a || !a->button) continue;
    // The button is disabled as well as greyed. The colour comes from the copy made in Start, not
    // from the image, which may be grey already.
    a->button->interactable = any;
    if (a->image) a->image->color = any ? actionColors_[k] : kOffColor;
  }
}

// Gives "12 faces", or "12 faces, learned 5 of 12" once a study book is kept in the pack's folder.
// The summary is worked out again for the rows on show whenever they are drawn.
std::string Yourpeople::CountLine(const PackShelf::Entry& e) const {
  std::string line = FacesOf(e);
  PackShelf* shelf = GetEngine().Packs().Shelf();
  std::string folder = shelf ? shelf->Path(e.name) : "";
  if (!folder.empty() && Studybook::Kept(folder)) {
    Studybook::Summary sum = Studybook::Of(GetEngine(), folder, 0);
    line += ", learned " + std::to_string(sum.learned) + " of " + std::to_string(sum.faces);
  }
  return line;
}


// The pointer leads into list_ and dies at the next Refresh. Code that refreshes or waits for an
// answer copies the name and title it needs first.
const PackShelf::Entry* Yourpeople::Chosen() const {
  for (const PackShelf::Entry& e : list_)
    if (e.name == chosen_) return &e;
  return nullptr;
}

// Rows count from 1. On the second page (page_ 1) row 2 is entry kRows + 1. A row outside the page
// or past the end of the list leaves the choice as it is.
void Yourpeople::Choose(int row) {
  size_t at = static_cast<size_t>(page_ * kRows + row - 1);
  if (row < 1 || row > kRows || at >= list_.size()) return;
  chosen_ = list_[at].name;
  ShowRows();
  // What study has found hardest, so the player knows whom to look at again.
  PackShelf* shelf = GetEngine().Packs().Shelf();
  std::string folder = shelf ? shelf->Path(chosen_) : "";
  // A pack that was never studied has no misses to tell, and the status line keeps what it said.
  if (folder.empty() || !Studybook::Kept(folder)) return;
  Studybook::Summary sum = Studybook::Of(GetEngine(), folder, 3);
  std::string line;
  // Joins the names and their misses with commas, as in "A (5), B (3)".
  for (const auto& [name, misses] : sum.missed) line += (line.empty() ? "" : ", ") + name + " (" + std::to_string(misses) + ")";
  if (!line.empty()) Say("Most missed: " + line);
}

// Choose ignores an empty row without saying so, leaving the earlier pack chosen. The row is
// therefore checked again, or a tap on an empty row would open that earlier pack.
void Yourpeople::Openrow(int row) {
  Choose(row);
  size_t at = static_cast<size_t>(page_ * kRows + row - 1);
  if (row >= 1 && row <= kRows && at < list_.size() && list_[at].name == chosen_) Openpack();
}

// May step past the last page; ShowRows, reached through Refresh, clamps it.
void Yourpeople::Pageon() {
  ++page_;
  Refresh();
}

void Yourpeople::Pageback() {
  page_ = std::max(0, page_ - 1);
  Refresh();
}

// Speaks up on failure alone: after a switch the game scene is new and its Start decides what
// shows.
void Yourpeople::Play() {
  const PackShelf::Entry* e = Chosen();
  if (!e) return;
  std::string why;
  if (!GetEngine().Packs().Play(e->name, why)) Say("This pack cannot be played: " + why);
}

// An empty name asks the host for the sample cast instead of a pack.
void Yourpeople::Samplecast() {
  std::string why;
  if (!GetEngine().Packs().Play("", why)) Say(why);
}

void Yourpeople::Rename() {
  const PackShelf::Entry* e = Chosen();
  if (!e) return;
  // Copied because the answer comes later, when e may point into a list that has been replaced.
  // The callback goes by this name even if another pack has been chosen meanwhile.
  std::string name = e->name;
  std::weak_ptr<bool> alive = alive_;
  GetEngine().System().AskText("A name for this pack", e->title, pack::kMaxTitleLetters, [this, alive, name](bool ok, const std::string& text) {
    auto live = alive.lock();
    if (!live || !*live || !ok) return;
    PackShelf* shelf = GetEngine().Packs().Shelf();
    if (!shelf) return;
    std::string why = shelf->Rename(name, text);
    Refresh();
    // Refresh has run, so the title quoted is the one the shelf now lists; the typed text is used
    // when no pack is chosen any more.
    Say(why.empty() ? "Renamed to " + Quoted(Chosen() ? Chosen()->title : text) : "Not renamed: " + why);
  });
}

// One dialog serves deletion, replacement and removal of a face. question_ remembers which was
// asked, and while it is set NextWaiting starts no further import.
void Yourpeople::Ask(Question q, const std::string& text, const std::string& yes, const std::string& no) {
  question_ = q;
  if (confirmtext) confirmtext->text = text;
  if (confirmyes) confirmyes->text = yes;
  if (confirmno) confirmno->text = no;
  if (confirm) confirm->SetShown(true);
}

void Yourpeople::Remove() {
  const PackShelf::Entry* e = Chosen();
  // Without a dialog to ask in, nothing is deleted.
  if (!e || !confirm) return;
  Ask(kDeleteIt, "Delete " + Quoted(e->title) + " and its " + FacesOf(*e) +
                     "? The photos you made it from stay where they are.",
      "Delete", "Keep");
}

void Yourpeople::Confirmyes() {
  if (confirm) confirm->SetShown(false);
  // The question is cleared before it is acted on: Keepimport ends in NextWaiting, which does
  // nothing while a question is open, and the next import may ask one of its own.
  Question q = std::exchange(question_, kNothing);
  if (q == kDeleteIt) Removeyes();
  if (q == kReplaceIt) Keepimport(true);
  if (q == kRemoveFace && openFace_ < packFaces_.size()) {
    PackShelf* shelf = GetEngine().Packs().Shelf();
    // A copy, because Openpack below fills packFaces_ anew and the name is still needed for the
    // message.
    std::string face = packFaces_[openFace_].name;
    std::string why = shelf ? shelf->RemoveFace(chosen_, face) : "packs are not kept here";
    if (!why.empty()) {
      if (facestatus) facestatus->text = "Not removed: " + why;
      // The face's page stays open with the reason on it.
      return;
    }
    if (facepage) facepage->SetShown(false);
    // Reads the faces and their study states again, so the grid closes the gap and the counts in
    // the heading agree with it.
    Openpack();
    Say(Quoted(face) + " is removed from the pack");
  }
}

// For a shared pack, No means keeping both, so the import still goes ahead under a name of its
// own. For the other two questions No changes nothing.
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
  // e points into list_, which Refresh replaces further down, so the name and title are copied
  // while it is good.
  std::string name = e->name, title = e->title, why;
  // The pack in play goes back to the sample cast first: its pictures must
  // not vanish from under the game. The game scene loads afresh for that,
  // and opens again on this screen with what is said here.
  const bool switching = host.Playing() == name;
  if (switching) {
    if (!host.Play("", why)) {
      // If the sample cast cannot be put in play the pack is still in use, so it is left on the
      // shelf.
      Say("Not deleted: " + why);
      return;
    }
    // Taking the mark here keeps the new scene's Start from going on to the categories; the
    // message carried below brings it back to this screen.
    host.TakeSwitched();
  }
  why = shelf->Delete(name);
  Refresh();
  const std::string said = why.empty() ? Quoted(title) + " is deleted" : "Not deleted: " + why;
  Say(said);
  // Said here and carried too, because the status line of this scene does not outlast the reload.
  if (switching) host.Carry(said);
}

void Yourpeople::Addphotos() {
  if (!GetEngine().Packs().Shelf()) {
    Say("Packs cannot be kept on this device");
    return;
  }
  // Where the system has no picker to open, the player is told to drop the photos. They come in
  // through Update.
  if (!GetEngine().System().PickPhotos()) Say("Drop photos or a folder on this window");
}

// Like Play, but through the host's Study, which Start finds again with TakeStudy and answers by
// opening the study screen.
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
  Shared r = SharePack(shelf->Path(e->name), e->name + ".zip",
                       [this](const std::string& zip, const std::string& name, std::string& why) {
                         return GetEngine().System().OfferFile(zip, name, why);
                       });
  // The player reads plain words; the log has the paths.
  switch (r.kind) {
    case Shared::Kind::kShared: return Say(Quoted(e->title) + " is shared as one file");
    case Shared::Kind::kNotOffered: return Say("Sharing a pack is not offered on this device");
    case Shared::Kind::kNoFile:
    case Shared::Kind::kNotWritten:
    case Shared::Kind::kNotTaken:
      // The three failures differ in their detail for the log; the player gets the plain message
      // of whichever it was.
      GetEngine().GetLog().Line("pack not shared: " + r.detail);
      return Say("Not shared: " + r.message);
  }
}

// A shared pack is read in the background and checked whole before
// anything is kept; one of a title the shelf has already asks before it
// replaces that one.
void Yourpeople::Import(const std::string& archive) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  PackMaker* maker = GetEngine().Packs().Maker();
  if (!shelf || !maker) return;
  std::string into = shelf->TempFolder(), why;
  // A failed archive still hands over to NextWaiting, so one that cannot be read does not hold up
  // those dropped with it.
  if (into.empty()) {
    Tell("Nothing was kept: the shelf's folder cannot be written");
    return NextWaiting();
  }
  if (!maker->StartImport(archive, into, why)) {
    shelf->DropTemp(into);
    Tell("Nothing was kept of " + FileNameOf(archive) + ": " + why);
    return NextWaiting();
  }
  // Set after the import has really started. building_ makes Update follow it, and a non-empty
  // archive_ tells FollowBuild that the result is an import and not a build.
  building_ = into;
  archive_ = archive;
  Say("Reading " + FileNameOf(archive) + "...");
}

// Takes one of three ways: loose photos go on to StartPhotos, a failure is told and its folder
// dropped, and a good pack is kept at once or after a question about its title. FollowBuild has
// already cleared building_, so the next job may start from here.
void Yourpeople::Imported(const PackMaker::Result& r, const std::string& archive, const std::string& into) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (!shelf) return;
  if (!r.photos.empty()) {
    // Photos and no pack: made into one as photos dropped are; what was
    // unpacked goes when that is done or given up.
    Say(FileNameOf(archive) + " holds " + std::to_string(r.photoCount) +
        (r.photoCount == 1 ? " photo" : " photos") + ": making them into a pack...");
    // Handing the unpacked folder to staging_ lets the build's own clean-up remove it once the
    // photos are no longer needed.
    staging_ = into;
    return StartPhotos({r.photos});
  }
  if (!r.ok) {
    shelf->DropTemp(into);
    if (!r.detail.empty()) GetEngine().GetLog().Line("pack not imported: " + r.detail);
    Tell("Nothing was kept: " + (r.lines.empty() ? FileNameOf(archive) : r.lines.front()));
    return NextWaiting();
  }
  // The result may name the folder that holds the pack; if it names none, the folder unpacked into
  // is the pack.
  imported_ = r.folder.empty() ? into : r.folder;
  std::string title = PackShelf::TitleOf(imported_);
  // Titles are compared by their keys, not letter for letter, and the shelf is listed afresh
  // because list_ may be older than the last change.
  for (const PackShelf::Entry& e : shelf->List())
    if (pack::SameKey(e.title) == pack::SameKey(title)) {
      replacing_ = e.name;
      Ask(kReplaceIt, "You have a pack called " + Quoted(e.title) + " already. Replace it with the one in " +
                          FileNameOf(archive) + "?",
          "Replace", "Keep both");
      // Nothing more is started here: the other waiting archives go on after the player's answer,
      // from Keepimport.
      return;
    }
  Keepimport(false);
}

// Each job that ends calls this, and it does nothing while a build runs or a question is open.
// Import calls back here on failure; as an entry leaves the queue before it is tried, that chain
// comes to an end.
void Yourpeople::NextWaiting() {
  if (waiting_.empty() || !building_.empty() || question_ != kNothing) return;
  std::string next = waiting_.front();
  waiting_.erase(waiting_.begin());
  Import(next);
}

// Adds to what was told since the drop, so several results stay readable in one line: "A is ready:
// 12 faces. B is on the shelf: 8 faces". StartBuild empties it for a new drop.
void Yourpeople::Tell(const std::string& line) {
  told_ = told_.empty() ? line : told_ + ". " + line;
  Say(told_);
}

void Yourpeople::Keepimport(bool replace) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  // Both are taken out of the members at once, so a second call finds nothing to keep and returns.
  std::string built = std::exchange(imported_, {}), old = std::exchange(replacing_, {});
  if (!shelf || built.empty()) return;
  std::string name = old, why;
  // The game scene loads afresh when the pack in play is replaced: what is
  // said here goes on to it.
  const bool switching = replace && old == GetEngine().Packs().Playing();
  if (switching) {
    std::string ignored;
    GetEngine().Packs().Play("", ignored);
    // As in Removeyes, the mark is taken so that the new scene comes back to this screen with the
    // carried text.
    GetEngine().Packs().TakeSwitched();
  }
  // Carries the whole of told_, not just the new line, so that results of archives read earlier
  // survive the reload as well.
  auto tell = [&](const std::string& line) {
    Tell(line);
    if (switching) GetEngine().Packs().Carry(told_);
  };
  // Replace leaves the pack under its old name, which name already holds; Adopt writes the name it
  // gave the new pack into it.
  why = replace ? shelf->Replace(built, old) : shelf->Adopt(built, name);
  if (!why.empty()) {
    // The shelf did not take the pack, so the unpacked folder has to be removed here.
    shelf->DropTemp(built);
    tell("Nothing was kept: " + why);
    return NextWaiting();
  }
  chosen_ = name;
  Refresh();
  const PackShelf::Entry* e = Chosen();
  tell(e ? Quoted(e->title) + " is on the shelf: " + FacesOf(*e) : "The pack is on the shelf");
  NextWaiting();
}

void Yourpeople::StartBuild(const std::vector<std::string>& paths) {
  PackHost& host = GetEngine().Packs();
  PackShelf* shelf = host.Shelf();
  PackMaker* maker = host.Maker();
  // Files can be dropped while the main menu shows. The packs screen is opened then, so the
  // progress and any problem are seen.
  if (screen && !screen->SelfShown() && mainmenu && mainmenu->Shown()) {
    mainmenu->SetShown(false);
    screen->SetShown(true);
    fewPhotos_.clear();  // a drop on the menu starts afresh
    Refresh();
  }
  if (!shelf || !maker) {
    Say("Packs cannot be made on this device");
    return;
  }
  // There is one building_ to follow, so a second batch is turned away rather than queued.
  if (!building_.empty()) {
    Say("A pack is being made already: drop the next photos when it is done");
    return;
  }
  // Shared packs dropped with photos are read one after another, after the
  // photos are made into a pack.
  told_.clear();
  std::vector<std::string> photos;
  waiting_.clear();
  // Splits the batch: shared packs join the queue, everything else is taken as photos. With no
  // photos the queue starts at once; otherwise it waits until the photos are done with.
  for (const std::string& p : paths) (IsPackFile(p) ? waiting_ : photos).push_back(p);
  if (photos.empty()) return NextWaiting();
  // Photos chosen after too few are added to those: one pack of both.
  if (!fewPhotos_.empty()) photos = PhotosTogether(std::exchange(fewPhotos_, {}), photos);
  StartPhotos(photos);
}

void Yourpeople::StartPhotos(const std::vector<std::string>& paths) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  PackMaker* maker = GetEngine().Packs().Maker();
  // Photos dropped one by one are gathered, as links, in a folder named
  // after the folder they came from: that name becomes the pack's.
  Gathered g = GatherForBuild(*shelf, paths);
  if (g.kind == Gathered::Kind::kNoRoom) {
    Tell("Nothing was kept: the shelf's folder cannot be written");
    return NextWaiting();
  }
  if (g.kind == Gathered::Kind::kRefused) {
    std::string why = g.problem;
    // Turns the reason into the start of a sentence. The cast is needed because toupper is
    // undefined for negative values, which bytes of UTF-8 text can be where char is signed.
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    Tell(why + "; nothing was kept");
    return NextWaiting();
  }
  // Remembered so that the gathered folder can be removed, either at once on a failure below or
  // after the faces have been named and framed.
  if (!g.temp.empty()) staging_ = g.temp;
  const std::string& source = g.source;
  // Too few photos for a pack are counted before any is read: the player is
  // told at once, and the photos chosen next are added to these.
  if (int have = static_cast<int>(pack::ScanSource(source).Count()); have < pack::kFacesNeeded) {
    if (!staging_.empty()) shelf->DropTemp(std::exchange(staging_, {}));
    // The paths given by the player are kept, not the gathered source, because that folder has
    // just been dropped.
    fewPhotos_ = paths;
    Tell(TooFewPhotos(have, pack::kFacesNeeded));
    return NextWaiting();
  }
  std::string out = shelf->TempFolder(), why;
  if (out.empty() || !maker->Start(source, out, why)) {
    // Nothing will be built, so both the gathered photos and the empty output folder are removed
    // before the reason is told.
    if (!staging_.empty()) shelf->DropTemp(std::exchange(staging_, {}));
    if (!out.empty()) shelf->DropTemp(out);
    Tell(out.empty() ? "Nothing was kept: the shelf's folder cannot be written" : why);
    return NextWaiting();
  }
  // From here Update calls FollowBuild until the maker has a result.
  building_ = out;
  buildSource_ = source;
  Say("Reading the photos...");
}

// Runs on each update while building_ is set. It reports progress until the maker hands over a
// result, then clears the busy state and either passes an import on or puts a finished build on
// the shelf and starts naming.
void Yourpeople::FollowBuild() {
  PackHost& host = GetEngine().Packs();
  PackMaker* maker = host.Maker();
  PackShelf* shelf = host.Shelf();
  if (!maker || !shelf) return;
  PackMaker::Result r;
  if (!maker->Take(r)) {
    PackMaker::Progress p = maker->Poll();
    // An import counts its progress in megabytes and a build in photos; archive_ tells which one
    // is running.
    if (p.total > 0 && !archive_.empty())
      Say("Reading " + FileNameOf(archive_) + ": " + std::to_string(p.done) + " of " +
          std::to_string(p.total) + " MB");
    else if (p.total > 0)
      Say("Making the pack: " + std::to_string(p.done) + " of " + std::to_string(p.total) + " photos");
    return;
  }
  // Cleared before the result is handled, because NextWaiting refuses to start anything while it
  // is set.
  std::string built = std::exchange(building_, {});
  if (!archive_.empty()) return Imported(r, std::exchange(archive_, {}), built);
  // The photos stay reachable while the faces are named and framed.
  if (std::string staging = std::exchange(staging_, {}); !staging.empty()) {
    // After a good build the folder is put aside for the naming panel, which frames faces from the
    // photos in it. FollowReframes removes it when naming is over and no job needs it.
    if (r.ok) leftStaging_.push_back(staging);
    else shelf->DropTemp(staging);
  }
  if (!r.ok) {
    shelf->DropTemp(built);
    ShowProblems(r.lines);
    Tell("Nothing was kept");
    return NextWaiting();
  }
  std::string name;
  if (std::string why = shelf->Adopt(r.folder, name); !why.empty()) {
    Tell("Nothing was kept: " + why);
    return NextWaiting();
  }
  chosen_ = name;
  // The first Refresh gets a list with the new pack in it, needed to find its page; the second
  // draws that page. Were kRows 5, entry 7 would be on page 7 / 5 = 1, the second one.
  Refresh();
  for (size_t k = 0; k < list_.size(); ++k)
    if (list_[k].name == name) page_ = static_cast<int>(k) / kRows;
  Refresh();
  const PackShelf::Entry* e = Chosen();
  Tell(e ? Quoted(e->title) + " is ready: " + CountLine(*e) : "The pack is ready");
  // The faces to name come first; shared packs dropped with the photos after.
  if (!StartNaming(name)) NextWaiting();
}

// ---- naming the faces of a pack just made ----

bool Yourpeople::StartNaming(const std::string& name) {
  // Collects the faces whose names look like a camera's and asks for them one by one. False means
  // there was nobody to name, and the caller then goes on with the waiting archives itself;
  // otherwise EndNaming does.
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (!shelf || !naming) return false;
  naming_ = {};
  naming_.pack = name;
  for (const PackShelf::Face& f : shelf->Faces(name))
    if (CameraName(f.name)) naming_.faces.push_back(f);
  if (naming_.faces.empty()) return false;
  // faces, named and frames run in parallel and share the index naming_.at, so they must stay the
  // same length.
  naming_.named.assign(naming_.faces.size(), false);
  naming_.source = buildSource_;
  for (const PackShelf::Face& f : naming_.faces) naming_.frames.push_back(FrameOf(f));
  NamingMode(false);
  naming->SetShown(true);
  // The face is put up before the text field opens, so the player sees whom the question is about.
  ShowFace();
  AskName();
  return true;
}

// Turns a frame stored as left, top, width and height into a centre and a zoom. In a 1344 by 1056
// photo the frame 336, 264, 672, 528 has its centre at 672, 528 and zoom 1344 / 672 = 2. Without a
// known photo or frame size the default frame is returned.
Yourpeople::Naming::Frame Yourpeople::FrameOf(const PackShelf::Face& f) {
  Naming::Frame fr;
  if (f.photoW <= 0 || f.frame[2] <= 0) return fr;
  fr.cx = f.frame[0] + f.frame[2] / 2.0;
  fr.cy = f.frame[1] + f.frame[3] / 2.0;
  fr.zoom = static_cast<double>(std::min(f.photoW, f.photoH * 336 / 264)) / f.frame[2];
  return fr;
}

// The panel has two uses, naming and framing. Reframedone and Reframecancel set it back to naming
// when they close it.
void Yourpeople::NamingMode(bool reframe) {
  for (Object* o : namingonly)
    if (o) o->SetShown(!reframe);
  for (Object* o : reframeonly)
    if (o) o->SetShown(reframe);
  if (namingtitle) namingtitle->text = reframe ? "Frame the face" : "Who is this?";
}

void Yourpeople::ShowFace() {
  if (naming_.faces.empty()) return;
  const PackShelf::Face& f = naming_.faces[naming_.at];
  size_t n = naming_.faces.size();
  // Framing deals with one face, so the heading gives its name instead of a count.
  if (namingcount)
    namingcount->text = naming_.reframe ? f.name : "Face " + std::to_string(naming_.at + 1) + " of " + std::to_string(n);
  if (!ShowFrame() && namingphoto && namingphoto->image) {
    // No photo to frame: the pack's picture, as the board shows it.
    namingphoto->localPosition = {0, kPhotoY, 0};
    namingphoto->size = {kPhotoBoxW, kPhotoBoxH};
    namingphoto->image->sprite = GetEngine().GetContent().Picture(f.picture);
  }
  // Until the player has given a name the camera's one is not shown, just the invitation to type.
  if (namingname)
    namingname->text = naming_.named[naming_.at] ? f.name : "Tap here to type the name";
  // Clears a refusal left over from the face before or from an earlier try.
  if (namingstatus) namingstatus->text = "";
  if (namingnext) namingnext->text = naming_.at + 1 == n ? "Done" : "Next";
}

// The system's own text field (the phone's keyboard): Enter keeps the name
// and goes on to the next face; Cancel leaves the field and the face.
void Yourpeople::AskName(const std::string& typed) {
  if (naming_.faces.empty()) return;
  const PackShelf::Face& f = naming_.faces[naming_.at];
  // Numbers the question. The callback ignores an answer whose number is no longer the current
  // one, and 0 means that no question is open, which is what Nametype checks.
  int asked = ++naming_.asked;
  std::weak_ptr<bool> alive = alive_;
  std::string prompt = "Who is this? (face " + std::to_string(naming_.at + 1) + " of " +
                       std::to_string(naming_.faces.size()) + ")";
  // The field starts with the refused text if there is one, so it can be corrected, then with a
  // name given earlier. A camera's name is not offered; the field is empty instead.
  std::string initial = !typed.empty() ? typed : naming_.named[naming_.at] ? f.name : "";
  GetEngine().System().AskText(prompt, initial, pack::kMaxNameChars, [this, alive, asked](bool ok, const std::string& text) {
    auto live = alive.lock();
    if (!live || !*live || asked != naming_.asked) return;
    naming_.asked = 0;
    if (!ok) return;
    // A name refused is asked again, as typed, under the reason.
    if (KeepName(text)) Namenext();
    else AskName(text);
  });
}

// Renames the face on the shelf and brings the local copy and the queued picture jobs into line.
// On a refusal it shows and announces the reason and returns false, and AskName's callback asks
// again.
bool Yourpeople::KeepName(const std::string& typed) {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  if (!shelf || naming_.faces.empty()) return false;
  PackShelf::Face& f = naming_.faces[naming_.at];
  std::string why = shelf->RenameFace(naming_.pack, f.name, typed);
  if (!why.empty()) {
    GetEngine().GetLog().Line("face not renamed: " + why);
    if (namingstatus) namingstatus->text = "Not kept: " + why;
    GetEngine().System().Announce("Not kept: " + why);
    return false;
  }
  std::string was = f.name;
  // Looked up by its picture, since the name has just changed and the one the shelf kept need not
  // be the text as typed.
  for (const PackShelf::Face& now : shelf->Faces(naming_.pack))
    if (now.picture == f.picture) f.name = now.name;
  // Jobs find their face by name when they finish. One queued before the rename would otherwise
  // look for a name that is gone.
  for (Reframe& r : reframes_)
    if (r.pack == naming_.pack && r.face == was) r.face = f.name;
  naming_.named[naming_.at] = true;
  ShowFace();
  return true;
}

// A tap while a question is open does not open a second one.
void Yourpeople::Nametype() {
  if (!naming_.faces.empty() && naming_.asked == 0) AskName();
}

void Yourpeople::Namenext() {
  if (naming_.faces.empty()) return;
  naming_.asked = 0;
  // Must come before the index moves or the naming ends, as it reads the frame from naming_.
  QueueReframe(naming_.at);
  if (naming_.at + 1 >= naming_.faces.size()) return EndNaming();
  ++naming_.at;
  ShowFace();
  // Going forward again over a face that already has its name does not reopen the field.
  if (!naming_.named[naming_.at]) AskName();
}

// A skipped face stays unnamed and is counted by EndNaming as still to name, but a frame the
// player moved is still made.
void Yourpeople::Nameskip() { Namenext(); }

// Stops at the first face. The field is not opened on the way back; a tap on the name does that.
void Yourpeople::Nameback() {
  if (naming_.faces.empty() || naming_.at == 0) return;
  naming_.asked = 0;
  QueueReframe(naming_.at);
  --naming_.at;
  ShowFace();
}

// The current face's moved frame is queued first because EndNaming empties naming_.
void Yourpeople::Namelater() {
  if (!naming_.faces.empty()) QueueReframe(naming_.at);
  EndNaming();
}

// Brings the current frame into range, writes it back to naming_ and lays the photo, the four
// shades and the four edges out around it. False means there is no photo to frame: the framing
// parts are hidden and ShowFace shows the pack's picture instead.
bool Yourpeople::ShowFrame() {
  auto showAll = [&](bool on) {
    for (Object* o : namingdims)
      if (o) o->SetShown(on);
    for (Object* o : namingedges)
      if (o) o->SetShown(on);
    for (Object* o : namingzoom)
      if (o) o->SetShown(on);
  };
  const PackShelf::Face& f = naming_.faces[naming_.at];
  // A face of a pack already kept is framed on the photo stored in the pack; one just made is
  // framed on the photo it was built from.
  std::string photo = naming_.reframe ? f.source : PhotoInSource(naming_.source, f.photo);
  if (!namingphoto || !namingphoto->image || photo.empty() || f.photoW <= 0 || f.photoH <= 0) {
    showAll(false);
    return false;
  }
  Naming::Frame& fr = naming_.frames[naming_.at];
  double W = f.photoW, H = f.photoH;
  // Canvas units per photo pixel, the smaller ratio so the whole photo fits the box: 1344 by 1056
  // in 672 by 528 gives 0.5.
  double s = std::min(kPhotoBoxW / W, kPhotoBoxH / H);
  // The widest frame of the board's shape, then as close as chosen, kept
  // inside the photo.
  double fw = std::min(W, H * 336 / 264), fh = fw * 264 / 336;
  // Clamped before it divides the frame's size, so the frame is not larger than the photo and the
  // bounds for the centre below stay in order.
  fr.zoom = std::clamp(fr.zoom, 1.0, kMostZoom);
  fw /= fr.zoom;
  fh /= fr.zoom;
  // Half a frame is kept on each side of the centre. With W 1344 and fw 672, cx stays between 336
  // and 1008. FrameBy and FrameZoomAt rely on this and may overshoot.
  fr.cx = std::clamp(fr.cx, fw / 2, W - fw / 2);
  fr.cy = std::clamp(fr.cy, fh / 2, H - fh / 2);
  namingphoto->image->sprite = GetEngine().GetContent().Picture(photo);
  namingphoto->localPosition = {0, kPhotoY, 0};
  namingphoto->size = {static_cast<float>(W * s), static_cast<float>(H * s)};
  // In canvas units: x to the right of the box's centre, y up.
  auto X = [&](double px) { return static_cast<float>((px - W / 2) * s); };
  // Photo rows count downwards and the canvas upwards, hence the minus. For a photo 1056 high at
  // scale 0.5, row 0 lands at 230 + 264 = 494 and the last edge at -34.
  auto Y = [&](double py) { return static_cast<float>(kPhotoY - (py - H / 2) * s); };
  double x0 = fr.cx - fw / 2, x1 = fr.cx + fw / 2, y0 = fr.cy - fh / 2, y1 = fr.cy + fh / 2;
  // Takes edges in canvas units, where top is the larger number, and turns them into a centre and
  // a size. A strip with nothing to cover gets size 0 instead of a negative one.
  auto place = [](Object* o, float left, float top, float right, float bottom) {
    if (!o) return;
    o->localPosition = {(left + right) / 2, (top + bottom) / 2, 0};
    o->size = {std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
  };
  // The shades above and below span the photo's width and the two at the sides fill the height
  // between them, so none overlap and no corner turns out darker.
  place(namingdims[0], X(0), Y(0), X(W), Y(y0));
  place(namingdims[1], X(0), Y(y1), X(W), Y(H));
  place(namingdims[2], X(0), Y(y0), X(x0), Y(y1));
  place(namingdims[3], X(x1), Y(y0), X(W), Y(y1));
  // The edges lie just outside the frame, so they hide nothing of what will be kept. The top and
  // bottom ones reach t further at both ends to close the corners.
  const float t = 6;
  place(namingedges[0], X(x0) - t, Y(y0) + t, X(x1) + t, Y(y0));
  place(namingedges[1], X(x0) - t, Y(y1), X(x1) + t, Y(y1) - t);
  place(namingedges[2], X(x0) - t, Y(y0), X(x0), Y(y1));
  place(namingedges[3], X(x1), Y(y0), X(x1) + t, Y(y1));
  showAll(true);
  return true;
}

// ShowFrame shows the edges when it has a photo to frame and hides them otherwise, so the first
// edge serves as the sign that moving and zooming make sense.
bool Yourpeople::Framing() const {
  return !naming_.faces.empty() && naming && naming->Shown() && namingedges[0] && namingedges[0]->Shown();
}

// The movement is in canvas units with y up. At a scale of 0.5, 10 units to the right move the
// centre by 20 photo pixels, and a movement up lowers cy. ShowFrame then keeps the frame inside
// the photo.
void Yourpeople::FrameBy(float dx, float dy) {
  if (!Framing()) return;
  const PackShelf::Face& f = naming_.faces[naming_.at];
  if (f.photoW <= 0 || f.photoH <= 0) return;
  double s = std::min(kPhotoBoxW / f.photoW, kPhotoBoxH / f.photoH);
  Naming::Frame& fr = naming_.frames[naming_.at];
  fr.cx += dx / s;
  fr.cy -= dy / s;
  // Without this mark QueueReframe passes the face over and its picture stays as it is.
  fr.moved = true;
  ShowFrame();
}

// One step in and one step out are each other's inverse, so they cancel out unless the zoom limit
// cut one short.
void Yourpeople::Framezoom(int step) { FrameZoom(step > 0 ? Engine::kZoomStep : 1 / Engine::kZoomStep); }

// Zooms about the frame's own centre: it works out where that centre lies on the canvas and hands
// the point to FrameZoomAt, which leaves a centre under the point unmoved.
void Yourpeople::FrameZoom(double factor) {
  if (!Framing() || !namingphoto) return;
  const Naming::Frame& fr = naming_.frames[naming_.at];
  const PackShelf::Face& f = naming_.faces[naming_.at];
  if (f.photoW <= 0 || f.photoH <= 0) return;
  double s = std::min(kPhotoBoxW / f.photoW, kPhotoBoxH / f.photoH);
  Vec3 photo = namingphoto->WorldPosition();
  FrameZoomAt(photo.x + static_cast<float>((fr.cx - f.photoW / 2.0) * s),
              photo.y - static_cast<float>((fr.cy - f.photoH / 2.0) * s), factor);
}

void Yourpeople::FrameZoomAt(float x, float y, double factor) {
  // Written as a negation so that a factor that is not a number is refused along with zero and
  // negative ones.
  if (!Framing() || !namingphoto || !(factor > 0)) return;
  const PackShelf::Face& f = naming_.faces[naming_.at];
  if (f.photoW <= 0 || f.photoH <= 0) return;
  double s = std::min(kPhotoBoxW / f.photoW, kPhotoBoxH / f.photoH);
  // The point in the upright photo's pixels (the photo is drawn centred).
  Vec3 photo = namingphoto->WorldPosition();
  double px = f.photoW / 2.0 + (x - photo.x) / s, py = f.photoH / 2.0 - (y - photo.y) / s;
  Naming::Frame& fr = naming_.frames[naming_.at];
  // k is the change left after clamping. At the limit it is 1 and the centre does not drift while
  // the player keeps zooming.
  double zoom = std::clamp(fr.zoom * factor, 1.0, kMostZoom), k = zoom / fr.zoom;
  // Keeps the point under the pointer at the same place within the frame. With px 400, cx 800 and
  // zoom going from 1 to 2, cx becomes 400 + 400 / 2 = 600: half the distance in a frame half as
  // wide.
  fr.cx = px + (fr.cx - px) / k;
  fr.cy = py + (fr.cy - py) / k;
  fr.zoom = zoom;
  fr.moved = true;
  ShowFrame();
}

// Returns true when the key moved the frame, and false when nothing is being framed or the key is
// no arrow, so the caller can tell whether it was used.
bool Yourpeople::FrameArrow(FocusKey key) {
  if (!Framing()) return false;
  const PackShelf::Face& f = naming_.faces[naming_.at];
  double s = std::min(kPhotoBoxW / f.photoW, kPhotoBoxH / f.photoH);
  const Naming::Frame& fr = naming_.frames[naming_.at];
  // A tenth of the frame's width across, of its height up and down.
  float across = static_cast<float>(std::min<double>(f.photoW, f.photoH * 336.0 / 264) / fr.zoom * s / 10);
  // In the board's proportions: a step of 33.6 across, for a 1344 by 1056 photo at zoom 2 and
  // scale 0.5, goes with 26.4 up or down.
  float up = across * 264 / 336;
  switch (key) {
    case FocusKey::kLeft: FrameBy(-across, 0); break;
    case FocusKey::kRight: FrameBy(across, 0); break;
    case FocusKey::kUp: FrameBy(0, up); break;
    case FocusKey::kDown: FrameBy(0, -up); break;
    default: return false;
  }
  return true;
}

// A face whose frame the player moved is made again from its photo, in the
// background; the face keeps its picture until the new one is in place.
void Yourpeople::QueueReframe(size_t k) {
  if (k >= naming_.faces.size() || !naming_.frames[k].moved) return;
  // Reset as the job is made, so passing the face again without moving its frame makes no second
  // job.
  naming_.frames[k].moved = false;
  const PackShelf::Face& f = naming_.faces[k];
  const Naming::Frame& fr = naming_.frames[k];
  // Undoes what FrameOf does: the widest frame divided by the zoom. Zoom 2 on a 1344 by 1056 photo
  // gives 672 by 528, and a centre at 672, 528 puts the corner at 336, 264.
  double fw = std::min<double>(f.photoW, f.photoH * 336.0 / 264) / fr.zoom, fh = fw * 264 / 336;
  Reframe job;
  job.pack = naming_.pack;
  job.face = f.name;
  job.photo = naming_.reframe ? f.source : PhotoPathIn(naming_.source, f.photo);
  if (naming_.reframe) {
    // The kept source is the photo shrunk: the frame stays in the photo's pixels.
    job.fromSource = true;
    job.full[0] = f.photoW;
    job.full[1] = f.photoH;
  }
  job.frame[0] = static_cast<int>(std::lround(fr.cx - fw / 2));
  job.frame[1] = static_cast<int>(std::lround(fr.cy - fh / 2));
  job.frame[2] = static_cast<int>(std::lround(fw));
  job.frame[3] = static_cast<int>(std::lround(fh));
  // Corner and size are rounded separately and can add up to one pixel too many. In a photo 1001
  // wide at zoom 2 the right-hand frame rounds to 501 + 501; the clamp moves the corner to 500.
  job.frame[0] = std::clamp(job.frame[0], 0, std::max(0, f.photoW - job.frame[2]));
  job.frame[1] = std::clamp(job.frame[1], 0, std::max(0, f.photoH - job.frame[3]));
  // A job still waiting for the same face is overwritten, so just the latest frame is made. One
  // already started is left alone and the new job goes behind it.
  for (Reframe& r : reframes_)
    if (!r.started && r.pack == job.pack && r.face == job.face) {
      r = job;
      return;
    }
  reframes_.push_back(job);
  // Starts the job right away if the maker is free, without waiting for the next update.
  FollowReframes();
}

// Works the queue from the front, one job at a time: start it, return while the maker is busy with
// it, then put the result on the shelf, refresh what is on screen and go on to the next. Update
// calls it again until the queue is empty.
void Yourpeople::FollowReframes() {
  PackHost& host = GetEngine().Packs();
  PackMaker* maker = host.Maker();
  PackShelf* shelf = host.Shelf();
  // Without a maker the jobs cannot be done and are dropped, though the folders put aside are
  // still removed at the end. Without a shelf those cannot be removed either, so the list is just
  // forgotten.
  if (!maker || !shelf) {
    reframes_.clear();
    if (!shelf) return leftStaging_.clear();
  }
  while (!reframes_.empty()) {
    // Refers to the first element, so nothing may be read through job once that element has been
    // erased.
    Reframe& job = reframes_.front();
    if (!job.started) {
      // Yields the path for the new picture and, in job.temp, the temporary folder around it,
      // which is dropped however the job ends.
      job.out = shelf->TempFile("face.jpg", job.temp);
      std::string why;
      if (job.out.empty()) {
        GetEngine().GetLog().Line("face not made: no room on the shelf for " + job.photo);
        Say("The photo cannot be made into a face here: the device's storage refused it");
        reframes_.erase(reframes_.begin());
        continue;
      }
      PackMaker::Framing framing;
      framing.photo = job.photo;
      std::copy(std::begin(job.frame), std::end(job.frame), framing.frame);
      framing.fullW = job.full[0];
      framing.fullH = job.full[1];
      framing.out = job.out;
      // A new photo is kept in the pack, to frame its face again later; a
      // new frame of a photo the pack has keeps the one it has.
      const bool newPhoto = !job.fromSource && (!job.added.empty() || job.frame[2] <= 0);
      if (newPhoto) job.source = framing.source = job.temp + "/source.jpg";
      if (!maker->Reframe(framing, why)) {
        // Emptied as it is dropped: if the job stays in the queue, its next try asks for a new
        // temporary.
        shelf->DropTemp(std::exchange(job.temp, {}));
        // A refusal while a pack is being built is not final. The job stays at the front, not
        // started, and is tried again on a later update; without a build running it is given up.
        if (!building_.empty()) return;  // after the build
        GetEngine().GetLog().Line("face not framed again: " + why);
        reframes_.erase(reframes_.begin());
        continue;
      }
      job.started = true;
    }
    PackMaker::Framed done;
    // Still in the making: the job stays at the front, marked as started, so the next call comes
    // straight back to this check.
    if (!maker->TakeReframed(done)) return;
    std::string why;
    PackShelf::Made made;
    made.picture = job.out;
    made.source = job.source;
    std::copy(std::begin(done.size), std::end(done.size), made.size);
    std::copy(std::begin(done.frame), std::end(done.frame), made.frame);
    if (!done.problem.empty()) {
      why = done.problem;  // what was made goes with its temporary, below
    } else if (!job.added.empty()) {
      made.photo = job.added;
      why = shelf->AddFace(job.pack, job.face, made);
    } else {
      // The part of the path after the last slash. Without a slash, find_last_of gives npos, and
      // npos + 1 wraps to 0, which keeps the whole text.
      if (!made.source.empty()) made.photo = job.photo.substr(job.photo.find_last_of('/') + 1);
      why = shelf->ReplacePicture(job.pack, job.face, made);
    }
    if (!job.added.empty()) {
      (why.empty() ? added_ : notAdded_)++;
      if (!why.empty()) GetEngine().GetLog().Line("face not added: " + job.photo + ": " + why);
      // The finished job is still in the queue here, so a size of 1 means none comes after it and
      // the totals can be told.
      bool last = reframes_.size() == 1;
      if (last) {
        std::string said = std::to_string(added_) + (added_ == 1 ? " person added" : " people added");
        // The reason given is that of the last photo; it is empty if that one went in, and the log
        // has the reason for each photo refused.
        if (notAdded_ > 0) said += "; " + std::to_string(notAdded_) + (notAdded_ == 1 ? " photo was" : " photos were") +
                                   " not added: " + why;
        Say(said);
      }
    } else if (!why.empty()) {
      GetEngine().GetLog().Line("face not framed again: " + why);
      Say("The new frame of " + Quoted(job.face) + " was not kept: " + why);
    }
    // The naming panel may be open on the same pack. Its copy of the face gets the new picture's
    // path, which KeepName compares to find a face after a rename.
    if (naming_.pack == job.pack)
      for (PackShelf::Face& f : naming_.faces)
        if (f.name == job.face)
          for (const PackShelf::Face& now : shelf->Faces(job.pack))
            if (now.name == f.name) f.picture = now.picture;
    // The grid, and the face's page if open, are drawn again when they show the pack the job
    // belonged to; otherwise the next Openpack reads the faces anyway.
    if (packpage && packpage->SelfShown() && job.pack == chosen_) {
      PackShelf::Face keep = openFace_ < packFaces_.size() ? packFaces_[openFace_] : PackShelf::Face{};
      packFaces_ = shelf->Faces(chosen_);
      ShowFaces();
      if (facepage && facepage->SelfShown()) {
        if (facestatus)
          facestatus->text = job.fromSource ? (why.empty() ? "The new frame is kept" : "Not framed again: " + why)
                                            : (why.empty() ? "The photo is replaced" : "Not replaced: " + why);
        ShowFacePage();
      }
    }
    // Dropped after the shelf has had its chance at the files, since the picture and the source
    // were made inside this folder.
    if (!job.temp.empty()) shelf->DropTemp(job.temp);
    bool addedLast = !job.added.empty() && reframes_.size() == 1;
    // Copied out, because the erase below destroys the job while its pack is still needed for
    // naming.
    std::string pack = job.pack;
    reframes_.erase(reframes_.begin());
    // New people with a camera's names are named as after a build.
    if (addedLast && added_ > 0) {
      // The grid is brought up to date with the new people before the naming panel opens.
      if (packpage && packpage->SelfShown()) Openpack();
      StartNaming(pack);
    }
  }
  // Reached with the queue empty. The photos in these folders are read by the jobs and shown by
  // the naming panel, so they go once both are finished.
  if (naming_.faces.empty())
    for (const std::string& folder : std::exchange(leftStaging_, {})) shelf->DropTemp(folder);
}

// ---- the pack as its people ----

std::string Yourpeople::StateOf(const std::string& face) const {
  // states_ has entries just for faces with a card in the study book; a face that is not found has
  // not been studied yet and counts as new.
  for (const auto& [name, state] : states_)
    if (name == face) return state;
  return "New";
}

void Yourpeople::Openpack() {
  PackShelf* shelf = GetEngine().Packs().Shelf();
  const PackShelf::Entry* e = Chosen();
  if (!shelf || !e || !packpage) return;
  // A working copy for the grid and the face's page, indexed by faceTop_ and openFace_. It has to
  // be read again after each change to the pack's faces.
  packFaces_ = shelf->Faces(e->name);
  // How far each face is learned, as the pack's study book has it.
  states_.clear();
  std::string folder = shelf->Path(e->name);
  int learned = 0, learning = 0;
  if (Studybook::Kept(folder)) {
    std::unique_ptr<Studybook> book = Studybook::Open(GetEngine(), folder);
    for (const PackShelf::Face& f : packFaces_) {
      // A face without a card is left out of both counts, and the heading works out the new ones
      // as the rest: 12 people with 5 learned and 3 learning leaves 4 new.
      const Studydeal::Card* c = book ? book->Deal().Find(f.name) : nullptr;
      if (!c) continue;
      bool done = Studydeal::Learned(*c);
      (done ? learned : learning)++;
      states_.push_back({f.name, done ? "Learned" : "Learning"});
    }
  }
  if (packtitle) packtitle->text = e->title;
  int n = static_cast<int>(packFaces_.size());
  if (packcount)
    packcount->text = std::to_string(n) + (n == 1 ? " person: " : " people: ") + std::to_string(learned) +
                      " learned, " + std::to_string(learning) + " learning, " + std::to_string(n - learned - learning) +
                      " new";
  // The pack's study progress, where the study screens show it, goes in
  // `packprogress` (an empty child of this page until then).
  // Another pack opens at its first face; the same one where it was left.
  if (std::exchange(shownPack_, e->name) != e->name) faceTop_ = 0;
  // The highest start allowed is that of the last page, in whole pages. If kCells were 12, 30
  // faces would give 29 / 12 * 12 = 24.
  faceTop_ = std::clamp(faceTop_, 0, std::max(0, n - 1) / kCells * kCells);
  packpage->SetShown(true);
  ShowFaces();
}

void Yourpeople::ShowFaces() {
  int n = static_cast<int>(packFaces_.size());
  // Facepage and Scroll change faceTop_ freely and count on this clamp. The limit is the start of
  // the last row, so scrolling can go on until that row stands at the top.
  faceTop_ = std::clamp(faceTop_, 0, std::max(0, (n - 1) / kColumns * kColumns));
  for (int k = 0; k < kCells; ++k) {
    size_t at = static_cast<size_t>(faceTop_ + k);
    bool used = at < packFaces_.size();
    if (Object* cell = facecells[static_cast<size_t>(k)]) cell->SetShown(used);
    // Hidden cells keep their old picture and text, which are written again before they are shown.
    if (!used) continue;
    const PackShelf::Face& f = packFaces_[at];
    if (Object* ph = facephotos[static_cast<size_t>(k)]; ph && ph->image)
      ph->image->sprite = GetEngine().GetContent().Picture(f.picture);
    if (Text* t = facenames[static_cast<size_t>(k)]) t->text = f.name;
    if (Text* t = facestates[static_cast<size_t>(k)]) {
      std::string state = StateOf(f.name);
      // In words, with a mark: never told by colour alone.
      t->text = state == "Learned" ? "\u2713 Learned" : state == "Learning" ? "\u25D1 Learning" : "\u2022 New";
    }
  }
  int pages = std::max(1, (n + kCells - 1) / kCells);
  int page = std::min(pages - 1, (faceTop_ + kCells - 1) / kCells);
  if (faceprev) faceprev->SetShown(faceTop_ > 0);
  // Shown while faces remain beyond the last cell. The label beside it counts from 1: with 12
  // cells, faceTop_ 12 and 30 faces it reads 13 to 24 of 30.
  if (facenext) facenext->SetShown(faceTop_ + kCells < n);
  if (facepagetext)
    facepagetext->text = pages > 1 ? std::to_string(faceTop_ + 1) + "\u2013" + std::to_string(std::min(n, faceTop_ + kCells)) +
                                         " of " + std::to_string(n)
                                   : "";
  (void)page;
}

// A step of 1 or -1 moves by a whole grid; ShowFaces clamps what goes past either end.
void Yourpeople::Facepage(int step) {
  faceTop_ += step * kCells;
  ShowFaces();
}

// Cells count from 1, as rows do in Choose. The face is remembered by its index, so it still
// points to the same place after a rename that keeps the order.
void Yourpeople::Openface(int cell) {
  size_t at = static_cast<size_t>(faceTop_ + cell - 1);
  if (cell < 1 || cell > kCells || at >= packFaces_.size() || !facepage) return;
  openFace_ = at;
  if (facestatus) facestatus->text = "";
  facepage->SetShown(true);
  ShowFacePage();
}

void Yourpeople::ShowFacePage() {
  if (openFace_ >= packFaces_.size()) return;
  const PackShelf::Face& f = packFaces_[openFace_];
  if (facephoto && facephoto->image) facephoto->image->sprite = GetEngine().GetContent().Picture(f.picture);
  if (facename) facename->text = f.name;
  if (facestate) facestate->text = StateOf(f.name);
  // A face the pack keeps no photo of (made by the pack tool, or by an
  // older game) is not offered a new frame; one whose kept photo is lost
  // or damaged is not either, and the log says why.
  std::string why = PackShelf::SourceProblem(f);
  // Logged when the pack names a kept photo that cannot be used. A face that has none is an
  // ordinary case and leaves no line.
  if (!why.empty() && !f.source.empty()) GetEngine().GetLog().Line("face cannot be framed again: " + f.source + ": " + why);
  if (facereframe) facereframe->SetShown(why.empty());
}

void Yourpeople::Facerename() {
  if (openFace_ >= packFaces_.size()) return;
  // Copied for the callback: by the time the answer comes another face may be open or another pack
  // chosen.
  std::string face = packFaces_[openFace_].name, pack = chosen_;
  std::weak_ptr<bool> alive = alive_;
  GetEngine().System().AskText("A new name for " + face, face, pack::kMaxNameChars, [this, alive, face, pack](bool ok, const std::string& text) {
    auto live = alive.lock();
    if (!live || !*live || !ok) return;
    PackShelf* shelf = GetEngine().Packs().Shelf();
    if (!shelf) return;
    std::string why = shelf->RenameFace(pack, face, text);
    if (!why.empty()) {
      if (facestatus) facestatus->text = "Not renamed: " + why;
      return;
    }
    // The new name keeps the face's place; its study starts again.
    packFaces_ = shelf->Faces(pack);
    // The name is read back from the shelf's list at the same index, as the typed text need not be
    // the name that was kept.
    if (openFace_ < packFaces_.size() && facestatus) facestatus->text = "Renamed to " + Quoted(packFaces_[openFace_].name);
    ShowFaces();
    ShowFacePage();
  });
}

void Yourpeople::Facereplace() {
  if (openFace_ >= packFaces_.size()) return;
  // Set before the picker opens. Update gives the next batch of files to this face, whether they
  // were picked or dropped.
  replacing_face_ = packFaces_[openFace_].name;
  if (!GetEngine().System().PickPhotos()) {
    if (facestatus) facestatus->text = "Drop the new photo on this window";
  } else if (facestatus) {
    facestatus->text = "Choose the new photo";
  }
}

// Asks and does no more; Confirmyes removes the face that openFace_ points to when the answer
// comes.
void Yourpeople::Faceremove() {
  if (openFace_ >= packFaces_.size() || !confirm) return;
  Ask(kRemoveFace, "Remove " + Quoted(packFaces_[openFace_].name) + " from this pack? The others keep what they have learned.",
      "Remove", "Keep");
}

void Yourpeople::Facereframe() {
  // naming_ serves both uses of the panel, so framing is refused while faces are being named.
  if (openFace_ >= packFaces_.size() || !naming || !naming_.faces.empty()) return;
  const PackShelf::Face& f = packFaces_[openFace_];
  if (std::string why = PackShelf::SourceProblem(f); !why.empty()) {
    GetEngine().GetLog().Line("face not framed again: " + f.source + ": " + why);
    if (facestatus) facestatus->text = "This face's photo is not kept: replace the photo to frame it";
    return;
  }
  naming_ = {};
  naming_.pack = chosen_;
  naming_.reframe = true;
  naming_.faces = {f};
  // The face has its name already. Marked as named, it is shown by that name instead of the
  // invitation to type one.
  naming_.named = {true};
  naming_.frames = {FrameOf(f)};
  NamingMode(true);
  naming->SetShown(true);
  ShowFace();
}

void Yourpeople::Reframedone() {
  if (!naming_.reframe) return;
  // Read first, because QueueReframe resets the mark and naming_ is emptied afterwards.
  const bool moved = !naming_.frames.empty() && naming_.frames[0].moved;
  if (facestatus) facestatus->text = moved ? "Making the picture with the new frame..." : "The frame is as it was";
  // Made in the background; the face keeps its picture until the new one is in.
  QueueReframe(0);
  // Emptied after the job is queued, as the frame is taken from it. Until it is empty
  // FollowReframes keeps the put-aside folders and Facereframe refuses another face.
  naming_ = {};
  NamingMode(false);
  if (naming) naming->SetShown(false);
}

// Drops the moved frame without queueing it, so the face keeps its picture and its earlier frame.
void Yourpeople::Reframecancel() {
  if (!naming_.reframe) return;
  naming_ = {};
  NamingMode(false);
  if (naming) naming->SetShown(false);
  if (facestatus) facestatus->text = "";
}

void Yourpeople::Addpeople() {
  if (!Chosen()) return;
  adding_ = true;
  // Update looks at a pending replacement first; left set, it would take the first of the new
  // people's photos for that face.
  replacing_face_.clear();
  if (!GetEngine().System().PickPhotos()) Say("Drop the new people's photos on this window");
}

void Yourpeople::EndNaming() {
  // Counted before naming_ is emptied on the way out; the message at the end needs both numbers.
  size_t named = static_cast<size_t>(std::count(naming_.named.begin(), naming_.named.end(), true));
  size_t n = naming_.faces.size();
  naming_ = {};
  if (naming) naming->SetShown(false);
  // Called after the emptying, so the put-aside photos can go now if no picture job is waiting for
  // them.
  FollowReframes();
  Refresh();
  const PackShelf::Entry* e = Chosen();
  std::string title = e ? Quoted(e->title) : "The pack";
  Say(named == n ? title + " is ready: every face has its name"
                 : title + " is ready: " + std::to_string(n - named) + (n - named == 1 ? " face" : " faces") +
                       " still to name");
  NextWaiting();  // shared packs dropped with the photos
}

// The builder's own lines go to the log; the player reads them as lines
// about the photos they chose, in a list they scroll.
void Yourpeople::ShowProblems(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) GetEngine().GetLog().Line("pack build: " + l);
  problems_ = PlainProblems(lines);
  // The panel has at least one line to show, even when none of the builder's lines could be put in
  // plain words.
  if (problems_.empty()) problems_.push_back("The pack could not be made from these photos");
  problemTop_ = 0;
  if (problems) problems->SetShown(true);
  ShowProblemPage();
}

void Yourpeople::ShowProblemPage() {
  int n = static_cast<int>(problems_.size());
  problemTop_ = std::clamp(problemTop_, 0, std::max(0, n - kProblemLines));
  if (problemstitle) {
    std::string count = std::to_string(n) + (n == 1 ? " problem" : " problems");
    problemstitle->text = n > kProblemLines ? "Nothing was kept: " + count + " (" + std::to_string(problemTop_ + 1) +
                                                  "\u2013" + std::to_string(std::min(n, problemTop_ + kProblemLines)) + ")"
                                            : "Nothing was kept";
  }
  for (int k = 0; k < kProblemLines; ++k) {
    size_t at = static_cast<size_t>(problemTop_ + k);
    if (Text* t = problemlines[static_cast<size_t>(k)]) t->text = at < problems_.size() ? problems_[at] : "";
  }
  if (problemsmore) problemsmore->SetShown(n > kProblemLines);
}

// A page on, and from the last page back to the first.
void Yourpeople::Problemsmore() {
  int n = static_cast<int>(problems_.size());
  if (n == 0) return;
  // With 12 problems and 5 lines the start goes 0, 5, then 10, which ShowProblemPage pulls back to
  // 7; as 7 + 5 reaches the end, the next press returns to 0.
  problemTop_ = problemTop_ + kProblemLines >= n ? 0 : problemTop_ + kProblemLines;
  ShowProblemPage();
}

void Yourpeople::Scrollproblems(int steps) { Scroll(0, steps); }

// List 0 is the problems, moved line by line, and list 1 the faces, moved by whole rows of
// kColumns so the columns stay put. Another number does nothing, and the page drawn afterwards
// clamps the position.
void Yourpeople::Scroll(int list, int steps) {
  if (list == 0) {
    problemTop_ += steps;
    ShowProblemPage();
  } else if (list == 1) {
    faceTop_ += steps * kColumns;
    ShowFaces();
  }
}

}  // namespace ff
