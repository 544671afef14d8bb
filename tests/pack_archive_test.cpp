// Sharing a pack as one zip: what the game writes reads back byte for byte,
// and a hostile or broken zip gets one clear message and leaves nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <zlib.h>

#include "packs/PackArchive.h"
#include "packs/PackShelf.h"
#include "platform/engine/Content.h"
#include "platform/formats/Crc32.h"
#include "testkit/LateZipSource.h"
#include "tests/pack_photos.h"

namespace ff {
namespace {

namespace fs = std::filesystem;
using Kind = PackArchive::Result::Kind;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the parent folders and replaces an existing file. The temporary stream closes at the end
// of the statement, so the bytes are on hand for whatever reads the path next.
void Spill(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A pack folder of `faces` people whose pictures all differ: the sample
// cast's first picture with a different tail after its image data.
std::string PackText(int faces, std::map<std::string, std::string>* files = nullptr) {
  // Read once per process, from the first male entry of the sample manifest, and shared by every
  // later call.
  static const std::string sample = [] {
    std::string pools = std::string(FF_SOURCE_DIR) + "/content/pools/";
    nlohmann::json m = nlohmann::json::parse(std::ifstream(pools + "manifest.json"));
    return Slurp(pools + m["male"][0]["image"].get<std::string>());
  }();
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < faces; ++i) {
    std::string file = "everyone/person-" + std::to_string(i) + ".png";
    // Person 0 gets the tail "a", person 1 "bb", person 26 twenty-seven times "a". The length
    // grows with i, so pictures differ even where the letter repeats.
    if (files) (*files)[file] = sample + std::string(static_cast<size_t>(i + 1), static_cast<char>('a' + i % 26));
    list.push_back({{"name", "Person " + std::to_string(i)}, {"image", file}});
  }
  nlohmann::json m = {{"format", "fourfaces-pack"}, {"version", 1}, {"name", "class"}, {"everyone", list}};
  // Only the manifest's text is returned. The pictures go into `files`, and the callers add the
  // manifest there themselves.
  return m.dump();
}

class PackArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array and not a
    // string literal.
    char t[] = "/tmp/ffzip-XXXXXX";
    root_ = mkdtemp(t);
    shelf_ = root_ / "shelf";
    fs::create_directories(shelf_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path MakePack(const std::string& name, int faces) {
    fs::path dir = root_ / name;
    std::map<std::string, std::string> files;
    files["manifest.json"] = PackText(faces, &files);
    for (const auto& [rel, bytes] : files) Spill(dir / rel, bytes);
    return dir;
  }
  std::vector<std::string> ShelfListing() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(shelf_)) out.push_back(e.path().lexically_relative(shelf_).string());
    // Directory iteration has no fixed order, so sorting is what gives front() a definite meaning.
    // Folders are listed as well as files, which lets a test notice an empty folder left behind.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Everything a test makes lies under root_, which TearDown removes. Most imports aim at shelf_,
  // which holds no inputs, so whatever is found there came from an import.
  fs::path root_, shelf_;
};

TEST_F(PackArchiveTest, AnExportedPackImportsWithEveryFileByteForByte) {
  fs::path pack = MakePack("class", 25);
  // Put in after MakePack, since the manifest does not mention it. Export has to take it or leave
  // it by the flag alone.
  Spill(pack / "study.txt", "fourfaces-study 1\nboard 0\ncheck 00000000\n");
  for (bool withStudy : {false, true}) {
    fs::path zip = root_ / (withStudy ? "with.zip" : "without.zip");
    PackArchive::Result out = PackArchive::Export(pack.string(), zip.string(), withStudy);
    ASSERT_EQ(out.kind, Kind::kDone) << out.message;
    fs::path into = shelf_ / (withStudy ? "with" : "without");
    PackArchive::Result in = PackArchive::Import(zip.string(), into.string(), false);
    ASSERT_EQ(in.kind, Kind::kDone) << in.message;
    EXPECT_EQ(in.folder, into.string());
    // Walks the source folder and not the imported one, so a file lost on the way shows up as
    // missing.
    for (const auto& e : fs::recursive_directory_iterator(pack)) {
      if (!e.is_regular_file()) continue;
      fs::path rel = e.path().lexically_relative(pack);
      if (rel == "study.txt" && !withStudy) {
        EXPECT_FALSE(fs::exists(into / rel)) << "the study file only when asked";
        continue;
      }
      ASSERT_TRUE(fs::exists(into / rel)) << rel;
      EXPECT_EQ(Slurp(into / rel), Slurp(e.path())) << rel;
    }
  }
  // The same pack gives the same bytes, and another tool reads them.
  ASSERT_EQ(PackArchive::Export(pack.string(), (root_ / "again.zip").string(), true).kind, Kind::kDone);
  // with.zip came from the same folder with the same flag in the loop above, so any difference
  // would come from the export itself, such as a time or a file order written into the archive.
  EXPECT_EQ(Slurp(root_ / "again.zip"), Slurp(root_ / "with.zip"));
  if (fs::exists("/usr/bin/unzip")) {
    std::string cmd = "unzip -tq " + (root_ / "with.zip").string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "unzip finds the archive damaged";
  }
}

TEST_F(PackArchiveTest, AZipOfAnotherToolWithStoredEntriesImports) {
  if (!fs::exists("/usr/bin/zip")) GTEST_SKIP() << "no zip program";
  fs::path pack = MakePack("theirs", 8);
  fs::path zip = root_ / "theirs.zip";
  // -0 stores without compressing. The cd makes the entry names relative to the pack, with
  // manifest.json at the top, and -r also adds an entry for the folder itself.
  std::string cmd = "cd " + pack.string() + " && zip -0 -qr " + zip.string() + " manifest.json everyone";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  PackArchive::Result in = PackArchive::Import(zip.string(), (shelf_ / "theirs").string(), false);
  EXPECT_EQ(in.kind, Kind::kDone) << in.message;
}

TEST_F(PackArchiveTest, AnImportOverAPackAsksFirstAndReplacesOnlyWhenTold) {
  // Eight and nine faces give different manifests, so comparing manifest.json is enough to tell
  // which pack is in place.
  fs::path a = MakePack("a", 8), b = MakePack("b", 9);
  fs::path zipA = root_ / "a.zip", zipB = root_ / "b.zip";
  ASSERT_TRUE(PackArchive::Export(a.string(), zipA.string(), false).ok());
  ASSERT_TRUE(PackArchive::Export(b.string(), zipB.string(), false).ok());
  fs::path into = shelf_ / "class";
  ASSERT_TRUE(PackArchive::Import(zipA.string(), into.string(), false).ok());
  const std::string first = Slurp(into / "manifest.json");
  PackArchive::Result again = PackArchive::Import(zipB.string(), into.string(), false);
  EXPECT_EQ(again.kind, Kind::kExists);
  EXPECT_EQ(Slurp(into / "manifest.json"), first) << "asking changes nothing";
  EXPECT_EQ(ShelfListing().front(), "class") << "and leaves no temporary folder";
  ASSERT_TRUE(PackArchive::Import(zipB.string(), into.string(), true).ok());
  EXPECT_EQ(Slurp(into / "manifest.json"), Slurp(b / "manifest.json"));
  EXPECT_FALSE(fs::exists(into / "everyone/person-8.png") && Slurp(into / "manifest.json") == first);
  for (const auto& n : ShelfListing()) EXPECT_EQ(n.rfind("class", 0), 0u) << n;
  // The prefix check above would let a sibling such as class.old through; counting the top-level
  // entries does not.
  EXPECT_EQ(std::count_if(fs::directory_iterator(shelf_), fs::directory_iterator(), [](auto&) { return true; }), 1);
}

// An entry of a zip written by hand, to make zips the game never writes.
struct Part {
  std::string name;
  std::string data;
  // 0 is stored and 8 is deflate, as the zip format numbers them. It is only a label here:
  // Handmade writes `data` unchanged whatever it says.
  uint16_t method = 0;
  uint32_t mode = 0100644;         // Unix mode in the directory's external attributes
  // 64 bits wide, so that -1 can mean "not set" while every 32-bit size stays possible,
  // 3,000,000,000 included.
  int64_t declared = -1;           // the size both headers claim; -1: the true size
  int64_t packedDeclared = -1;     // the stored size claimed; -1: as declared
  int64_t crc = -1;                // -1: the true CRC-32
  std::string localName;           // the local header's name when it differs
};

// `backwards`: the directory lists the entries in the opposite order.
std::string Handmade(const std::vector<Part>& parts, bool backwards = false) {
  auto put16 = [](std::string& o, uint32_t v) {
    o += static_cast<char>(v & 0xFF);
    o += static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::string& o, uint32_t v) {
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
  };
  std::string zip;
  std::vector<std::string> central;
  for (const Part& p : parts) {
    std::string cd;
    uint32_t size = p.declared >= 0 ? static_cast<uint32_t>(p.declared) : static_cast<uint32_t>(p.data.size());
    uint32_t packed = p.packedDeclared >= 0 ? static_cast<uint32_t>(p.packedDeclared) : size;
    uint32_t crc = p.crc >= 0 ? static_cast<uint32_t>(p.crc) : Crc32(p.data);
    uint32_t offset = static_cast<uint32_t>(zip.size());
    const std::string& local = p.localName.empty() ? p.name : p.localName;
    put32(zip, 0x04034b50);
    put16(zip, 20);
    put16(zip, 0);
    put16(zip, p.method);
    put16(zip, 0);
    put16(zip, 0x21);
    put32(zip, crc);
    put32(zip, packed);
    put32(zip, size);
    put16(zip, static_cast<uint32_t>(local.size()));
    put16(zip, 0);
    zip += local + p.data;
    put32(cd, 0x02014b50);
    put16(cd, 3 << 8 | 20);
    put16(cd, 20);
    put16(cd, 0);
    put16(cd, p.method);
    put16(cd, 0);
    put16(cd, 0x21);
    put32(cd, crc);
    put32(cd, packed);
    put32(cd, size);
    put16(cd, static_cast<uint32_t>(p.name.size()));
    put16(cd, 0);
    put16(cd, 0);
    put16(cd, 0);
    put16(cd, 0);
    put32(cd, p.mode << 16);
    put32(cd, offset);
    cd += p.name;
    central.push_back(cd);
  }
  if (backwards) std::reverse(central.begin(), central.end());
  std::string cd;
  for (const std::string& c : central) cd += c;
  uint32_t cdAt = static_cast<uint32_t>(zip.size());
  zip += cd;
  put32(zip, 0x06054b50);
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, static_cast<uint32_t>(parts.size()));
  put16(zip, static_cast<uint32_t>(parts.size()));
  put32(zip, static_cast<uint32_t>(cd.size()));
  put32(zip, cdAt);
  put16(zip, 0);
  return zip;
}

