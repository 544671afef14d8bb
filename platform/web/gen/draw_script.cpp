// draw_script SOURCE OUT: writes the page's painter with the draw record's
// names replaced by their numbers (platform/web/DrawScript.h). A step of
// the web build, run under node; a name the record lacks fails the build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/web/DrawScript.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: draw_script SOURCE OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "draw_script: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  std::string script, error;
  if (!ff::web::WriteDrawScript(source.str(), script, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << script;
  out.close();
  if (!out) {
    std::fprintf(stderr, "draw_script: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
