// The mark every temporary file or folder of the game and the pack tool
// carries. Beside the temporary TEMP lies a marker file TEMP.owner that
// begins with a fixed line and the owner's process id, and on which the
// owner holds an exclusive lock (flock) for as long as it lives. The kernel
// lets the lock go however the process ends, a kill included, so a marker
// whose lock can be taken belongs to nobody any more: then, and only then,
// the temporary and its marker are removed. An entry with no marker, or with
// a marker that is not ours, was not made here and is never touched, however
// its name looks (a user's ".build-cache" or "OUT.tmp-4000000").
//
// Within one process, claims this process holds are known as well, so a
// system without real locks (the page's in-memory files) still never sweeps
// a live temporary of its own.
#pragma once
#include <string>

namespace ff {

class TempClaim {
 public:
  static constexpr const char* kMarkerSuffix = ".owner";

  TempClaim() = default;
  // A claim left held when its owner ends without Release: the lock goes,
  // the marker stays, and the next sweep beside it removes the temporary.
  ~TempClaim();
  TempClaim(TempClaim&& other) noexcept;
  TempClaim& operator=(TempClaim&& other) noexcept;
  TempClaim(const TempClaim&) = delete;
  TempClaim& operator=(const TempClaim&) = delete;

  // Claims `path`, where nothing may be yet: false with `why` when the path
  // or its marker exists already, or the marker cannot be made and locked.
  // The temporary itself is the owner's to make.
  bool Take(const std::string& path, std::string& why);
  // Claims `base`, or when that is taken the first free one of `base`-2,
  // `base`-3...: the path claimed, or empty with `why`.
  std::string TakeFree(const std::string& base, std::string& why);
  bool Held() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // The temporary is gone or moved into place: the marker goes, the claim ends.
  void Release();
  // Removes the temporary (all of it) and ends the claim.
  void Remove();

  // Sweeps `folder` for temporaries whose names begin with `prefix` and whose
  // owner is gone: each is removed with its marker, and so is a marker left
  // without its temporary. Nothing else is touched. How many were removed.
  static int RemoveStale(const std::string& folder, const std::string& prefix);

 private:
  void Close();

  std::string path_;
  int fd_ = -1;
};

}  // namespace ff
