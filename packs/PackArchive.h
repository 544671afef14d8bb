// A pack as one file to share: a zip of its manifest, its pictures and, when
// asked, its study file. The game writes stored (uncompressed) entries with
// CRC-32s of its own, since pictures are JPEG or PNG and gain nothing from
// deflate. It reads stored and deflated entries, as any zip program, phone
// or file manager writes them: deflate through a ZipInflater (zlib in the
// native builds, the browser's own DecompressionStream on the page).
//
// Reading is for a file from anywhere: every name, size and offset is checked
// before a byte is written, the entry count, sizes and offsets must agree
// with the central directory, entries are written only inside a new
// temporary folder beside the destination, only the entries the manifest
// lists (and the study file) are written, the result is checked as the game
// checks a pack at start-up, and only then is the folder renamed into place.
// On any problem there is one message and nothing is kept.
//
// Refused: names with "..", absolute paths (in a zip of photos, which keeps
// only file names, such a path is only its file name), backslashes, drive
// letters or control characters; symlinks; two entries of one name (in any case);
// encrypted entries and compression other than deflate; zip64; more
// entries, or larger entries or totals, than a pack can have (a huge file is
// refused by its size, unread; an entry that inflates past its declared size
// is refused as it inflates, so a zip bomb never fills the disk); headers
// that disagree or run past the file; CRC-32 mismatches.
#pragma once
#include <cstdint>
#include <cstddef>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/io/Files.h"
#include "platform/io/TempClaim.h"

namespace ff {

// Inflates one deflated entry of a zip into a file of its own, writing at
// most the size the entry declares: more is refused as it comes, so the
// disk never holds more than the zip's directory said.
class ZipInflater {
 public:
  virtual ~ZipInflater() = default;
  // Starts on `packed` bytes of raw deflate at `offset` of `zip`, which
  // must come to exactly `size` bytes, written to the new file `out`.
  virtual void Start(const std::string& zip, uint64_t offset, uint64_t packed, uint64_t size,
                     const std::string& out) = 0;
  // True once the entry is done. `problem` is then empty, or says what is
  // wrong with the data ("inflates to more than the 300 bytes it declares");
  // `writeFailed` when the data was fine and the file could not be written.
  virtual bool Ended(std::string& problem, bool& writeFailed) = 0;
};

// Where an import reads its zip: the file natively; on the page, the file
// the player picked, fetched a slice at a time, so that a large zip is never
// held whole in memory.
class ZipSource {
 public:
  virtual ~ZipSource() = default;
  // Whether the zip can be read, and its size, as io::CheckRegular says.
  virtual io::Regular Check(uint64_t largest) = 0;
  // The most a fetch brings in at once (one is asked for at least what a
  // read needs, and as much as this when the zip has it).
  virtual size_t Slice() const = 0;
  // Asks for `n` bytes at `offset`.
  virtual void Fetch(uint64_t offset, size_t n) = 0;
  // True once the fetch has ended: `data` then holds `got` bytes, fewer
  // than asked when the zip is shorter or cannot be read, valid until the
  // next Fetch.
  virtual bool Fetched(const unsigned char*& data, size_t& got) = 0;
};

// The zip file at `path`.
std::unique_ptr<ZipSource> FileSource(const std::string& path);

// zlib's inflater, in a build that has zlib; null in one that has not (the
// page, which brings the browser's).
std::unique_ptr<ZipInflater> NativeInflater();

class PackArchive {
 public:
  static constexpr uint64_t kLargestArchive = 1ull << 30;  // a 12,000-face pack is ~100 MB
  static constexpr uint64_t kLargestEntry = 32ull << 20;   // the largest picture or manifest read
  static constexpr uint32_t kMostEntries = 65535;          // what a zip without zip64 can count
  static constexpr const char* kStudyFile = "study.txt";

  struct Result {
    enum class Kind {
      kDone,     // written; `folder` is the pack
      kExists,   // a pack is already at the destination: ask, then import with replace
      kRefused,  // the input is not a pack the game can take; `message` says why
      kFailed,   // the input was fine but writing failed (disk full, no permission)
      kPhotos,   // no pack but plain photos: `folder` holds them (`photos` of them), to be made into one
    };
    Kind kind = Kind::kDone;
    std::string message;  // for the player: plain words, no path of the device's
    std::string folder;
    std::string detail;   // for the log: the same with the paths it concerns (empty when the message says it all)
    size_t photos = 0;    // kPhotos: how many were written
    bool ok() const { return kind == Kind::kDone; }
  };

