/*
 * Zips a pack under a claimed name in a temporary folder and offers the file on. Until the offer
 * is accepted the claim owns the zip, so a failed export or a refusal removes both; after that it
 * is released and the file left to the taker.
 */
#include "packs/PackShare.h"

#include <filesystem>
#include <system_error>

#include "packs/PackArchive.h"
#include "platform/io/TempClaim.h"

namespace ff {

namespace fs = std::filesystem;

Shared SharePack(const std::string& packFolder, const std::string& fileName, const Offer& offer,
                 const std::string& tempFolder) {
  Shared out;
  std::error_code ec;
  const fs::path folder = tempFolder.empty() ? fs::temp_directory_path(ec) : fs::path(tempFolder);
  TempClaim claim;
  std::string why;
  const std::string zip = claim.TakeFree((folder / fileName).string(), why);
  if (zip.empty()) {
    out.kind = Shared::Kind::kNoFile;
    out.message = "the file cannot be made";
    out.detail = why;
    return out;
  }
  PackArchive::Result r = PackArchive::Export(packFolder, zip, true);
  if (!r.ok()) {
    claim.Remove();
    out.kind = Shared::Kind::kNotWritten;
    out.message = r.message;
    out.detail = r.detail.empty() ? r.message : r.detail;
    return out;
  }
  std::string refused;
  if (!offer || !offer(zip, fileName, refused)) {
    claim.Remove();
    // The text left by the offer picks the kind: none, as with a null offer, gives kNotOffered,
    // while "the disk is full" gives kNotTaken and becomes the message.
    out.kind = refused.empty() ? Shared::Kind::kNotOffered : Shared::Kind::kNotTaken;
    out.message = refused.empty() ? "sharing a pack is not offered on this device" : refused;
    out.detail = out.message;
    return out;
  }
  claim.Release();  // handed over: the taker has moved it or read it
  return out;
}

}  // namespace ff
