// The pack builder run one photo at a time between frames, with a
// PictureSource as its decoder: the page's builder, whose photos stay in the
// browser. The builder's own rules (packs/PackBuild) check each photo's first
// bytes and size, then make its picture from the pixels the source decoded;
// a shared pack's zip is read by the game's own importer a share per frame
// (Poll), through the source's slices and inflater. Only one build, import or
// reframe runs at a time.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "packs/PackArchive.h"
#include "packs/PackMaker.h"
#include "packs/PictureSource.h"

namespace ff::pack {
class PackBuild;
}

namespace ff {

class PackMakerSteps : public PackMaker {
 public:
  explicit PackMakerSteps(std::unique_ptr<PictureSource> source);
  ~PackMakerSteps() override;
  PackMakerSteps(const PackMakerSteps&) = delete;
  PackMakerSteps& operator=(const PackMakerSteps&) = delete;

  bool Start(const std::string& source, const std::string& out, std::string& why) override;
  bool StartImport(const std::string& zip, const std::string& out, std::string& why) override;
  Progress Poll() override;
  // The photo decoded by the source, as for a build, then cut to the frame.
  bool Reframe(const Framing& job, std::string& why) override;

  // The source's answers about what `token` asked for.
  void Head(int token, const uint8_t* head, int n, double size);
  void Pixels(int token, const uint8_t* rgba, int w, int h, int fullW, int fullH);
  void Refused(int token, const std::string& why);
  void Inflated(int token, const std::string& problem);
  // A slice of the zip: `n` bytes from malloc (null or 0 when it cannot be
  // read), now the maker's to free.
  void ZipFetched(int token, uint8_t* data, int n);

  // How much smaller than w x h a photo may be decoded: as libjpeg would,
  // never below the quarter the picture fills nor the photo kept beside it
  // (pack::KeptReduction).
  static int Reduction(int w, int h);

  // The inflation last asked for, and its answer.
  struct Inflating {
    int token = 0;
    bool answered = false;
    std::string problem;
  };
  // The slice of the zip last asked for, and its answer.
  struct Fetching {
    ~Fetching() { std::free(data); }
    int token = 0;
    bool answered = false;
    uint8_t* data = nullptr;
    size_t got = 0;
  };

 private:
  void Ask();
  void Done();
  void End();
  void EndReframe(Framed done);

  std::unique_ptr<PictureSource> source_;
  std::unique_ptr<pack::PackBuild> build_;
  std::unique_ptr<PackArchive::Importer> import_;
  std::shared_ptr<Inflating> inflating_ = std::make_shared<Inflating>();
  std::shared_ptr<Fetching> fetching_ = std::make_shared<Fetching>();
  std::string out_;
  size_t next_ = 0;
  int token_ = 0;
  // A reframe waiting for the source's pixels.
  bool reframing_ = false;
  Framing framing_;
};

}  // namespace ff
