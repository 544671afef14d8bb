#include "packs/PackArchive.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/formats/Crc32.h"
#include "platform/io/FileSink.h"
#include "platform/io/Files.h"
#include "platform/io/FolderSwap.h"
#include "platform/io/TempClaim.h"

#if defined(FF_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace ff {
namespace {

namespace fs = std::filesystem;
using Kind = PackArchive::Result::Kind;

constexpr uint32_t kLocalSig = 0x04034b50, kCentralSig = 0x02014b50, kEndSig = 0x06054b50;
constexpr size_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22;
constexpr uint16_t kUtf8Names = 0x0800;
constexpr uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;  // a fixed date: the same pack gives the same bytes
constexpr size_t kLongestName = 1024;

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) { return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16; }
void Put16(std::string& o, uint32_t v) {
  o += static_cast<char>(v & 0xFF);
  o += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

// A problem in words that name files inside `folder` by their place in it.
std::string Unrooted(std::string why, const std::string& folder) {
  const std::string prefix = fs::path(folder).lexically_normal().string() + "/";
  for (size_t at; (at = why.find(prefix)) != std::string::npos;) why.erase(at, prefix.size());
  for (size_t at; (at = why.find(folder + "/")) != std::string::npos;) why.erase(at, folder.size() + 1);
  return why;
}

constexpr const char* kNotAPackThere = "something that is not a pack is where it would go; nothing was replaced";

PackArchive::Result Refuse(const std::string& zip, const std::string& why) {
  return {Kind::kRefused, fs::path(zip).filename().string() + ": " + why, "", ""};
}

std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (unsigned char c : name.substr(0, 80)) q += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  return q + (name.size() > 80 ? "...\"" : "\"");
}

// Why an entry name cannot be a file inside the pack folder, or empty.
// `pathOnly` tells a path that leaves the folder ("..", "/") from a name no
// file can have: the file name alone of the first may still be taken.
std::string NameProblem(const std::string& name, bool* pathOnly = nullptr) {
  if (pathOnly) *pathOnly = false;
  if (name.empty()) return "an entry has no name";
  if (name.size() > kLongestName) return "an entry's name is longer than " + std::to_string(kLongestName) + " bytes";
  const std::string q = "entry " + Quoted(name);
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return q + " has a control character in its name";
  if (name.find('\\') != std::string::npos) return q + " has a backslash; a pack's entries use / between folders";
  if (name.find(':') != std::string::npos) return q + " has a colon (a drive letter or a stream name)";
  if (pathOnly) *pathOnly = true;
  if (name[0] == '/') return q + " is an absolute path; a pack's entries lie inside its folder";
  size_t start = 0;
  const size_t end = name.back() == '/' ? name.size() - 1 : name.size();
  while (start <= end) {
    size_t slash = std::min(name.find('/', start), end);
    std::string part = name.substr(start, slash - start);
    if (part == "..") return q + " climbs out of the pack folder (\"..\")";
    if (part.empty() || part == ".") return q + " has an empty or \".\" step in its path";
    start = slash + 1;
  }
  if (pathOnly) *pathOnly = false;
  return "";
}

// Names as a case-blind file system sees them (ASCII letters only).
std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

using Entry = PackArchive::Importer::Entry;

// Deflate can grow data that does not compress by a few bytes a block.
constexpr uint64_t PackedBound(uint64_t size) { return size + (size >> 8) + 64; }

constexpr uint32_t kZip64Locator = 0x07064b50;

// Why the central directory entry `h` (whose name is `name`) cannot be
// taken, or empty with `en` filled in. `index` counts from 0.
std::string CentralEntry(const unsigned char* h, const std::string& name, uint64_t directoryAt, Entry& en) {
  uint16_t madeBy = Le16(h + 4), flags = Le16(h + 8), method = Le16(h + 10);
  uint32_t crc = Le32(h + 16), packed = Le32(h + 20), size32 = Le32(h + 24);
  uint32_t external = Le32(h + 38), local = Le32(h + 42);
  en.name = name;
  bool pathOnly = false;
  if (std::string why = NameProblem(en.name, &pathOnly); !why.empty()) {
    if (!pathOnly) return why;
    en.climbs = why;  // refused unless the zip is of photos, whose file names alone are kept
  }
  const std::string q = "entry " + Quoted(en.name);
  const uint32_t type = (external >> 16) & 0170000;
  if ((madeBy >> 8) == 3 && type == 0120000) return q + " is a symbolic link; a pack holds only files";
  if ((madeBy >> 8) == 3 && type != 0 && type != 0100000 && type != 0040000) return q + " is not a plain file";
  if (flags & 0x0001) return q + " is encrypted; the game reads only open archives";
  if (method != 0 && method != 8)
    return "this zip is compressed in a way the game does not read (" + q + " uses method " + std::to_string(method) +
           "); make it again with your system's \"compress\" or \"send to zip\", or export the pack from the game";
  if (method == 0 && packed != size32)
    return q + ": its headers disagree (" + std::to_string(size32) + " bytes stored as " + std::to_string(packed) + ")";
  if (size32 > PackArchive::kLargestEntry)
    return q + " declares " + std::to_string(size32) + " bytes; an entry of a pack is at most " +
           std::to_string(PackArchive::kLargestEntry >> 20) + " MB";
  if (method == 8 && packed > PackedBound(size32))
    return q + ": its headers disagree (" + std::to_string(packed) + " compressed bytes for " + std::to_string(size32) + ")";
  en.crc = crc;
  en.size = size32;
  en.packed = packed;
  en.method = method;
  en.local = local;
  en.flags = flags;
  en.folder = en.name.back() == '/';
  if (en.folder && size32 != 0) return q + " is a folder with contents of its own";
  if (static_cast<uint64_t>(local) + kLocalSize > directoryAt) return q + " lies past the end of the zip's data (cut short or damaged)";
  return "";
}

