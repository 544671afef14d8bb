// The outside addresses and share texts of content/config/links.json. Only
// what that file names is ever opened; a missing or malformed entry reads as
// empty, and an empty address is never handed to the system.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace ff::links {

// Keys of the seven pages and the two share texts.
inline constexpr const char* kStore = "store";
inline constexpr const char* kSocial = "social";
inline constexpr const char* kMessages = "messages";
inline constexpr const char* kWebsite = "website";
inline constexpr const char* kVideos = "videos";
inline constexpr const char* kPrivacy = "privacy";
inline constexpr const char* kRate = "rate";
inline constexpr const char* kSubject = "subject";
inline constexpr const char* kBody = "body";

// The text under `key` of the "links" configuration, or "".
std::string Text(const nlohmann::json& config, const char* key);
// The address under `key`, or "" unless it is an http(s) address.
std::string Address(const nlohmann::json& config, const char* key);
// The page key a menu operation opens ("Rating" opens kRate), or nullptr.
const char* PageOf(const std::string& op);

}  // namespace ff::links
