/*
 * Checks the link configuration and reads texts and addresses back out of it for the menus. A menu
 * operation's name goes through PageOf to a key, and that key through Address to a URL. The
 * readers do not lean on the check: they test the types they meet and answer with an empty string.
 */
#include "menus/Links.h"

#include <utility>

#include "platform/engine/Content.h"
#include "platform/engine/ContentValues.h"

namespace ff::links {

namespace {

using nlohmann::json;

// links.json: the outside addresses and share texts, all texts.
void CheckLinks(const std::string& file, const json& links) {
  if (!links.is_object()) throw ContentError(file + ": must map names to texts");
  for (auto& [key, v] : links.items()) {
    if (!v.is_string()) throw ContentError(file + ": \"" + key + "\" must be a text, not " + v.dump());
    if (std::string why = TextProblem(v.get<std::string>()); !why.empty())
      throw ContentError(file + ": \"" + key + "\": " + why);
  }
  for (const char* page : {"store", "social", "messages", "website", "videos", "privacy", "rate"}) {
    // A page may be left out altogether; only one that is present must be a web address.
    if (!links.contains(page)) continue;
    // get_ref throws on a value that is not a string; the loop above has already ruled that out.
    const std::string& url = links[page].get_ref<const std::string&>();
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
      throw ContentError(file + ": \"" + page + "\" must be an http:// or https:// address");
  }
}

// Nothing reads the constant: its initialiser is there to register the check at static
// initialisation.
[[maybe_unused]] const bool kChecked = Content::AddConfigCheck("links", CheckLinks);

}  // namespace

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