// Zip work that costs little per byte still costs something per entry: each
// entry's headers count as this many bytes of a step's share.
constexpr uint64_t kEntryWork = 16 * 1024;
// And each file an import makes, and each picture the pack check opens
// (its start and its end are read).
constexpr uint64_t kFileWork = 64 * 1024;
constexpr uint64_t kPictureWork = 64 * 1024;


// Whether `dir` holds a pack of the game: a folder with a pack manifest.
// Only such a folder is ever replaced by an import.
bool HoldsAPack(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(dir, ec)) || !fs::is_regular_file(dir / manifest::kFile, ec)) return false;
  try {
    return manifest::IsManifest(ReadJson((dir / manifest::kFile).string()));
  } catch (const ContentError&) {
    return false;
  }
}

}  // namespace

std::string PackArchive::Zip(const std::string& packFolder, bool withStudy, std::string& problem) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(packFolder, ec)) {
    problem = "the pack is no longer on the shelf";
    return "";
  }
  problem = Content::PackProblem(packFolder, &files);
  if (!problem.empty()) {
    problem = "the pack cannot be read whole: " + Unrooted(problem, packFolder);
    return "";
  }
  std::vector<std::string> names = {"manifest.json"};
  std::set<std::string> listed(names.begin(), names.end());
  for (const std::string& f : files)
    if (listed.insert(f).second) names.push_back(f);
  if (withStudy && fs::is_regular_file(fs::path(packFolder) / kStudyFile, ec)) names.push_back(kStudyFile);
  if (names.size() > kMostEntries) {
    problem = "the pack has more files than one zip can hold";
    return "";
  }
  std::string zip, directory;
  for (const std::string& name : names) {
    if (std::string why = NameProblem(name); !why.empty()) {
      problem = "the pack cannot be shared: " + why;
      return "";
    }
    std::string bytes;
    try {
      bytes = ReadFile((fs::path(packFolder) / name).string(), kLargestEntry);
    } catch (const ContentError& e) {
      problem = "the pack cannot be read whole: " + Unrooted(e.what(), packFolder);
      return "";
    }
    if (zip.size() + bytes.size() + name.size() + kLocalSize > kLargestArchive) {
      problem = "the pack is larger than one shared file can be";
      return "";
    }
    const uint32_t crc = Crc32(bytes), size = static_cast<uint32_t>(bytes.size()), offset = static_cast<uint32_t>(zip.size());
    auto header = [&](std::string& o, bool central) {
      Put32(o, central ? kCentralSig : kLocalSig);
      if (central) Put16(o, 3 << 8 | 20);  // made on Unix, so its mode says "plain file"
      Put16(o, 10);                        // stored entries need version 1.0
      Put16(o, kUtf8Names);
      Put16(o, 0);  // stored
      Put16(o, 0);
      Put16(o, kDosDate1980);
      Put32(o, crc);
      Put32(o, size);
      Put32(o, size);
      Put16(o, static_cast<uint32_t>(name.size()));
      Put16(o, 0);
      if (central) {
        Put16(o, 0);                 // comment
        Put16(o, 0);                 // disk
        Put16(o, 0);                 // internal attributes
        Put32(o, 0100644u << 16);    // -rw-r--r--
        Put32(o, offset);
      }
      o += name;
    };
    header(zip, false);
    zip += bytes;
    header(directory, true);
  }
  const uint32_t cdOffset = static_cast<uint32_t>(zip.size());
  zip += directory;
  Put32(zip, kEndSig);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<uint32_t>(names.size()));
  Put16(zip, static_cast<uint32_t>(names.size()));
  Put32(zip, static_cast<uint32_t>(directory.size()));
  Put32(zip, cdOffset);
  Put16(zip, 0);
  return zip;
}

PackArchive::Result PackArchive::Export(const std::string& packFolder, const std::string& zipPath, bool withStudy) {
  std::string problem;
  std::string zip = Zip(packFolder, withStudy, problem);
  if (!problem.empty()) return {Kind::kRefused, problem, "", packFolder + ": " + problem};
  // The store's own atomic replace: a temporary beside it, synced, renamed.
  FileSink sink(zipPath);
  StoreSink::Loaded there = sink.Load(0);
  if (there.kind == StoreSink::Loaded::Kind::kRefused)
    return {Kind::kFailed, "the file cannot be written", "", zipPath + " " + there.problem};
  StoreSink::Saved saved = sink.Save(zip);
  if (saved.kind != StoreSink::Saved::Kind::kSaved)
    return {Kind::kFailed, "the file cannot be written (the disk may be full)", "", zipPath + ": not written: " + saved.why};
  return {Kind::kDone, "", zipPath, ""};
}

// ---- zlib, where the build has it ----

