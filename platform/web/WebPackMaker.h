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
// Supports: JPEG and PNG as the browser decodes them (and whatever else it
// decodes, once the builder's check of the first bytes has let it through:
// only JPEG and PNG do). Does not support: a second build while one runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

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
  Progress Poll() override;
  bool Take(Result& result) override;
  // The photo decoded by the page, as for a build, then cut to the frame.
  bool Reframe(const std::string& photo, int x, int y, int w, int h, const std::string& out,
               std::string& why) override;
  bool TakeReframed(std::string& problem) override;

  // The page's answers about the photo asked for by `token`; a stale token
  // (a build that has ended) is ignored.
  void Head(int token, const uint8_t* head, int n, double size);
  void Pixels(int token, const uint8_t* rgba, int w, int h, int fullW, int fullH);
  void Refused(int token, const std::string& why);

  // The one builder of the page, for the page's calls back.
  static WebPackMaker* Current();

 private:
  void Ask();
  void Done();
  void End();

  std::unique_ptr<pack::PackBuild> build_;
  std::string out_;
  size_t next_ = 0;
  int token_ = 0;
  bool running_ = false, finished_ = false;
  Result result_;
  // A reframe waiting for the page's pixels.
  bool reframing_ = false, reframed_ = false;
  int frame_[4] = {0, 0, 0, 0};
  std::string reframeOut_, reframeProblem_;
  void Reframed(const std::string& problem);
};

}  // namespace ff::web
