// The game in a browser. The page passes its options as arguments (--pack
// DIR, --pack-pictures when-drawn, --seed N, --splash 0 for the tests' page) and has put the content in the
// in-memory file system before this runs; main() only begins the start. The
// page then takes the start's steps (ff_start_step), each in a task of its
// own, and its loop (js/loop.js) calls ff_frame once per animation frame
// while anything moves, and sleeps while the scene is still.
#include <cstdlib>
#include <string>

#include "platform/web/WebApp.h"

int main(int argc, char** argv) {
  ff::web::WebOptions o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--pack") o.pack = argv[i + 1];
    else if (a == "--pack-pictures") o.packPicturesWhenDrawn = std::string(argv[i + 1]) == "when-drawn";
    else if (a == "--seed") o.seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--splash") o.firstScene = std::string(argv[i + 1]) != "0" ? 0 : 1;
  }
  ff::web::Install(ff::web::WebApp::Begin(o));
  return 0;
}
