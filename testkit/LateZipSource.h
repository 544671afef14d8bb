// A zip read as the page reads the one the player picked: in slices of a
// given size, each answered only when the importer next looks (as the
// browser answers between frames), or at once when `late` is false. It
// counts the bytes it fetched.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "packs/PackArchive.h"

namespace ff::testkit {

class LateZipSource : public ZipSource {
 public:
  LateZipSource(const std::string& path, size_t slice, uint64_t* fetched = nullptr, bool late = true)
      : file_(FileSource(path)), slice_(slice), fetched_(fetched), late_(late) {}
  io::Regular Check(uint64_t largest) override { return file_->Check(largest); }
  size_t Slice() const override { return slice_; }
  void Fetch(uint64_t offset, size_t n) override {
    file_->Fetch(offset, n);
    looked_ = !late_;
    if (fetched_) *fetched_ += n;
  }
  bool Fetched(const unsigned char*& data, size_t& got) override {
    if (!looked_) {
      looked_ = true;  // not yet: the answer comes by the next look
      return false;
    }
    return file_->Fetched(data, got);
  }

 private:
  std::unique_ptr<ZipSource> file_;
  size_t slice_;
  uint64_t* fetched_;
  bool late_;
  bool looked_ = true;
};

}  // namespace ff::testkit
