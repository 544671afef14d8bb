#include "menus/Links.h"

#include <utility>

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

const char* PageOf(const std::string& op) {
  static const std::pair<const char*, const char*> kPages[] = {
      {"Moreon", kStore},   {"Facebook", kSocial},          {"Twitter", kMessages}, {"Internet", kWebsite},
      {"Youtube", kVideos}, {"Privacypolicy", kPrivacy}, {"Rating", kRate}};
  for (const auto& [name, key] : kPages)
    if (op == name) return key;
  return nullptr;
}

}  // namespace ff::links