#if defined(FF_HAVE_ZLIB)
namespace {

class ZlibInflater : public ZipInflater {
 public:
  void Start(const std::string& zip, uint64_t offset, uint64_t packed, uint64_t size, const std::string& out) override {
    problem_.clear();
    writeFailed_ = false;
    problem_ = Run(zip, offset, packed, size, out);
  }
  bool Ended(std::string& problem, bool& writeFailed) override {
    problem = problem_;
    writeFailed = writeFailed_;
    return true;
  }

 private:
  std::string Run(const std::string& zip, uint64_t offset, uint64_t packed, uint64_t size, const std::string& out) {
    std::ifstream in(zip, std::ios::binary);
    std::ofstream to(out, std::ios::binary | std::ios::trunc);
    if (!to) {
      writeFailed_ = true;
      return std::string("cannot be unpacked (") + std::strerror(errno) + ")";
    }
    in.seekg(static_cast<std::streamoff>(offset));
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return "cannot be inflated (no memory)";
    std::vector<unsigned char> src(64 * 1024), dst(64 * 1024);
    uint64_t left = packed, made = 0;
    int rc = Z_OK;
    std::string why;
    while (rc != Z_STREAM_END && why.empty()) {
      if (z.avail_in == 0) {
        if (left == 0) {
          why = "is cut short (its compressed data ends before the entry does)";
          break;
        }
        size_t n = static_cast<size_t>(std::min<uint64_t>(src.size(), left));
        in.read(reinterpret_cast<char*>(src.data()), static_cast<std::streamsize>(n));
        if (static_cast<size_t>(in.gcount()) != n) {
          why = "cannot be read (the zip is cut short)";
          break;
        }
        left -= n;
        z.next_in = src.data();
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = dst.data();
      z.avail_out = static_cast<uInt>(dst.size());
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) {
        why = "is damaged (its compressed data cannot be inflated)";
        break;
      }
      const uint64_t n = dst.size() - z.avail_out;
      // Refused as it comes: a bomb never writes more than it declared.
      if (made + n > size) {
        why = "inflates to more than the " + std::to_string(size) + " bytes it declares (a zip bomb, or damaged)";
        break;
      }
      to.write(reinterpret_cast<const char*>(dst.data()), static_cast<std::streamsize>(n));
      made += n;
    }
    inflateEnd(&z);
    if (why.empty() && made != size)
      why = "inflates to " + std::to_string(made) + " bytes, not the " + std::to_string(size) + " it declares";
    to.close();
    if (why.empty() && !to) {
      writeFailed_ = true;
      return "cannot be unpacked (the disk may be full)";
    }
    return why;
  }

  std::string problem_;
  bool writeFailed_ = false;
};

}  // namespace

std::unique_ptr<ZipInflater> NativeInflater() { return std::make_unique<ZlibInflater>(); }
#else
std::unique_ptr<ZipInflater> NativeInflater() { return nullptr; }
#endif

// ---- where an import reads its zip ----

namespace {

class FileZipSource : public ZipSource {
 public:
  explicit FileZipSource(const std::string& path) : path_(path) {}
  io::Regular Check(uint64_t largest) override {
    io::Regular r = io::CheckRegular(path_, largest);
    if (r.kind == io::Regular::kOk) {
      in_.open(path_, std::ios::binary);
      if (!in_) return {io::Regular::kUnreadable, 0, std::strerror(errno)};
    }
    return r;
  }
  size_t Slice() const override { return kSlice; }
  void Fetch(uint64_t offset, size_t n) override {
    buf_.resize(n);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(buf_.data()), static_cast<std::streamsize>(n));
    got_ = in_ ? n : static_cast<size_t>(std::max<std::streamsize>(0, in_.gcount()));
  }
  bool Fetched(const unsigned char*& data, size_t& got) override {
    data = buf_.data();
    got = got_;
    return true;
  }

 private:
  // A read from the file system's cache: small enough that a step reads
  // little past what it needs.
  static constexpr size_t kSlice = 1 << 20;
  std::string path_;
  std::ifstream in_;
  std::vector<unsigned char> buf_;
  size_t got_ = 0;
};

}  // namespace

std::unique_ptr<ZipSource> FileSource(const std::string& path) { return std::make_unique<FileZipSource>(path); }

// ---- an import in steps ----

PackArchive::Result PackArchive::Import(const std::string& zipPath, const std::string& into, bool replace) {
  Importer job(zipPath, into, replace, NativeInflater());
  while (job.Step()) {
  }
  return job.Outcome();
}

PackArchive::Importer::Importer(std::string zipPath, std::string into, bool replace,
                                std::unique_ptr<ZipInflater> inflater, std::unique_ptr<ZipSource> source)
    : zip_(std::move(zipPath)),
      into_(std::move(into)),
      replace_(replace),
      inflater_(std::move(inflater)),
      source_(source ? std::move(source) : FileSource(zip_)) {}

PackArchive::Importer::~Importer() {
  if (stage_ == Stage::kEnded) return;
  back_.close();
  out_.close();
  if (claim_.Held()) claim_.Remove();
}

void PackArchive::Importer::End(Result r) {
  back_.close();
  out_.close();
  if (!r.ok() && claim_.Held()) claim_.Remove();
  result_ = std::move(r);
  stage_ = Stage::kEnded;
}

