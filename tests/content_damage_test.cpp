// Damaged and hostile content: each stops the start with one ContentError
// naming the file and what is wrong, and never crashes, hangs or reads on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "EngineFixture.h"

namespace ff {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TempContent;

// Takes ints so that values such as 0x89 and character literals can share one list. Appending them
// one at a time keeps zero bytes, which a string built from a plain literal would stop at.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// Most significant byte first, the order PNG uses for its numbers: 60000 is 0x0000ea60 and becomes
// 00 00 ea 60.
std::string Big32(uint32_t v) { return Bytes({int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}); }

// The header of a PNG of w x h pixels, 1 bit grey: all a loader reads first.
std::string PngHeader(uint32_t w, uint32_t h) {
  // The signature takes 8 bytes, the chunk length 4 and "IHDR" 4, so the width starts at byte 16
  // and the height at byte 20. Cutting the result to 20 bytes therefore leaves a width and no
  // height. The five single bytes are depth, colour type, compression, filter and interlace. The
  // zero after them fills the header's checksum field, and no pixel data follows, so these
  // pictures suit only checks that need neither.
  return Bytes({0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}) + Big32(13) + "IHDR" + Big32(w) + Big32(h) +
         Bytes({1, 0, 0, 0, 0}) + Big32(0) + Big32(0) + "IEND" + Big32(0xae426082);
}

// A baseline JPEG's start: SOI, a JFIF segment, then the frame header.
std::string JpegHeader(uint32_t w, uint32_t h) {
  // The segment length counts its own two bytes: 2 + 4 for "JFIF" + 10 = 16. The zero that ends
  // the "JFIF" tag is the first of the ten bytes.
  std::string app0 = Bytes({0xff, 0xe0, 0, 16}) + "JFIF" + Bytes({0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  // JPEG stores the height before the width, each in two bytes, so neither may exceed 65535. The
  // length 11 is its own 2 bytes, 1 for the sample depth, 4 for the size, 1 for the component
  // count and 3 for the single component.
  std::string sof = Bytes({0xff, 0xc0, 0, 11, 8, int(h >> 8), int(h & 255), int(w >> 8), int(w & 255), 1, 1, 0x11, 0});
  // The parts take 2 + 18 + 13 + 2 = 35 bytes. The frame header starts at byte 20, so a cut at 30
  // still keeps both dimensions but loses the closing ff d9.
  return Bytes({0xff, 0xd8}) + app0 + sof + Bytes({0xff, 0xd9});
}

// Reads a real content file whole, as bytes, so a test can cut it at a chosen length. The binary
// stream and the buffer iterator keep line ends and blanks as they are. A file that cannot be
// opened gives an empty string and no error here.
std::string Shipped(const std::string& rel) {
  std::ifstream in(std::string(FF_SOURCE_DIR) + "/content/" + rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A short mono 16-bit PCM WAV of silence: the plain header the loader reads.
std::string PcmWav(uint32_t samples = 2205) {
  // Least significant byte first, the reverse of Big32, because WAV numbers are little-endian.
  auto le = [](std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // Two bytes a sample: the default 2205 samples make 4410 bytes, a tenth of a second at 22050 a
  // second. With the 44 header bytes the file has 4454, so cutting it to 1000 leaves a header that
  // promises more than follows.
  const uint32_t data = samples * 2;
  std::string w = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, and the samples come on top.
  le(w, 36 + data, 4);
  w += "WAVEfmt ";
  le(w, 16, 4);
  le(w, 1, 2);       // PCM
  le(w, 1, 2);       // mono
  le(w, 22050, 4);   // rate
  le(w, 44100, 4);   // bytes a second
  le(w, 2, 2);       // block align
  le(w, 16, 2);      // bits
  w += "data";
  le(w, data, 4);
  w.append(data, '\0');
  return w;
}

// A small Ogg Vorbis stream: a first page with the identification header,
// then a second page, the last one when `last`.
std::string OggPages(bool last) {
  // Builds one page: 28 header bytes, then the payload. With a single segment the payload's length
  // must fit in one byte and stay below 255, since 255 would mean that the packet goes on in
  // another segment.
  auto page = [](uint8_t flags, uint32_t sequence, const std::string& payload) {
    std::string p = "OggS";
    p += '\0';
    p += static_cast<char>(flags);
    p.append(8, '\0');                    // granule position
    // The explicit length 4 is needed because the literal holds zero bytes. Both pages carry the
    // same serial number, which makes them one stream.
    p += std::string("\x01\0\0\0", 4);  // serial number
    for (int i = 0; i < 4; ++i) p += static_cast<char>((sequence >> (8 * i)) & 0xff);
    p.append(4, '\0');  // checksum, not read
    p += '\x01';        // one segment
    p += static_cast<char>(payload.size());
    return p + payload;
  };
  // 1 + 6 + 23 = 30 bytes, the length of a Vorbis identification header. Only the packet type and
  // the "vorbis" tag are real; the rest is filler.
  std::string ident = std::string("\x01vorbis") + std::string(23, '\x02');
  // Flag 0x02 marks the first page of a stream and 0x04 the last. The pages take 58 and 68 bytes,
  // so a cut at 70 falls 12 bytes into the second page's header.
  return page(0x02, 0, ident) + page(last ? 0x04 : 0x00, 1, std::string(40, '\x03'));
}

// Each level adds two JSON levels, the object and its "children" list. Deep(30) thus reaches 2 +
// 60 + 1 = 63 JSON levels, within the limit of 64, and so meets the separate limit of 24 on nested
// objects. Deep(10000) breaks the JSON limit first. Changing 30 to 31 would make that row test the
// wrong limit.
std::string Deep(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [";
  s += "{\"name\": \"leaf\"}";
  for (int i = 0; i < levels; ++i) s += "]}";
  return "{\"objects\": [" + s + "]}";
}

// Joins text and does not build a json value, so a scene can hold numbers such as 1e400 that a
// double cannot.
std::string Scene(const std::string& objects) { return "{\"objects\": " + objects + "}"; }

// One row of kDamages: a change to make to the content files and the error that must follow from
// it.
struct Damage {
  // Also the source of the test's name, so it must stay unique even after everything but letters
  // and digits has become an underscore.
  const char* what;
  // Runs on fresh content before anything is loaded.
  std::function<void(TempContent&)> apply;
  const char* file;     // the file the message names
  const char* message;  // part of the message
};

// Opening a FIFO for reading blocks until someone opens it for writing, and no test does. A loader
// that opened it before checking its kind would hang the test instead of failing it.
void Fifo(TempContent& c, const std::string& rel) {
  fs::path p = fs::path(c.Root()) / rel;
  fs::create_directories(p.parent_path());
  // mkfifo refuses a path that already exists, so a file already there has to go first.
  fs::remove(p);
  ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
}

// Used to put an endless device behind an ordinary content path. The loader has to judge what the
// link leads to, because a read to the end of /dev/zero never finishes.
void Link(TempContent& c, const std::string& rel, const std::string& target) {
  fs::path p = fs::path(c.Root()) / rel;
  fs::create_directories(p.parent_path());
  fs::remove(p);
  fs::create_symlink(target, p);
}

// Writes the smallest art table together with its one picture. The name stays photo.png for JPEG
// bytes too, and the rows still expect a message about a JPEG, so the kind must come from the
// bytes and not from the extension.
void Art(TempContent& c, const std::string& picture) {
  c.Write("art/art.json", R"({"photo": "photo.png"})");
  c.Write("art/photo.png", picture);
}

// The default clip is a valid WAV, so a row that damages only the table fails for the table alone.
// Ogg and MP3 bytes also go in as a.wav, which makes their rows depend on the kind being read from
// the bytes.
void Sounds(TempContent& c, const std::string& table, const std::string& clip = PcmWav()) {
  c.Write("sounds/sounds.json", table);
  c.Write("sounds/a.wav", clip);
}

// A valid table for the rows that damage the clip and not the table.
const std::string kOneSound = R"([{"name": "a", "clip": "a.wav"}])";

// Each row becomes a test of its own. A row should hold a single fault and be valid otherwise, or
// another check may speak first and its message will not match. The messages are fragments
// searched for in the whole error, so new wording in the loader has to be followed here.
const Damage kDamages[] = {
    // Numbers that do not fit.
    {"a number beyond any double", [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "a", "pos": [1e400, 0]}])")); },
     "scenes/game.json", "number in \"pos\" does not fit"},
    {"a position beyond the scene", [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "a", "pos": [1e30, 0]}])")); },
     "scenes/game.json", "object 'a': a vector holds 1e+30"},
    {"an integer field of ten billion",
     [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "m", "controllers": [{"class": "GameMenu", "fields": {"size": 1e10}}]}])")); },
     "scenes/game.json", "GameMenu field 'size' needs a whole number that fits"},
    {"an integer field past the unsigned range",
     [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "m", "controllers": [{"class": "GameMenu", "fields": {"size": 18446744073709551615}}]}])")); },
     "scenes/game.json", "GameMenu field 'size' needs a whole number that fits"},
    {"a negative trail length", [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "t", "trail": {"max": -1}}])")); },
     "scenes/game.json", "object 't': \"max\" must be a whole number from 1 to"},
    {"a text size of a million", [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "t", "text": {"size": 1e6}}])")); },
     "scenes/game.json", "object 't': \"size\" must be a number from 1 to 400"},
    {"a scale of 1e400 in the splash scene", [](TempContent& c) { c.Write("scenes/splash.json", Scene(R"([{"name": "s", "scale": [1, 1e400]}])")); },
     "scenes/splash.json", "number in \"scale\" does not fit"},
    {"an animation key of 1e39",
     [](TempContent& c) { c.Write("animations/animations.json", R"({"s": {"states": {"go": {"tracks": [{"object": "a", "prop": "alpha", "keys": [[0, 1e39]]}]}}}})"); },
     "animations/animations.json", "state \"go\": 1e+39 is not a number that fits"},
    // Nesting.
    {"ten thousand nested children", [](TempContent& c) { c.Write("scenes/game.json", Deep(10000)); }, "scenes/game.json",
     "nests deeper than 64 levels"},
    {"objects nested thirty levels", [](TempContent& c) { c.Write("scenes/game.json", Deep(30)); }, "scenes/game.json",
     "objects nest more than 24 levels deep"},
    // Not regular files, or too big.
    {"the game scene is a FIFO", [](TempContent& c) { Fifo(c, "scenes/game.json"); }, "scenes/game.json", "is not a regular file"},
    {"an included file is /dev/zero",
     [](TempContent& c) {
       // The including scene is sound, so the error has to name the included file and not the one
       // the start began with.
       c.Write("scenes/game.json", Scene(R"([{"include": "scenes/more.json"}])"));
       Link(c, "scenes/more.json", "/dev/zero");
     },
     "scenes/more.json", "is not a regular file"},
    {"the facts are a FIFO", [](TempContent& c) { Fifo(c, "texts/facts.txt"); }, "texts/facts.txt", "is not a regular file"},
    {"the facts are /dev/urandom", [](TempContent& c) { Link(c, "texts/facts.txt", "/dev/urandom"); }, "texts/facts.txt",
     "is not a regular file"},
    {"a configuration file is a FIFO", [](TempContent& c) { Fifo(c, "config/links.json"); }, "config/links.json", "is not a regular file"},
    {"a picture is a FIFO",
     [](TempContent& c) {
       // The table must name the picture, since that is what leads the loader to the FIFO.
       c.Write("art/art.json", R"({"photo": "photo.png"})");
       Fifo(c, "art/photo.png");
     },
     "art/photo.png", "is not a regular file"},
    {"a sound is /dev/zero",
     [](TempContent& c) {
       Sounds(c, kOneSound);
       // Takes the place of the valid clip that Sounds has just written, so it has to come second.
       Link(c, "sounds/a.wav", "/dev/zero");
     },
     "sounds/a.wav", "is not a regular file"},
    {"facts of two megabytes", [](TempContent& c) { c.Write("texts/facts.txt", std::string(2 << 20, 'a')); }, "texts/facts.txt",
     "bytes; at most 1048576 are read"},
    // Pictures too big to decode.
    {"a PNG of 60000 x 60000", [](TempContent& c) { Art(c, PngHeader(60000, 60000)); }, "art/photo.png",
     "is 60000x60000 pixels; a picture may have at most 4096 a side"},
    {"a PNG of 4000 x 4000", [](TempContent& c) { Art(c, PngHeader(4000, 4000)); }, "art/photo.png", "is 4000x4000 pixels"},
    {"a JPEG of 20000 x 20000", [](TempContent& c) { Art(c, JpegHeader(20000, 20000)); }, "art/photo.png",
     "is 20000x20000 pixels"},
    {"a PNG whose header is cut", [](TempContent& c) { Art(c, PngHeader(100, 100).substr(0, 20)); }, "art/photo.png",
     "is a PNG without a valid header"},
    {"a JPEG without a frame header", [](TempContent& c) { Art(c, Bytes({0xff, 0xd8, 0xff, 0xd9})); }, "art/photo.png",
     "is a JPEG without a frame header"},
    // Text.
    {"a fact of 100000 characters", [](TempContent& c) { c.Write("texts/facts.txt", "short\n" + std::string(100000, 'x') + "\n"); },
     "texts/facts.txt", "line 2 is longer than 1000 characters"},
    {"facts in Latin-1", [](TempContent& c) { c.Write("texts/facts.txt", "Zo\xeb is here\n"); }, "texts/facts.txt",
     "not valid UTF-8 at byte 2"},
    {"a label of 2000 characters",
     [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "t", "text": {"text": ")" + std::string(2000, 'w') + R"("}}])")); },
     "scenes/game.json", "object 't': the text: line 1 is longer than 1000"},
    {"a controller text of 1500 characters",
     [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "m", "controllers": [{"class": "GameMenu", "fields": {"ch": ")" + std::string(1500, 'c') + R"("}}]}])")); },
     "scenes/game.json", "GameMenu field 'ch' holds a text that cannot be shown: line 1 is longer than 1000"},
    {"a text of ten thousand bytes in a scene",
     [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"name": "t", "note": ")" + std::string(10000, 'w') + R"("}])")); },
     "scenes/game.json", "a text in \"note\" is longer than 4096 bytes"},
    // Fonts and sounds.
    {"a font cut in half",
     [](TempContent& c) { c.Write("fonts/Quicksand-Regular.ttf", Shipped("fonts/Quicksand-Regular.ttf").substr(0, 40000)); },
     "fonts/Quicksand-Regular.ttf", "is a font cut short"},
    {"a font that is text", [](TempContent& c) { c.Write("fonts/Quicksand-Bold.ttf", "this is not a font at all"); },
     "fonts/Quicksand-Bold.ttf", "is not a TrueType or OpenType font"},
    {"a sound that is text", [](TempContent& c) { Sounds(c, kOneSound, "not a sound"); }, "sounds/a.wav",
     "is not a WAV, Ogg or MP3 sound"},
    {"a WAV of compressed samples",
     [](TempContent& c) {
       std::string wav = PcmWav();
       // Byte 20 is where the tag starts: 4 for "RIFF", 4 for the size, 8 for "WAVEfmt " and 4 for
       // the chunk length. 0x55 is the 85 in the expected message; the tag's high byte stays 0.
       wav[20] = 0x55;  // format tag: MPEG layer 3 inside a WAV
       Sounds(c, kOneSound, wav);
     },
     "sounds/a.wav", "is a WAV of format 85"},
    // Includes that come round again.
    {"a scene that includes itself",
     [](TempContent& c) { c.Write("scenes/game.json", Scene(R"([{"include": "scenes/game/menu.json"}, {"include": "scenes/game.json"}])"));
                          // A valid, empty include placed ahead of the looping one: a first
                          // include that works must not keep the second from being caught.
                          c.Write("scenes/game/menu.json", Scene("[]")); },
     "scenes/game.json: includes \"scenes/game.json\"", "which is this file itself: a loop of includes"},
    {"two files that include each other",
     [](TempContent& c) {
       // The loop runs from game.json to a.json and back. The error is expected from a.json, where
       // the loop closes, although game.json is read first.
       c.Write("scenes/game.json", Scene(R"([{"include": "scenes/game/a.json"}])"));
       c.Write("scenes/game/a.json", Scene(R"([{"include": "scenes/game.json"}])"));
     },
     "scenes/game/a.json: includes \"scenes/game.json\"", "which includes this file: a loop of includes"},
    // Damage past the header: the whole file is read at start.
    {"a sprite cut short", [](TempContent& c) { Art(c, Shipped("art/coin.png").substr(0, 3000)); }, "art/photo.png",
     "is a PNG cut short"},
    {"a JPEG cut short", [](TempContent& c) { Art(c, JpegHeader(64, 64).substr(0, 30) + std::string(300, '\x11')); },
     "art/photo.png", "is a JPEG cut short"},
    {"a WAV cut short", [](TempContent& c) { Sounds(c, kOneSound, PcmWav().substr(0, 1000)); }, "sounds/a.wav",
     "is a WAV cut short"},
    {"an MP3 cut to 100 bytes", [](TempContent& c) { Sounds(c, kOneSound, Shipped("sounds/win2.mp3").substr(0, 100)); },
     "sounds/a.wav", "is an MP3 cut short"},
    {"an MP3 cut in its middle", [](TempContent& c) { Sounds(c, kOneSound, Shipped("sounds/music.mp3").substr(0, 60001)); },
     "sounds/a.wav", "is an MP3 cut short (its last frame needs"},
    {"an Ogg file without its last page", [](TempContent& c) { Sounds(c, kOneSound, OggPages(false)); }, "sounds/a.wav",
     "is an Ogg file cut short (it ends before its last page)"},
    {"an Ogg file cut inside a page", [](TempContent& c) { Sounds(c, kOneSound, OggPages(true).substr(0, 70)); },
     "sounds/a.wav", "is an Ogg file cut short"},
    {"two sounds of one name",
     [](TempContent& c) { Sounds(c, R"([{"name": "a", "clip": "a.wav"}, {"name": "a", "clip": "a.wav"}])"); },
     "sounds/sounds.json", "two sounds are named \"a\""},
    {"a volume that is a text", [](TempContent& c) { Sounds(c, R"([{"name": "a", "clip": "a.wav", "volume": "loud"}])"); },
     "sounds/sounds.json", "sound \"a\": \"volume\" must be a number from 0 to 1"},
    // Configuration of the wrong types.
    {"a link address that is a number", [](TempContent& c) { c.Write("config/links.json", R"({"store": 5})"); },
     "config/links.json", "\"store\" must be a text, not 5"},
    {"a link address that is no web address", [](TempContent& c) { c.Write("config/links.json", R"({"privacy": "file:///etc/passwd"})"); },
     "config/links.json", "\"privacy\" must be an http:// or https:// address"},
    {"a placement that is a number", [](TempContent& c) { c.Write("config/ads.json", R"({"placements": {"Banner": 7}})"); },
     "config/ads.json", "placement \"Banner\" must be a text, not 7"},
    {"placements that are a list", [](TempContent& c) { c.Write("config/ads.json", R"({"placements": ["Banner"]})"); },
     "config/ads.json", "\"placements\" must map placement names"},
    {"an ad latency of 1e18", [](TempContent& c) { c.Write("config/ads.json", R"({"simulated": {"latencyFrames": 1e18}})"); },
     "config/ads.json", "\"latencyFrames\" must be a whole number of frames from 0 to 36000, not 1e+18"},
    {"a canvas a billion units tall", [](TempContent& c) { c.Write("config/layout.json", R"({"minHeight": 1000000000})"); },
     "config/layout.json", "\"minHeight\" must be a number from 360 to 4096, not 1000000000"},
    {"a canvas whose tallest is below its shortest",
     [](TempContent& c) { c.Write("config/layout.json", R"({"minHeight": 1680, "maxHeight": 1280})"); }, "config/layout.json",
     "\"maxHeight\" must not be less than \"minHeight\""},
    {"a video of ten hours", [](TempContent& c) { c.Write("config/ads.json", R"({"simulated": {"videoSeconds": 36000}})"); },
     "config/ads.json", "\"videoSeconds\" must be a number of seconds from 0 to 600"},
};

class DamagedContent : public ::testing::TestWithParam<Damage> {};

// Damage may come to light while the content loads or when a scene boots, so all those steps share
// one try block and any of them may throw. An exception of another type is not caught here and
// fails the test.
TEST_P(DamagedContent, StopsTheStartWithOneLineNamingTheFile) {
  const Damage& d = GetParam();
  // Starts without any objects, so what goes wrong comes from the row's own change.
  TempContent files(json::array());
  d.apply(files);
  try {
    Content content = files.Load();
    PrefStore prefs;
    Engine engine(content, prefs);
    engine.Boot(0);
    engine.Boot(1);
    // Reached only when nothing threw. It returns from the test, so the checks below are made on a
    // caught error alone.
    FAIL() << d.what << ": loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find(d.file), std::string::npos) << d.what << ": " << m;
    EXPECT_NE(m.find(d.message), std::string::npos) << d.what << ": " << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << d.what << ": " << m;
    // Several rows hold texts of 1500 to 100000 characters; a message that repeated one of them in
    // full would break this bound.
    EXPECT_LT(m.size(), 600u) << d.what << ": the message quotes too much";
  }
}

// Turns the table into tests named after each row's description.
INSTANTIATE_TEST_SUITE_P(Content, DamagedContent, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                           std::string n;
                           // Test names may hold only letters, digits and underscores: "a PNG of
                           // 60000 x 60000" becomes a_PNG_of_60000_x_60000. The cast is there
                           // because isalnum is undefined for negative values, which a plain char
                           // can have.
                           for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// A pack of the sample pictures, linked, with one change of the test's own.
struct LinkedPack {
  std::string dir;
  // The sample manifest as parsed. Changes to it stay in memory until Save writes them.
  json manifest;
  LinkedPack() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char t[] = "/tmp/ffdamaged-XXXXXX";
    dir = mkdtemp(t);
    std::string pools = std::string(FF_SOURCE_DIR) + "/content/pools";
    manifest = json::parse(std::ifstream(pools + "/manifest.json"));
    for (const char* pool : {"male", "female"})
      for (const json& e : manifest[pool]) {
        fs::path to = fs::path(dir) / e["image"].get<std::string>();
        fs::create_directories(to.parent_path());
        // These links lead to the shipped pictures, and writing to one would overwrite the picture
        // itself. A test that changes a picture must remove the link first.
        fs::create_symlink(pools + "/" + e["image"].get<std::string>(), to);
      }
  }
  // remove_all deletes links without following them, so the shipped pictures stay. The directory
  // belongs to this object, which is why the packs are passed by reference: a copy would delete it
  // a second time.
  ~LinkedPack() { fs::remove_all(dir); }
  // Counts from 0, as the entry numbers in the messages do: Picture(7) is "female entry 7".
  std::string Picture(int female) const { return dir + "/" + manifest["female"][female]["image"].get<std::string>(); }
  // Takes text and not json, so a test can write a manifest that json could not hold. The pack has
  // no manifest until this is called; the row that puts a FIFO in its place relies on that.
  void Save(const std::string& text) const { std::ofstream(dir + "/manifest.json") << text; }
};

// Has no file member because the error must begin with the manifest's path in every row, even when
// a picture is at fault.
struct PackDamage {
  const char* what;
  std::function<void(LinkedPack&)> apply;
  const char* message;
};

class DamagedPack : public ::testing::TestWithParam<PackDamage> {};

TEST_P(DamagedPack, StopsTheStartNamingTheManifestAndTheEntry) {
  LinkedPack pack;
  GetParam().apply(pack);
  TempContent files(json::array());
  try {
    // No engine is booted here: damage in a pack has to show while it loads.
    Content::Load(files.Root(), pack.dir);
    FAIL() << GetParam().what << ": loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    // rfind with position 0 can match only at the very start, so this checks a prefix and not just
    // that the path occurs somewhere.
    EXPECT_EQ(m.rfind(pack.dir + "/manifest.json: ", 0), 0u) << m;
    EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Content, DamagedPack,
    ::testing::Values(
        PackDamage{"a picture bomb",
                   [](LinkedPack& p) {
                     fs::remove(p.Picture(7));
                     std::ofstream(p.Picture(7), std::ios::binary) << PngHeader(60000, 60000);
                     // The manifest is unchanged but still has to be written, or the load would
                     // fail for want of one and not for the picture.
                     p.Save(p.manifest.dump());
                   },
                   "female entry 7 (\""},
        PackDamage{"a picture that is a FIFO",
                   [](LinkedPack& p) {
                     fs::remove(p.Picture(2));
                     ASSERT_EQ(mkfifo(p.Picture(2).c_str(), 0600), 0);
                     p.Save(p.manifest.dump());
                   },
                   "is not a regular file"},
        PackDamage{"a quarter width of 1e400",
                   [](LinkedPack& p) {
                     std::string m = p.manifest.dump();
                     // Position 1 is just behind the opening brace, and the trailing comma joins
                     // the new member to the first old one. The number goes in as text because
                     // 1e400 fits no double and would not survive as a json value.
                     m.insert(1, R"("quarter": {"w": 1e400, "h": 264}, )");
                     p.Save(m);
                   },
                   "number in \"w\" does not fit"},
        PackDamage{"a quarter width of a billion",
                   [](LinkedPack& p) {
                     // Unlike 1e400 this fits a double, so it passes the parser and reaches the
                     // range check on the width.
                     p.manifest["quarter"] = {{"w", 1e9}, {"h", 264}};
                     p.Save(p.manifest.dump());
                   },
                   "quarter: \"w\" must be a number from 1 to 4096"},
        PackDamage{"a name with a line break",
                   [](LinkedPack& p) {
                     // dump() writes the line break as an escape, so the file is valid JSON and
                     // the control character appears only once the name is parsed.
                     p.manifest["male"][3]["name"] = "Two\nLines";
                     p.Save(p.manifest.dump());
                   },
                   "male entry 3: the name has a control character"},
        PackDamage{"the manifest is a FIFO", [](LinkedPack& p) { ASSERT_EQ(mkfifo((p.dir + "/manifest.json").c_str(), 0600), 0); },
                   "is not a regular file"}));

// The limits leave room for what real content holds.
TEST(Content, PicturesFontsSoundsAndTextsWithinTheLimitsLoad) {
  // A text size of 400 is the largest allowed. The label mixes two-, three- and one-byte UTF-8
  // characters, the valid counterpart of the Latin-1 row in kDamages.
  TempContent files(json::parse(R"([{"name": "t", "text": {"text": "Zoë Ray – ⭐", "size": 400}, "trail": {"max": 4096}}])"));
  files.Write("art/art.json", R"({"photo": "photo.png", "jpeg": "photo.jpg"})");
  // 2048 x 2048 and 4096 x 1024 both make 4194304 pixels, and the JPEG also has the longest side
  // allowed. The 4000 x 4000 picture in kDamages is refused though its sides are shorter than
  // 4096, so the area counts as well as the side.
  files.Write("art/photo.png", PngHeader(2048, 2048));
  files.Write("art/photo.jpg", JpegHeader(4096, 1024));
  files.Write("fonts/Quicksand-Regular.ttf", Shipped("fonts/Quicksand-Regular.ttf"));
  // The first line has exactly the 1000 characters a line may hold; the second is valid UTF-8
  // beyond ASCII.
  files.Write("texts/facts.txt", std::string(1000, 'x') + "\n" + "Zoë\n");
  Sounds(files, R"([{"name": "a", "clip": "a.wav"}, {"name": "b", "clip": "b.ogg"}, {"name": "c", "clip": "c.mp3"}])");
  // Sounds writes only a.wav, so the other two clips of the table are added here, before the load.
  files.Write("sounds/b.ogg", OggPages(true));
  files.Write("sounds/c.mp3", Shipped("sounds/music.mp3"));
  Content content = files.Load();
  ASSERT_NE(content.Art("photo"), nullptr);
  ASSERT_NE(content.Art("jpeg"), nullptr);
  ASSERT_NE(content.Text("texts/facts.txt"), nullptr);
  ASSERT_EQ(content.SoundTable("sounds/sounds.json")->size(), 3u);
  PrefStore prefs;
  Engine engine(content, prefs);
  engine.Boot(1);
  // The trail must arrive in the booted scene at its full length, neither refused nor cut down.
  EXPECT_EQ(engine.Current()->Find("t")->trail->maxPoints, 4096u);
}

}  // namespace
}  // namespace ff
