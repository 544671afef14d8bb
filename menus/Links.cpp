/*
 * Looks up configured strings, turning anything missing or of the wrong type into an empty string.
 */
#include "menus/Links.h"

namespace ff::links {

std::string Text(const nlohmann::json& config, const char* key) {
  auto file = config.find("links");
  if (file == config.end() || !file->is_object()) return "";
  auto entry = file->find(key);
  if (entry == file->end() || !entry->is_string()) return "";
  return entry->get<std::string>();
}

std::string Address(const nlohmann::json& config, const char* key) {
  std::string url = Text(config, key);
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  return web ? url : "";
}

}  // namespace ff::links
