/*
 * Joins the pack builder to the page's JavaScript. Requests leave through a PictureSource that
 * calls the ffjs_ functions, with a token where the answer comes back separately; the exported ff_
 * functions then hand token and data to the builder in gMaker. With no builder alive the answer is
 * dropped, but its buffer is still freed.
 */
#include "platform/web/WebPackMaker.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "platform/web/WebJs.h"

namespace ff::web {

namespace {

PackMakerSteps* gMaker = nullptr;

// The browser, asked through the page's functions (WebJs.h); it answers
// through the exports below.
class PagePictures : public PictureSource {
 public:
  ~PagePictures() override {
    // A newer builder may have taken gMaker over; the end of an older one must not cut off its
    // answers.
    if (gMaker == maker_) gMaker = nullptr;
  }
  void ReadHead(int token, const std::string& path) override { ffjs_pack_read(token, path.c_str()); }
  void Decode(int token, const std::string& path) override { ffjs_pack_decode(token, path.c_str()); }
  // Answers at once, so it needs no token; a double holds whole sizes exactly up to 2^53.
  double ZipSize(const std::string& zip) override { return ffjs_zip_size(zip.c_str()); }
  void FetchZip(int token, const std::string& zip, double offset, double n) override {
    ffjs_zip_fetch(token, zip.c_str(), offset, n);
  }
  void Inflate(int token, const std::string& zip, double offset, double packed, double size,
               const std::string& out) override {
    ffjs_inflate(token, zip.c_str(), offset, packed, size, out.c_str());
  }
  PackMakerSteps* maker_ = nullptr;
};

}  // namespace

std::unique_ptr<PackMaker> MakeWebPackMaker() {
  auto pictures = std::make_unique<PagePictures>();
  PagePictures* page = pictures.get();
  auto maker = std::make_unique<PackMakerSteps>(std::move(pictures));
  // Set only now, since the builder takes the pictures in its constructor; page still points at
  // them after the move.
  gMaker = page->maker_ = maker.get();
  return maker;
}

}  // namespace ff::web

// The page's answers. Pointers are the page's _malloc'd copies, freed here.
extern "C" {
EMSCRIPTEN_KEEPALIVE void ff_pack_head(int token, uint8_t* head, int n, double size) {
  if (auto* m = ff::web::gMaker) m->Head(token, head, n, size);
  std::free(head);
}
EMSCRIPTEN_KEEPALIVE void ff_pack_pixels(int token, uint8_t* rgba, int w, int h, int fullW, int fullH) {
  if (auto* m = ff::web::gMaker) m->Pixels(token, rgba, w, h, fullW, fullH);
  std::free(rgba);
}
EMSCRIPTEN_KEEPALIVE void ff_inflated(int token, char* problem) {
  if (auto* m = ff::web::gMaker) m->Inflated(token, problem);
  std::free(problem);
}
EMSCRIPTEN_KEEPALIVE void ff_zip_fetched(int token, uint8_t* data, int n) {
  // ZipFetched takes the buffer over, so it is freed here only when there is no builder to take
  // it.
  if (auto* m = ff::web::gMaker) m->ZipFetched(token, data, n);
  else std::free(data);
}
EMSCRIPTEN_KEEPALIVE void ff_pack_refused(int token, char* why) {
  if (auto* m = ff::web::gMaker) m->Refused(token, why);
  std::free(why);
}
// How much smaller than w x h the page may decode a photo: as libjpeg would.
EMSCRIPTEN_KEEPALIVE int ff_pack_reduction(int w, int h) { return ff::PackMakerSteps::Reduction(w, h); }
}