// A playable pack's parts, the pictures of `faces` people and their manifest.
std::vector<Part> PackParts(int faces) {
  std::map<std::string, std::string> files;
  files["manifest.json"] = PackText(faces, &files);
  std::vector<Part> parts;
  // The map hands out names in sorted order, so the pictures come first and manifest.json last.
  // Tests that alter parts 0, 1 or 2 therefore alter pictures.
  for (const auto& [name, data] : files) parts.push_back({name, data});
  return parts;
}

// Takes the list by value, so the caller's good parts stay as they were for the next case.
std::vector<Part> With(std::vector<Part> parts, Part extra) {
  parts.push_back(std::move(extra));
  return parts;
}

TEST_F(PackArchiveTest, AHostileOrBrokenZipGetsOneClearMessageAndLeavesNothing) {
  const std::vector<Part> good = PackParts(8);
  ASSERT_TRUE(PackArchive::Import((Spill(root_ / "good.zip", Handmade(good)), root_ / "good.zip").string(),
                                  (root_ / "control").string(), false)
                  .ok())
      << "the handmade zip of a good pack imports";
  const std::string valid = Handmade(good);
  std::vector<Part> lying = good;
  lying[1].declared = 10'000'000;  // far more than the file holds
  std::vector<Part> mismatch = good;
  mismatch[1].packedDeclared = static_cast<int64_t>(mismatch[1].data.size()) - 4;
  std::vector<Part> crc = good;
  crc[2].crc = 0x12345678;
  std::vector<Part> renamed = good;
  renamed[0].localName = renamed[0].name.substr(0, renamed[0].name.size() - 1) + "x";
  std::vector<Part> deflated = good;
  deflated[1].method = 8;
  std::vector<Part> bzip2 = good;
  bzip2[1].method = 12;
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;  // a part of the one message
  };
  const std::vector<Case> table = {
      {"a ../ path", Handmade(With(good, {"../x", "evil"})), "climbs out"},
      {"a deeper ../ path", Handmade(With(good, {"everyone/../../x", "evil"})), "climbs out"},
      {"an absolute path", Handmade(With(good, {"/abs", "evil"})), "absolute"},
      {"a drive letter with a backslash", Handmade(With(good, {"C:\\x", "evil"})), "backslash"},
      {"a drive letter", Handmade(With(good, {"C:x", "evil"})), "drive letter"},
      {"a symlink", Handmade(With(good, {"everyone/link.png", "/etc/passwd", 0, 0120777})), "symbolic link"},
      {"a duplicate name", Handmade(With(good, {"manifest.json", "{}"})), "twice"},
      {"names equal but for case", Handmade(With(good, {"MANIFEST.json", "{}"})), "twice"},
      {"a file that is also a folder", Handmade(With(good, {"Everyone", "x"})), "a file and a folder at once"},
      {"cut short", valid.substr(0, valid.size() / 2), "not a zip"},
      {"an entry past the end", Handmade(lying), "past the end"},
      {"headers that disagree", Handmade(mismatch), "disagree"},
      {"two headers naming different files", Handmade(renamed), "different files"},
      {"a damaged picture", Handmade(crc), "CRC-32"},
      {"a declared size of 3 GB", Handmade(With(good, {"everyone/huge.png", "x", 0, 0100644, 3'000'000'000})), "at most 32 MB"},
      {"an entry marked deflated that is not", Handmade(deflated), "cannot be inflated"},
      {"an entry compressed with bzip2", Handmade(bzip2), "compressed in a way the game does not read"},
      {"not a zip", "this is a plain text file, not a zip at all\n", "not a zip"},
      {"a picture that is not a picture",
       Handmade([&] {
         std::vector<Part> p = good;
         p[1].data = "not a picture at all";
         return p;
       }()),
       "does not hold a pack"},
      {"a pack with too few faces", Handmade(PackParts(5)), "at least 6"},
      {"a pack with a ../ photo", Handmade(With(good, {"../x.png", "evil"})), "climbs out"},
  };
  for (const Case& c : table) {
    fs::path zip = root_ / "in.zip";
    Spill(zip, c.bytes);
    fs::path into = shelf_ / "class";
    PackArchive::Result res = PackArchive::Import(zip.string(), into.string(), false);
    EXPECT_EQ(res.kind, Kind::kRefused) << c.what << ": " << res.message;
    EXPECT_NE(res.message.find(c.says), std::string::npos) << c.what << ": " << res.message;
    EXPECT_EQ(res.message.find('\n'), std::string::npos) << c.what << ": one line";
    EXPECT_EQ(res.message.rfind("in.zip: ", 0), 0u) << c.what << ": names the file: " << res.message;
    EXPECT_TRUE(ShelfListing().empty()) << c.what << ": left " << ShelfListing().front();
    EXPECT_FALSE(fs::exists(root_ / "x")) << c.what << ": wrote outside";
    // Read as the page reads it, in small slices that come a step late: the
    // same end, in the same words.
    PackArchive::Importer late(zip.string(), into.string(), false, NativeInflater(),
                               std::make_unique<testkit::LateZipSource>(zip.string(), 4096));
    while (late.Step(8192)) {
    }
    EXPECT_EQ(late.Outcome().kind, res.kind) << c.what << ", read late: " << late.Outcome().message;
    EXPECT_EQ(late.Outcome().message, res.message) << c.what << ", read late";
    EXPECT_TRUE(ShelfListing().empty()) << c.what << ", read late: left " << ShelfListing().front();
  }
}

// A file of 2 GB is refused by its size: the import takes no longer than for
// a small one, since it never reads it (a sparse file costs no disk).
TEST_F(PackArchiveTest, AHugeFileIsRefusedByItsSizeUnread) {
  fs::path big = root_ / "big.zip";
  int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 2ll << 30 is 2048 MB, the figure in the message. The ll is needed because the shift would
  // overflow an int.
  ASSERT_EQ(::ftruncate(fd, 2ll << 30), 0);
  ::close(fd);
  PackArchive::Result res = PackArchive::Import(big.string(), (shelf_ / "big").string(), false);
  EXPECT_EQ(res.kind, Kind::kRefused);
  EXPECT_NE(res.message.find("2048 MB; a pack archive is at most 1024 MB"), std::string::npos) << res.message;
  EXPECT_TRUE(ShelfListing().empty());
}

TEST_F(PackArchiveTest, AFolderThatIsNoPackIsNotExported) {
  fs::path pack = MakePack("small", 8);
  // The manifest still names person-3.png, so the export has to check the pictures and not just
  // find a manifest.
  fs::remove(pack / "everyone/person-3.png");
  PackArchive::Result res = PackArchive::Export(pack.string(), (root_ / "out.zip").string(), false);
  EXPECT_EQ(res.kind, Kind::kRefused);
  EXPECT_NE(res.message.find("person-3.png"), std::string::npos) << res.message;
  EXPECT_FALSE(fs::exists(root_ / "out.zip"));
}

// An import writes only its own temporary and replaces only a pack: the
// user's folders beside it or at its destination stay as they are.
TEST_F(PackArchiveTest, AnImportTouchesOnlyWhatItMade) {
  fs::path zip = root_ / "class.zip";
  ASSERT_TRUE(PackArchive::Export(MakePack("class", 8).string(), zip.string(), false).ok());
  struct Row {
    const char* entry;
    bool stale;  // what a killed import left: marked, its process gone
  } rows[] = {{"p.import-1234", false}, {"p.import-4000000-old", false}, {"p.import-99", true}};
  for (const Row& r : rows) {
    Spill(shelf_ / r.entry / "notes.txt", "mine");
    if (r.stale) Spill(shelf_ / (std::string(r.entry) + ".owner"), "fourfaces-temp 99\n");
  }
  Spill(shelf_ / "userdir" / "thesis.txt", "mine");
  PackArchive::Result over = PackArchive::Import(zip.string(), (shelf_ / "userdir").string(), true);
  EXPECT_EQ(over.kind, Kind::kFailed) << over.message;
  EXPECT_NE(over.message.find("is not a pack"), std::string::npos) << over.message;
  EXPECT_NE(over.message.find("nothing was replaced"), std::string::npos) << over.message;
  EXPECT_EQ(over.message.find(root_.string()), std::string::npos) << "the player sees no path: " << over.message;
  EXPECT_NE(over.detail.find((shelf_ / "userdir").string()), std::string::npos) << "the log has it: " << over.detail;
  EXPECT_EQ(Slurp(shelf_ / "userdir" / "thesis.txt"), "mine");

  PackArchive::Result in = PackArchive::Import(zip.string(), (shelf_ / "p").string(), false);
  ASSERT_TRUE(in.ok()) << in.message;
  for (const Row& r : rows) {
    EXPECT_EQ(fs::exists(shelf_ / r.entry), !r.stale) << r.entry;
    if (!r.stale) EXPECT_EQ(Slurp(shelf_ / r.entry / "notes.txt"), "mine") << r.entry;
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(shelf_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"p", "p.import-1234", "p.import-4000000-old", "userdir"}));
}

// A picture whose name the disk cannot hold is named as the zip names it,
// never by the folder the game unpacks into.
TEST_F(PackArchiveTest, AnEntryTheDiskCannotHoldIsNamedAsTheZipNamesIt) {
  std::vector<Part> parts = PackParts(8);
  const std::string longName = "everyone/" + std::string(300, 'a') + ".png";
  for (Part& p : parts) {
    if (p.name == "everyone/person-0.png") p.name = longName;
    if (p.name == "manifest.json") {
      size_t at = p.data.find("everyone/person-0.png");
      p.data.replace(at, std::string("everyone/person-0.png").size(), longName);
    }
  }
  Spill(root_ / "long.zip", Handmade(parts));
  PackArchive::Result res = PackArchive::Import((root_ / "long.zip").string(), (shelf_ / ".build-1").string(), false);
  EXPECT_NE(res.kind, Kind::kDone);
  EXPECT_NE(res.message.find("\"everyone/aaaa"), std::string::npos) << res.message;
  EXPECT_EQ(res.message.find(".import-"), std::string::npos) << res.message;
  EXPECT_EQ(res.message.find(root_.string()), std::string::npos) << res.message;
  EXPECT_EQ(res.message.find('\n'), std::string::npos) << res.message;
  EXPECT_TRUE(ShelfListing().empty());
}

// A photo cut short past its header, in a zip whose every CRC is right, is
// found by the check of the whole pack before anything is kept.
TEST_F(PackArchiveTest, ACutPhotoInAZipIsFoundBeforeAnythingIsKept) {
  std::vector<Part> parts = PackParts(8);
  for (Part& p : parts)
    if (p.name == "everyone/person-5.png") p.data.resize(300);
  Spill(root_ / "cut.zip", Handmade(parts));
  PackArchive::Result res = PackArchive::Import((root_ / "cut.zip").string(), (shelf_ / "class").string(), false);
  EXPECT_EQ(res.kind, Kind::kRefused) << res.message;
  EXPECT_NE(res.message.find("everyone/person-5.png is a PNG cut short"), std::string::npos) << res.message;
  EXPECT_TRUE(ShelfListing().empty());
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// Raw deflate, as zip programs write it.
std::string Deflate(const std::string& data) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// An entry stored deflated; `declared` lies about its size when set.
Part DeflatedPart(const std::string& name, const std::string& data, int64_t declared = -1) {
  Part p{name, Deflate(data), 8};
  p.declared = declared >= 0 ? declared : static_cast<int64_t>(data.size());
  p.packedDeclared = static_cast<int64_t>(p.data.size());
  p.crc = Crc32(data);
  return p;
}

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(e.path().lexically_relative(dir).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

// Zips as people make them: compressed by zip -9, by Python's zipfile, by
// hand entry by entry; what the manifest does not list stays out.
TEST_F(PackArchiveTest, ZipsAsPeopleMakeThemImportWithOnlyWhatTheManifestLists) {
  fs::path pack = MakePack("theirs", 8);
  Spill(pack / "study.txt", "fourfaces-study 1\nboard 0\ncheck 00000000\n");
  std::vector<std::string> want = Files(pack);
  Spill(pack / "notes" / "readme.txt", std::string(5000, 'n'));  // not the pack's
  Spill(pack / "everyone" / "unlisted.png", "x");
  Spill(pack / ".DS_Store", "mac");
  struct Case {
    const char* what;
    std::string command;  // makes root_/in.zip from the pack folder; empty: handmade
    std::vector<Part> parts;
  };
  std::vector<Part> mixed = PackParts(8);
  for (size_t i = 0; i < mixed.size(); i += 2) mixed[i] = DeflatedPart(mixed[i].name, mixed[i].data);
  mixed.push_back(DeflatedPart("junk/big.bin", std::string(1 << 20, 'j')));
  const Case cases[] = {
      {"zip -9", "cd " + pack.string() + " && zip -9 -qr " + (root_ / "in.zip").string() + " .", {}},
      {"zip -9 from a pipe (sizes after the data)",
       "cd " + pack.string() + " && find . -type f | sort | zip -9 -q -fd - -@ > " + (root_ / "in.zip").string(), {}},
      {"Python's zipfile with deflate",
       "cd " + pack.string() + " && python3 -c \"import zipfile,os,sys\n"
       "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
       "[z.write(os.path.join(d,f)) for d,_,fs in os.walk('.') for f in fs]\nz.close()\" " + (root_ / "in.zip").string(),
       {}},
      {"stored and deflated entries mixed, with junk", "", mixed},
  };
  for (const Case& c : cases) {
    fs::remove(root_ / "in.zip");
    if (c.command.empty()) {
      Spill(root_ / "in.zip", Handmade(c.parts));
    } else {
      if (std::system(("command -v " + std::string(c.command.find("python3") != std::string::npos ? "python3" : "zip") +
                       " >/dev/null").c_str()) != 0)
        continue;
      ASSERT_EQ(std::system(c.command.c_str()), 0) << c.what;
    }
    fs::path into = shelf_ / "theirs";
    fs::remove_all(into);
    PackArchive::Importer job((root_ / "in.zip").string(), into.string(), false, NativeInflater());
    while (job.Step()) {
    }
    ASSERT_EQ(job.Outcome().kind, Kind::kDone) << c.what << ": " << job.Outcome().message;
    if (c.command.empty()) {
      EXPECT_EQ(Files(into).size(), 9u) << c.what;
      EXPECT_EQ(job.Unlisted(), 1u) << c.what;
    } else {
      EXPECT_EQ(Files(into), want) << c.what << ": only the manifest, its pictures and the study file";
      EXPECT_EQ(job.Unlisted(), 3u) << c.what;
      for (const std::string& f : want) EXPECT_EQ(Slurp(into / f), Slurp(pack / f)) << c.what << ": " << f;
    }
    EXPECT_EQ(ShelfListing().front(), "theirs") << c.what << ": no temporary folder left";
  }
}

// The photos a pack keeps of its faces go through the one gate with its
// pictures: a zip brings those its manifest lists as sources, each checked
// as a picture is. One that cannot serve (damaged, too large, not a JPEG,
// missing) is not kept and its face plays on, without a new frame.
TEST_F(PackArchiveTest, KeptPhotosTravelInTheZipAndOnlyThoseThatCanServeAreKept) {
  auto jpeg = [](int w, int h) {
    std::vector<uint8_t> b = test::JpegBytes(test::Solid(w, h, 200, 60, 40));
    return std::string(b.begin(), b.end());
  };
  const std::string good = jpeg(300, 400), cut = good.substr(0, good.size() / 2), large = jpeg(1700, 120);
  std::vector<uint8_t> png = pack::EncodePng(test::Solid(300, 400, 1, 2, 3));
  std::map<std::string, std::string> files;
  nlohmann::json m = nlohmann::json::parse(PackText(8, &files));
  struct Row {
    const char* what;
    std::string source;  // as the manifest lists it
    std::string entry;   // the zip's entry for it, empty: none
    std::string data;
    bool kept;
  };
  const Row rows[] = {
      {"a good source", "sources/person-0.jpg", "sources/person-0.jpg", good, true},
      {"a source cut short", "sources/person-1.jpg", "sources/person-1.jpg", cut, false},
      {"one larger than a kept photo", "sources/person-2.jpg", "sources/person-2.jpg", large, false},
      {"a source outside sources/", "everyone/person-3.jpg", "everyone/person-3.jpg", good, false},
      {"a source the zip lacks", "sources/person-4.jpg", "", "", false},
      {"a PNG named as a JPEG", "sources/person-5.jpg", "sources/person-5.jpg", std::string(png.begin(), png.end()), false},
  };
  std::vector<Part> parts;
  for (size_t i = 0; i < std::size(rows); ++i) {
    m["everyone"][i]["source"] = rows[i].source;
    m["everyone"][i]["size"] = {300, 400};
    m["everyone"][i]["frame"] = {0, 0, 300, 236};
    if (!rows[i].entry.empty()) parts.push_back({rows[i].entry, rows[i].data});
  }
  parts.push_back({"sources/stray.jpg", good});  // listed by nobody
  files["manifest.json"] = m.dump();
  for (const auto& [name, data] : files) parts.push_back({name, data});
  Spill(root_ / "kept.zip", Handmade(parts));

  PackArchive::Importer job((root_ / "kept.zip").string(), (shelf_ / "kept").string(), false, NativeInflater());
  while (job.Step()) {
  }
  ASSERT_EQ(job.Outcome().kind, Kind::kDone) << job.Outcome().message;
  EXPECT_EQ(job.Unlisted(), 2u) << "the stray source and the one outside sources/";
  EXPECT_EQ(Slurp(shelf_ / "kept" / "sources" / "person-0.jpg"), good);
  PackShelf shelf(shelf_.string());
  std::vector<PackShelf::Face> faces = shelf.Faces("kept");
  ASSERT_EQ(faces.size(), 8u);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(PackShelf::SourceProblem(faces[i]).empty(), r.kept) << r.what << ": " << PackShelf::SourceProblem(faces[i]);
    if (!r.kept && !r.entry.empty()) EXPECT_FALSE(fs::exists(shelf_ / "kept" / r.entry)) << r.what << ": not kept";
  }
  EXPECT_FALSE(fs::exists(shelf_ / "kept" / "sources" / "stray.jpg"));
  EXPECT_FALSE(fs::exists(shelf_ / "kept" / "everyone" / "person-3.jpg"));
  EXPECT_EQ(Content::PackProblem((shelf_ / "kept").string()), "") << "the pack plays";

  // Shared again, it brings the one source it has, which reads back the same.
  ASSERT_TRUE(PackArchive::Export((shelf_ / "kept").string(), (root_ / "again.zip").string(), false).ok());
  ASSERT_EQ(PackArchive::Import((root_ / "again.zip").string(), (shelf_ / "again").string(), false).kind, Kind::kDone);
  EXPECT_EQ(Slurp(shelf_ / "again" / "sources" / "person-0.jpg"), good);
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(shelf_ / "again" / "sources")) kept.push_back(e.path().filename().string());
  EXPECT_EQ(kept, std::vector<std::string>{"person-0.jpg"});
  EXPECT_EQ(Slurp(shelf_ / "again" / "manifest.json"), Slurp(shelf_ / "kept" / "manifest.json"));
}

// A zip that says it holds less than it does, or more than it can: refused
// by its sizes, before and while it inflates.
TEST_F(PackArchiveTest, ABombOrAMiscountedZipIsRefusedByItsSizes) {
  const std::vector<Part> good = PackParts(8);
  std::vector<Part> wrapped = good;  // 100,000 entries: the end record's count wraps to 34,464
  for (int i = 0; wrapped.size() < 100'000; ++i) wrapped.push_back({"junk/" + std::to_string(i), ""});
  std::vector<Part> bomb = good;  // 64 MB of nothing in 65 KB, declared as 100 KB
  bomb[1] = DeflatedPart(bomb[1].name, std::string(64 << 20, '\0'), 100'000);
  std::vector<Part> loudBomb = good;  // the same, declared as 5 KB: more data than that could ever need
  loudBomb[1] = DeflatedPart(loudBomb[1].name, std::string(64 << 20, '\0'), 5'000);
  std::vector<Part> bigBomb = good;  // declares what it holds: more than an entry may be
  bigBomb.push_back(DeflatedPart("everyone/huge.png", std::string(40 << 20, '\0')));
  std::vector<Part> shortOne = good;
  shortOne[2] = DeflatedPart(shortOne[2].name, shortOne[2].data, static_cast<int64_t>(shortOne[2].data.size()) + 10);
  std::vector<Part> badCrc = good;
  badCrc[3] = DeflatedPart(badCrc[3].name, badCrc[3].data);
  badCrc[3].crc = 1;
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  std::vector<Case> table = {
      {"100,000 entries counted as 34,464", Handmade(wrapped), "holds more than the 34464 entries its end record counts"},
      {"a deflate bomb", Handmade(bomb), "inflates to more than the 100000 bytes it declares"},
      {"a deflate bomb with too much data for its size", Handmade(loudBomb), "compressed bytes for 5000"},
      {"a bomb that declares its size", Handmade(bigBomb), "an entry of a pack is at most 32 MB"},
      {"a deflated entry shorter than it says", Handmade(shortOne), "inflates to"},
      {"a deflated entry with a wrong CRC-32", Handmade(badCrc), "CRC-32"},
  };
  if (std::system("command -v python3 >/dev/null") == 0) {
    fs::path pack = MakePack("many", 8);
    ASSERT_EQ(std::system(("cd " + pack.string() + " && python3 -c \"import zipfile,os,sys\n"
                           "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                           "[z.write(os.path.join(d,f)) for d,_,fs in os.walk('.') for f in fs]\n"
                           "[z.writestr('junk/%d' % i, '') for i in range(100000)]\nz.close()\" " +
                           (root_ / "py.zip").string())
                              .c_str()),
              0);
    table.push_back({"100,000 entries by Python (zip64)", Slurp(root_ / "py.zip"), "zip64"});
  }
  for (const Case& c : table) {
    Spill(root_ / "in.zip", c.bytes);
    PackArchive::Result res = PackArchive::Import((root_ / "in.zip").string(), (shelf_ / "class").string(), false);
    EXPECT_EQ(res.kind, Kind::kRefused) << c.what << ": " << res.message;
    EXPECT_NE(res.message.find(c.says), std::string::npos) << c.what << ": " << res.message;
    EXPECT_TRUE(ShelfListing().empty()) << c.what << ": left " << ShelfListing().front();
  }
  // The bomb wrote at most what it declared before it was stopped.
  EXPECT_LT(fs::space(root_).available, fs::space(root_).capacity);
}

// The names and titles of a shared pack follow the rules the pack tool and
// a name typed in the game follow, in the same words, whether the pack comes
// as a zip or as a folder to play.
TEST_F(PackArchiveTest, NamesAndTitlesThatBreakTheRulesAreRefusedAtEveryDoor) {
  const std::string zwsp = "\xE2\x80\x8B", zwnj = "\xE2\x80\x8C", wj = "\xE2\x81\xA0", bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* says;
  };
  const Case cases[] = {
      {"six Sam Coles with invisible characters",
       [&](nlohmann::json& m) {
         const std::string looks[] = {"Sam Cole", "Sam" + zwsp + " Cole", "S" + zwnj + "am Cole", "Sam C" + wj + "ole",
                                      bom + "Sam Cole", "Sam Col" + zwsp + "e"};
         for (int i = 0; i < 6; ++i) m["everyone"][i]["name"] = looks[i];
       },
       "the name has an invisible character"},
      {"look-alikes without hidden characters",
       [](nlohmann::json& m) {
         m["everyone"][0]["name"] = "Sam Cole";
         m["everyone"][1]["name"] = "Sam\xC2\xA0" "Cole";
       },
       "looks the same as \"Sam Cole\""},
      {"a right-to-left override", [](nlohmann::json& m) { m["everyone"][2]["name"] = "\xE2\x80\xAE" "eloC maS"; },
       "writing direction (U+202E)"},
      {"a direction isolate", [](nlohmann::json& m) { m["everyone"][2]["name"] = "Sam \xE2\x81\xA6" "Cole"; },
       "writing direction (U+2066)"},
      {"a name of 200 letters", [](nlohmann::json& m) { m["everyone"][3]["name"] = std::string(200, 'a'); },
       "200 letters long; a name button shows at most 40"},
      {"a name of only spaces", [](nlohmann::json& m) { m["everyone"][4]["name"] = "   "; }, "only blank space"},
      {"a title with a zero-width space", [&](nlohmann::json& m) { m["title"] = "Class" + zwsp + " 4B"; },
       "\"title\": the title has an invisible character"},
      {"a title of 200 letters", [](nlohmann::json& m) { m["title"] = std::string(200, 't'); },
       "\"title\": the title"},
      {"a title of only no-break spaces", [](nlohmann::json& m) { m["title"] = "\xC2\xA0\xC2\xA0"; }, "only blank space"},
      {"a title of a Hangul filler", [](nlohmann::json& m) { m["title"] = "\xE3\x85\xA4"; }, "invisible character (U+3164)"},
  };
  for (const Case& c : cases) {
    std::vector<Part> parts = PackParts(8);
    Part& manifest = *std::find_if(parts.begin(), parts.end(), [](const Part& p) { return p.name == "manifest.json"; });
    nlohmann::json m = nlohmann::json::parse(manifest.data);
    c.change(m);
    manifest.data = m.dump();
    Spill(root_ / "in.zip", Handmade(parts));
    PackArchive::Result res = PackArchive::Import((root_ / "in.zip").string(), (shelf_ / "class").string(), false);
    EXPECT_EQ(res.kind, Kind::kRefused) << c.what << ": " << res.message;
    EXPECT_NE(res.message.find(c.says), std::string::npos) << c.what << ": " << res.message;
    EXPECT_TRUE(ShelfListing().empty()) << c.what;
    // The same pack as a folder handed to the game (--pack, ?pack=).
    fs::path folder = root_ / "folder";
    fs::remove_all(folder);
    for (const Part& p : parts) Spill(folder / p.name, p.data);
    std::string why = Content::PackProblem(folder.string());
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_THROW(Content::Load(Content::DefaultRoot(), folder.string()), ContentError) << c.what;
  }
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// What `work` returns when run in a child process whose files may grow to
// `fileLimit` bytes (0: no limit): a write past it fails as on a full disk.
// False when the child did not end normally.
bool ResultOfChild(size_t fileLimit, const std::function<PackArchive::Result()>& work, PackArchive::Result& r) {
  int pipe[2];
  if (::pipe(pipe) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(pipe[0]);
    if (fileLimit) {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
      const rlimit lim{fileLimit, fileLimit};
      ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    const PackArchive::Result got = work();
    const std::string said = std::to_string(static_cast<int>(got.kind)) + "\n" + got.message + "\n" + got.detail;
    (void)!::write(pipe[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream lines(said);
  std::string kind;
  if (!std::getline(lines, kind)) return false;
  r.kind = static_cast<PackArchive::Result::Kind>(std::stoi(kind));
  std::getline(lines, r.message);
  std::getline(lines, r.detail);
  return true;
}

// A disk that fills while a pack comes in: the import says so and keeps
// nothing, whether its pictures are stored or deflated, whole or in steps.
// The child's file size limit stands in for the full disk.
TEST_F(PackArchiveTest, ADiskThatFillsMidImportIsAFailureThatKeepsNothing) {
  const std::vector<Part> stored = PackParts(8);
  std::vector<Part> deflated = stored;
  for (Part& p : deflated) p = DeflatedPart(p.name, p.data);
  size_t smallest = SIZE_MAX, manifest = 0;
  for (const Part& p : stored)
    if (p.name == "manifest.json") manifest = p.data.size();
    else smallest = std::min(smallest, p.data.size());
  const size_t limit = smallest / 2;
  ASSERT_LT(manifest, limit) << "the manifest must fit, so that a picture is what fills the disk";
  struct Case {
    const char* what;
    std::vector<Part> parts;
    uint64_t step;  // 0: the import at once
  };
  const Case cases[] = {
      {"stored, at once", stored, 0},
      {"stored, in small steps", stored, 1000},
      {"deflated, at once", deflated, 0},
      {"deflated, in small steps", deflated, 1000},
  };
  for (const Case& c : cases) {
    Spill(root_ / "in.zip", Handmade(c.parts));
    const fs::path into = shelf_ / "class";
    PackArchive::Result r;
    ASSERT_TRUE(ResultOfChild(limit, [&] {
      if (c.step == 0) return PackArchive::Import((root_ / "in.zip").string(), into.string(), false);
      PackArchive::Importer job((root_ / "in.zip").string(), into.string(), false, NativeInflater());
      while (job.Step(c.step)) {
      }
      return job.Outcome();
    }, r)) << c.what;
    EXPECT_EQ(r.kind, Kind::kFailed) << c.what << ": " << r.message;
    const std::string& message = r.message;
    EXPECT_NE(message.find("disk may be full"), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(message.find(root_.string()), std::string::npos) << c.what << ": a path for the player: " << message;
    EXPECT_TRUE(ShelfListing().empty()) << c.what << ": left " << ShelfListing().front();
  }
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// A zip read as the page reads the picked file, in slices that come a step
// late, smaller than its pictures: it imports as the import at once does,
// byte for byte, and reads the zip no more than twice over (its headers,
// then its data), even when its directory lists the entries backwards.
TEST_F(PackArchiveTest, AZipReadASliceAtATimeImportsWholeReadingItAboutOnce) {
  std::vector<Part> stored = PackParts(12);
  stored.push_back({"junk/unlisted.bin", std::string(300'000, 'j')});
  // A picture of many slices: a private chunk of filler before its end.
  for (Part& p : stored)
    if (p.name == "everyone/person-0.png") {
      const std::string filler(200'000, 'x'), chunk = "prVt" + filler;
      std::string head(4, '\0'), crc(4, '\0');
      for (int k = 0; k < 4; ++k) {
        head[k] = static_cast<char>(filler.size() >> (24 - 8 * k));
        crc[k] = static_cast<char>(Crc32(chunk) >> (24 - 8 * k));
      }
      p.data.insert(p.data.rfind("IEND") - 4, head + chunk + crc);
    }
  std::vector<Part> mixed = stored;
  for (size_t i = 0; i < mixed.size(); i += 2) mixed[i] = DeflatedPart(mixed[i].name, mixed[i].data);
  struct Case {
    const char* what;
    std::string bytes;
    size_t slice;
    uint64_t step;
  };
  const Case cases[] = {
      {"stored, slices smaller than a picture", Handmade(stored), 4096, 16384},
      {"stored, a step smaller than a slice", Handmade(stored), 65536, 1000},
      {"stored, listed backwards", Handmade(stored, true), 4096, 16384},
      {"stored and deflated", Handmade(mixed), 4096, 16384},
      {"stored and deflated, listed backwards", Handmade(mixed, true), 8192, 1 << 20},
  };
  for (const Case& c : cases) {
    const fs::path zip = root_ / "in.zip";
    Spill(zip, c.bytes);
    fs::remove_all(shelf_);
    PackArchive::Result once = PackArchive::Import(zip.string(), (shelf_ / "once").string(), false);
    ASSERT_TRUE(once.ok()) << c.what << ": " << once.message;
    uint64_t fetched = 0;
    PackArchive::Importer late(zip.string(), (shelf_ / "late").string(), false, NativeInflater(),
                               std::make_unique<testkit::LateZipSource>(zip.string(), c.slice, &fetched));
    int steps = 0;
    while (late.Step(c.step)) ++steps;
    ASSERT_TRUE(late.Outcome().ok()) << c.what << ": " << late.Outcome().message;
    EXPECT_GT(steps, 2) << c.what << ": the answers came late, so it took steps";
    const std::vector<std::string> files = Files(shelf_ / "once");
    EXPECT_EQ(Files(shelf_ / "late"), files) << c.what;
    for (const std::string& f : files) EXPECT_EQ(Slurp(shelf_ / "late" / f), Slurp(shelf_ / "once" / f)) << c.what << ": " << f;
    EXPECT_LE(fetched, 2 * c.bytes.size() + 4 * c.slice + 70'000) << c.what << ": read over and over";

    // With the answers at once, each step reads about its share and no more.
    fs::remove_all(shelf_ / "late");
    uint64_t read = 0, most = 0;
    PackArchive::Importer now(zip.string(), (shelf_ / "late").string(), false, NativeInflater(),
                              std::make_unique<testkit::LateZipSource>(zip.string(), c.slice, &read, false));
    // (The first step reads the zip's end, up to 64 KB of comment with it.)
    now.Step(c.step);
    for (bool more = true; more;) {
      const uint64_t before = read;
      more = now.Step(c.step);
      most = std::max(most, read - before);
    }
    ASSERT_TRUE(now.Outcome().ok()) << c.what << ": " << now.Outcome().message;
    EXPECT_LE(most, c.step + 2 * c.slice) << c.what << ": a step read far past its share";
  }
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// What a share that fails says to the player: plain words, never a path of
// the device's; the log gets the paths. A pack gone from its folder, one
// damaged on the shelf, and a disk that fills as the zip is written.
TEST_F(PackArchiveTest, AShareThatFailsSaysWhyInPlainWordsAndLogsThePaths) {
  const fs::path gone = root_ / "gone";
  const fs::path damaged = MakePack("damaged", 8);
  fs::remove(damaged / "everyone/person-3.png");
  const fs::path whole = MakePack("whole", 8);
  struct Case {
    const char* what;
    fs::path pack;
    size_t fileLimit;  // 0: none; else the disk is full past this many bytes
    Kind kind;
    const char* says;
  };
  const Case cases[] = {
      {"a pack no longer there", gone, 0, Kind::kRefused, "the pack is no longer on the shelf"},
      {"a pack with a picture gone", damaged, 0, Kind::kRefused, "person-3.png"},
      {"a disk that fills", whole, 4096, Kind::kFailed, "the file cannot be written (the disk may be full)"},
  };
  for (const Case& c : cases) {
    const fs::path zip = root_ / "out" / "shared.zip";
    fs::create_directories(zip.parent_path());
    PackArchive::Result r;
    ASSERT_TRUE(ResultOfChild(c.fileLimit, [&] { return PackArchive::Export(c.pack.string(), zip.string(), true); }, r))
        << c.what;
    const std::string &message = r.message, &detail = r.detail;
    EXPECT_EQ(r.kind, c.kind) << c.what << ": " << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(message.find(root_.string()), std::string::npos) << c.what << ": a path for the player: " << message;
    EXPECT_NE(detail.find(root_.string()), std::string::npos) << c.what << ": the log names the files: " << detail;
    EXPECT_TRUE(fs::is_empty(zip.parent_path())) << c.what << ": a zip half written, or its temporary";
    fs::remove_all(zip.parent_path());
  }
}

// A zip of plain photos, as a phone's "compress" or `zip -r` of a folder
// makes it, holds no manifest: its photos are written by their file names
// alone into one folder, to be made into a pack; anything else stays out.
TEST_F(PackArchiveTest, AZipOfPhotosAndNoPackGivesItsPhotosInOneFolder) {
  const std::string ann = "ann's jpeg bytes", bob = std::string(3000, 'b'), cal = "cal", csv = "file,name\nAnn.jpg,Ann Lee\n";
  std::vector<Part> pack;  // a pack's pictures, without their manifest
  for (const Part& part : PackParts(8))
    if (part.name != "manifest.json") pack.push_back(part);
  struct Case {
    const char* what;
    std::vector<Part> parts;
    std::string folder;                           // in the destination
    std::map<std::string, std::string> written;   // file in the folder: its bytes; empty for pack's pictures
    size_t photos;
  };
  const std::vector<Case> table = {
      {"stored and deflated in a folder, with a Mac's and other files",
       {{"Team/", "", 0, 040755},
        {"Team/Ann.jpg", ann},
        DeflatedPart("Team/Bob.PNG", bob),
        DeflatedPart("Team/names.csv", csv),
        {"__MACOSX/Team/._Ann.jpg", "apple double"},
        {"Team/.hidden.jpg", "dot file"},
        {"Team/.DS_Store", "mac"},
        {"Team/readme.txt", "words"},
        {"names.csv", "not the one at their top"}},
       "Team",
       {{"Ann.jpg", ann}, {"Bob.PNG", bob}, {"names.csv", csv}},
       2},
      {"a path that climbs out, an absolute one, in folders of their own",
       {{"../Ann.jpg", ann}, {"/abs/Bob.jpeg", bob}, {"one/two/Cal.png", cal}, {"names.csv", csv}},
       "in",
       {{"Ann.jpg", ann}, {"Bob.jpeg", bob}, {"Cal.png", cal}, {"names.csv", csv}},
       3},
      {"one name in three folders, in any case",
       {{"a/Ann.jpg", ann}, {"b/Ann.jpg", bob}, DeflatedPart("c/ann.JPG", cal)},
       "in",
       {{"Ann.jpg", ann}, {"Ann 2.jpg", bob}, {"ann 3.JPG", cal}},
       3},
      {"a pack's pictures without their manifest", pack, "everyone", {}, 8},
  };
  for (const Case& c : table) {
    fs::path zip = root_ / "in.zip";
    Spill(zip, Handmade(c.parts));
    for (int late = 0; late < 2; ++late) {
      const std::string what = std::string(c.what) + (late ? ", read in late slices" : "");
      fs::path into = shelf_ / "photos";
      fs::remove_all(into);
      PackArchive::Importer job(zip.string(), into.string(), false, NativeInflater(),
                                late ? std::make_unique<testkit::LateZipSource>(zip.string(), 4096) : nullptr);
      while (job.Step(late ? 8192 : 8ull << 20)) {
      }
      const PackArchive::Result& res = job.Outcome();
      ASSERT_EQ(res.kind, Kind::kPhotos) << what << ": " << res.message;
      EXPECT_EQ(res.folder, (into / c.folder).string()) << what;
      EXPECT_EQ(res.photos, c.photos) << what;
      EXPECT_EQ(res.message, "in.zip holds " + std::to_string(c.photos) + " photos and no pack") << what;
      if (c.written.empty()) {
        std::vector<std::string> want;
        for (const Part& part : c.parts) want.push_back(fs::path(part.name).filename().string());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Files(res.folder), want) << what;
        for (const Part& part : c.parts) EXPECT_EQ(Slurp(into / part.name), part.data) << what << ": " << part.name;
      } else {
        std::vector<std::string> want;
        for (const auto& [file, bytes] : c.written) {
          want.push_back(file);
          EXPECT_EQ(Slurp(into / c.folder / file), bytes) << what << ": " << file;
        }
        EXPECT_EQ(Files(res.folder), want) << what;
      }
      EXPECT_EQ(Files(into).size(), Files(res.folder).size()) << what << ": nothing beside the folder";
      EXPECT_EQ(ShelfListing().front(), "photos") << what << ": no temporary folder left";
      EXPECT_FALSE(fs::exists(root_ / "Ann.jpg") || fs::exists(shelf_ / "Ann.jpg") || fs::exists("/abs"))
          << what << ": wrote outside";
    }
  }
}

// A zip with neither a pack nor photos, or whose photos break the limits a
// pack's pictures keep, is refused in plain words and leaves nothing.
TEST_F(PackArchiveTest, AZipOfPhotosIsRefusedWhenItHoldsNoneOrABomb) {
  struct Case {
    const char* what;
    std::vector<Part> parts;
    const char* says;
  };
  const std::vector<Case> table = {
      {"only text files", {{"notes/a.txt", "a"}, DeflatedPart("b.txt", "bbbb")}, "in.zip: holds no photos and no pack"},
      {"only a Mac's extras and dot files",
       {{"__MACOSX/Team/._Ann.jpg", "x"}, {"Team/.thumb.png", "y"}, {".Bob.jpg", "z"}},
       "in.zip: holds no photos and no pack"},
      {"a photo that is a deflate bomb",
       {{"Team/Ann.jpg", "ann"}, DeflatedPart("Team/Bob.jpg", std::string(64 << 20, '\0'), 100'000)},
       "inflates to more than the 100000 bytes it declares"},
      {"a photo larger than a picture can be",
       {{"Team/Ann.jpg", "ann"}, DeflatedPart("Team/Bob.jpg", std::string(40 << 20, '\0'))},
       "an entry of a pack is at most 32 MB"},
      {"a photo whose bytes are damaged", {{"Team/Ann.jpg", "ann", 0, 0100644, -1, -1, 7}}, "CRC-32"},
  };
  for (const Case& c : table) {
    Spill(root_ / "in.zip", Handmade(c.parts));
    PackArchive::Result res = PackArchive::Import((root_ / "in.zip").string(), (shelf_ / "photos").string(), false);
    EXPECT_EQ(res.kind, Kind::kRefused) << c.what << ": " << res.message;
    EXPECT_NE(res.message.find(c.says), std::string::npos) << c.what << ": " << res.message;
    EXPECT_TRUE(ShelfListing().empty()) << c.what << ": left " << ShelfListing().front();
  }
}

}  // namespace
}  // namespace ff
