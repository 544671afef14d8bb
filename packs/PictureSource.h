// What a pack maker without a decoder of its own asks for its photos and
// zips: the page, whose browser reads the files the player picked and
// decodes their pictures (packs/PackMakerSteps). Every ask carries a token;
// the answer comes back to the maker later, between frames, with the same
// token, and an answer whose token is stale is passed over.
#pragma once
#include <string>

namespace ff {

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The first bytes of the photo at `path` and its size in bytes: answered
  // by PackMakerSteps::Head, or Refused when it cannot be read.
  virtual void ReadHead(int token, const std::string& path) = 0;
  // The photo at `path` decoded upright as RGBA, reduced no more than
  // PackMakerSteps::Reduction allows: answered by Pixels, or Refused.
  virtual void Decode(int token, const std::string& path) = 0;
  // The size in bytes of the zip at `zip`, or below 0 when it cannot be read.
  virtual double ZipSize(const std::string& zip) = 0;
  // `n` bytes of the zip at `offset` (fewer at its end): answered by ZipFetched.
  virtual void FetchZip(int token, const std::string& zip, double offset, double n) = 0;
  // `packed` bytes of raw deflate at `offset` of the zip, inflated to `size`
  // bytes into the file `out`: answered by Inflated.
  virtual void Inflate(int token, const std::string& zip, double offset, double packed, double size,
                       const std::string& out) = 0;
};

}  // namespace ff
