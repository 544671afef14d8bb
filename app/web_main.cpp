// The game in a browser: one UpdateDrawFrame() per animation frame, driven by
// emscripten_set_main_loop. The page passes its options as arguments
// (--pack DIR, --seed N) and has put the content in the in-memory file
// system before this runs.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/web/WebApp.h"

namespace {

void UpdateDrawFrame() {
  ff::web::WebApp* app = ff::web::Current();
  if (!app || !app->Frame()) emscripten_cancel_main_loop();
}

}  // namespace

int main(int argc, char** argv) {
  ff::web::WebOptions o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--pack") o.pack = argv[i + 1];
    else if (a == "--seed") o.seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  auto app = ff::web::WebApp::Start(o);
  if (!app) return 1;
  ff::web::Install(std::move(app));
  emscripten_set_main_loop(UpdateDrawFrame, 0, 0);
  return 0;
}
