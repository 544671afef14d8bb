/*
 * Makes a pack through requests to a PictureSource, whose answers may come frames later. In a
 * build each photo goes round one loop: its first bytes are asked for and checked, then its
 * pixels, then the builder makes or fails it and the next is asked for, until the report is
 * written and the result handed to Take. An import moves only when Poll is called, each call
 * working through one share of the zip. What ties answers to requests is a token: it changes with
 * each new request, and an answer carrying an old one is dropped.
 */
#include "packs/PackMakerSteps.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "packs/Image.h"
#include "packs/JpegWrite.h"  // the quality the native tool writes at
#include "packs/PackBuild.h"
#include "platform/formats/BaselineJpeg.h"
#include "platform/formats/Resample.h"

namespace ff {

namespace {

// The zip's bytes an import works through in one frame: copying and
// checking 4 MB in memory takes a few milliseconds.
constexpr uint64_t kImportShare = 4ull << 20;

// The source's inflater, answered through Inflated.
class SourceInflater : public ZipInflater {
 public:
  SourceInflater(PictureSource& source, std::shared_ptr<PackMakerSteps::Inflating> state)
      : source_(source), state_(std::move(state)) {}
  void Start(const std::string& zip, uint64_t offset, uint64_t packed, uint64_t size, const std::string& out) override {
    // The old answer is cleared before the request goes out, so Ended cannot mistake it for the
    // new one even when the source answers within the call.
    state_->answered = false;
    state_->problem.clear();
    // A double holds whole numbers exactly up to 2^53, so offsets and sizes below that lose
    // nothing on the way.
    source_.Inflate(++state_->token, zip, static_cast<double>(offset), static_cast<double>(packed),
                    static_cast<double>(size), out);
  }
  bool Ended(std::string& problem, bool& writeFailed) override {
    if (!state_->answered) return false;
    problem = state_->problem;
    // The source's answer is one text with no word on where it failed, so a problem here is not
    // reported as a failed write.
    writeFailed = false;
    return true;
  }

 private:
  PictureSource& source_;
  std::shared_ptr<PackMakerSteps::Inflating> state_;
};

// The picked zip, a slice at a time, answered through ZipFetched.
class SourceZip : public ZipSource {
 public:
  SourceZip(PictureSource& source, std::string zip, std::shared_ptr<PackMakerSteps::Fetching> state)
      : source_(source), zip_(std::move(zip)), state_(std::move(state)) {}
  // Moves the token on as well as freeing the slice, so an answer that comes after the import has
  // gone is freed by ZipFetched instead of being stored.
  ~SourceZip() override { Drop(); }
  io::Regular Check(uint64_t largest) override {
    const double size = source_.ZipSize(zip_);
    // A negative size is the source's way of saying there is no such zip.
    if (size < 0) return {io::Regular::kMissing, 0, ""};
    const uint64_t bytes = static_cast<uint64_t>(size);
    return {bytes > largest ? io::Regular::kTooLarge : io::Regular::kOk, bytes, ""};
  }
  size_t Slice() const override { return kSlice; }
  void Fetch(uint64_t offset, size_t n) override {
    Drop();
    source_.FetchZip(++state_->token, zip_, static_cast<double>(offset), static_cast<double>(n));
  }
  bool Fetched(const unsigned char*& data, size_t& got) override {
    if (!state_->answered) return false;
    // The bytes stay the state's: the pointer is good until the next Fetch or the end of this
    // object, which both free them.
    data = state_->data;
    got = state_->got;
    return true;
  }

 private:
  // A few megabytes: a frame's share of the import, read in one go.
  static constexpr size_t kSlice = 4u << 20;
  // The slice before is done with; an answer still on its way is stale.
  void Drop() {
    std::free(state_->data);
    state_->data = nullptr;
    state_->got = 0;
    state_->answered = false;
    ++state_->token;
  }
  PictureSource& source_;
  std::string zip_;
  std::shared_ptr<PackMakerSteps::Fetching> state_;
};

std::vector<uint8_t> Jpeg(const pack::Pixels& px, std::string* error) {
  return pack::EncodeBaselineJpeg(px, pack::kJpegQuality, error);
}

// A photo as the source decoded it (RGBA, drawn at w x h of its full size),
// as the builder takes it.
pack::Decoded FromRgba(const uint8_t* rgba, int w, int h, int fullW, int fullH) {
  pack::Decoded d;
  d.fullW = fullW;
  d.fullH = fullH;
  d.pixels.w = w;
  d.pixels.h = h;
  // Widened before multiplying, so a large w x h does not overflow an int. The alpha byte is
  // dropped: pixel 2 is read from bytes 8 to 10 and written to 6 to 8.
  d.pixels.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i)
    for (int c = 0; c < 3; ++c) d.pixels.rgb[i * 3 + c] = rgba[i * 4 + c];
  return d;
}

}  // namespace

PackMakerSteps::PackMakerSteps(std::unique_ptr<PictureSource> source) : source_(std::move(source)) {}

// Defined here, where PackBuild is a complete type, as the unique_ptr needs it whole to delete it.
PackMakerSteps::~PackMakerSteps() = default;

int PackMakerSteps::Reduction(int w, int h) { return pack::KeptReduction(w, h); }

// True means the build was begun, not that it will succeed: a folder that cannot be opened or
// holds no photo ends at once, and its problems come from Take like those of a longer build.
bool PackMakerSteps::Start(const std::string& source, const std::string& out, std::string& why) {
  if (!Begin(why)) return false;
  out_ = out;
  next_ = 0;
  // A face made here can be framed again: its photo is kept in the pack.
  build_ = std::make_unique<pack::PackBuild>(source, out, ".jpg", Jpeg, true);
  if (build_->OpenFailed() || build_->Count() == 0) End();
  else Ask();
  return true;
}