  // The zip of a pack folder, as bytes (the page offers them as a download).
  // Empty with `problem` set when the folder is not a playable pack.
  static std::string Zip(const std::string& packFolder, bool withStudy, std::string& problem);
  // Writes the zip of a pack folder to `zipPath`, replacing it atomically.
  static Result Export(const std::string& packFolder, const std::string& zipPath, bool withStudy);
  // Reads a zip and makes it the pack folder `into`; kExists when `into` is
  // there and `replace` is false (nothing is changed then). All at once,
  // with the native inflater.
  //
  // A zip without a manifest that holds photos (.jpg, .jpeg, .png in any of
  // its folders; not those of __MACOSX/ nor dot files) is no refusal: its
  // photos are written, under the same limits, into one folder named after
  // the zip's one top folder (or the zip) inside `into`, by their file names
  // alone ("Ann.jpg" twice becomes "Ann.jpg" and "Ann 2.jpg"), with a
  // names.csv at the top of them; the result is kPhotos.
  static Result Import(const std::string& zipPath, const std::string& into, bool replace);

  // The same import in steps, for a caller that must keep drawing frames:
  // each Step does about `bytes` of the zip's work (or waits for the
  // inflater) and returns; a thread of its own may simply step to the end.
  class Importer {
   public:
    // `zipPath` names the zip in messages, and is read unless a `source` is given.
    Importer(std::string zipPath, std::string into, bool replace, std::unique_ptr<ZipInflater> inflater,
             std::unique_ptr<ZipSource> source = nullptr);
    ~Importer();  // an import left unfinished leaves nothing
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;
    // False once the import has ended; Outcome() then says how.
    bool Step(uint64_t bytes = 8ull << 20);
    const Result& Outcome() const { return result_; }
    // Bytes of the entries written so far, and of all that will be: for a
    // progress line. Total() is 0 until the zip's directory is read.
    uint64_t Done() const { return done_; }
    uint64_t Total() const { return total_; }
    // Entries the zip holds that its manifest does not list: not kept.
    size_t Unlisted() const { return unlisted_; }

    struct Entry {
      std::string name;
      uint32_t crc = 0, size = 0, packed = 0, local = 0;
      uint16_t flags = 0, method = 0;
      uint64_t data = 0;  // where its bytes start, once the local header is read
      bool folder = false;
      std::string climbs;  // why its path leaves the folder, which only its file name alone may not
    };

   private:
    enum class Stage { kOpen, kTail, kDirectory, kFolders, kLocals, kPrepare, kManifest, kListed, kEntries, kCheck, kPlace, kEnded };
    enum class Got { kHere, kWaiting, kShort };
    Got Bytes(uint64_t offset, size_t n, const unsigned char*& p);
    void End(Result r);
    // Each reads the zip's directory and headers, before a byte is written;
    // false when the step ends here (a share done, a fetch awaited, or the
    // import ended).
    void Open();
    bool Tail();
    bool Directory(uint64_t& bytes);
    bool Folders(uint64_t& bytes);
    bool Locals(uint64_t& bytes);
    void Prepare();
    void Listed();
    // No manifest: the photos the zip holds are what is written.
    void Photos();
    // Works on entry `at` for about `bytes`; true when it is written and
    // checked (or the import has ended).
    bool Write(size_t at, uint64_t& bytes);

    std::string zip_, into_, dest_, tmp_;
    TempClaim claim_;  // the temporary folder's mark, held until it is in place or gone
    bool replace_ = false;
    std::unique_ptr<ZipInflater> inflater_;
    std::unique_ptr<ZipSource> source_;
    // The slice of the zip last fetched, and the one being fetched.
    const unsigned char* window_ = nullptr;
    uint64_t windowAt_ = 0, windowSize_ = 0, fetchAt_ = 0;
    bool fetching_ = false;
    // The zip's directory as it is read.
    uint64_t size_ = 0, directoryAt_ = 0, directorySize_ = 0, at_ = 0, directoryTotal_ = 0;
    uint32_t count_ = 0;
    std::set<std::string> seen_, files_;
    std::vector<size_t> byPlace_;
    std::unique_ptr<Content::PackCheck> check_;
    Stage stage_ = Stage::kOpen;
    Result result_;
    std::vector<Entry> entries_;
    std::vector<size_t> queue_;  // the entries to write, in the zip's order
    std::vector<std::string> as_;  // for photos: where each entry of the queue is written, in the folder
    std::string photoFolder_;      // for photos: the folder's name, inside the destination
    size_t next_ = 0, manifest_ = SIZE_MAX, unlisted_ = 0;
    uint64_t done_ = 0, total_ = 0;
    // The entry being written.
    std::ifstream back_;
    std::ofstream out_;
    std::vector<char> buf_;
    uint64_t written_ = 0;  // its bytes copied, or read back once inflated
    uint32_t crc_ = 0;
    bool started_ = false, inflated_ = false;
  };
};

}  // namespace ff
