// "Your people": the screen of the player's own packs. It lists the shelf
// (title and faces, a page of four at a time), builds a pack from photos
// dropped on the window or picked, shows the build's progress and, when it
// fails, every problem at once with nothing kept; and plays, renames and
// deletes (after asking) the pack chosen in the list.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "packs/PackMaker.h"
#include "packs/PackShelf.h"
#include "platform/engine/Behaviour.h"

namespace ff {

class Yourpeople : public Behaviour {
 public:
  FF_CLASS_NAME;
  ~Yourpeople() override;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  void Ops(OpTable& t) override;

  // Bound to the main menu's button: the list as the shelf has it now.
  void Open();
  // Row 1..4 of the page shown: chosen for the actions under the list.
  void Choose(int row);
  // A tap on a row: chosen, and opened as its people (Openpack).
  void Openrow(int row);
  void Pageon();
  void Pageback();
  void Play();
  void Samplecast();
  void Rename();
  // Asks first; the answer comes to Confirmyes or Confirmno.
  void Remove();
  void Confirmyes();
  void Confirmno();
  void Addphotos();
  void Problemsmore();
  // The problems one line on (a positive step) or back, for keys and scripts.
  void Scrollproblems(int steps);
  // Plays the chosen pack in study mode (packs/Studydeal).
  void Study();
  // Sharing a pack as one file: its button stays hidden until it is built.
  void Share();
  // Naming the faces of a pack just made whose photos had no person's name
  // (camera names): one face at a time, its picture as the board shows it.
  void Nametype();
  void Namenext();
  void Nameback();
  void Nameskip();
  void Namelater();
  // Framing the face shown: the frame moved by a drag (canvas units, from
  // menus/Framedrag), or made smaller (+1, closer) or larger (-1).
  void FrameBy(float dx, float dy);
  void Framezoom(int step);
  // A zoom about a point of the canvas (a pinch, the wheel): the frame
  // grows `factor` times closer (or wider, below 1) about the photo's point
  // there, which keeps its place in the frame, within the frame's limits.
  void FrameZoomAt(float x, float y, double factor);
  // The same about the frame's own centre (+ and - on the keyboard).
  void FrameZoom(double factor);
  // An arrow key moves the frame a tenth of its size; false when no frame
  // is shown (the key then moves the focus).
  bool FrameArrow(FocusKey key);
  // The pack chosen, as its people: a page of face thumbnails with names
  // and how far each is learned; a face opens on its own page.
  void Openpack();
  void Openface(int cell);
  void Facepage(int step);
  void Facerename();
  void Facereplace();
  void Faceremove();
  // The face shown framed again from the photo its pack keeps: the framing
  // step opens on that photo at the face's frame; Done makes the picture
  // again with the new frame, Cancel leaves it as it was.
  void Facereframe();
  void Reframedone();
  void Reframecancel();
  void Addpeople();
  // A finger drag on a list (menus/Dragscroll): list 0 is the problems of a
  // build; `steps` lines on (down the list) or back.
  void Scroll(int list, int steps);

 private:
  enum Question { kNothing, kDeleteIt, kReplaceIt, kRemoveFace };
  void Ask(Question q, const std::string& text, const std::string& yes, const std::string& no);
  void Removeyes();
  // Keeps the pack an archive brought, over the pack of its title or beside it.
  void Keepimport(bool replace);
  void Refresh();
  void ShowRows();
  void Say(const std::string& text);
  void ShowProblems(const std::vector<std::string>& lines);
  void ShowProblemPage();
  void StartBuild(const std::vector<std::string>& paths);
  void StartPhotos(const std::vector<std::string>& paths);
  // After a build: walks through the faces of pack `name` that need names;
  // false when none does.
  bool StartNaming(const std::string& name);
  void ShowFace();
  // `typed`: what the field starts with when the last name was refused.
  void AskName(const std::string& typed = "");
  // Keeps the name typed for the face shown; false (with the reason shown)
  // when it cannot be kept.
  bool KeepName(const std::string& typed);
  void EndNaming();
  // The frame of the face shown over its photo; false when the face has no
  // photo to frame (the pack's picture is shown as it is).
  bool ShowFrame();
  // Whether the frame of the face shown is over its photo, to be moved.
  bool Framing() const;
  // Starts the next picture to make again with its new frame, and keeps
  // the one made.
  void FollowReframes();
  void QueueReframe(size_t face);
  void FollowBuild();
  // A shared pack file dropped on the window.
  void Import(const std::string& archive);
  // The end of reading a shared pack: asks about a title the shelf has, or keeps it.
  void Imported(const PackMaker::Result& r, const std::string& archive, const std::string& into);
  // The next shared pack of the same drop, if any.
  void NextWaiting();
  // Says `line` after what was said of the same drop before it.
  void Tell(const std::string& line);
  const PackShelf::Entry* Chosen() const;
  // The second line of a row: "25 faces".
  std::string CountLine(const PackShelf::Entry& e) const;

  static constexpr int kRows = 4;
  static constexpr int kProblemLines = 5;

