// Photos and folders dropped together, gathered into one folder a build can
// read: each photo file as a link to itself, each real folder as a folder of
// its own links. Nothing is copied, so gathering writes no photo's bytes, and
// a link to a folder is passed over as a scan of that folder passes it over,
// so a loop ("sub/up -> ..") is never followed round.
#pragma once
#include <string>
#include <vector>

namespace ff {

// What one gathering takes at most: more is not a folder of photos.
inline constexpr size_t kMostDroppedEntries = 100000;
inline constexpr int kDeepestDroppedFolder = 32;

// Gathers `paths` into the folder `into`, made here. Empty on success, else
// the reason, naming what was dropped; `into` may then hold part of it.
std::string GatherDropped(const std::vector<std::string>& paths, const std::string& into);

}  // namespace ff