bool PackArchive::Importer::Step(uint64_t bytes) {
  for (;;) {
    switch (stage_) {
      case Stage::kEnded: return false;
      case Stage::kOpen:
        Open();
        break;
      case Stage::kTail:
        if (!Tail()) return stage_ != Stage::kEnded;
        break;
      case Stage::kDirectory:
        if (!Directory(bytes)) return stage_ != Stage::kEnded;
        break;
      case Stage::kFolders:
        if (!Folders(bytes)) return stage_ != Stage::kEnded;
        break;
      case Stage::kLocals:
        if (!Locals(bytes)) return stage_ != Stage::kEnded;
        break;
      case Stage::kPrepare:
        Prepare();
        break;
      case Stage::kManifest:
        if (manifest_ != SIZE_MAX && !Write(manifest_, bytes)) return true;
        if (stage_ != Stage::kManifest) break;
        stage_ = Stage::kListed;
        return true;  // reading the manifest's list is a share of its own
      case Stage::kListed: {
        // The game's check of the pack reads the manifest first: what it
        // lists is what is written.
        if (!check_) check_ = std::make_unique<Content::PackCheck>(tmp_);
        const bool more = check_->Step(static_cast<size_t>(std::max<uint64_t>(1, bytes / kPictureWork)));
        if (check_->Listed()) {
          Listed();
          return true;
        }
        if (more) return true;
        End(Refuse(zip_, "does not hold a pack the game can play: " + Unrooted(check_->Problem(), tmp_)));
        return false;
      }
      case Stage::kEntries:
        while (next_ < queue_.size()) {
          if (!Write(queue_[next_], bytes)) return true;
          if (stage_ != Stage::kEntries) break;
          ++next_;
        }
        if (stage_ == Stage::kEntries) stage_ = photoFolder_.empty() ? Stage::kCheck : Stage::kPlace;
        return true;  // the check is a share of its own
      case Stage::kCheck: {
        // The rest of the game's check of the pack, as at a start: a
        // share of its pictures at a time.
        if (check_->Step(static_cast<size_t>(std::max<uint64_t>(1, bytes / kPictureWork)))) return true;
        const std::string why = check_->Problem();
        // A face's kept photo that cannot serve is not kept; the face plays
        // as it is.
        for (const auto& [rel, bad] : check_->BadSources()) {
          std::error_code ec;
          fs::remove(fs::path(tmp_) / rel, ec);
        }
        check_.reset();
        if (!why.empty()) {
          // The check names files in the temporary folder; the player knows the zip.
          End(Refuse(zip_, "does not hold a pack the game can play: " + Unrooted(why, tmp_)));
          return false;
        }
        stage_ = Stage::kPlace;
        break;
      }
      case Stage::kPlace: {
        std::error_code ec;
        const fs::path dest(dest_), tmp(tmp_);
        const bool there = fs::exists(fs::symlink_status(dest, ec));
        if (!photoFolder_.empty()) {
          // Photos to be made into a pack: in place as they are, where nothing was.
          if (!there) fs::rename(tmp, dest, ec);
          if (there || ec) {
            End({Kind::kFailed, there ? kNotAPackThere : "the photos cannot be put in their place (" + ec.message() + ")", "",
                 dest.string() + ": " + (there ? "something is there already" : "cannot be made (" + ec.message() + ")")});
            return false;
          }
          claim_.Release();
          tmp_.clear();
          const size_t n = result_.photos;
          End({Kind::kPhotos,
               fs::path(zip_).filename().string() + " holds " + std::to_string(n) + (n == 1 ? " photo" : " photos") +
                   " and no pack",
               (dest / photoFolder_).string(), "", n});
          return false;
        }
        if (there && !replace_) {
          End({Kind::kExists, "a pack is already kept there", "", "a pack is already kept as " + dest.string()});
          return false;
        }
        if (there) {
          // Checked again once it is aside: what became of it meanwhile is put back.
          io::SwapSteps steps;
          steps.aside = [&](const fs::path& old) -> std::string { return HoldsAPack(old) ? "" : "not a pack"; };
          const io::Swap swap = io::SwapFolder(
              tmp, dest, (dest.parent_path() / (dest.filename().string() + ".import-" + std::to_string(::getpid()) + "-old")).string(),
              steps);
          if (swap.step != io::Swap::kDone) {
            Result r{Kind::kFailed, "the pack there cannot be replaced (" + swap.why + ")", "",
                     dest.string() + ": cannot be replaced (" + swap.why + ")"};
            if (swap.step == io::Swap::kNotClaimed) r.message = "the pack there cannot be replaced";
            if (swap.step == io::Swap::kStopped)
              r = {Kind::kFailed, kNotAPackThere, "", dest.string() + " is there and is not a pack; nothing was replaced"};
            // Where the earlier pack stays when it could not go back.
            if (!swap.kept.empty()) {
              r.message += "; the earlier pack is kept beside it";
              r.detail += "; the earlier pack is kept as " + swap.kept;
            }
            End(std::move(r));
            return false;
          }
          claim_.Release();
        } else {
          fs::rename(tmp, dest, ec);
          if (ec) {
            End({Kind::kFailed, "the pack cannot be put in its place (" + ec.message() + ")", "",
                 dest.string() + ": cannot be made (" + ec.message() + ")"});
            return false;
          }
          claim_.Release();
        }
        tmp_.clear();
        End({Kind::kDone, "", dest.string(), ""});
        return false;
      }
    }
    if (stage_ == Stage::kEnded) return false;
  }
}