  Object* screen = nullptr;  // the whole screen, shown over the main menu
  Object* mainmenu = nullptr;
  Object* categories = nullptr;
  Text* status = nullptr;
  std::array<Object*, kRows> rows{};
  std::array<Text*, kRows> rowtitles{};
  std::array<Text*, kRows> rowcounts{};
  Object* prev = nullptr;
  Object* next = nullptr;
  Text* pagetext = nullptr;
  std::array<Object*, 6> actions{};  // people, play, study, rename, delete, share
  Object* confirm = nullptr;
  Text* confirmtext = nullptr;
  Text* confirmyes = nullptr;
  Text* confirmno = nullptr;
  Object* problems = nullptr;
  Text* problemstitle = nullptr;
  std::array<Text*, kProblemLines> problemlines{};
  Object* problemsmore = nullptr;

  Object* naming = nullptr;
  Text* namingcount = nullptr;
  Object* namingphoto = nullptr;
  Text* namingname = nullptr;
  Text* namingstatus = nullptr;
  Text* namingnext = nullptr;
  std::array<Object*, 4> namingdims{};   // over the photo outside the frame
  std::array<Object*, 4> namingedges{};  // the frame's border
  std::array<Object*, 2> namingzoom{};
  Text* namingtitle = nullptr;
  std::array<Object*, 5> namingonly{};   // the naming's own controls: name, back, skip, next, later
  std::array<Object*, 2> reframeonly{};  // a reframe's own: cancel, done

  struct Naming {
    std::string pack;  // the shelf name of the pack being named
    std::vector<PackShelf::Face> faces;  // the faces to name, as they are now
    std::vector<bool> named;
    // The frame of each face: its centre in the upright photo's pixels and
    // how much closer than the widest frame it is (1 to 4).
    struct Frame {
      double cx = 0, cy = 0, zoom = 1;
      bool moved = false;
    };
    std::vector<Frame> frames;
    std::string source;   // the folder the photos were read from
    std::string staging;  // a folder of links to them, removed at the end
    size_t at = 0;
    int asked = 0;  // the question now open (0: none), so a late answer is passed over
    // A face of the pack framed again from its kept source, alone: no
    // name is asked.
    bool reframe = false;
  };
  // The frame a face's manifest lists, as the framing step holds it.
  static Naming::Frame FrameOf(const PackShelf::Face& f);
  // Shows the naming step's own controls, or a reframe's.
  void NamingMode(bool reframe);
  Naming naming_;
  // Faces to make again with the frame the player chose, one at a time.
  struct Reframe {
    std::string pack, face, photo, out;
    std::string temp;  // the shelf's temporary folder `out` is written in
    std::string added;  // a new face's photo, as its folder names it (the face is its name)
    int frame[4] = {0, 0, 0, 0};
    // When `photo` is the face's kept source: the size of the photo it was
    // made from (what `frame` is in), and the pack keeps that source.
    int full[2] = {0, 0};
    bool fromSource = false;
    std::string source;  // where the maker keeps a new photo, in `temp`
    bool started = false;
  };
  std::vector<Reframe> reframes_;
  std::string buildSource_;
  std::vector<std::string> leftStaging_;  // removed once the reframes are done

  static constexpr int kCells = 12, kColumns = 3;
  Object* packpage = nullptr;
  Text* packtitle = nullptr;
  Text* packcount = nullptr;
  Object* packprogress = nullptr;  // the pack's study progress goes here
  std::array<Object*, kCells> facecells{};
  std::array<Object*, kCells> facephotos{};
  std::array<Text*, kCells> facenames{};
  std::array<Text*, kCells> facestates{};
  Object* faceprev = nullptr;
  Object* facenext = nullptr;
  Text* facepagetext = nullptr;
  Object* facepage = nullptr;
  Object* facephoto = nullptr;
  Text* facename = nullptr;
  Text* facestate = nullptr;
  Text* facestatus = nullptr;
  Object* facereframe = nullptr;  // shown when the face's photo is kept

  void ShowFaces();
  void ShowFacePage();
  // "New", "Learning" or "Learned", from the pack's study book.
  std::string StateOf(const std::string& face) const;
  std::vector<PackShelf::Face> packFaces_;
  std::vector<std::pair<std::string, std::string>> states_;  // face name, its state
  int faceTop_ = 0;
  std::string shownPack_;  // the pack whose people were shown last
  size_t openFace_ = 0;
  std::string replacing_face_;  // the face whose photo the next pick replaces
  bool adding_ = false;         // the next pick adds people to the chosen pack
  int added_ = 0, notAdded_ = 0;

  std::array<Color, 6> actionColors_{};
  std::vector<PackShelf::Entry> list_;
  int page_ = 0;
  std::string chosen_;  // folder name of the pack chosen in the list
  std::vector<std::string> problems_;
  int problemTop_ = 0;  // the first problem line shown
  std::string building_;  // the folder the running build writes
  std::string staging_;   // photos dropped one by one, gathered in one folder
  std::string storageSaid_;
  Question question_ = kNothing;
  std::string imported_;   // an imported pack waiting for the answer
  std::string replacing_;  // the pack of its title
  std::string archive_;    // the shared pack being read, while building_ is its folder
  std::vector<std::string> waiting_;  // shared packs dropped with it, read one after another
  // A choice of too few photos for a pack, which the next choice adds to
  // until the screen is opened afresh.
  std::vector<std::string> fewPhotos_;
  std::string told_;       // what was done so far with what the player dropped
  // Answers to a question asked of the player may come after this screen
  // has gone with its scene.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ff
