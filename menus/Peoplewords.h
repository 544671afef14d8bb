// What the player reads about their photos: the pack builder's report (one
// line per problem, in the words of fourfaces-pack, with folders and tool
// terms) turned into lines about the photos they chose. The report itself
// goes to the log unchanged.
#pragma once
#include <string>
#include <vector>

namespace ff {

// One player's line for each problem and warning of `report`, in its order;
// the builder's summaries and the paths of the device are left out. A
// folder-wide line ("has 3 photos; a pack needs at least 6 faces ...")
// becomes "3 photos chosen; a pack needs at least 6 people".
std::vector<std::string> PlainProblems(const std::vector<std::string>& report);

// Said before any photo is read when a choice holds too few for a pack:
// "4 photos chosen; a pack needs at least 6 people", and how to go on.
std::string TooFewPhotos(int have, int need);

// One report line said plainly; empty when it is not for the player.
std::string PlainProblem(const std::string& line);

// True for a name a camera or a phone gave the photo, not a person: IMG_1234,
// PXL_20240101_123456, DSC01234, DSCN0042, Screenshot 2024-01-01 ..., or
// digits and signs only (20240101_123456).
bool CameraName(const std::string& name);

}  // namespace ff
