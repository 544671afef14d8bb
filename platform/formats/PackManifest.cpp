/*
 * Turns a pack's manifest between JSON and Entry values. Reading skips what has the wrong type,
 * and SourceOf reduces each listed source to a plain path or nothing. Entries leaves photo and
 * made empty, so entries read back and written again carry no "photo", "size" or "frame" unless
 * the caller fills them in.
 */
#include "platform/formats/PackManifest.h"

namespace ff::manifest {

std::string SourceOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return "";
  auto it = entry.find("source");
  if (it == entry.end() || !it->is_string()) return "";
  const std::string s = it->get<std::string>();
  const std::string folder = std::string(kSourceFolder) + "/";
  // The shortest path taken is "sources/a.jpg", 13 characters against a folder and ending of 12.
  if (s.size() <= folder.size() + 4 || s.size() > 200 || s.compare(0, folder.size(), folder) != 0) return "";
  const std::string file = s.substr(folder.size());
  if (file[0] == '.' || file.size() < 5 || file.compare(file.size() - 4, 4, ".jpg") != 0) return "";
  // Without separators or a colon the name cannot point outside the sources folder. Bytes from
  // 0x80 up pass, so UTF-8 names work.
  for (char ch : file) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return "";
  }
  return s;
}

bool IsManifest(const nlohmann::json& doc) {
  if (!doc.is_object()) return false;
  auto format = doc.find("format");
  return format != doc.end() && format->is_string() && *format == kFormat;
}

std::vector<Entry> Entries(const nlohmann::json& doc) {
  std::vector<Entry> out;
  if (!doc.is_object()) return out;
  for (const char* group : kGroups) {
    auto list = doc.find(group);
    if (list == doc.end() || !list->is_array()) continue;
    for (const nlohmann::json& e : *list) {
      if (!e.is_object()) continue;
      auto name = e.find("name"), image = e.find("image");
      if (name == e.end() || !name->is_string() || image == e.end() || !image->is_string()) continue;
      out.push_back({group, name->get<std::string>(), image->get<std::string>(), {}, {}, SourceOf(e)});
    }
  }
  return out;
}

std::string Write(const std::string& name, const std::string& title, const std::vector<Entry>& entries) {
  // Ordered, so the same pack gives the same bytes.
  using Json = nlohmann::ordered_json;
  Json m = {{"format", kFormat}, {"version", kVersion}};
  if (!name.empty()) m["name"] = name;
  if (!title.empty()) m["title"] = title;
  m["quarter"] = {{"w", kQuarterW}, {"h", kQuarterH}};
  for (const Entry& e : entries) {
    // The list is made at a group's first entry, so a group without pictures is absent.
    if (!m.contains(e.group)) m[e.group] = Json::array();
    Json one = {{"name", e.name}, {"image", e.image}};
    if (!e.photo.empty()) one["photo"] = e.photo;
    // Size and frame are written together or not at all.
    if (e.made.size() == 6) {
      one["size"] = {e.made[0], e.made[1]};
      one["frame"] = {e.made[2], e.made[3], e.made[4], e.made[5]};
    }
    if (!e.source.empty()) one["source"] = e.source;
    m[e.group].push_back(one);
  }
  return m.dump(2) + "\n";
}

}  // namespace ff::manifest
