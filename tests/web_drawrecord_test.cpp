// The draw record between the core and the page: js/draw.js reads every
// field, kind and flag by the name platform/web/DrawRecord.h gives it, the
// web build writes in the numbers, and the painter holds no offset of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/web/DrawRecord.h"
#include "platform/web/DrawScript.h"

namespace ff::web {
namespace {

std::string Painter() {
  std::ifstream in(std::string(FF_SOURCE_DIR) + "/platform/web/js/draw.js", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where each member lies in the struct WebCanvas fills, by the compiler.
const std::map<std::string, int>& Offsets() {
  static const std::map<std::string, int> offsets = {
#define FF_OFFSET_OF(name) {#name, static_cast<int>(offsetof(DrawRecord, name) / sizeof(float))},
      FF_DRAW_RECORD_FIELDS(FF_OFFSET_OF)
#undef FF_OFFSET_OF
  };
  return offsets;
}

// Every name of the record the painter uses stands, in the script the page
// runs, for the number the C++ side has for it; and the painter uses them all.
TEST(WebDrawRecord, ThePainterReadsEveryFieldByTheNameTheCoreWritesIt) {
  const std::string source = Painter();
  ASSERT_FALSE(source.empty()) << "platform/web/js/draw.js";
  std::string script, error;
  ASSERT_TRUE(WriteDrawScript(source, script, error)) << error;
  EXPECT_EQ(script.find("REC."), std::string::npos);
  EXPECT_EQ(script.find("KIND."), std::string::npos);
  EXPECT_EQ(script.find("FLAG."), std::string::npos);

  // Each use alone, so its number is the one written for that name.
  const std::regex use(R"(\b(REC|KIND|FLAG)\.([A-Za-z_]\w*))");
  std::map<std::string, int> used;
  for (auto m = std::sregex_iterator(source.begin(), source.end(), use); m != std::sregex_iterator(); ++m) {
    std::string one;
    ASSERT_TRUE(WriteDrawScript(m->str(), one, error)) << error;
    used[m->str()] = std::stoi(one);
  }
  for (const auto& [name, at] : Offsets()) {
    SCOPED_TRACE(name);
    auto it = used.find("REC." + name);
    ASSERT_NE(it, used.end()) << "the painter never reads this field";
    EXPECT_EQ(it->second, at);
  }
  EXPECT_EQ(used.at("REC.stride"), static_cast<int>(sizeof(DrawRecord) / sizeof(float)));
  EXPECT_EQ(used.at("KIND.rect"), DrawCmd::kRect);
  EXPECT_EQ(used.at("KIND.image"), DrawCmd::kImage);
  EXPECT_EQ(used.at("KIND.text"), DrawCmd::kText);
  EXPECT_EQ(used.at("KIND.polyline"), DrawCmd::kPolyline);
  EXPECT_EQ(used.at("FLAG.lifted"), kDrawLifted);

  // No index into a record by a bare number: only the points' pairs are
  // read that way.
  const std::regex bare(R"((\w+)\[(\w+)( \* STRIDE)? \+ \d+\])");
  for (auto m = std::sregex_iterator(source.begin(), source.end(), bare); m != std::sregex_iterator(); ++m)
    EXPECT_EQ((*m)[1], "pts") << "a bare offset: " << m->str();
}

// A name the record lacks stops the build with its line; nothing else in
// the script changes.
TEST(WebDrawRecord, ANameTheRecordLacksIsRefusedWithItsLine) {
  auto at = [](const char* field) { return std::to_string(Offsets().at(field)); };
  struct Row {
    std::string source;
    std::string written;  // the script, or "" when refused
    std::string error;
  } rows[] = {
      {"var w = f[at + REC.w], h = f[at + REC.h];", "var w = f[at + " + at("w") + "], h = f[at + " + at("h") + "];", ""},
      {"if (f[c + REC.kind] === KIND.text && (f[c + REC.flags] & FLAG.bold)) {}",
       "if (f[c + " + at("kind") + "] === " + std::to_string(DrawCmd::kText) + " && (f[c + " + at("flags") + "] & " +
           std::to_string(kDrawBold) + ")) {}",
       ""},
      {"var n = cmds.length / REC.stride;", "var n = cmds.length / " + std::to_string(kDrawStride) + ";", ""},
      {"x.REC.w + myREC.w + 'REC'", "x.REC.w + myREC.w + 'REC'", ""},
      {"// one\nvar w = f[at + REC.wdth];", "", "line 2: REC.wdth: the draw record has no field 'wdth'"},
      {"if (kind === KIND.circle) {}", "", "line 1: KIND.circle: the draw record has no kind 'circle'"},
      {"\n\n\nf[at + REC.flags] & FLAG.italic", "", "line 4: FLAG.italic: the draw record has no flag 'italic'"},
      {"f[at + REC.]", "", "line 1: REC.: the draw record has no field ''"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.source);
    std::string script = "untouched", error;
    const bool written = WriteDrawScript(r.source, script, error);
    EXPECT_EQ(written, r.error.empty());
    EXPECT_EQ(error, r.error);
    EXPECT_EQ(script, written ? r.written : "untouched");
  }
}

}  // namespace
}  // namespace ff::web
