// The page's pack builder: the pack tool's own rules (packs/PackBuild)
// run one photo at a time, with the browser as the decoder. The photos the
// player picked or dropped stay File objects in the page; the folder the
// build reads holds only their names (and names.csv, title.txt), so a folder
// of camera photos is never copied into memory. For each photo the page
// reads its first bytes (the builder checks size and kind), then decodes it
// with createImageBitmap, honouring its orientation, and hands back the
// pixels; between photos the page draws frames, so the progress shows.
// Nothing leaves the page.
//
// A shared pack's zip is read by the game's own importer a share per frame,
// with the browser's DecompressionStream("deflate-raw") for deflated entries.
// The zip stays the File the player picked: the importer reads it a slice of
// a few megabytes at a time (Blob.slice), so a zip of hundreds of megabytes
// is never held whole.
//
// Supports: JPEG and PNG as the browser decodes them (and whatever else it
// decodes, once the builder's check of the first bytes has let it through:
// only JPEG and PNG do). Does not support: a second build while one runs.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "packs/PackArchive.h"
#include "packs/PackMaker.h"

namespace ff::pack {
class PackBuild;
}

namespace ff::web {

class WebPackMaker : public PackMaker {
 public:
  WebPackMaker();
  ~WebPackMaker() override;
  WebPackMaker(const WebPackMaker&) = delete;
  WebPackMaker& operator=(const WebPackMaker&) = delete;

  bool Start(const std::string& source, const std::string& out, std::string& why) override;
  // A shared pack's zip, read a share per frame (Poll); its deflated
  // entries go to the browser's own inflater, and the frames go on meanwhile.
  bool StartImport(const std::string& zip, const std::string& out, std::string& why) override;
  Progress Poll() override;
  // The photo decoded by the page, as for a build, then cut to the frame.
  bool Reframe(const std::string& photo, int x, int y, int w, int h, const std::string& out,
               std::string& why) override;

  // The page's answers about the photo asked for by `token`; a stale token
  // (a build that has ended) is ignored.
  void Head(int token, const uint8_t* head, int n, double size);
  void Pixels(int token, const uint8_t* rgba, int w, int h, int fullW, int fullH);
  void Refused(int token, const std::string& why);
  void Inflated(int token, const std::string& problem);
  // A slice of the zip, `n` bytes the page _malloc'd (0 when it cannot be
  // read), now the maker's to free.
  void ZipFetched(int token, uint8_t* data, int n);

  // The inflation the page was last asked for, and its answer.
  struct Inflating {
    int token = 0;
    bool answered = false;
    std::string problem;
  };

  // The slice of the zip the page was last asked for, and its answer.
  struct Fetching {
    ~Fetching() { std::free(data); }
    int token = 0;
    bool answered = false;
    uint8_t* data = nullptr;
    size_t got = 0;
  };

  // The one builder of the page, for the page's calls back.
  static WebPackMaker* Current();

 private:
  void Ask();
  void Done();
  void End();

  std::unique_ptr<pack::PackBuild> build_;
  std::unique_ptr<PackArchive::Importer> import_;
  std::shared_ptr<Inflating> inflating_ = std::make_shared<Inflating>();
  std::shared_ptr<Fetching> fetching_ = std::make_shared<Fetching>();
  std::string out_;
  size_t next_ = 0;
  int token_ = 0;
  // A reframe waiting for the page's pixels.
  bool reframing_ = false;
  int frame_[4] = {0, 0, 0, 0};
  std::string reframeOut_;
  void EndReframe(const std::string& problem);
};

}  // namespace ff::web
