// One folder put in the place of another: the old folder is moved aside
// first, the new one renamed in, and the old one removed only once the new
// one stands; when the new one cannot go in, the old one goes back. At every
// moment one of the two stands in place, or both lie beside it.
//
// The old folder lies aside under a claim (TempClaim), so a kill halfway
// leaves it to the next sweep beside it (TempClaim::RemoveStale with the
// aside name as the prefix). Only a claimed folder is ever removed: when the
// old folder cannot be put back, or not all of it removed, the claim ends
// and what is left stays where it lies, for its owner.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/io/TempClaim.h"

namespace ff::io {

// Moves `folder` aside to `base` (or `base`-2, -3 ... when taken) under
// `claim`: the path it went to, or empty with `why` (then nothing moved and
// nothing is claimed; `claim.Path()` is empty when no name could be claimed,
// else the name that was, and let go again when the move failed).
std::string SetAside(const std::filesystem::path& folder, const std::string& base, TempClaim& claim,
                     std::string& why);

// What a caller does along the way; each step may be left empty.
struct SwapSteps {
  // The old folder lies aside at `old`: empty to go on, or why the swap
  // stops (then the old folder goes back). It may move parts of the old
  // folder into the new one; when it stops, it puts them back itself.
  std::function<std::string(const std::filesystem::path& old)> aside;
  // The new folder could not be renamed in: undoes what `aside` did.
  std::function<void(const std::filesystem::path& old)> undo;
  // Removes the old folder once the new one stands: empty when it is gone,
  // else what stayed. Left empty, all of the old folder is removed.
  std::function<std::string(const std::filesystem::path& old)> remove;
};

struct Swap {
  enum Step {
    kDone,        // the new folder stands in place
    kNotClaimed,  // no name beside it could be claimed: nothing moved
    kNotAside,    // the system did not move the old folder aside: nothing moved
    kStopped,     // the `aside` step stopped the swap: the old folder is back
    kNotIn,       // the new folder could not be renamed in: the old one is back
  };
  Step step = kDone;
  // kNotClaimed: the claim's words (they name the marker); kNotAside,
  // kNotIn: the system's; kStopped: the `aside` step's; kDone with `kept`: what
  // of the old folder could not be removed.
  std::string why;
  // Where the old folder stays, no longer claimed, when it could not be put
  // back (kStopped, kNotIn) or not all of it removed (kDone); else empty.
  std::string kept;
};

// Puts the folder `fresh` in the place of the folder `target`, the old one
// set aside at `asideBase` (SetAside). `fresh` stays where it was unless the
// swap is done; its own claim, if any, is the caller's to end.
Swap SwapFolder(const std::filesystem::path& fresh, const std::filesystem::path& target, const std::string& asideBase,
                const SwapSteps& steps = {});

}  // namespace ff::io