bool PackMakerSteps::StartImport(const std::string& zip, const std::string& out, std::string& why) {
  if (!Begin(why)) return false;
  // Both adapters share their state with this object, which is how Inflated and ZipFetched reach
  // an importer that owns the adapters.
  import_ = std::make_unique<PackArchive::Importer>(zip, out, false, std::make_unique<SourceInflater>(*source_, inflating_),
                                                    std::make_unique<SourceZip>(*source_, zip, fetching_));
  return true;
}

PackMaker::Progress PackMakerSteps::Poll() {
  Progress p;
  if (import_) {
    // False means the import has ended. Its outcome is turned into a Result before the importer is
    // destroyed, and this last call reports nothing running.
    if (!import_->Step(kImportShare)) {
      Result r = Imported(import_->Outcome());
      import_.reset();
      Finish(std::move(r));
      return p;
    }
    p.running = true;
    // Whole megabytes, rounded down: 9,961,472 bytes (9.5 MB) show as 9.
    p.done = static_cast<int>(import_->Done() >> 20);
    p.total = static_cast<int>(import_->Total() >> 20);
    return p;
  }
  p.running = Running();
  p.done = static_cast<int>(next_);
  p.total = build_ ? static_cast<int>(build_->Count()) : 0;
  return p;
}

void PackMakerSteps::Ask() {
  // One token serves a photo's head and its decoding, so it names the photo asked about rather
  // than the single request.
  ++token_;
  source_->ReadHead(token_, build_->PhotoPath(next_));
}

void PackMakerSteps::Head(int token, const uint8_t* head, int n, double size) {
  // Late answers stop here, before build_ is touched.
  if (!Running() || token != token_) return;
  // The same checks, in the same words, as the native decoders make.
  if (size > static_cast<double>(pack::kLargestPhotoFile)) {
    build_->Fail(next_, pack::FileSizeError(static_cast<uintmax_t>(size), pack::kLargestPhotoFile));
    return Done();
  }
  std::string error;
  if (pack::SniffPhoto(head, static_cast<size_t>(n), &error) == pack::PhotoKind::kNone) {
    build_->Fail(next_, error);
    return Done();
  }
  source_->Decode(token_, build_->PhotoPath(next_));
}

bool PackMakerSteps::Reframe(const Framing& job, std::string& why) {
  if (Running() || reframing_) {
    why = Running() ? "a pack is being built" : "a photo is being framed";
    return false;
  }
  reframing_ = true;
  // Copied, since the pixels may come long after the caller's job is gone.
  framing_ = job;
  ++token_;
  source_->Decode(token_, job.photo);
  return true;
}

void PackMakerSteps::EndReframe(Framed done) {
  reframing_ = false;
  Reframed(std::move(done));
  // A second answer to the same decoding no longer matches.
  ++token_;
}

void PackMakerSteps::Pixels(int token, const uint8_t* rgba, int w, int h, int fullW, int fullH) {
  // Tried before the build: a reframe starts only when nothing is running, so the build's check
  // below would drop its pixels.
  if (reframing_ && token == token_) {
    const Framing& job = framing_;
    Framed done;
    pack::Crop shown;
    done.problem = pack::MakeFramed(FromRgba(rgba, w, h, fullW, fullH),
                                    {job.frame[0], job.frame[1], job.frame[2], job.frame[3]}, job.fullW, job.fullH,
                                    job.out, job.source, Jpeg, done.size, shown);
    done.frame[0] = shown.x, done.frame[1] = shown.y, done.frame[2] = shown.w, done.frame[3] = shown.h;
    return EndReframe(std::move(done));
  }
  if (!Running() || token != token_) return;
  // The limit is on the photo's full size, however small it was decoded. The product needs 64
  // bits: 60000 x 60000 is 3.6 billion, past a 32-bit int.
  if (static_cast<uint64_t>(fullW) * static_cast<uint64_t>(fullH) > pack::kMaxPixels) {
    build_->Fail(next_, pack::PixelLimitError(fullW, fullH));
    return Done();
  }
  build_->Make(next_, FromRgba(rgba, w, h, fullW, fullH));
  Done();
}

void PackMakerSteps::Refused(int token, const std::string& why) {
  if (reframing_ && token == token_) {
    Framed done;
    done.problem = why;
    return EndReframe(std::move(done));
  }
  if (!Running() || token != token_) return;
  build_->Fail(next_, why);
  Done();
}

void PackMakerSteps::Inflated(int token, const std::string& problem) {
  if (token != inflating_->token) return;
  inflating_->answered = true;
  inflating_->problem = problem;
}

void PackMakerSteps::ZipFetched(int token, uint8_t* data, int n) {
  // The buffer is this side's to free even when nobody wants it, as with a stale slice or a second
  // answer to one request.
  if (token != fetching_->token || fetching_->answered) return std::free(data);
  fetching_->answered = true;
  fetching_->data = data;
  fetching_->got = data && n > 0 ? static_cast<size_t>(n) : 0;
}

void PackMakerSteps::Done() {
  if (++next_ < build_->Count()) return Ask();
  End();
}

void PackMakerSteps::End() {
  std::ostringstream report;
  int code = build_->Finish(report);
  build_.reset();
  // An import started next makes Running() true while build_ is null. The new token keeps a late
  // answer about the last photo from getting through to it.
  ++token_;
  // Last, because it clears the running mark and so lets another build begin.
  Finish(Ended(code == pack::kOk, report.str(), out_));
}

}  // namespace ff