// The bytes of the zip at `offset`, `n` of them (never more than a slice):
// kHere with `p` on them, kWaiting while the source fetches them, kShort
// when the zip has fewer.
PackArchive::Importer::Got PackArchive::Importer::Bytes(uint64_t offset, size_t n, const unsigned char*& p) {
  for (;;) {
    if (offset >= windowAt_ && offset + n <= windowAt_ + windowSize_) {
      p = window_ + (offset - windowAt_);
      return Got::kHere;
    }
    if (fetching_) {
      const unsigned char* data = nullptr;
      size_t got = 0;
      if (!source_->Fetched(data, got)) return Got::kWaiting;
      fetching_ = false;
      window_ = data;
      windowAt_ = fetchAt_;
      windowSize_ = data ? got : 0;
      if (fetchAt_ == offset && windowSize_ < n) return Got::kShort;
      continue;
    }
    if (offset > size_ || n > size_ - offset) return Got::kShort;
    fetchAt_ = offset;
    fetching_ = true;
    window_ = nullptr;
    windowSize_ = 0;
    source_->Fetch(offset, static_cast<size_t>(std::max<uint64_t>(n, std::min<uint64_t>(source_->Slice(), size_ - offset))));
  }
}

// The zip is a plain file of a size a pack can be.
void PackArchive::Importer::Open() {
  const io::Regular file = source_->Check(kLargestArchive);
  switch (file.kind) {
    case io::Regular::kOk: break;
    case io::Regular::kMissing: return End(Refuse(zip_, "cannot be read (missing)"));
    case io::Regular::kNotRegular: return End(Refuse(zip_, "is not a plain file"));
    case io::Regular::kUnreadable: return End(Refuse(zip_, "cannot be read (" + file.why + ")"));
    case io::Regular::kTooLarge:
      return End(Refuse(zip_, "is " + std::to_string(file.size >> 20) + " MB; a pack archive is at most " +
                                  std::to_string(kLargestArchive >> 20) + " MB"));
  }
  size_ = file.size;
  stage_ = Stage::kTail;
}

// The end record: where the directory is and how many entries it counts.
bool PackArchive::Importer::Tail() {
  const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(size_, kEndSize + 0xFFFF));
  const unsigned char* tail = nullptr;
  if (tailSize < kEndSize) return End(Refuse(zip_, "is not a zip file (too short)")), false;
  switch (Bytes(size_ - tailSize, tailSize, tail)) {
    case Got::kWaiting: return false;
    case Got::kShort: return End(Refuse(zip_, "is not a zip file (too short)")), false;
    case Got::kHere: break;
  }
  // The end record is the last one whose comment runs exactly to the end.
  size_t end = std::string::npos;
  for (size_t at = tailSize - kEndSize + 1; at-- > 0;)
    if (Le32(&tail[at]) == kEndSig && at + kEndSize + Le16(&tail[at + 20]) == tailSize) {
      end = at;
      break;
    }
  auto refuse = [&](const std::string& why) { return End(Refuse(zip_, why)), false; };
  if (end == std::string::npos) return refuse("is not a zip file, or is cut short (no zip directory at its end)");
  const unsigned char* e = &tail[end];
  const uint64_t endAt = size_ - tailSize + end;
  uint16_t disk = Le16(e + 4), cdDisk = Le16(e + 6), here = Le16(e + 8), count = Le16(e + 10);
  uint32_t cdSize = Le32(e + 12), cdOffset = Le32(e + 16);
  // A zip64 archive keeps its true counts in a record of its own, found
  // through a locator just before the end record.
  bool locator = end >= 20 && Le32(&tail[end - 20]) == kZip64Locator;
  if (locator || count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF)
    return refuse("is a zip64 archive (over 65,535 entries or 4 GB), which the game does not read; a pack fits a plain zip");
  if (disk != 0 || cdDisk != 0 || here != count) return refuse("is one part of a split zip; the game reads a zip in one file");
  if (count == 0) return refuse("is an empty zip: it holds no pack");
  if (static_cast<uint64_t>(cdOffset) + cdSize > endAt) return refuse("is cut short or damaged (its directory runs past its end)");
  if (static_cast<uint64_t>(cdOffset) + cdSize != endAt)
    return refuse("is damaged (its directory does not end where its end record begins)");
  if (cdSize < static_cast<uint64_t>(count) * kCentralSize) return refuse("is damaged (its directory is too small for its entries)");
  count_ = count;
  directoryAt_ = cdOffset;
  directorySize_ = cdSize;
  at_ = 0;
  stage_ = Stage::kDirectory;
  return true;
}

