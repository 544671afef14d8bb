// The pack manifest (a pack folder's manifest.json), the one file that says
// what a pack holds: the builder writes it, the game's loader, the shelf and
// the builder itself read it back. This is its one description: the names
// it uses, the groups it lists its pictures in, and the text a build writes.
// The loader's checks of a manifest a pack brings (platform/engine/Content)
// read it through the same names.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ff::manifest {

inline constexpr const char* kFile = "manifest.json";
inline constexpr const char* kFormat = "fourfaces-pack";
inline constexpr int kVersion = 1;

// The size the board draws each photo's quarter at, and what a manifest
// without its own "quarter" means.
inline constexpr int kQuarterW = 336;
inline constexpr int kQuarterH = 264;

// A pack is split into men and women ("male", "female"), or is one group
// ("everyone").
inline constexpr const char* kMale = "male";
inline constexpr const char* kFemale = "female";
inline constexpr const char* kEveryone = "everyone";
inline constexpr const char* kGroups[] = {kMale, kFemale, kEveryone};

// Four photos and two more names fill the six options of the hardest tier;
// a pack has at least that many faces.
inline constexpr size_t kFacesNeeded = 6;

// One picture of a group: the person's name and the image's path inside the
// pack folder.
struct Entry {
  std::string group, name, image;
  // What a build made the picture from, written when known: the photo's
  // file as its folder names it ("photo"), and the upright photo's width and
  // height ("size") with the window of it the picture shows ("frame": x, y,
  // width, height). A picture can be framed again from them.
  std::string photo;
  std::vector<int> made;  // empty, or width, height, x, y, w, h
  // The upright photo itself, kept in the pack so the face can be framed
  // again after the photo is gone: "sources/<file>.jpg" (kSourceFolder), at
  // most kSourceSide pixels on its long side. Empty when none was kept (a
  // pack of fourfaces-pack, or of an older game).
  std::string source;
};

// Where a pack keeps the photos its faces were made from, and how large.
inline constexpr const char* kSourceFolder = "sources";
inline constexpr int kSourceSide = 1600;

// The source an entry of a manifest lists, as kept: "sources/NAME.jpg" with
// NAME a plain file name (no folder, no "..", no control character, not
// starting with a dot). Empty when it lists none, or lists one of any other
// form, which is not taken as a source at all.
std::string SourceOf(const nlohmann::json& entry);
// A file name for the source of the picture at `image` ("everyone/ada.jpg"
// gives "sources/ada.jpg"), one that `taken` (true for a path in use) does
// not have: "-2", "-3" ... are added until it is free.
template <class Taken>
std::string FreeSource(const std::string& image, Taken taken) {
  std::string stem = image.substr(image.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  while (!stem.empty() && stem[0] == '.') stem.erase(0, 1);
  if (stem.empty()) stem = "face";
  std::string at = std::string(kSourceFolder) + "/" + stem + ".jpg";
  for (int k = 2; taken(at); ++k) at = std::string(kSourceFolder) + "/" + stem + "-" + std::to_string(k) + ".jpg";
  return at;
}

// True when `doc` calls itself a pack manifest; false for JSON of any other
// shape, never an exception.
bool IsManifest(const nlohmann::json& doc);
// Every entry of every group `doc` lists, in the order of kGroups and then
// of the lists; an entry without "name" and "image" texts is left out.
std::vector<Entry> Entries(const nlohmann::json& doc);
// The manifest of a build: `name` (the photo folder's) and `title` when not
// empty, the quarter size, and the entries, each group in the order given.
std::string Write(const std::string& name, const std::string& title, const std::vector<Entry>& entries);

}  // namespace ff::manifest
