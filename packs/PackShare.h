// A pack of the shelf shared as one file: its zip, with its study file,
// written to the temporary folder and handed to whoever offers it on (the
// page downloads it or gives it to the share sheet; the desktop saves it).
//
// The zip is written under a claim (platform/io/TempClaim), beside whatever
// else the folder holds: a file there of the same name is someone else's and
// stays; the zip goes by another name ("class-4b-2.zip"). When the share
// fails, at any step, the zip goes with its claim and nothing else is touched.
#pragma once
#include <functional>
#include <string>

namespace ff {

struct Shared {
  enum class Kind {
    kShared,      // handed over: the zip is the taker's now
    kNoFile,      // no file could be claimed in the temporary folder
    kNotWritten,  // the pack could not be read whole, or the zip written
    kNotOffered,  // the taker declined: this device shares no file
    kNotTaken,    // the taker tried and failed (a full disk), saying why
  };
  Kind kind = Kind::kShared;
  std::string message;  // for the player: plain words, no path of the device's
  std::string detail;   // for the log: the same with its paths
  bool ok() const { return kind == Kind::kShared; }
};

// Shares the pack in `packFolder` as the zip `fileName` (a shelf name and
// ".zip"), written in `tempFolder` (empty: the system's temporary folder).
// `offer` takes the zip's path and the name to give it, and says whether it
// took the file (it may have moved it or read it); when it could not, it
// leaves `why` empty if this device shares no file, else says why.
using Offer = std::function<bool(const std::string& zip, const std::string& name, std::string& why)>;
Shared SharePack(const std::string& packFolder, const std::string& fileName, const Offer& offer,
                 const std::string& tempFolder = "");

}  // namespace ff