// The central directory's entries, a share at a time, every field checked.
bool PackArchive::Importer::Directory(uint64_t& bytes) {
  auto refuse = [&](const std::string& why) { return End(Refuse(zip_, why)), false; };
  while (entries_.size() < count_) {
    if (bytes == 0) return false;
    const size_t i = entries_.size();
    const unsigned char* h = nullptr;
    if (at_ + kCentralSize > directorySize_) return refuse("is damaged (entry " + std::to_string(i + 1) + " of its directory cannot be read)");
    switch (Bytes(directoryAt_ + at_, kCentralSize, h)) {
      case Got::kWaiting: return false;
      case Got::kShort: return refuse("cannot be read (its directory)");
      case Got::kHere: break;
    }
    if (Le32(h) != kCentralSig) return refuse("is damaged (entry " + std::to_string(i + 1) + " of its directory cannot be read)");
    const uint16_t nameLen = Le16(h + 28), extraLen = Le16(h + 30), commentLen = Le16(h + 32);
    if (at_ + kCentralSize + nameLen + extraLen + commentLen > directorySize_) return refuse("is damaged (its directory is cut short)");
    switch (Bytes(directoryAt_ + at_, kCentralSize + nameLen, h)) {
      case Got::kWaiting: return false;
      case Got::kShort: return refuse("cannot be read (its directory)");
      case Got::kHere: break;
    }
    Entry en;
    if (std::string why = CentralEntry(h, std::string(reinterpret_cast<const char*>(h + kCentralSize), nameLen), directoryAt_, en);
        !why.empty())
      return refuse(why);
    const std::string q = "entry " + Quoted(en.name);
    directoryTotal_ += en.size;
    if (directoryTotal_ > kLargestArchive) return refuse("its entries add up to more than a pack can be");
    std::string folded = Folded(en.name);
    if (!folded.empty() && folded.back() == '/') folded.pop_back();
    if (!seen_.insert(folded).second) return refuse(q + " is in the zip twice (names that differ only in case count as one)");
    if (!en.folder) files_.insert(Folded(en.name));
    at_ += kCentralSize + nameLen + extraLen + commentLen;
    entries_.push_back(std::move(en));
    bytes -= std::min<uint64_t>(bytes, kEntryWork + nameLen);
  }
  // The end record's count and the directory agree: a count that wrapped
  // past 65,535 leaves entries behind it.
  if (at_ != directorySize_)
    return refuse("is damaged (its directory holds more than the " + std::to_string(count_) +
                  " entries its end record counts; a zip of over 65,535 entries needs zip64, which the game does not read)");
  seen_.clear();
  next_ = 0;
  stage_ = Stage::kFolders;
  return true;
}

// No file is also a folder of another ("a" and "a/b").
bool PackArchive::Importer::Folders(uint64_t& bytes) {
  for (; next_ < entries_.size(); ++next_) {
    if (bytes == 0) return false;
    const std::string& name = entries_[next_].name;
    for (size_t s = name.find('/'); s != std::string::npos && s + 1 < name.size(); s = name.find('/', s + 1))
      if (files_.count(Folded(name.substr(0, s))))
        return End(Refuse(zip_, "entry " + Quoted(name.substr(0, s)) + " is a file and a folder at once")), false;
    bytes -= std::min<uint64_t>(bytes, kEntryWork + name.size());
  }
  files_.clear();
  // The local headers are read in the order they lie in the zip, so the
  // zip is read from its start to its end once, whatever order its
  // directory lists them in.
  byPlace_.resize(entries_.size());
  for (size_t i = 0; i < byPlace_.size(); ++i) byPlace_[i] = i;
  std::stable_sort(byPlace_.begin(), byPlace_.end(), [&](size_t a, size_t b) { return entries_[a].local < entries_[b].local; });
  next_ = 0;
  stage_ = Stage::kLocals;
  return true;
}

// Each entry's local header agrees with the directory, and the entries' bytes
// lie one after another, inside the data, never over each other.
bool PackArchive::Importer::Locals(uint64_t& bytes) {
  auto refuse = [&](const std::string& why) { return End(Refuse(zip_, why)), false; };
  for (; next_ < byPlace_.size(); ++next_) {
    if (bytes == 0) return false;
    Entry& en = entries_[byPlace_[next_]];
    const std::string q = "entry " + Quoted(en.name);
    const unsigned char* h = nullptr;
    switch (Bytes(en.local, kLocalSize, h)) {
      case Got::kWaiting: return false;
      case Got::kShort: return refuse(q + ": its header is missing (the zip is damaged)");
      case Got::kHere: break;
    }
    if (Le32(h) != kLocalSig) return refuse(q + ": its header is missing (the zip is damaged)");
    const uint16_t nameLen = Le16(h + 26), extraLen = Le16(h + 28);
    switch (Bytes(en.local, kLocalSize + nameLen, h)) {
      case Got::kWaiting: return false;
      case Got::kShort: return refuse(q + ": its two headers name different files");
      case Got::kHere: break;
    }
    const uint16_t method = Le16(h + 8);
    const uint32_t crc = Le32(h + 14), packed = Le32(h + 18), size = Le32(h + 22);
    if (std::string_view(reinterpret_cast<const char*>(h + kLocalSize), nameLen) != en.name)
      return refuse(q + ": its two headers name different files");
    if (method != en.method) return refuse(q + ": its two headers disagree on its compression");
    const bool described = (Le16(h + 6) & 0x0008) != 0;  // sizes follow the data
    if (!described && (crc != en.crc || packed != en.packed || size != en.size)) return refuse(q + ": its two headers disagree on its size");
    en.data = en.local + kLocalSize + nameLen + extraLen;
    if (en.data + en.packed > directoryAt_) return refuse(q + " runs past the end of the zip's data (cut short or lying about its size)");
    if (next_ > 0) {
      const Entry& before = entries_[byPlace_[next_ - 1]];
      if (before.data + before.packed > en.local)
        return refuse("entries " + Quoted(before.name) + " and " + Quoted(en.name) + " overlap (a damaged or crafted zip)");
    }
    bytes -= std::min<uint64_t>(bytes, kEntryWork + nameLen);
  }
  byPlace_.clear();
  next_ = 0;
  stage_ = Stage::kPrepare;
  return false;  // making the temporary folder is the next step's
}

// The temporary folder beside the destination, once the zip is known good.
void PackArchive::Importer::Prepare() {
  std::error_code ec;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == "manifest.json") manifest_ = i;
  if (manifest_ != SIZE_MAX) {
    // A pack's entries all lie inside its folder, as it names them.
    for (const Entry& en : entries_)
      if (!en.climbs.empty()) return End(Refuse(zip_, en.climbs));
    if (entries_[manifest_].method == 8 && !inflater_)
      return End(Refuse(zip_, "is compressed, and this device reads only zips without compression (zip -0)"));
  } else {
    Photos();
    if (stage_ == Stage::kEnded) return;
  }

  fs::path dest = fs::path(into_).lexically_normal();
  if (dest.filename().empty()) dest = dest.parent_path();  // "shelf/pack/" is "shelf/pack"
  const std::string destName = dest.filename().string();
  // Nothing there but a pack is ever replaced: anything else stays untouched.
  // Photos go only where nothing is.
  if (fs::exists(fs::symlink_status(dest, ec)) && (!photoFolder_.empty() || !HoldsAPack(dest)))
    return End({Kind::kFailed, kNotAPackThere, "", dest.string() + " is there and is not a pack; nothing was replaced"});
  fs::create_directories(dest.parent_path(), ec);
  // Kills leave "<folder>.import-<pid>" behind: only those marked as an
  // import's whose process is gone are removed (platform/io/TempClaim).
  TempClaim::RemoveStale(dest.parent_path().string(), destName + ".import-");
  std::string why;
  const fs::path tmp = claim_.TakeFree((dest.parent_path() / (destName + ".import-" + std::to_string(::getpid()))).string(), why);
  if (tmp.empty() || !fs::create_directory(tmp, ec)) {
    claim_.Release();
    return End({Kind::kFailed, "the pack cannot be unpacked (the folder it goes in cannot be written)", "",
                "the pack cannot be unpacked beside " + dest.string() + " (" + (tmp.empty() ? why : ec.message()) + ")"});
  }
  dest_ = dest.string();
  tmp_ = tmp.string();
  if (manifest_ != SIZE_MAX) total_ = entries_[manifest_].size;
  stage_ = photoFolder_.empty() ? Stage::kManifest : Stage::kEntries;
}

namespace {

// The steps of an entry's path that name folders or the file: what "..",
// "." and empty steps leave of it.
std::vector<std::string> Steps(const std::string& name) {
  std::vector<std::string> steps;
  for (size_t start = 0; start <= name.size();) {
    size_t slash = std::min(name.find('/', start), name.size());
    std::string part = name.substr(start, slash - start);
    if (!part.empty() && part != "." && part != "..") steps.push_back(std::move(part));
    start = slash + 1;
  }
  return steps;
}

bool IsPhoto(const std::string& file) {
  const std::string ext = Folded(fs::path(file).extension().string());
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

// A name the folder of photos can have: the pack made of them is called so.
bool FolderName(const std::string& name) {
  if (name.empty() || name[0] == '.' || name.size() > 200) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

}  // namespace

// The photos of a zip without a manifest, each to be written by its file
// name alone into one folder; a zip with none is refused.
void PackArchive::Importer::Photos() {
  std::vector<size_t> photos;
  std::vector<std::vector<std::string>> steps(entries_.size());
  std::vector<size_t> lists;  // names.csv files at the top, or one folder down
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& en = entries_[i];
    if (en.folder) continue;
    steps[i] = Steps(en.name);
    const std::vector<std::string>& st = steps[i];
    // What a Mac adds to its zips, hidden files and folders: none is a photo.
    const bool hidden = st.empty() || std::any_of(st.begin(), st.end(), [](const std::string& p) {
                          return p[0] == '.' || p == "__MACOSX";
                        });
    if (!hidden && IsPhoto(st.back())) photos.push_back(i);
    else if (!hidden && Folded(st.back()) == "names.csv" && st.size() <= 2) lists.push_back(i);
    else ++unlisted_;
  }
  if (photos.empty()) return End(Refuse(zip_, "holds no photos and no pack"));
  // The one folder every photo lies in names the folder (and so the pack);
  // else the zip does.
  std::string top = steps[photos[0]].size() > 1 ? steps[photos[0]][0] : "";
  for (size_t i : photos)
    if (steps[i].size() < 2 || steps[i][0] != top) top.clear();
  // The names of the photos are those at their top: in their folder, else the zip's.
  size_t names = SIZE_MAX;
  for (size_t i : lists)
    if ((!top.empty() && steps[i].size() == 2 && steps[i][0] == top) || (steps[i].size() == 1 && names == SIZE_MAX)) names = i;
  unlisted_ += lists.size() - (names != SIZE_MAX ? 1 : 0);
  std::string folder = top.empty() ? fs::path(zip_).stem().string() : top;
  photoFolder_ = FolderName(folder) ? folder : "Photos";
  as_.assign(entries_.size(), "");
  std::set<std::string> taken;
  for (size_t i : photos) {
    const fs::path file(steps[i].back());
    std::string as = file.string();
    for (int n = 2; !taken.insert(Folded(as)).second; ++n) as = file.stem().string() + " " + std::to_string(n) + file.extension().string();
    as_[i] = photoFolder_ + "/" + as;
  }
  if (names != SIZE_MAX) {
    photos.push_back(names);
    std::sort(photos.begin(), photos.end());
    as_[names] = photoFolder_ + "/names.csv";
  }
  for (size_t i : photos) total_ += entries_[i].size;
  queue_ = std::move(photos);
  result_.photos = queue_.size() - (names != SIZE_MAX ? 1 : 0);
}

// What the manifest lists is what the pack is: only those entries, and the
// study file, are written.
void PackArchive::Importer::Listed() {
  std::set<std::string> listed = {kStudyFile};
  for (const std::string& f : check_->Files()) listed.insert(fs::path(f).lexically_normal().generic_string());
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i == manifest_ || entries_[i].folder) continue;
    if (listed.count(entries_[i].name)) {
      queue_.push_back(i);
      total_ += entries_[i].size;
    } else {
      ++unlisted_;
    }
  }
  stage_ = Stage::kEntries;
}

bool PackArchive::Importer::Write(size_t at, uint64_t& bytes) {
  const Entry& en = entries_[at];
  const fs::path file = fs::path(tmp_) / (as_.empty() ? en.name : as_[at]);
  const std::string q = "entry " + Quoted(en.name);
  if (!started_ && bytes == 0) return false;  // the next entry is the next step's
  if (!started_) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Named as the zip names it: the folder it is unpacked in is the game's own.
    if (ec) {
      End({Kind::kFailed, q + " cannot be unpacked (" + ec.message() + ")", "", ""});
      return true;
    }
    started_ = true;
    inflated_ = false;
    written_ = 0;
    crc_ = 0;
    bytes -= std::min(bytes, kFileWork);
    if (en.method == 8) {
      if (!inflater_) {
        End(Refuse(zip_, "is compressed (" + q + "), and this device reads only zips without compression (zip -0)"));
        return true;
      }
      inflater_->Start(zip_, en.data, en.packed, en.size, file.string());
    } else {
      out_.open(file, std::ios::binary | std::ios::trunc);
      if (!out_) {
        End({Kind::kFailed, q + " cannot be unpacked (" + std::strerror(errno) + ")", "", ""});
        return true;
      }
    }
  }
  if (en.method == 8) {
    buf_.resize(64 * 1024);
    if (!inflated_) {
      std::string problem;
      bool writeFailed = false;
      if (!inflater_->Ended(problem, writeFailed)) return false;
      if (!problem.empty()) {
        End(writeFailed ? Result{Kind::kFailed, q + " " + problem, "", ""} : Refuse(zip_, q + " " + problem));
        return true;
      }
      bytes -= std::min<uint64_t>(bytes, en.packed);
      inflated_ = true;
      back_.open(file, std::ios::binary);
    }
    // The inflated file is read back for its CRC-32 a share at a time (and
    // reading it back finds a write that failed).
    while (written_ < en.size) {
      if (bytes == 0) return false;
      const size_t n = static_cast<size_t>(std::min<uint64_t>({buf_.size(), en.size - written_, bytes}));
      back_.read(buf_.data(), static_cast<std::streamsize>(n));
      if (static_cast<size_t>(back_.gcount()) != n) {
        End({Kind::kFailed, q + " cannot be unpacked (the disk may be full)", "", ""});
        return true;
      }
      crc_ = Crc32(buf_.data(), n, crc_);
      written_ += n;
      bytes -= n;
    }
    back_.close();
  } else {
    // Stored bytes are checked as they are copied: the CRC-32 of what went
    // out, a share at a time.
    while (written_ < en.size) {
      if (bytes == 0) return false;
      const uint64_t from = en.data + written_;
      uint64_t most = std::min<uint64_t>({source_->Slice(), en.size - written_, bytes});
      // What the window holds from here is taken first, without a fetch.
      if (from >= windowAt_ && from < windowAt_ + windowSize_) most = std::min<uint64_t>(most, windowAt_ + windowSize_ - from);
      const size_t n = static_cast<size_t>(most);
      const unsigned char* p = nullptr;
      switch (Bytes(from, n, p)) {
        case Got::kWaiting: return false;
        case Got::kShort: End(Refuse(zip_, q + " cannot be read (the zip is cut short)")); return true;
        case Got::kHere: break;
      }
      crc_ = Crc32(p, n, crc_);
      out_.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
      written_ += n;
      bytes -= n;
    }
    out_.close();
    // A write that failed shows in the stream, or in the file's size.
    std::error_code ec;
    if (!out_ || fs::file_size(file, ec) != en.size || ec) {
      End({Kind::kFailed, q + " cannot be unpacked (the disk may be full)", "", ""});
      return true;
    }
  }
  started_ = false;
  done_ += en.size;
  // What was written must be the bytes the directory's CRC-32 names.
  if (crc_ != en.crc) {
    End(Refuse(zip_, q + " is damaged (its CRC-32 does not match its bytes)"));
    return true;
  }
  return true;
}

}  // namespace ff
